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
#include "FailureReport.h"
#include "GroupedNumber.h"
#include "MessageText.h"
#include "PasswordSource.h"
#include "QtEngine.h"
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
    const auto count = static_cast<qint64>(unmapped);
    console::Warn(
        QStringLiteral("%1 no Windows-1252 code and %2 hidden as \"?\"")
            .arg(Counted(count, QStringLiteral("character has"), QStringLiteral("characters have")),
                 ForCount(count, QStringLiteral("was"), QStringLiteral("were"))));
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
        .arg(GroupedNumber(change.changedPixels))
        .arg(change.maxChange)
        .arg(psnr);
}

// The window's report after an apply: its label, its message box, and what its text box
// keeps (the part of a cut text that fitted, otherwise nothing).
void PrintReport(const ApplyReport& report, const MessageText& message, int level, bool autoLevel,
                 const ChangeStats& change, bool json, const QString& warning) {
    QString kept;
    if (report.end == ApplyEnd::TextCut) {
        kept = FirstCharacters(message.characters, static_cast<std::size_t>(report.textKept));
    }
    const QString label = QString::fromStdString(report.label);
    const QString box = QString::fromStdString(report.messageBox);
    if (json) {
        QJsonObject object{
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
        if (!warning.isEmpty()) object.insert(QStringLiteral("warning"), warning);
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

// hide's options, as its parser knows them.
struct HideFlags {
    QCommandLineOption password = PasswordOption();
    QCommandLineOption passwordFile = PasswordFileOption();
    QCommandLineOption level{
        {QStringLiteral("l"), QStringLiteral("level")},
        QStringLiteral("The interference level, 1 to 24: how many low bits of each chosen pixel "
                       "carry the text. \"auto\" picks the lowest level that holds the whole "
                       "text."),
        QStringLiteral("B")};
    QCommandLineOption text{{QStringLiteral("t"), QStringLiteral("text")},
                            QStringLiteral("The text to hide."),
                            QStringLiteral("TEXT")};
    QCommandLineOption textFile{{QStringLiteral("f"), QStringLiteral("text-file")},
                                QStringLiteral("Hide the text in FILE (- for standard input)."),
                                QStringLiteral("FILE")};
    QCommandLineOption raw =
        RawOption(QStringLiteral("Take the text file or standard input byte for byte as the "
                                 "picture's Windows-1252 codes."));
    QCommandLineOption json = JsonOption();
};

void Describe(QCommandLineParser& parser, const HideFlags& flags) {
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
    parser.addOptions({flags.password, flags.passwordFile, flags.level, flags.text, flags.textFile,
                       flags.raw, flags.json});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The picture to hide in (- for standard input)."));
    parser.addPositionalArgument(
        QStringLiteral("OUT"),
        QStringLiteral("The BMP file to write (may be IN; - for standard output)."));
}

// What hide is asked to do.
struct HideOptions {
    FileName in;
    FileName out;
    std::optional<int> level;     // none for "auto": the lowest that holds the whole text
    std::optional<QString> text;  // --text; without it, the text comes from textSource
    FileName textSource;
    TextForm form = TextForm::Utf8;
    bool json = false;
};

Failure Usage(const QString& detail) { return {FailureKind::Usage, detail}; }

// The options as given, or the first that cannot be followed.
Result<HideOptions> OptionsOf(const QCommandLineParser& parser, const HideFlags& flags) {
    HideOptions options;
    options.in = InputArgument(parser.positionalArguments().at(0));
    options.out = OutputArgument(parser.positionalArguments().at(1));
    options.json = parser.isSet(flags.json);
    if (!parser.isSet(flags.level))
        return Usage(QStringLiteral("hide needs --level (1 to 24, or auto)"));
    const QString level = parser.value(flags.level);
    if (level.compare(u"auto", Qt::CaseInsensitive) != 0) {
        options.level = ParseLevel(level);
        if (!options.level)
            return Usage(QStringLiteral("--level must be 1 to 24 or auto, not \"%1\"").arg(level));
    }
    if (parser.isSet(flags.text) && parser.isSet(flags.textFile))
        return Usage(QStringLiteral("give the text with --text or --text-file, not both"));
    options.form = parser.isSet(flags.raw) ? TextForm::Raw : TextForm::Utf8;
    if (options.form == TextForm::Raw && parser.isSet(flags.text)) {
        return Usage(
            QStringLiteral("--raw takes the text byte for byte from --text-file or "
                           "standard input, not from --text"));
    }
    if (parser.isSet(flags.text)) options.text = parser.value(flags.text);
    options.textSource = parser.isSet(flags.textFile) ? InputArgument(parser.value(flags.textFile))
                                                      : FileName::StandardInput();
    return options;
}

// What the streams cannot do: carry two things at once, or a picture to a terminal.
Result<void> RefuseStreams(const HideOptions& options) {
    if (!options.text && options.textSource.isStream() && options.in.isStream()) {
        return Usage(
            QStringLiteral("standard input cannot carry both the picture and the "
                           "text; give the text with --text or --text-file"));
    }
    if (options.out.isStream() && console::IsTerminal(stdout)) {
        return Usage(
            QStringLiteral("a picture is not written to a terminal; send standard "
                           "output to a file or a pipe"));
    }
    return {};
}

// The text to hide, read once the picture is known: no more than it could hold at the
// highest level (UTF-8 takes at most 4 bytes a character), and at least a megabyte, so that a
// text too long for a small picture is cut as the window cuts it.
Result<MessageText> TextToHide(const HideOptions& options, const PictureStore& store) {
    MessageText message;
    if (options.text) {
        message = FromCharacters(*options.text);
    } else {
        constexpr qint64 kLeast = qint64{1} << 20;
        const qint64 holds = ExactMaxChars(qint64{store.W()} * store.H(), kMaxLevel);
        const Result<QByteArray> bytes = ReadTextBytes(
            options.textSource, std::max(kLeast, holds * (options.form == TextForm::Raw ? 1 : 4)));
        if (!bytes) return bytes.failure();
        message = FromBytes(*bytes, options.form);
    }
    if (message.codes.empty())
        return Failure(FailureKind::Text, QStringLiteral("there is no text to hide"));
    return message;
}

// The level asked for, or with "auto" the lowest that holds all `chars` characters.
Result<int> ChooseLevel(std::optional<int> asked, const ConstRaster& raster,
                        const StepSequence& steps, std::size_t chars) {
    if (asked) return *asked;
    const std::int64_t visited = VisitedPixels(raster, steps);
    const auto count = static_cast<qint64>(chars);
    if (const std::optional<int> lowest = LowestLevelFor(count, visited)) return *lowest;
    return Failure(
        FailureKind::NoRoom,
        QStringLiteral("the text's %1 at no level with this password: level 24 "
                       "holds %2. Nothing was written.")
            .arg(Counted(count, QStringLiteral("character fits"), QStringLiteral("characters fit")),
                 GroupedNumber(ExactMaxChars(visited, kMaxLevel))));
}

// What the embed did to the picture that was saved.
struct Hidden {
    ApplyReport report;
    ChangeStats change;
};

// Hides `codes` at `level`, saves the picture as OUT, and reads OUT back through `check`
// before success is told; a stream cannot be read back.
Result<Hidden> EmbedSaveCheck(PictureStore& store, std::string_view codes,
                              const StepSequence& steps, int level, const FileName& out,
                              const ReadBackCheck& check, TerminalProgress& progress) {
    const Raster raster = store.raster();
    // Only the walk's first pixels change: keeping them is all the measure of change needs.
    const WalkSnapshot before(raster, steps, PixelsEmbedded(codes.size(), level));
    EngineState state;
    Hidden hidden;
    hidden.report = Embed(raster, codes, steps, level, state, &progress);
    progress.Clear();
    hidden.change = before.Compare(raster, steps);
    if (const StoreResult saved = store.SavePictureFile(out); !saved.ok())
        return Failure(FailureKind::Save, saved.message(), out);
    if (out.isStream()) return hidden;
    if (const StoreResult checked = check(store, out); !checked.ok())
        return Failure(FailureKind::Verify, checked.message(), out);
    return hidden;
}

// Everything after the command line is understood; gives the exit status.
Result<int> Hide(const QCommandLineParser& parser, const HideFlags& flags,
                 const ReadBackCheck& check) {
    const Result<HideOptions> options = OptionsOf(parser, flags);
    if (!options) return options.failure();
    const Result<Password> pw = ObtainPassword(parser, flags.password, flags.passwordFile,
                                               QStringLiteral("hide"), Prompt::Twice);
    if (!pw) return pw.failure();
    if (const Result<void> refused = RefuseStreams(*options); !refused) return refused.failure();

    TerminalProgress progress = TerminalProgress::OnStandardError();
    PictureStore store;
    const Result<QString> loaded = LoadCommandPicture(store, options->in, *pw, progress);
    if (!loaded) return loaded.failure();
    const Result<MessageText> message = TextToHide(*options, store);
    if (!message) return message.failure();
    // The picture goes to standard output, so the report must not.
    if (options->out.isStream()) console::OutToStandardError();
    // Nothing here is ever restored, so the first write need not keep a copy.
    store.DropBackup();

    const StepSequence steps(pw->codes);
    const Result<int> level =
        ChooseLevel(options->level, store.readOnlyRaster(), steps, message->codes.size());
    if (!level) return level.failure();
    const Result<Hidden> hidden =
        EmbedSaveCheck(store, message->codes, steps, *level, options->out, check, progress);
    if (!hidden) return hidden.failure();
    PrintReport(hidden->report, *message, *level, !options->level, hidden->change, options->json,
                *loaded);
    return exit_status::Of(hidden->report.end);
}

}  // namespace

int RunHide(const QStringList& arguments, const ReadBackCheck& check) {
    QCommandLineParser parser;
    const HideFlags flags;
    Describe(parser, flags);
    const Result<Asked> asked = ParseCommand(parser, arguments, QStringLiteral("hide IN OUT"), 2);
    if (!asked) return SayFailure(asked.failure(), false);
    if (*asked == Asked::Help) return exit_status::kOk;
    const Result<int> done = Hide(parser, flags, check);
    return done ? *done : SayFailure(done.failure(), parser.isSet(flags.json));
}

}  // namespace zarvik
