// SPDX-License-Identifier: GPL-3.0-or-later
// The window's seal: set up, applied whole or refused, and opened on READ.
#include "SealSession.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <new>

#include "Capacity.h"
#include "CapacityEstimate.h"
#include "CapacityWords.h"
#include "CommonDialog.h"
#include "ExactCapacity.h"
#include "Feedback.h"
#include "GroupedNumber.h"
#include "HiddenWords.h"
#include "InputFile.h"
#include "MessageWords.h"
#include "MessengerWords.h"
#include "PassphraseDialog.h"
#include "QtEngine.h"
#include "QtSealPrompts.h"
#include "SealFiles.h"
#include "SealWords.h"
#include "SecureBytes.h"
#include "Sentence.h"
#include "StoredName.h"
#include "TextBound.h"

namespace zarvik {
namespace {

QString Words(const std::string& text) { return QString::fromStdString(text); }

QString Grouped(std::size_t n) { return GroupedNumber(static_cast<qint64>(n)); }

QString CannotUnseal(const seal::SealProblem& problem) {
    return QStringLiteral("Cannot unseal the message: %1.").arg(Words(problem.message()));
}

// What became of an opened text too long for the text box, which was offered as a file.
QString LongTextWords(const commands::ReadOutcome& read) {
    const QString what =
        QStringLiteral("The sealed text is %1 bytes, too long to show here (%2 at most)")
            .arg(Grouped(read.content->bytes.size()), Grouped(commands::kMostShownTextBytes));
    if (read.destination.kind != commands::Destination::Kind::File)
        return what + QStringLiteral(", and it was not saved.");
    if (!read.written.ok())
        return what + QStringLiteral(". ") + SaveProblem(read.destination.path, read.written);
    return what + QStringLiteral(": it was saved as \"%1\".").arg(read.destination.path.shown());
}

// Files to seal are documents, not pictures: their dialogs start among the user's documents.
QString DocumentsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents;
    return QDir::homePath();
}

// Any file: the pair after it stays empty and ends the list.
FilterArray AnyFileNames() { return {1, {QStringLiteral("All Files (*.*)"), QString()}}; }
FilterArray AnyFileTypes() { return {1, {QStringLiteral("*.*"), QString()}}; }

}  // namespace

SealSession::SealSession(QWidget* window, Feedback& feedback, CommonDialog& dialogs,
                         SealOptions options)
    : window_(window),
      feedback_(feedback),
      dialogs_(dialogs),
      prompts_(options.prompts ? std::move(options.prompts)
                               : std::make_unique<QtSealPrompts>(window)),
      cost_(options.cost),
      hiddenCost_(options.hiddenCost) {
    connect(&meter_, &MessengerRoomMeter::measured, this, &SealSession::roomMeasured);
}

SealSession::~SealSession() { Forget(); }

QString SealSession::buttonCaption() const {
    if (hides()) return QStringLiteral("MESSAGE HIDDEN\u2026");
    if (forMessengers()) return QStringLiteral("FOR MESSENGERS\u2026");
    return isSet() ? QStringLiteral("MESSAGE SEALED\u2026") : QStringLiteral("SEAL MESSAGE\u2026");
}

QString SealSession::buttonToolTip() const {
    if (!isSet())
        return QStringLiteral(
            "Seal the message under a passphrase, so that only the passphrase reads it.");
    const QString what = file_ ? QStringLiteral("the file \"%1\"").arg(Words(file_->name))
                               : QStringLiteral("the message text");
    if (forMessengers())
        return QStringLiteral(
                   "A message for messengers is set up: APPLY MESSAGE seals %1 into a JPEG that "
                   "survives being sent as a photo, and SAVE IMAGE writes it; no password is "
                   "needed. Click to change it or clear it.")
            .arg(what);
    if (hides())
        return QStringLiteral(
                   "A hidden message is set up: APPLY MESSAGE hides %1 with no trace, and needs "
                   "no password. Click to change it or clear it.")
            .arg(what);
    return QStringLiteral(
               "A seal is set up: APPLY MESSAGE hides %1 sealed. Click to change "
               "the seal or clear it.")
        .arg(what);
}

