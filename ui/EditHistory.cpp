#include "EditHistory.h"

namespace zarvik {

void EditHistory::Record(Edit edit, bool typed) {
    undone_.clear();
    if (typed && joinable_ && !done_.empty()) {
        Edit& last = done_.back();
        if (edit.removed.isEmpty() && last.at + last.inserted.size() == edit.at) {
            last.inserted += edit.inserted;
            return;
        }
    }
    done_.push_back(std::move(edit));
    joinable_ = typed;
}

void EditHistory::Clear() {
    done_.clear();
    undone_.clear();
    joinable_ = false;
}

std::optional<EditHistory::Edit> EditHistory::Undo() {
    joinable_ = false;
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return undone_.back();
}

std::optional<EditHistory::Edit> EditHistory::Redo() {
    joinable_ = false;
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back();
}

}  // namespace zarvik
