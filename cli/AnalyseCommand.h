// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zarvik {

// `zarvik-cli analyse PICTURE...`: what a standard detector makes of each picture. Gives the
// exit status: 1 when some picture would be flagged, 0 when none would.
int RunAnalyse(const QStringList& arguments);

}  // namespace zarvik
