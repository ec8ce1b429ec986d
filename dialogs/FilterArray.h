// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace zarvik {

// An array of filter texts that carries its own lower bound, so that an array indexed 1 to 2
// and one indexed 0 to 1 can be told apart: the dialog refuses a pair of arrays whose bounds
// differ. An empty array has an upper bound one below its lower bound.
struct FilterArray {
    int lower = 0;
    QStringList items;

    int upper() const { return lower + static_cast<int>(items.size()) - 1; }
    const QString& at(int index) const { return items.at(index - lower); }
};

}  // namespace zarvik
