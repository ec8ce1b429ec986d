#include "HideCommand.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <optional>

#include "Captions.h"
#include "ChangeStats.h"
#include "CommandLine.h"
#include "CommandPicture.h"
#include "Console.h"
#include "Embedder.h"
#include "ExactCapacity.h"
#include "ExitStatus.h"
#include "MessageText.h"
#include "PasswordRules.h"
#include "PasswordSource.h"
#include "QtEngine.h"
#include "ReadBack.h"
#include "StreamInput.h"
#include "TerminalProgress.h"

namespace zarvik {
namespace {

QString ReportName(ApplyEnd end) {
    switch (end) {
        case ApplyEnd::AllApplied:
            return QStringLiteral("all");
        case ApplyEnd::MarkerMissing:
            return QStringLiteral("marker");
        case ApplyEnd::TextCut:
            break;
    }
    return QStringLiteral("cut");
}

void WarnUnmapped(std::size_t unmapped) {
    if (unmapped == 0) return;
    console::Warn(unmapped == 1 ? QStringLiteral("1 character has no Windows-1252 code and was "
                                                 "hidden as \"?\"")
                                : QStringLiteral("%1 characters have no Windows-1252 code and "
                                                 "were hidden as \"?\"")
                                      .arg(unmapped));
}

// Two decimals say all an eye can tell; JSON has no infinity, so an unchanged picture
// gives null.
QJsonValue RoundedPsnr(double psnr) {
    if (std::isinf(psnr)) return {};
    return std::round(psnr * 100) / 100;
}

QString ChangeLine(const ChangeStats& change) {
    const QString psnr = std::isinf(change.psnr)
                             ? QStringLiteral("infinite")
                             : QStringLiteral("%1 dB").arg(change.psnr, 0, 'f', 2);
    return QStringLiteral("Changed pixels: %1, largest change of a colour channel: %2, PSNR: %3")
        .arg(change.changedPixels)
        .arg(change.maxChange)
        .arg(psnr);
}

// The window's report after an apply: its label, its message box, and what its text box
// keeps (the part of a cut text that fitted, otherwise nothing).
void PrintReport(const ApplyReport& report, const MessageText& message, int level, bool autoLevel,
                 const ChangeStats& change, bool json) {
    QString kept;
    if (report.end == ApplyEnd::TextCut) {
        kept = FirstCharacters(message.characters, static_cast<std::size_t>(report.textKept));
    }
    const QString label = QString::fromStdString(report.label);
    const QString box = QString::fromStdString(report.messageBox);
    if (json) {
        const QJsonObject object{
            {QStringLiteral("level"), level},
            {QStringLiteral("report"), ReportName(report.end)},
            {QStringLiteral("curtext"), report.curtext},
            {QStringLiteral("label"), label},
            {QStringLiteral("message"), box.isEmpty() ? QJsonValue() : QJsonValue(box)},
            {QStringLiteral("text"), kept},
            {QStringLiteral("unmapped"), static_cast<qint64>(message.unmapped)},
            {QStringLiteral("changed_pixels"), static_cast<qint64>(change.changedPixels)},
            {QStringLiteral("max_change"), change.maxChange},
            {QStringLiteral("psnr"), RoundedPsnr(change.psnr)},
        };
        console::Out(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
        return;
    }
    WarnUnmapped(message.unmapped);
    if (autoLevel) {
        console::OutLine(QString::fromStdString(captions::InterferenceLevel(level)) +
                         QStringLiteral(" (the lowest that holds the whole text)"));
    }
    console::OutLine(label);
    if (!box.isEmpty()) console::ErrLine(box);
    console::ErrLine(ChangeLine(change));
}

}  // namespace

int RunHide(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Hides a text in the picture IN and saves the result as the 24-bit BMP file OUT, as "
        "the window's LOAD IMAGE, APPLY MESSAGE and SAVE IMAGE do. The text comes from --text, "
        "--text-file or standard input, as UTF-8; a text file may be a pipe or <(...). IN may be "
        "- for standard input, OUT - for standard output (the report then goes to standard "
        "error).\n\n"
        "Then it reads OUT back and compares it with what it saved. On standard "
        "error (with --json, as \"changed_pixels\", \"max_change\" and \"psnr\") it tells how "
        "visible the change is: how many pixels changed, the largest change of a colour "
        "channel, and the PSNR of OUT against IN in decibels.\n\n"
        "The password is asked for twice when it comes from the terminal.\n\n"
        "Exit status: 0 the whole text was applied; 3 the text was cut or its closing marker "
        "did not fit (OUT holds what fitted); 2 bad usage, a file that cannot be read or "
        "written, or an OUT that does not read back as written."));
    const QCommandLineOption password = PasswordOption();
    const QCommandLineOption passwordFile = PasswordFileOption();
    const QCommandLineOption level(
        {QStringLiteral("l"), QStringLiteral("level")},
        QStringLiteral("The interference level, 1 to 24: how many low bits of each chosen pixel "
                       "carry the text. \"auto\" picks the lowest level that holds the whole "
                       "text."),
        QStringLiteral("B"));
    const QCommandLineOption text({QStringLiteral("t"), QStringLiteral("text")},
                                  QStringLiteral("The text to hide."), QStringLiteral("TEXT"));
    const QCommandLineOption textFile(
        {QStringLiteral("f"), QStringLiteral("text-file")},
        QStringLiteral("Hide the text in FILE (- for standard input)."), QStringLiteral("FILE"));
    const QCommandLineOption raw = RawOption(
        QStringLiteral("Take the text file or standard input byte for byte as the picture's "
                       "Windows-1252 codes."));
    const QCommandLineOption json = JsonOption();
    parser.addOptions({password, passwordFile, level, text, textFile, raw, json});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The picture to hide in (- for standard input)."));
    parser.addPositionalArgument(
        QStringLiteral("OUT"),
        QStringLiteral("The BMP file to write (may be IN; - for standard output)."));
    if (const auto done = ParseCommand(parser, arguments, QStringLiteral("hide IN OUT"), 2))
        return *done;
    const FileName in = InputArgument(parser.positionalArguments().at(0));
    const FileName out = OutputArgument(parser.positionalArguments().at(1));

