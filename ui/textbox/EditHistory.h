// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace zarvik {

// What the user did to the message text, to undo and redo. Characters typed one after
// another form one step, and so do characters taken back one after another with Backspace,
// as users expect of a text field.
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

    // Which run of keys an edit belongs to; an edit joins the one before it when both are
    // of the same run and meet at the caret.
    enum class Run { None, Typing, Erasing };

    void Record(Edit edit, Run run);
    // The next edit starts a step of its own: the caret moved away in between.
    void Seal() { run_ = Run::None; }
    void Clear();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The step to take back, or to do again; empty when there is none.
    std::optional<Edit> Undo();
    std::optional<Edit> Redo();

  private:
    std::vector<Edit> done_;
    std::vector<Edit> undone_;
    Run run_ = Run::None;
};

}  // namespace zarvik
