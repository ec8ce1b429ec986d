// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace zarvik {

// What the user did to the message text, to undo and redo. Characters typed one after
// another form one step, and so do characters taken back one after another with Backspace,
// as users expect of a text field.
//
// The steps keep the text they took away and put in, so a message read or pasted whole
// keeps a copy of the text before it: a step is forgotten once the steps after it hold more
// than kKeptUnits. The newest always stays, however large, and the small steps of typing
// after a large one leave it be.
class EditHistory {
  public:
    static constexpr qsizetype kKeptUnits = qsizetype{1} << 23;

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
    // Units of text that `edit` keeps, and a few for the step itself.
    static qsizetype Units(const Edit& edit) {
        return edit.removed.size() + edit.inserted.size() + 16;
    }

    std::deque<Edit> done_;
    std::vector<Edit> undone_;
    Run run_ = Run::None;
    qsizetype units_ = 0;  // that done_ and undone_ keep
};

}  // namespace zarvik
