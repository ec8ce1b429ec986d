// SPDX-License-Identifier: GPL-3.0-or-later
// The read command: the message found at each level, a seal opened, and the report.
#include "ReadCommand.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>

#include "Batch.h"
#include "Captions.h"
#include "CommandLine.h"
#include "CommandPicture.h"
#include "Console.h"
#include "ExitStatus.h"
#include "FailureReport.h"
#include "HiddenKeys.h"
#include "HiddenWords.h"
#include "LevelExplanation.h"
#include "MessageText.h"
#include "MessengerWords.h"
#include "PasswordSource.h"
#include "PictureKind.h"
#include "QtEngine.h"
#include "Read.h"
#include "ReadHint.h"
#include "ReadWarning.h"
#include "SealWords.h"
#include "StreamInput.h"
#include "TerminalProgress.h"
#include "UnattendedRead.h"
#include "Unsealing.h"

namespace zarvik {
namespace {

QString ReportName(ReadEnd end) {
    switch (end) {
        case ReadEnd::Found:
            return QStringLiteral("found");
        case ReadEnd::Incomplete:
            return QStringLiteral("incomplete");
        case ReadEnd::Stopped:
            return QStringLiteral("stopped");
        case ReadEnd::NoneFound:
            break;
    }
    return QStringLiteral("none");
}

QJsonArray ExplainJson(const std::vector<LevelOutcome>& outcomes) {
    QJsonArray levels;
    for (const LevelOutcome& outcome : outcomes) {
        levels.append(QJsonObject{
            {QStringLiteral("level"), outcome.level},
            {QStringLiteral("failed_at"), static_cast<qint64>(outcome.failedAt)},
            {QStringLiteral("header_matched"), static_cast<qint64>(outcome.headerMatched)},
            {QStringLiteral("text_length"), static_cast<qint64>(outcome.textLength)},
            {QStringLiteral("complete"), outcome.complete},
        });
    }
    return levels;
}

// What read prints for one picture; gives its exit status.
struct ReadOptions {
    bool showAll = false;
    bool raw = false;
    bool json = false;
    bool explain = false;
    bool hidden = false;
    bool messenger = false;
    // No walk, and neither asked for: a JPEG is read as a picture for messengers, any other
    // picture for a hidden message.
    bool byKind = false;
};

// What read tells when nothing opens a message that shows nothing before its passphrase
// (hidden, or for messengers). Never "there is none": a wrong passphrase and a picture with
// nothing read alike.
Result<int> NoneOpens(const commands::ReadOutcome& read, const FileName& name, bool json,
                      Batch& batch) {
    const bool noMessage =
        read.hidden ? read.hiddenProblem.kind() == hidden::HiddenProblem::Kind::NoMessage
                    : read.messengerProblem.kind() == messenger::MessengerProblem::Kind::NoMessage;
    const QString words = QString::fromStdString(read.hidden ? read.hiddenProblem.message()
                                                             : read.messengerProblem.message());
    if (!noMessage) return Failure(FailureKind::Unseal, words, name);
    console::ErrLine(words);
    if (json) {
        QJsonObject object{{QStringLiteral("report"), QStringLiteral("none")},
                           {QStringLiteral("complete"), false}};
        seal_words::AddSealKeys(object, false);
        if (read.hidden) hidden_words::AddHiddenKeys(object);
        if (read.messenger) messenger_words::AddMessengerKeys(object);
        batch.PrintJson(object);
    }
    return exit_status::kNoneFound;
}

Result<int> ReadOne(const QString& path, const Password& pw, const ReadOptions& options,
                    PictureFetch fetch, Unsealing& unsealing, Batch& batch) {
    TerminalProgress progress = TerminalProgress::OnStandardError();
    const FileName name = InputArgument(path);
    unsealing.Reading(name, options.json, progress);
    // The header, read once, says which reader a picture needs and the size a hidden
    // message's keys are for.
    const PictureKind kind =
        options.byKind || options.hidden ? KindOfPictureFile(name) : PictureKind{};
    const bool messenger =
        options.messenger || (options.byKind && commands::ForMessengers(kind, false, true));
    // A hidden message's keys come from the header's size, before the picture is decoded, so
    // that Argon2id's memory and the picture's are never held at once; a picture read is
    // taken at its size.
    commands::EarlyKeys keys;
    if (options.hidden && !messenger && kind.size.isValid()) {
        if (const seal::SecureBytes* passphrase = unsealing.Passphrase())
            keys = commands::KeysBeforeDecoding(kind, true, *passphrase, nullptr);
    }
    // A walk needs only the rows it visits; a hidden message and one for messengers are
    // spread over the whole picture.
    const bool walks = !options.hidden && !messenger;
    WalkedPicture picture;
    const Result<QString> loaded =
        picture.Load(name, pw, progress, walks ? fetch : PictureFetch::Whole);
    if (!loaded) return loaded.failure();

    EngineState state;
    UnattendedRead host(options.showAll);
    commands::ReadRequest request{picture.raster(),
                                  pw.codes,
                                  !options.showAll && unsealing.opens(),
                                  HintFor::CommandLine,
                                  [&name] { return KindOfPictureFile(name); },
                                  &progress,
                                  options.hidden && !messenger,
                                  hidden::kKeyCost,
                                  messenger};
    if (keys.message) request.keys = &*keys.message;
    request.rows = &picture.rows();
    commands::ReadOutcome read;
    try {
        read = commands::Read(request, state, host, unsealing);
    } catch (const UnreadableRows& unreadable) {
        progress.Clear();
        return Failure(FailureKind::Load, unreadable.result.message(), name);
    }
    progress.Clear();
    if ((read.hidden || read.messenger) && read.seal == commands::SealEnd::NotOpened)
        return NoneOpens(read, name, options.json, batch);
    if (read.seal != commands::SealEnd::None) return unsealing.Tell(read, batch);
    const ReadReport& report = read.report;
    const QString& hint = read.hint;
    // What the read saw, beside the load's warning, which the load gave already.
    QStringList warnings;
    if (const QString seen = commands::ReadWarning(read, picture.width(), pw.codes);
        !seen.isEmpty())
        warnings.append(seen);
    // --output writes what a seal holds; a plain message has none, and is printed.
    if (unsealing.writesOutput() && report.end == ReadEnd::Found) {
        warnings.append(
            QStringLiteral("--output was not used: the message is plain, not sealed, and is "
                           "printed as found; nothing was written"));
    }
    if (options.json) {
        QJsonObject object{
            {QStringLiteral("level"), report.level},
            {QStringLiteral("report"), ReportName(report.end)},
            {QStringLiteral("complete"), report.end == ReadEnd::Found},
        };
        if (!hint.isEmpty()) object.insert(QStringLiteral("hint"), hint);
        seal_words::AddSealKeys(object, read.sealed);
        if (!loaded->isEmpty()) warnings.prepend(*loaded);
        if (!warnings.isEmpty())
            object.insert(QStringLiteral("warning"), warnings.join(QStringLiteral("; ")));
        if (options.explain) object.insert(QStringLiteral("explain"), ExplainJson(host.outcomes));
        // The message may be as long as the picture holds: escaped as it is written.
        const LongJsonString longs[] = {
            {QStringLiteral("text"), state.msg, LongJsonString::Form::Text},
            {QStringLiteral("hex"), state.msg, LongJsonString::Form::Hex}};
        batch.PrintJson(object, longs);
    } else {
        const TextForm form = options.raw ? TextForm::Raw : TextForm::Utf8;
        QByteArray text = CodesToBytes(state.msg, form);
        // At a prompt, end the text's line so the prompt does not follow on from it.
        if (!text.isEmpty() && !text.endsWith('\n') && console::IsTerminal(stdout)) text += '\n';
        console::Out(text);
        if (options.explain) {
            for (const LevelOutcome& outcome : host.outcomes)
                console::ErrLine(ExplainLevel(outcome));
        }
        console::ErrLine(QString::fromStdString(captions::InterferenceLevel(report.level)));
        if (!report.messageBox.empty()) console::ErrLine(QString::fromStdString(report.messageBox));
        if (!hint.isEmpty()) console::ErrLine(QStringLiteral("Hint: ") + hint);
        for (const QString& warning : warnings) console::Warn(warning);
    }
    return exit_status::Of(report.end);
}

}  // namespace

int RunRead(const QStringList& arguments, PictureFetch fetch) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads the text hidden in each picture IN, as the window's LOAD IMAGE and READ MESSAGE "
        "do: tries the levels 1 to 24 and stops at the first that holds text. The text goes to "
        "standard output as UTF-8; the level and the report to standard error. When no "
        "message, or only part of one, is found, a hint says what is likely to blame.\n\n"
        "With several pictures, each one's output follows a line \"==> IN <==\"; with --json, "
        "each gets a line of its own with its name as \"file\". A picture that cannot be read "
        "does not stop the others.\n\n"
        "A sealed message is known by itself. Unless the seal is damaged, the seal passphrase "
        "is asked for, from --passphrase-file, the variable ZARVIK_PASSPHRASE, or the terminal "
        "(once for all pictures); then the text goes to standard output, and a file is written "
        "under its stored name in the current folder, or to --output PATH. --no-unseal prints "
        "the seal's characters instead. A message that begins as a seal does but is damaged "
        "before any passphrase is asked for is printed as found, with a warning (it may be a "
        "plain text that only begins so).\n\n"
        "With --hidden, or by itself when a seal passphrase is given (--passphrase-file or "
        "ZARVIK_PASSPHRASE) and no password, a hidden message is looked for instead: it opens "
        "only with its passphrase, and without it nothing is found. When none opens, read says "
        "\"no hidden message opens with this passphrase\" and ends with 1: a wrong passphrase "
        "and a picture with nothing hidden are told alike.\n\n"
        "With --messenger, or by itself for a JPEG when a seal passphrase is given and no "
        "password, a message for messengers is looked for instead: one that 'zarvik-cli hide "
        "--messenger' wrote, as sent, re-encoded, scaled back to its size or with a few pixels "
        "cut from the top and left. When none opens, read says \"no message for messengers "
        "opens with this passphrase\" and ends with 1, for a wrong passphrase and a picture "
        "with none alike. With --json, \"messenger\": true.\n\n"
        "Exit status: 0 a complete message was found; 1 no message was found; 3 an incomplete "
        "message was found; 4 a sealed message was found but the passphrase is wrong or the "
        "seal is damaged; 2 bad usage or a file that cannot be read or written. With several "
        "pictures, the worst of theirs: 2, then 4, then 3, then 1, then 0."));
    const QCommandLineOption password = PasswordOption();
    const QCommandLineOption passwordFile = PasswordFileOption();
    const QCommandLineOption showAll(
        QStringLiteral("show-all"),
        QStringLiteral("Show all characters (even if no message): every character that the "
                       "pixels spell, header and markers included."));
    const QCommandLineOption raw =
        RawOption(QStringLiteral("Write the picture's Windows-1252 codes as bytes, unconverted."));
    const QCommandLineOption explain(
        QStringLiteral("explain"),
        QStringLiteral("Tell, for each level tried, how far the read got: where the header word "
                       "failed, or how much text it found."));
    const QCommandLineOption json = JsonOption();
    const QCommandLineOption hidden(
        QStringLiteral("hidden"),
        QStringLiteral("Look for a hidden message, which the seal passphrase opens, instead of "
                       "walking with a password."));
    const QCommandLineOption messenger(
        QStringLiteral("messenger"),
        QStringLiteral("Look for a message for messengers, which the seal passphrase opens, "
                       "instead of walking with a password."));
    Unsealing unsealing(parser);
    parser.addOptions({password, passwordFile, showAll, raw, explain, json, hidden, messenger});
    parser.addOptions(unsealing.options());
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The pictures to read (- for standard input)."),
                                 QStringLiteral("IN..."));
    const Result<Asked> asked =
        ParseCommand(parser, arguments, QStringLiteral("read IN..."), kOneOrMore);
    if (!asked) return SayFailure(asked.failure(), false);
    if (*asked == Asked::Help) return exit_status::kOk;

    if (const Result<void> refused = unsealing.RefuseUsage(
            parser.positionalArguments().size(), parser.isSet(showAll), parser.isSet(json));
        !refused)
        return SayFailure(refused.failure(), parser.isSet(json));
    const bool walkGiven = parser.isSet(password) || parser.isSet(passwordFile) ||
                           !qEnvironmentVariableIsEmpty(kPasswordVariable);
    if (parser.isSet(hidden) && parser.isSet(messenger))
        return SayFailure(Failure(FailureKind::Usage,
                                  QStringLiteral("read looks for a hidden message (--hidden) or "
                                                 "one for messengers (--messenger), not both")),
                          parser.isSet(json));
    const bool byKind = !parser.isSet(hidden) && !parser.isSet(messenger) && !walkGiven &&
                        unsealing.passphraseGiven();
    const bool findHidden = parser.isSet(hidden) || byKind;
    if (findHidden || parser.isSet(messenger)) {
        for (const QCommandLineOption* walk :
             {&password, &passwordFile, &showAll, &explain, &raw}) {
            if (!parser.isSet(*walk)) continue;
            return SayFailure(
                Failure(
                    FailureKind::Usage,
                    QStringLiteral("%1 is read without --%2: it does not travel on the "
                                   "password's walk")
                        .arg(parser.isSet(messenger) ? QStringLiteral("a message for messengers")
                                                     : QStringLiteral("a hidden message"))
                        .arg(walk->names().constLast())),
                parser.isSet(json));
        }
        if (!unsealing.opens())
            return SayFailure(
                Failure(
                    FailureKind::Usage,
                    QStringLiteral("--no-unseal does not go with %1, which only opens")
                        .arg(parser.isSet(messenger) ? QStringLiteral("a message for messengers")
                                                     : QStringLiteral("a hidden message"))),
                parser.isSet(json));
    }
    const Result<Password> pw =
        findHidden || parser.isSet(messenger)
            ? Result<Password>(Password{})
            : ObtainPassword(parser, password, passwordFile, QStringLiteral("read"), Prompt::Once);
    if (!pw) return SayFailure(pw.failure(), parser.isSet(json));

    const ReadOptions options{parser.isSet(showAll),
                              parser.isSet(raw),
                              parser.isSet(json),
                              parser.isSet(explain),
                              findHidden,
                              parser.isSet(messenger),
                              byKind};
    Batch batch(parser.positionalArguments(), options.json);
    return batch.Run(
        [&](const QString& path) { return ReadOne(path, *pw, options, fetch, unsealing, batch); });
}

}  // namespace zarvik
