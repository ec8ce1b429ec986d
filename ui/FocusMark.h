#pragma once

#include <QWidget>

namespace zarvik {

// A visible focus mark for a control whose style draws none of its own (the picture boxes, the
// panel, the progress track, the level bar, the message text box): a frame in the highlight
// colour laid over the part of the control that can be seen, shown only while the control has
// the focus. It takes no mouse events and never the focus; the control keeps all its workings.
class FocusMark : public QWidget {
    Q_OBJECT

  public:
    // Marks `control`; the mark is the control's child and goes with it.
    static void Install(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    explicit FocusMark(QWidget* control);
    // Shows the mark over the control's visible part while it has the focus, else hides it.
    void Follow();
    // The part of the control not cut off by its parent nor covered by controls stacked above
    // it, in the control's coordinates, as one rectangle.
    QRect ShownPart() const;

    QWidget* control_;
};

}  // namespace zarvik
