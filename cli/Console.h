// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace zarvik::console {

// Standard output carries what scripts consume (the text found, JSON, report lines);
// standard error carries everything meant for the person watching.

void Out(const QByteArray& bytes);
// From now on, what Out() and OutLine() print goes to standard error: standard output
// carries a picture.
void OutToStandardError();
// Flushes and closes standard output, as the standard tools do: a write or close that
// failed (a full disk, a closed pipe) has lost what scripts consume, so the command fails
// with exit status 2 and a message, whatever `status` it ended with.
int FinishOutput(int status);
void OutLine(const QString& line);
// `line` on standard error, its control characters escaped but for its line breaks
// (ShownText()).
void ErrLine(const QString& line);
// "zarvik-cli: why" on standard error; gives `status` back, so commands can return it.
int Fail(int status, const QString& why);
void Warn(const QString& what);

bool IsTerminal(std::FILE* stream);

}  // namespace zarvik::console