void SealSession::Edit() {
    prompts_->TellSetUp(!isSet() ? QString()
                        : file_
                            ? QStringLiteral("the file \"%1\" of %2")
                                  .arg(Words(file_->name), seal_words::Bytes(file_->bytes.size()))
                            : QStringLiteral("the message text"));
    SealAnswer answer = prompts_->AskSeal(isSet(), [this] { return Attach(); });
    if (answer.choice == SealAnswer::Choice::Clear) Clear();
    if (answer.choice == SealAnswer::Choice::Set) Set(answer);
    if (answer.file) seal::Wipe(answer.file->bytes);
}

void SealSession::Set(SealAnswer& answer) {
    Forget();
    passphrase_ = std::exchange(answer.passphrase, std::nullopt);
    // Nothing reads it until the APPLY that needs it.
    passphrase_->Close();
    file_ = std::exchange(answer.file, std::nullopt);
    hidden_ = answer.hidden;
    keepSize_ = answer.keepSize;
    messenger_ = answer.messenger;
    longSide_ = answer.longSide;
    decoyText_ = std::exchange(answer.decoyText, std::nullopt);
    decoyPassphrase_ = std::exchange(answer.decoyPassphrase, std::nullopt);
    Q_EMIT changed();
}

void SealSession::Clear() {
    if (!isSet()) return;
    Forget();
    Q_EMIT changed();
}

void SealSession::Forget() {
    passphrase_.reset();  // guarded memory is wiped as it is freed
    typed_.reset();
    if (file_) seal::Wipe(file_->bytes);
    file_.reset();
    hidden_ = false;
    keepSize_ = false;
    messenger_ = false;
    if (decoyText_) seal::Wipe(*decoyText_);
    decoyText_.reset();
    decoyPassphrase_.reset();
    pendingHidden_.reset();
}

void SealSession::OfferHidden(std::function<void()> open, PassphraseDialog::For asked) {
    if (offer_) return;
    offer_ = new PassphraseDialog(window_, asked);
    offer_->setAttribute(Qt::WA_DeleteOnClose);
    offer_->setWindowModality(Qt::WindowModal);
    connect(offer_, &QDialog::accepted, this, [this, open = std::move(open)] {
        pendingHidden_ = offer_->TakePassphrase();
        open();
        pendingHidden_.reset();
    });
    offer_->open();
}

std::optional<SealFile> SealSession::Attach() {
    dialogs_.setOSPFileMustExist(true);
    dialogs_.setOSPPathMustExist(true);
    // Over the seal dialog, which waits for the file.
    QWidget* owner = QApplication::activeModalWidget();
    if (!dialogs_.ShowOpen(owner != nullptr ? owner : window_, QString(), DocumentsFolder(),
                           AnyFileNames(), AnyFileTypes(), 1, QString(),
                           QStringLiteral("ATTACH FILE"), false))
        return std::nullopt;
    const QString path = dialogs_.OSRPathFile();
    SealFile file{path, QFileInfo(path).fileName().toStdString(), {}};
    if (const std::string why = seal::NameProblem(file.name); !why.empty()) {
        feedback_.MessageBox(QStringLiteral("Cannot seal %1: its name cannot be stored: %2.")
                                 .arg(QuotedPath(path), Words(why)));
        return std::nullopt;
    }
    feedback_.SetBusy(true);
    // Up to 256 MiB, more than a machine may have to give: said, not an abort.
    InputBytes read;
    try {
        read = ReadBounded(FileName(path), Streams::Refuse,
                           static_cast<qint64>(seal::kMaxContentBytes));
    } catch (const std::bad_alloc&) {
        feedback_.SetBusy(false);
        feedback_.MessageBox(
            QStringLiteral("Cannot seal %1: there is not enough memory to read it.")
                .arg(QuotedPath(path)));
        return std::nullopt;
    }
    feedback_.SetBusy(false);
    if (!read.result.ok()) {
        feedback_.MessageBox(
            QStringLiteral("Cannot seal %1: %2.").arg(QuotedPath(path), read.result.reason()));
        return std::nullopt;
    }
    file.bytes.assign(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size()));
    seal::Wipe(read.bytes);
    return file;
}

std::optional<std::size_t> SealSession::RoomFor(std::int64_t chars) const {
    return commands::SealedRoom(chars, kind(), nameBytes());
}

seal::ContentKind SealSession::kind() const {
    return file_ ? seal::ContentKind::File : seal::ContentKind::Text;
}

std::size_t SealSession::nameBytes() const { return file_ ? file_->name.size() : 0; }

