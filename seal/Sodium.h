// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zarvik::seal {

// libsodium must be set up once before its first use. Every part of sealing that calls it
// calls this first; the set-up runs once, whichever thread gets there first.
void EnsureSodium();

}  // namespace zarvik::seal
