// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

class QInputMethodEvent;

namespace zarvik {

// Text an input method is composing: shown at the caret but not yet part of the text, with
// a caret of its own and the looks the input method asks for.
struct Preedit {
    QString text;
    int cursor = 0;  // where in `text` its caret shows
    QList<QTextLayout::FormatRange> formats;

    bool isEmpty() const { return text.isEmpty(); }

    // What `event` composes. Text whose looks the input method does not give is underlined.
    static Preedit Of(const QInputMethodEvent& event);
};

}  // namespace zarvik