std::optional<std::size_t> SealSession::MeasuredRoom(const QImage& picture) {
    // Nothing to measure where the size carries nothing.
    if (commands::MessengerRoom(picture.width(), picture.height(), longSide_) == 0) return 0;
    return meter_.Room(picture, longSide_);
}

QString SealSession::EstimateText(std::string_view password, int level, const QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    if (forMessengers()) {
        const std::optional<std::size_t> room = MeasuredRoom(picture);
        return room ? messenger_words::ShortPictureSurvivingBytes(*room)
                    : messenger_words::ShortSurvivingBytesMeasuring(width, height, longSide_);
    }
    if (hides())
        return hidden_words::ShortMaxBytes(
            commands::HiddenRoom(width, height, kind(), nameBytes()));
    const std::optional<std::int64_t> chars =
        password.empty()
            ? std::nullopt
            : std::optional(EstimateMaxChars(StepSequence(password), level, width, height));
    return capacity_words::ApproxMaxBytes(chars, kind(), nameBytes());
}

QString SealSession::HiddenRoomText(int width, int height) const {
    return hidden_words::MaxBytes(commands::HiddenRoom(width, height, kind(), nameBytes()));
}

QString SealSession::MessengerRoomText(const QImage& picture) {
    const std::optional<std::size_t> room = MeasuredRoom(picture);
    return room ? messenger_words::PictureSurvivingBytes(*room, picture.width(), picture.height(),
                                                         longSide_)
                : messenger_words::SurvivingBytes(picture.width(), picture.height(), longSide_);
}

QString SealSession::ExactText(std::optional<std::int64_t> chars) const {
    return capacity_words::SealedMaxBytes(chars, kind(), nameBytes());
}

commands::Result<commands::ApplyOutcome> SealSession::Apply(PictureStore& store,
                                                            commands::ApplyRequest request,
                                                            const QString& text,
                                                            EngineState& state) {
    if (!isSet()) return commands::Apply(store, request, state);
    seal::Content content = file_ ? seal::Content::File(file_->name, file_->bytes)
                                  : seal::Content::Text(text.toStdString());
    if (hidden_) {
        const seal::Content decoy = seal::Content::Text(decoyText_.value_or(std::string()));
        request.carrying = commands::Carrying::Hidden;
        request.content = &content;
        request.passphrase = &*passphrase_;
        if (decoyText_) {
            request.decoy = &decoy;
            request.decoyPassphrase = &*decoyPassphrase_;
        }
        request.hiddenCost = hiddenCost_;
        request.keepSize = keepSize_;
        // The loaded picture's look does not hold for a cover scaled down first.
        request.before.reset();
        passphrase_->Open();
        commands::Result<commands::ApplyOutcome> done = commands::Apply(store, request, state);
        passphrase_->Close();
        seal::Wipe(content.bytes);
        return done;
    }
    if (messenger_) {
        request.carrying = commands::Carrying::Messenger;
        request.messengerCost = cost_;
        request.longSide = longSide_;
    } else {
        request.carrying = commands::Carrying::Sealed;
    }
    request.content = &content;
    request.passphrase = &*passphrase_;
    request.cost = cost_;
    passphrase_->Open();
    commands::Result<commands::ApplyOutcome> done = commands::Apply(store, request, state);
    passphrase_->Close();
    seal::Wipe(content.bytes);
    return done;
}

QString SealSession::AppliedText(const QString& text, std::int64_t room) const {
    // Only the size and the name are told: no byte of the content is kept for it.
    seal::Content told = file_ ? seal::Content::File(file_->name, {}) : seal::Content::Text({});
    told.bytes.resize(file_ ? file_->bytes.size() : text.toUtf8().size());
    return Sentence(message_words::SealedHidden(told, RoomFor(room)));
}

QString SealSession::RefusalText(const commands::ApplyRefusal& refusal) const {
    if (refusal.kind == commands::ApplyRefusal::Kind::CannotHide)
        return QStringLiteral("Cannot hide the message: %1. Nothing was written.")
            .arg(Words(refusal.hiddenProblem.message()));
    if (refusal.kind == commands::ApplyRefusal::Kind::CannotCarry)
        return QStringLiteral("Cannot make the picture for messengers: %1. Nothing was written.")
            .arg(Words(refusal.messengerProblem.message()));
    if (refusal.kind == commands::ApplyRefusal::Kind::NoPassphrase)
        return QStringLiteral("Cannot hide the message: there is no passphrase.");
    if (refusal.kind == commands::ApplyRefusal::Kind::CannotSeal)
        return QStringLiteral("Cannot seal the message: %1.").arg(Words(refusal.problem.message()));
    const std::optional<std::size_t> fit = RoomFor(refusal.holds);
    return QStringLiteral(
               "Unable to apply the sealed message: it takes %1 characters, and the picture "
               "holds %2 with this password and level. %3 Nothing was written.")
        .arg(GroupedNumber(refusal.takes), GroupedNumber(std::max<qint64>(refusal.holds, 0)),
             fit ? QStringLiteral("At most %1 bytes fit sealed.").arg(Grouped(*fit))
                 : QStringLiteral("Not even an empty sealed message fits."));
}

