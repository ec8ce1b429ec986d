// SPDX-License-Identifier: GPL-3.0-or-later
// The message text's undo and redo, typing grouped into steps.
#include "EditHistory.h"

namespace zarvik {

namespace {

// Adds `edit` to `last` when it carries on the same run at the caret; false when it does not.
bool Join(EditHistory::Edit& last, const EditHistory::Edit& edit, EditHistory::Run run) {
    switch (run) {
        case EditHistory::Run::Typing:
            if (!edit.removed.isEmpty() || last.at + last.inserted.size() != edit.at) return false;
            last.inserted += edit.inserted;
            return true;
        case EditHistory::Run::Erasing:
            if (!edit.inserted.isEmpty() || !last.inserted.isEmpty() ||
                edit.at + edit.removed.size() != last.at)
                return false;
            last.removed.prepend(edit.removed);
            last.at = edit.at;
            return true;
        case EditHistory::Run::None:
            break;
    }
    return false;
}

}  // namespace

void EditHistory::Record(Edit edit, Run run) {
    for (const Edit& dropped : undone_) units_ -= Units(dropped);
    undone_.clear();
    if (run != Run::None && run == run_ && !done_.empty()) {
        const qsizetype before = Units(done_.back());
        if (Join(done_.back(), edit, run)) {
            units_ += Units(done_.back()) - before;
            return;
        }
    }
    units_ += Units(edit);
    done_.push_back(std::move(edit));
    run_ = run;
    while (units_ - Units(done_.front()) > kKeptUnits) {
        units_ -= Units(done_.front());
        done_.pop_front();
    }
}

void EditHistory::Clear() {
    done_.clear();
    undone_.clear();
    run_ = Run::None;
    units_ = 0;
}

std::optional<EditHistory::Edit> EditHistory::Undo() {
    run_ = Run::None;
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return undone_.back();
}

std::optional<EditHistory::Edit> EditHistory::Redo() {
    run_ = Run::None;
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back();
}

}  // namespace zarvik
