// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

#include "Result.h"

namespace zarvik {

// The options that more than one command takes.
QCommandLineOption PasswordOption();
QCommandLineOption JsonOption();
QCommandLineOption RawOption(const QString& description);

// What the command line asks of a command: to run, or only to show its help.
enum class Asked { Run, Help };

// Parses a command's `arguments` (the program's name, then what follows the command's
// name), adding --help, which it shows when asked for. A Usage failure, which tries to
// explain, when the options or the number of files are wrong. `synopsis` names the command
// and its files ("read IN"), `files` how many it takes, or kOneOrMore.
inline constexpr qsizetype kOneOrMore = -1;
Result<Asked> ParseCommand(QCommandLineParser& parser, const QStringList& arguments,
                           const QString& synopsis, qsizetype files);

// An interference level from 1 to 24 written in decimal; none for anything else.
std::optional<int> ParseLevel(const QString& text);

}  // namespace zarvik
