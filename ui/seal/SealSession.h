// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Apply.h"
#include "Content.h"
#include "KeyDerivation.h"
#include "MessengerRoomMeter.h"
#include "PassphraseDialog.h"
#include "Questions.h"
#include "Raster.h"
#include "Read.h"
#include "SealPrompts.h"
#include "SealSetup.h"
#include "SecureBytes.h"
#include "StepSequence.h"

class QWidget;

namespace zarvik {

class CommonDialog;
class Feedback;

// What the window's seal may be given in place of its own: tests answer its questions, and
// make keys at a cost that takes microseconds.
struct SealOptions {
    std::unique_ptr<SealPrompts> prompts;  // the dialogs, when empty
    seal::CostParams cost = seal::kDefaultCost;
    seal::CostParams hiddenCost = hidden::kKeyCost;  // a hidden message's keys
};

// The window's sealed messages. A seal set up through the seal button makes APPLY MESSAGE
// hide, in place of the plain text, the armour of the text or of a file, encrypted under a
// passphrase; READ MESSAGE that finds an armour asks for its passphrase and shows the text,
// or saves the file. The passphrase serves one APPLY: it is wiped then, or when the seal is
// cleared or a new picture loaded.
class SealSession : public QObject, public commands::Questions {
    Q_OBJECT

  public:
    SealSession(QWidget* window, Feedback& feedback, CommonDialog& dialogs, SealOptions options);
    ~SealSession() override;

    bool isSet() const { return passphrase_.has_value(); }
    // A seal of a file needs no message text.
    bool sealsFile() const { return isSet() && file_.has_value(); }
    // A hidden message is set up: APPLY needs no walk password.
    bool hides() const { return isSet() && hidden_; }
    // A message for messengers is set up: APPLY makes the JPEG, SAVE IMAGE writes it, and no
    // walk password is needed.
    bool forMessengers() const { return isSet() && messenger_; }

    // READ MESSAGE with an empty password box: offers to open a hidden message, in a dialog
    // that leaves the window free; `open` runs the read once a passphrase is given, and the
    // read's Passphrase() gives it.
    void OfferHidden(std::function<void()> open,
                     PassphraseDialog::For asked = PassphraseDialog::For::Hidden);
    PassphraseDialog* hiddenOffer() const { return offer_; }
    seal::CostParams hiddenCost() const { return hiddenCost_; }
    // The seal's key cost, which a message for messengers shares.
    seal::CostParams cost() const { return cost_; }

    // The seal button's caption and tooltip, which tell whether a seal is set up.
    QString buttonCaption() const;
    QString buttonToolTip() const;

    // The seal button: sets a seal up, changes it or clears it, as the user answers.
    void Edit();
    // No seal from now on; the passphrase and any file are wiped.
    void Clear();

    // While a seal is set up, the capacity texts speak of the bytes it can hold: the
    // estimate label's, and the tooltip's for the characters the walk holds (nothing
    // without a password). For messengers the label tells what `picture` in particular
    // carries once it is measured, and its size's figure until then: measuring starts here
    // and never holds the caller up; roomMeasured() says when to ask again.
    QString EstimateText(std::string_view password, int level, const QImage& picture);
    QString ExactText(std::optional<std::int64_t> chars) const;
    // A hidden message's room in a picture of this size, in full, for the tooltip.
    QString HiddenRoomText(int width, int height) const;
    // What survives messengers in `picture`, in full, for the tooltip: measured as the label
    // is, its size's figure until then.
    QString MessengerRoomText(const QImage& picture);

    // APPLY MESSAGE as `request` says, or with a seal set up the armour of `text` or of the
    // file, in its place: whole, or refused with no pixel written; refused too when its
    // passphrase is made of the walk password, which the picture gives away.
    commands::Result<commands::ApplyOutcome> Apply(PictureStore& store,
                                                   commands::ApplyRequest request,
                                                   const QString& text, EngineState& state);
    // The status line's sentence after a sealed APPLY of `text` or the file, in the seal's own
    // bytes: "Sealed text of 96 bytes hidden; room for 1,000 more bytes", `room` being the
    // characters the walk holds.
    QString AppliedText(const QString& text, std::int64_t room) const;
    // Why a sealed message was not applied, for a message box.
    QString RefusalText(const commands::ApplyRefusal& refusal) const;

    // READ MESSAGE's questions of a sealed message found: its passphrase, from the dialog,
    // and where its file goes, from the save dialog; the busy pointer while the read works.
    const seal::SecureBytes* Passphrase() override;
    commands::Destination WhereToWrite(const seal::Content& content) override;
    void Working(bool working) override;

    // What READ MESSAGE shows of a seal it found: the text opened, or the armour as it was
    // found when the seal was not opened or held a file, and why not, or why the file was
    // not saved. The passphrase typed for it is wiped.
    struct Shown {
        QString text;
        QString messageBox;  // empty when the read ends with a beep
        // The status line's sentence, in the seal's words: "Sealed text of 96 bytes opened
        // at level 3", "Sealed file "notes.txt" of 16 bytes opened at level 3; saved as …".
        QString status;
    };
    Shown ShownOf(const commands::ReadOutcome& read);

  Q_SIGNALS:
    // A seal was set up, changed or cleared.
    void changed();
    // A picture's room for messengers was measured: the capacity texts may say more now.
    void roomMeasured();

  private:
    // Takes the passphrase and file of `answer`, wiping what it leaves there.
    void Set(SealAnswer& answer);
    // Wipes the passphrase and file, without telling.
    void Forget();
    // The file dialog and the file read, for the seal dialog's ATTACH FILE.
    std::optional<SealFile> Attach();
    // The most content that fits sealed in `chars` characters of the walk, as a number and in
    // words; nothing, or "none", when not even empty content fits.
    std::optional<std::size_t> RoomFor(std::int64_t chars) const;
    // What `picture` carries for messengers at the chosen size, once measured.
    std::optional<std::size_t> MeasuredRoom(const QImage& picture);
    // What is sealed: the kind of content, and the bytes of a file's name.
    seal::ContentKind kind() const;
    std::size_t nameBytes() const;

    QWidget* window_;
    Feedback& feedback_;
    CommonDialog& dialogs_;
    std::unique_ptr<SealPrompts> prompts_;
    seal::CostParams cost_;
    std::optional<seal::SecureBytes> passphrase_;  // UTF-8
    std::optional<SealFile> file_;                 // nothing: the message text is sealed
    std::optional<seal::SecureBytes> typed_;       // the passphrase of a seal found, while read
    seal::CostParams hiddenCost_;
    bool hidden_ = false;
    bool keepSize_ = false;
    std::optional<std::string> decoyText_;
    std::optional<seal::SecureBytes> decoyPassphrase_;
    std::optional<seal::SecureBytes> pendingHidden_;  // typed in the offer, for the read
    QPointer<PassphraseDialog> offer_;
    bool messenger_ = false;
    int longSide_ = 1280;
    MessengerRoomMeter meter_;
};

}  // namespace zarvik
