#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace zarvik {

// What the user did to the message text, to undo and redo. Characters typed one after
// another form one step, as users expect of a text field.
class EditHistory {
  public:
    // At `at`, `removed` gave way to `inserted`; the selection before it is kept so that an
    // undo brings it back.
    struct Edit {
        qsizetype at = 0;
        QString removed;
        QString inserted;
        qsizetype caretBefore = 0;
        qsizetype anchorBefore = 0;
    };

    // `typed` marks a character typed at the caret, which joins the typing just before it.
    void Record(Edit edit, bool typed);
    // The next edit starts a step of its own: the caret moved away in between.
    void Seal() { joinable_ = false; }
    void Clear();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The step to take back, or to do again; empty when there is none.
    std::optional<Edit> Undo();
    std::optional<Edit> Redo();

  private:
    std::vector<Edit> done_;
    std::vector<Edit> undone_;
    bool joinable_ = false;
};

}  // namespace zarvik