const seal::SecureBytes* SealSession::Passphrase() {
    if (pendingHidden_) {
        typed_ = std::exchange(pendingHidden_, std::nullopt);
        return &*typed_;
    }
    typed_ = prompts_->AskPassphrase();
    if (!typed_) return nullptr;
    // The key takes a moment: first the window shows again where the dialog was.
    window_->repaint();
    return &*typed_;
}

commands::Destination SealSession::WhereToWrite(const seal::Content& content) {
    typed_.reset();
    const bool text = content.kind == seal::ContentKind::Text;
    if (text && content.bytes.size() <= commands::kMostShownTextBytes) return {};
    // The name comes from the picture: it is only ever a suggestion, only a base name, and
    // one that hides nothing (no leading ".", no invisible or control characters).
    const QString suggested =
        text ? QStringLiteral("message.txt")
        : seal::NameProblem(content.name).empty()
            ? QString::fromUtf8(CheckStoredName(QByteArray::fromStdString(content.name)).name)
            : QString();
    dialogs_.setOSPPathMustExist(true);
    dialogs_.setOSPPromptIfExists(true);
    if (!dialogs_.ShowSave(window_, suggested, DocumentsFolder(), AnyFileNames(), AnyFileTypes(), 1,
                           QString(),
                           text ? QStringLiteral("SAVE TEXT") : QStringLiteral("SAVE FILE")))
        return {commands::Destination::Kind::Declined, {}, Over::RegularFile};
    const QString path = dialogs_.OSRPathFile();
    window_->repaint();
    return {commands::Destination::Kind::File, FileName(path), Over::RegularFile};
}

void SealSession::Working(bool working) { feedback_.SetBusy(working); }

SealSession::Shown SealSession::ShownOf(const commands::ReadOutcome& read) {
    typed_.reset();
    Shown shown{TextOfCodes(read.codes), {}, {}};
    switch (read.seal) {
        case commands::SealEnd::Damaged:
        case commands::SealEnd::NotOpened:
            // The words the command line says after its name stand alone here: a sentence.
            shown.messageBox = read.hidden ? Sentence(hidden_words::NoneOpens()) + u'.'
                               : read.messenger
                                   ? Sentence(Words(read.messengerProblem.message())) + u'.'
                                   : CannotUnseal(read.problem);
            if (!read.hidden && !read.messenger)
                shown.status = QStringLiteral("Sealed message found at level %1; not opened")
                                   .arg(read.report.level);
            break;
        case commands::SealEnd::Opened: {
            QString status = message_words::Sealed(*read.content) +
                             QStringLiteral(" opened at level %1").arg(read.report.level);
            const bool text = read.content->kind == seal::ContentKind::Text;
            const bool shownHere =
                text && read.destination.kind == commands::Destination::Kind::Face;
            const bool saved = read.destination.kind == commands::Destination::Kind::File;
            if (shownHere)
                shown.text = QString::fromStdString(read.content->bytes);
            else if (text)  // too long for the box, so offered as a file
                shown.messageBox = LongTextWords(read);
            else if (saved)
                shown.messageBox = SaveProblem(read.destination.path, read.written);
            if (!shownHere) {
                status += saved && read.written.ok()
                              ? QStringLiteral("; saved as %1")
                                    .arg(QFileInfo(read.destination.path.shown()).fileName())
                              : QStringLiteral("; not saved");
            }
            shown.status = Sentence(status);
            break;
        }
        case commands::SealEnd::NoPassphrase:
            shown.status = QStringLiteral("Sealed message found at level %1; not opened")
                               .arg(read.report.level);
            break;
        case commands::SealEnd::None:
            break;
    }
    return shown;
}

}  // namespace zarvik
