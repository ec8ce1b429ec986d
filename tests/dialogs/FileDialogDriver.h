// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

// Plays the user of the next file dialog. The dialog runs its own event loop, so the driver
// acts from a timer inside that loop: it runs the action once on the dialog, answers any
// message box that comes up meanwhile (Yes where offered), and closes a dialog the action left
// open, so that a test never waits on a modal window.
class FileDialogDriver {
  public:
    using Action = std::function<void(QFileDialog&)>;

    explicit FileDialogDriver(Action action);

    bool acted() const { return acted_; }
    bool leftOpen() const { return leftOpen_; }
    // The texts of the message boxes shown while the dialog was open.
    const QStringList& boxes() const { return boxes_; }

    static void TypeName(QFileDialog& dialog, const QString& text);
    static void Accept(QFileDialog& dialog);
    static void Cancel(QFileDialog& dialog);

  private:
    void Tick();

    Action action_;
    QTimer timer_;
    QStringList boxes_;
    bool acted_ = false;
    bool acting_ = false;
    bool leftOpen_ = false;
};
