#include "CapacityCommand.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

#include "CapacityEstimate.h"
#include "ColourValue.h"
#include "CommandLine.h"
#include "CommandPicture.h"
#include "Console.h"
#include "ExactCapacity.h"
#include "ExitStatus.h"
#include "PasswordRules.h"
#include "StreamInput.h"
#include "TerminalProgress.h"

namespace zarvik {

int RunCapacity(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tells how many characters of text the picture IN holds with a password: the window's "
        "estimate (\"Approx. Max Chars\") and the exact figure, found by walking the picture, "
        "for the level given or for each level from 1 to 24.\n\n"
        "Exit status: 0, or 2 for bad usage or a file that cannot be read."));
    const QCommandLineOption password = PasswordOption();
    const QCommandLineOption level({QStringLiteral("l"), QStringLiteral("level")},
                                   QStringLiteral("Only the interference level B (1 to 24)."),
                                   QStringLiteral("B"));
    const QCommandLineOption json = JsonOption();
    parser.addOptions({password, level, json});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The picture to measure (- for standard input)."));
    if (const auto done = ParseCommand(parser, arguments, QStringLiteral("capacity IN"), 1))
        return *done;

    if (!parser.isSet(password))
        return console::Fail(exit_status::kFailed, QStringLiteral("capacity needs --password"));
    std::vector<int> levels;
    if (parser.isSet(level)) {
        const auto only = ParseLevel(parser.value(level));
        if (!only) {
            return console::Fail(
                exit_status::kFailed,
                QStringLiteral("--level must be 1 to 24, not \"%1\"").arg(parser.value(level)));
        }
        levels.push_back(*only);
    } else {
        for (int b = kMinLevel; b <= kMaxLevel; ++b) levels.push_back(b);
    }
    const Password pw = ParsePassword(parser.value(password));
    if (!pw.problem.isEmpty()) return console::Fail(exit_status::kFailed, pw.problem);
    TerminalProgress progress = TerminalProgress::OnStandardError();
    PictureStore store;
    if (!LoadCommandPicture(store, InputArgument(parser.positionalArguments().at(0)), pw, progress))
        return exit_status::kFailed;
    const int W = store.W();
    const int H = store.H();

    const std::int64_t visited = VisitedPixels(store.readOnlyRaster(), StepSequence(pw.codes));
    QJsonArray estimates;
    QJsonArray exacts;
    for (const int b : levels) {
        const QString estimate = QString::fromStdString(EstimateLabel(pw.codes, b, W, H));
        const std::int64_t exact = ExactMaxChars(visited, b);
        estimates.append(estimate);
        exacts.append(static_cast<qint64>(exact));
        if (parser.isSet(json)) continue;
        if (levels.size() == 1) {
            console::OutLine(estimate);
            console::OutLine(QStringLiteral("Exact Max Chars: %1").arg(exact));
        } else {
            console::OutLine(QStringLiteral("Interference Level: %1  %2  Exact Max Chars: %3")
                                 .arg(b, -2)
                                 .arg(estimate, -28)
                                 .arg(exact));
        }
    }
    if (parser.isSet(json)) {
        const bool one = levels.size() == 1;
        const QJsonObject object{
            {QStringLiteral("estimate"), one ? estimates.first() : QJsonValue(estimates)},
            {QStringLiteral("exact"), one ? exacts.first() : QJsonValue(exacts)},
        };
        console::Out(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
    }
    return exit_status::kOk;
}

}  // namespace zarvik
