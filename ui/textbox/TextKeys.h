// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

namespace zarvik {

class TextControl;

// What each key does in the message text box: the platform's standard keys for moving,
// selecting, editing, undo and the clipboard, Return for a new line, and typed text. Tab
// is not among them: the window's focus order runs through the box.
class TextKeys {
  public:
    // Does to `control` what `event` asks for; false when the key means nothing to it.
    static bool Apply(TextControl& control, const QKeyEvent& event);
};

}  // namespace zarvik
