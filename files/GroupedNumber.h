// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zarvik {

// Digits grouped by thousands, the same on every machine: how every message gives a number.
QString GroupedNumber(qint64 n);

}  // namespace zarvik
