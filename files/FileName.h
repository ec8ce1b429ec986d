// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zarvik {

// A file's name as the system knows it, in bytes, beside the way messages show it. On Linux a
// name is any string of bytes, not always valid text in the user's encoding: turning it into
// a QString and back would open or replace another file than the one the user named. The
// standard streams have names of their own, for the command line's "-".
class FileName {
  public:
    FileName() = default;
    // A name that came as text (from a file dialog): its bytes in the system's encoding.
    FileName(const QString& path);  // NOLINT(google-explicit-constructor): names are paths
    static FileName FromBytes(QByteArray bytes);
    // A command-line argument's bytes as text that keeps every byte: each one that is not
    // part of valid UTF-8 becomes a lone surrogate (U+DC80 to U+DCFF), as Python does, and
    // FromArgument() turns the text back into exactly those bytes.
    static QString ArgumentText(const QByteArray& bytes);
    static FileName FromArgument(const QString& text);
    static FileName StandardInput();
    static FileName StandardOutput();

    // The bytes to hand to the system; empty for a standard stream.
    const QByteArray& bytes() const { return bytes_; }
    // The descriptor of a standard stream, -1 for a named file.
    int descriptor() const { return descriptor_; }
    bool isStream() const { return descriptor_ >= 0; }

    // The name for people: its text, with every byte that is not part of valid UTF-8 shown
    // as an escape (\xFE), so that two names that differ never look alike, and every control
    // character as the escapes of its bytes (\x0A), so that no name can work the terminal
    // that shows it (ShownText()).
    QString shown() const;

  private:
    QByteArray bytes_;
    int descriptor_ = -1;
};

}  // namespace zarvik
