#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarvik {

// The options that more than one command takes.
QCommandLineOption PasswordOption();
QCommandLineOption JsonOption();
QCommandLineOption RawOption(const QString& description);

// Parses a command's `arguments` (the program's name, then what follows the command's
// name), adding --help. Gives the exit status to end with when the command must not go on:
// help was asked for, or the usage is wrong (which it explains); nothing otherwise.
// `synopsis` names the command and its files ("read IN"), `files` how many it takes, or
// kOneOrMore.
inline constexpr qsizetype kOneOrMore = -1;
std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& arguments,
                                const QString& synopsis, qsizetype files);

// An interference level from 1 to 24 written in decimal; none for anything else.
std::optional<int> ParseLevel(const QString& text);

}  // namespace zarvik
