#include "ReadCommand.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

#include "CommandLine.h"
#include "CommandPicture.h"
#include "Console.h"
#include "ExitStatus.h"
#include "Extractor.h"
#include "MessageText.h"
#include "PasswordRules.h"
#include "QtEngine.h"
#include "StreamInput.h"
#include "TerminalProgress.h"
#include "UnattendedRead.h"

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

}  // namespace

int RunRead(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads the text hidden in the picture IN, as the window's LOAD IMAGE and READ MESSAGE "
        "do: tries the levels 1 to 24 and stops at the first that holds text. The text goes to "
        "standard output as UTF-8; the level and the report to standard error.\n\n"
        "Exit status: 0 a complete message was found; 1 no message was found; 3 an incomplete "
        "message was found; 2 bad usage or a file that cannot be read."));
    const QCommandLineOption password = PasswordOption();
    const QCommandLineOption showAll(
        QStringLiteral("show-all"),
        QStringLiteral("Show all characters (even if no message): every character that the "
                       "pixels spell, header and markers included."));
    const QCommandLineOption raw =
        RawOption(QStringLiteral("Write the picture's Windows-1252 codes as bytes, unconverted."));
    const QCommandLineOption json = JsonOption();
    parser.addOptions({password, showAll, raw, json});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The picture to read (- for standard input)."));
    if (const auto done = ParseCommand(parser, arguments, QStringLiteral("read IN"), 1))
        return *done;

    if (!parser.isSet(password))
        return console::Fail(exit_status::kFailed, QStringLiteral("read needs --password"));
    const Password pw = ParsePassword(parser.value(password));
    if (!pw.problem.isEmpty()) return console::Fail(exit_status::kFailed, pw.problem);
    TerminalProgress progress = TerminalProgress::OnStandardError();
    PictureStore store;
    if (!LoadCommandPicture(store, InputArgument(parser.positionalArguments().at(0)), pw, progress))
        return exit_status::kFailed;

    EngineState state;
    UnattendedRead host(parser.isSet(showAll));
    const ReadReport report =
        Extract(store.readOnlyRaster(), StepSequence(pw.codes), state, host, &progress);
    progress.Clear();

    if (parser.isSet(json)) {
        const QJsonObject object{
            {QStringLiteral("level"), report.level},
            {QStringLiteral("report"), ReportName(report.end)},
            {QStringLiteral("complete"), report.end == ReadEnd::Found},
            {QStringLiteral("text"), TextOfCodes(state.msg)},
            {QStringLiteral("hex"),
             QString::fromLatin1(QByteArray::fromStdString(state.msg).toHex())},
        };
        console::Out(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
    } else {
        const TextForm form = parser.isSet(raw) ? TextForm::Raw : TextForm::Utf8;
        QByteArray text = CodesToBytes(state.msg, form);
        // At a prompt, end the text's line so the prompt does not follow on from it.
        if (!text.isEmpty() && !text.endsWith('\n') && console::IsTerminal(stdout)) text += '\n';
        console::Out(text);
        console::ErrLine(QStringLiteral("Interference Level: %1").arg(report.level));
        if (!report.messageBox.empty()) console::ErrLine(QString::fromStdString(report.messageBox));
    }
    return exit_status::Of(report.end);
}

}  // namespace zarvik
