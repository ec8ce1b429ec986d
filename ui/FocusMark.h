// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace zarvik {

// A visible focus mark for a control whose style draws none of its own (the picture boxes, the
// panel, the progress track, the level bar, the message text box): a frame in the highlight
// colour, shown only while the control has the focus. It takes no mouse events and never the
// focus; the control keeps all its workings.
class FocusMark : public QWidget {
    Q_OBJECT

  public:
    // Where the frame lies.
    enum class Where {
        // Over the part of the control that can be seen, on top of everything in it: for a
        // control that paints its content itself.
        Over,
        // Along the control's edges, under everything the control holds: for a container, whose
        // captions and controls are drawn over the frame and stay whole.
        Under,
        // Just outside the control's edges, under everything around it: for a control whose
        // content reaches its edges (the progress track with its border and its bar).
        Around,
    };

    // Marks `control`; the mark goes with it.
    static void Install(QWidget* control, Where where = Where::Over);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    FocusMark(QWidget* control, Where where);
    // Shows the mark while the control has the focus, else hides it.
    void Follow();
    // The part of the control not cut off by its parent nor covered by controls stacked above
    // it, in the control's coordinates, as one rectangle.
    QRect ShownPart() const;

    QWidget* control_;
    Where where_;
};

}  // namespace zarvik
