// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include "Result.h"

namespace zarvik {

// A failure for scripts: {"status": 2, "error": {"kind": "load", "file": "a.png", "detail":
// "Cannot load …"}}, "file" only when it concerns one.
QJsonObject FailureJson(const Failure& failure);

// The one place where a command says a failure: its detail on standard error, after
// "zarvik-cli: ", and with --json (`json`) FailureJson() on a line of standard output as
// well, with the keys of `more` (a batch's "file") beside its own. Gives the failure's exit
// status.
int SayFailure(const Failure& failure, bool json, const QJsonObject& more = {});

}  // namespace zarvik