    if (!parser.isSet(level)) {
        return console::Fail(exit_status::kFailed,
                             QStringLiteral("hide needs --level (1 to 24, or auto)"));
    }
    const bool autoLevel = parser.value(level).compare(u"auto", Qt::CaseInsensitive) == 0;
    std::optional<int> chosen = ParseLevel(parser.value(level));
    if (!autoLevel && !chosen) {
        return console::Fail(
            exit_status::kFailed,
            QStringLiteral("--level must be 1 to 24 or auto, not \"%1\"").arg(parser.value(level)));
    }
    if (parser.isSet(text) && parser.isSet(textFile)) {
        return console::Fail(exit_status::kFailed,
                             QStringLiteral("give the text with --text or --text-file, not both"));
    }
    const TextForm form = parser.isSet(raw) ? TextForm::Raw : TextForm::Utf8;
    if (form == TextForm::Raw && parser.isSet(text)) {
        return console::Fail(exit_status::kFailed,
                             QStringLiteral("--raw takes the text byte for byte from --text-file "
                                            "or standard input, not from --text"));
    }
    const std::optional<Password> pw =
        ObtainPassword(parser, password, passwordFile, QStringLiteral("hide"), Prompt::Twice);
    if (!pw) return exit_status::kFailed;

    const FileName textSource =
        parser.isSet(textFile) ? InputArgument(parser.value(textFile)) : FileName::StandardInput();
    if (!parser.isSet(text) && textSource.isStream() && in.isStream()) {
        return console::Fail(exit_status::kFailed,
                             QStringLiteral("standard input cannot carry both the picture and "
                                            "the text; give the text with --text or --text-file"));
    }

    if (out.isStream() && console::IsTerminal(stdout)) {
        return console::Fail(exit_status::kFailed,
                             QStringLiteral("a picture is not written to a terminal; send "
                                            "standard output to a file or a pipe"));
    }

    TerminalProgress progress = TerminalProgress::OnStandardError();
    PictureStore store;
    if (!LoadCommandPicture(store, in, *pw, progress)) return exit_status::kFailed;

    // Read once the picture is known: no more than it could hold at the highest level (UTF-8
    // takes at most 4 bytes a character), and at least a megabyte, so that a text too long for
    // a small picture is cut as the window cuts it.
    MessageText message;
    if (parser.isSet(text)) {
        message = FromCharacters(parser.value(text));
    } else {
        constexpr qint64 kLeast = qint64{1} << 20;
        const qint64 holds = ExactMaxChars(qint64{store.W()} * store.H(), kMaxLevel);
        const auto bytes =
            ReadTextBytes(textSource, std::max(kLeast, holds * (form == TextForm::Raw ? 1 : 4)));
        if (!bytes) return exit_status::kFailed;
        message = FromBytes(*bytes, form);
    }
    if (message.codes.empty())
        return console::Fail(exit_status::kFailed, QStringLiteral("there is no text to hide"));
    // The picture goes to standard output, so the report must not.
    if (out.isStream()) console::OutToStandardError();
    // Nothing here is ever restored, so the first write need not keep a copy.
    store.DropBackup();

    const StepSequence steps(pw->codes);
    const Raster raster = store.raster();
    if (autoLevel) {
        const std::int64_t visited = VisitedPixels(raster, steps);
        const auto chars = static_cast<std::int64_t>(message.codes.size());
        chosen = LowestLevelFor(chars, visited);
        if (!chosen) {
            return console::Fail(
                exit_status::kPartial,
                QStringLiteral("the text's %1 characters fit at no level with this password: "
                               "level 24 holds %2. Nothing was written.")
                    .arg(chars)
                    .arg(ExactMaxChars(visited, kMaxLevel)));
        }
    }
    // Only the walk's first pixels change: keeping them is all the measure of change needs.
    const WalkSnapshot before(raster, steps, PixelsEmbedded(message.codes.size(), *chosen));
    EngineState state;
    const ApplyReport report = Embed(raster, message.codes, steps, *chosen, state, &progress);
    progress.Clear();
    const ChangeStats change = before.Compare(raster, steps);
    const StoreResult saved = store.SavePictureFile(out);
    if (!saved.ok()) return console::Fail(exit_status::kFailed, saved.message());
    // A stream cannot be read back; a file is, before success is told.
    if (!out.isStream()) {
        if (const StoreResult checked = CheckReadBack(store, out); !checked.ok())
            return console::Fail(exit_status::kFailed, checked.message());
    }

    PrintReport(report, message, *chosen, autoLevel, change, parser.isSet(json));
    return exit_status::Of(report.end);
}

}  // namespace zarvik
