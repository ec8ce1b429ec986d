// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusLine.h"

#include <QFontMetrics>

namespace zarvik {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The window's style: the system's font and colours, no frame; a small indent keeps the
    // words off the window's edge, as the check box above keeps its own.
    setIndent(fontMetrics().averageCharWidth() / 2);
}

void StatusLine::Show(const QString& sentence) {
    sentence_ = sentence;
    // Assistive tools hear the name; a change of it is sent to them as it is made.
    setAccessibleName(sentence);
    Fit();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void StatusLine::Fit() {
    const int room = contentsRect().width() - 2 * indent();
    const QString shown = fontMetrics().elidedText(sentence_, Qt::ElideRight, qMax(room, 0));
    setText(shown);
    setToolTip(shown == sentence_ ? QString() : sentence_);
}

}  // namespace zarvik
