#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <ostream>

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

// Runs zarvik-cli with `arguments`, feeding `input` to its standard input (then closing it).
inline CliRun RunCli(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(ZARVIK_CLI), arguments);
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

}  // namespace zarvik::test
