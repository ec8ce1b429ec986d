// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace zarvik {

// How the window tells the user what happened: a beep for success, a message box for
// trouble, the busy pointer during long work. Tests put a recorder in its place instead
// of blocking on a modal box.
class Feedback {
  public:
    virtual ~Feedback() = default;
    // One OK button, no icon, the application's title as caption.
    virtual void MessageBox(const QString& text) = 0;
    // The same box with a second paragraph below its text, for what the user may do about it.
    virtual void MessageBoxWithHint(const QString& text, const QString& hint) = 0;
    virtual void Beep() = 0;
    virtual void SetBusy(bool busy) = 0;
};

}  // namespace zarvik
