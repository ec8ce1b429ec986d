// SPDX-License-Identifier: GPL-3.0-or-later
// The capacity command: how much each level holds in each picture, plain and sealed.
#include "CapacityCommand.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <iterator>
#include <vector>

#include "Batch.h"
#include "Capacity.h"
#include "CapacityWords.h"
#include "Captions.h"
#include "ChangeStats.h"
#include "ColourValue.h"
#include "CommandLine.h"
#include "CommandPicture.h"
#include "Console.h"
#include "ExactCapacity.h"
#include "ExitStatus.h"
#include "FailureReport.h"
#include "HiddenWords.h"
#include "MessengerWords.h"
#include "PasswordSource.h"
#include "ShownText.h"
#include "StreamInput.h"
#include "TerminalProgress.h"

namespace zarvik {
namespace {

Result<int> MeasureOne(const QString& path, const Password& pw, const std::vector<int>& levels,
                       bool json, PictureFetch fetch, Batch& batch) {
    TerminalProgress progress = TerminalProgress::OnStandardError();
    WalkedPicture picture;
    const Result<QString> loaded = picture.Load(InputArgument(path), pw, progress, fetch);
    if (!loaded) return loaded.failure();
    const int W = picture.width();
    const int H = picture.height();

    const std::int64_t visited = *VisitedPixels(W, H, StepSequence(pw.codes), {});
    QJsonArray estimates;
    QJsonArray approxes;
    QJsonArray exacts;
    QJsonArray changes;
    QJsonArray sealed;
    for (const int b : levels) {
        const commands::Capacity room = commands::CapacityAt(pw.codes, b, W, H, visited);
        const QString estimate = QString::fromStdString(captions::ApproxMaxChars(room.estimate));
        const QString sealedLabel = capacity_words::SealedMaxBytes(room.exact);
        estimates.append(estimate);
        // The label's number, for scripts; none when the label shows none.
        approxes.append(room.estimate ? QJsonValue(static_cast<qint64>(*room.estimate))
                                      : QJsonValue());
        exacts.append(static_cast<qint64>(room.exact));
        changes.append(LargestChange(b));
        sealed.append(room.sealed ? QJsonValue(static_cast<qint64>(*room.sealed)) : QJsonValue());
        if (json) continue;
        if (levels.size() == 1) {
            console::OutLine(estimate);
            console::OutLine(QString::fromStdString(captions::ExactMaxChars(room.exact)));
            console::OutLine(sealedLabel);
        } else {
            // Columns: "Interference Level: 24" is the longest level.
            console::OutLine(
                QString::fromStdString(captions::InterferenceLevel(b)).leftJustified(22) +
                QStringLiteral("  ") + estimate.leftJustified(28) + QStringLiteral("  ") +
                QString::fromStdString(captions::ExactMaxChars(room.exact)).leftJustified(22) +
                QStringLiteral("  ") + sealedLabel);
        }
    }
    if (json) {
        const bool one = levels.size() == 1;
        QJsonObject object{
            {QStringLiteral("estimate"), one ? estimates.first() : QJsonValue(estimates)},
            {QStringLiteral("approx_chars"), one ? approxes.first() : QJsonValue(approxes)},
            {QStringLiteral("exact"), one ? exacts.first() : QJsonValue(exacts)},
            {QStringLiteral("max_change"), one ? changes.first() : QJsonValue(changes)},
            {QStringLiteral("sealed_bytes"), one ? sealed.first() : QJsonValue(sealed)},
        };
        if (!loaded->isEmpty()) object.insert(QStringLiteral("warning"), *loaded);
        batch.PrintJson(object);
    }
    return exit_status::kOk;
}

// What a picture holds hidden: no walk, so no password and no level.
Result<int> MeasureHidden(const QString& path, bool json, Batch& batch) {
    TerminalProgress progress = TerminalProgress::OnStandardError();
    PictureStore store;
    const Result<QString> loaded =
        LoadCommandPicture(store, InputArgument(path), Password{}, progress);
    if (!loaded) return loaded.failure();
    const auto room = commands::HiddenRoom(store.W(), store.H());
    if (!json) {
        console::OutLine(hidden_words::MaxBytes(room));
        return exit_status::kOk;
    }
    const auto number = [](const std::optional<std::size_t>& bytes) {
        return bytes ? QJsonValue(static_cast<qint64>(*bytes)) : QJsonValue();
    };
    QJsonObject object{{QStringLiteral("hidden_bytes"), number(room.alone)},
                       {QStringLiteral("hidden_decoy_bytes"), number(room.decoy)},
                       {QStringLiteral("hidden_unseen_bytes"), number(room.belowDetector)}};
    if (!loaded->isEmpty()) object.insert(QStringLiteral("warning"), *loaded);
    batch.PrintJson(object);
    return exit_status::kOk;
}

// What a picture carries through messengers at a long side: no walk, so no password and no
// level.
Result<int> MeasureForMessengers(const QString& path, int longSide, bool json, Batch& batch) {
    TerminalProgress progress = TerminalProgress::OnStandardError();
    PictureStore store;
    const Result<QString> loaded =
        LoadCommandPicture(store, InputArgument(path), Password{}, progress);
    if (!loaded) return loaded.failure();
    const std::size_t bytes = commands::MessengerRoom(store.readOnlyRaster(), longSide);
    if (!json) {
        console::OutLine(
            messenger_words::PictureSurvivingBytes(bytes, store.W(), store.H(), longSide));
        return exit_status::kOk;
    }
    QJsonObject object{{QStringLiteral("messenger_bytes"), static_cast<qint64>(bytes)},
                       {QStringLiteral("long_side"), longSide}};
    if (!loaded->isEmpty()) object.insert(QStringLiteral("warning"), *loaded);
    batch.PrintJson(object);
    return exit_status::kOk;
}

}  // namespace

int RunCapacity(const QStringList& arguments, PictureFetch fetch) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tells how many characters of text each picture IN holds with a password: the window's "
        "estimate (\"Approx. Max Chars\", with --json \"estimate\" and its number "
        "\"approx_chars\") and the exact figure, found by walking the picture, "
        "for the level given or for each level from 1 to 24. \"Sealed Max Bytes\" (with --json "
        "\"sealed_bytes\", null for none) is how many bytes of text a sealed message holds "
        "there, its overhead counted and the text taken uncompressed: one that compresses well "
        "may be longer. With --json, also the largest change of a colour channel that each "
        "level allows (\"max_change\"), for choosing a level by how visible it is.\n\n"
        "With several pictures, each one's output follows a line \"==> IN <==\"; with --json, "
        "each gets a line of its own with its name as \"file\". A picture that cannot be read "
        "does not stop the others.\n\n"
        "With --hidden, how many bytes of text a hidden message holds in each picture, with "
        "no password (with --json \"hidden_bytes\"), beside a decoy (\"hidden_decoy_bytes\", "
        "for each of the two), and how many stay below the reach of a trained detector "
        "(\"hidden_unseen_bytes\"); null for none.\n\n"
        "With --messenger, how many bytes of text a message for messengers ('hide "
        "--messenger') carries in each picture through messengers, with no password (with "
        "--json \"messenger_bytes\", and \"long_side\"), at the long side of --size (1280, "
        "1600 or 2048; 1280 by default), its smooth areas counted: the writer's levels tried on "
        "the picture, the change measured. Writing then checks each channel.\n\n"
        "Exit status: 0, or 2 for bad usage or a file that cannot be read."));
    const QCommandLineOption password = PasswordOption();
    const QCommandLineOption passwordFile = PasswordFileOption();
    const QCommandLineOption level({QStringLiteral("l"), QStringLiteral("level")},
                                   QStringLiteral("Only the interference level B (1 to 24)."),
                                   QStringLiteral("B"));
    const QCommandLineOption json = JsonOption();
    const QCommandLineOption hidden(QStringLiteral("hidden"),
                                    QStringLiteral("How much a hidden message holds instead."));
    const QCommandLineOption messenger(
        QStringLiteral("messenger"),
        QStringLiteral("How many bytes survive messengers in a message for them instead."));
    const QCommandLineOption size(
        QStringLiteral("size"),
        QStringLiteral("With --messenger: the long side written, 1280, 1600 or 2048 pixels."),
        QStringLiteral("PIXELS"));
    parser.addOptions({password, passwordFile, level, json, hidden, messenger, size});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The pictures to measure (- for standard input)."),
                                 QStringLiteral("IN..."));
    const Result<Asked> asked =
        ParseCommand(parser, arguments, QStringLiteral("capacity IN..."), kOneOrMore);
    if (!asked) return SayFailure(asked.failure(), false);
    if (*asked == Asked::Help) return exit_status::kOk;

    const auto usage = [&](const QString& detail) {
        return SayFailure(Failure(FailureKind::Usage, detail), parser.isSet(json));
    };
    if (parser.isSet(size) && !parser.isSet(messenger))
        return usage(QStringLiteral("--size goes with --messenger"));
    if (parser.isSet(messenger)) {
        if (parser.isSet(level) || parser.isSet(password) || parser.isSet(passwordFile) ||
            parser.isSet(hidden))
            return usage(
                QStringLiteral("--messenger takes no password and no level: a message "
                               "for messengers does not travel on the walk"));
        const int longSide =
            parser.isSet(size) ? parser.value(size).toInt() : commands::kDefaultMessengerLongSide;
        if (std::ranges::find(commands::kMessengerLongSides, longSide) ==
            std::end(commands::kMessengerLongSides))
            return usage(QStringLiteral("--size must be 1280, 1600 or 2048, not \"%1\"")
                             .arg(ShownText(parser.value(size))));
        Batch batch(parser.positionalArguments(), parser.isSet(json));
        return batch.Run([&](const QString& path) {
            return MeasureForMessengers(path, longSide, parser.isSet(json), batch);
        });
    }
    if (parser.isSet(hidden)) {
        if (parser.isSet(level) || parser.isSet(password) || parser.isSet(passwordFile)) {
            return SayFailure(Failure(FailureKind::Usage,
                                      QStringLiteral("--hidden takes no password and no level: a "
                                                     "hidden message does not travel on the "
                                                     "walk")),
                              parser.isSet(json));
        }
        Batch batch(parser.positionalArguments(), parser.isSet(json));
        return batch.Run(
            [&](const QString& path) { return MeasureHidden(path, parser.isSet(json), batch); });
    }
    std::vector<int> levels;
    if (parser.isSet(level)) {
        const auto only = ParseLevel(parser.value(level));
        if (!only) {
            return SayFailure(
                Failure(FailureKind::Usage, QStringLiteral("--level must be 1 to 24, not \"%1\"")
                                                .arg(ShownText(parser.value(level)))),
                parser.isSet(json));
        }
        levels.push_back(*only);
    } else {
        for (int b = kMinLevel; b <= kMaxLevel; ++b) levels.push_back(b);
    }
    const Result<Password> pw =
        ObtainPassword(parser, password, passwordFile, QStringLiteral("capacity"), Prompt::Once);
    if (!pw) return SayFailure(pw.failure(), parser.isSet(json));

    Batch batch(parser.positionalArguments(), parser.isSet(json));
    return batch.Run([&](const QString& path) {
        return MeasureOne(path, *pw, levels, parser.isSet(json), fetch, batch);
    });
}

}  // namespace zarvik
