// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace zarvik {

// Misuse of the dialog service, raised to the caller with the number, source and
// description that the caller may show or test for.
class DialogError : public std::runtime_error {
  public:
    DialogError(int number, QString source, QString description);

    int number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }

  private:
    int number_;
    QString source_;
    QString description_;
};

}  // namespace zarvik
