// SPDX-License-Identifier: GPL-3.0-or-later
// read and capacity as zarvik-cli runs them, but with every picture decoded whole.
#include <QCoreApplication>
#include <QStringList>
#include <csignal>

#include "CapacityCommand.h"
#include "Console.h"
#include "ExitStatus.h"
#include "FileName.h"
#include "ReadCommand.h"
#include "StandardStreams.h"

// The command ("read" or "capacity") and its arguments, as for zarvik-cli; what the program
// said before BMPs were read a few rows at a time, for the tests to hold the rows' read to.
int main(int argc, char* argv[]) {
    if (!zarvik::FillClosedStandardStreams()) return zarvik::exit_status::kFailed;
    std::signal(SIGPIPE, SIG_IGN);
    const QCoreApplication app(argc, argv);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(zarvik::FileName::ArgumentText(argv[i]));
    const QString command = arguments.size() > 1 ? arguments.takeAt(1) : QString();
    using zarvik::PictureFetch;
    if (command == QLatin1String("read"))
        return zarvik::console::FinishOutput(zarvik::RunRead(arguments, PictureFetch::Whole));
    if (command == QLatin1String("capacity"))
        return zarvik::console::FinishOutput(zarvik::RunCapacity(arguments, PictureFetch::Whole));
    return zarvik::exit_status::kFailed;
}
