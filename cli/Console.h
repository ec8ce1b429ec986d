#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace zarvik::console {

// Standard output carries what scripts consume (the text found, JSON, report lines);
// standard error carries everything meant for the person watching.

void Out(const QByteArray& bytes);
void OutLine(const QString& line);
void ErrLine(const QString& line);
// "zarvik-cli: why" on standard error; gives `status` back, so commands can return it.
int Fail(int status, const QString& why);
void Warn(const QString& what);

bool IsTerminal(std::FILE* stream);

}  // namespace zarvik::console
