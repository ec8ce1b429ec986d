// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ostream>
#include <utility>
#include <vector>

namespace zarvik::test {

// One run of the real program, as a script would see it.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;

    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
};

inline void PrintTo(const CliRun& run, std::ostream* os) {
    *os << "status " << run.status << ", stdout \"" << run.out.toStdString() << "\", stderr \""
        << run.err.toStdString() << "\"";
}

// What a run changes from the test's own process: the working folder, and variables set or,
// with a null value, removed.
struct RunPlace {
    QString folder;
    std::vector<std::pair<QString, QString>> variables;
};

// Runs `program` with `arguments` as `place` says, feeding `input` to its standard input
// (then closing it).
inline CliRun RunProgramIn(const QString& program, const RunPlace& place,
                           const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    if (!place.folder.isEmpty()) process.setWorkingDirectory(place.folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : place.variables) {
        if (value.isNull())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    CliRun run;
    if (!process.waitForStarted()) return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Runs zarvik-cli with `arguments` as `place` says, feeding `input` to its standard input
// (then closing it).
inline CliRun RunCliIn(const RunPlace& place, const QStringList& arguments,
                       const QByteArray& input = {}) {
    return RunProgramIn(QStringLiteral(ZARVIK_CLI), place, arguments, input);
}

// Runs zarvik-cli with `arguments`, feeding `input` to its standard input (then closing it).
inline CliRun RunCli(const QStringList& arguments, const QByteArray& input = {}) {
    return RunCliIn({}, arguments, input);
}

}  // namespace zarvik::test
