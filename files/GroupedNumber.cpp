// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupedNumber.h"

#include <QLocale>

namespace zarvik {

QString GroupedNumber(qint64 n) { return QLocale(QLocale::English).toString(n); }

}  // namespace zarvik
