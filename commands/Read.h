// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "CheckedWrite.h"
#include "Content.h"
#include "EngineState.h"
#include "Extractor.h"
#include "Hidden.h"
#include "MessengerProblem.h"
#include "PictureKind.h"
#include "Progress.h"
#include "Questions.h"
#include "Raster.h"
#include "ReadHint.h"
#include "RowSource.h"
#include "SealProblem.h"

namespace zarvik::commands {

// What to read, and how.
struct ReadRequest {
    ConstRaster picture;
    std::string_view password;  // the walk's, as codes
    // Whether a complete message that is a way of carrying other than plain (a seal) is
    // opened; otherwise it is given as found.
    bool open = true;
    // For the hint: which face asks, and what the picture file is, asked for only when a
    // hint is wanted.
    HintFor hintFor = HintFor::CommandLine;
    std::function<PictureKind()> kind;
    ProgressSink* progress = nullptr;
    // Look for a hidden message under the face's passphrase instead of walking: the face
    // asks for it when the user gives a passphrase and no walk password, or says so.
    bool hidden = false;
    seal::CostParams hiddenCost = hidden::kKeyCost;  // tests make it cheap
    // Look for a message for messengers under the face's passphrase instead of walking: the
    // face asks for it when ForMessengers() says so, or the user does.
    bool messenger = false;
    seal::CostParams messengerCost = seal::kDefaultCost;  // tests make it cheap
    // Keys the face made before the picture was decoded: when they are for its size, nothing
    // is asked and they open it.
    const hidden::HiddenKeys* keys = nullptr;
    // The walk's rows when they are fetched as it reaches them rather than held in `picture`
    // (which a walk's read then leaves empty): a read of a message in the first rows of a
    // huge file reads those rows only.
    RowSource* rows = nullptr;
};

// Whether a picture is read as one for messengers: a JPEG given with a passphrase and no walk
// password. A JPEG can carry nothing on the walk that survived its compression.
bool ForMessengers(const PictureKind& kind, bool walkPassword, bool passphrase);

// How a seal found went.
enum class SealEnd {
    None,          // no seal: a plain message, none at all, or one not to be opened
    Damaged,       // refused before a passphrase was asked for: `problem`
    NoPassphrase,  // the face gave none
    NotOpened,     // a wrong passphrase, or a seal damaged where only the key shows it: `problem`
    Opened,        // `content`, gone where `destination` says (`written`, for a file)
};

// What a read found. An opened seal's content is wiped when the outcome goes.
struct ReadOutcome {
    ReadOutcome() = default;
    ~ReadOutcome();
    ReadOutcome(ReadOutcome&&) = default;
    ReadOutcome& operator=(ReadOutcome&&) = default;

    ReadReport report;    // the engine's
    std::string codes;    // the message found, or what the read took, as codes
    QString hint;         // what is likely to blame for a message missing or cut; empty else
    bool sealed = false;  // the codes begin as a seal does, opened or not
    SealEnd seal = SealEnd::None;
    seal::SealProblem problem;
    std::optional<seal::Content> content;
    Destination destination;
    CheckedWrite written;
    // A message for messengers was looked for: `seal` tells how it went, NotOpened with
    // `messengerProblem` (NoMessage for a wrong passphrase and a picture with none alike).
    bool messenger = false;
    messenger::MessengerProblem messengerProblem;
    // A hidden message was looked for: `seal` tells how it went, NotOpened with
    // `hiddenProblem` (which never says that there is none).
    bool hidden = false;
    hidden::HiddenProblem hiddenProblem;
};

// Tries the levels 1 to 24 as READ MESSAGE does; a complete seal is checked, its passphrase
// asked for, and opened, and its content delivered where the face says. `state` and `host`
// are the face's.
ReadOutcome Read(const ReadRequest& request, EngineState& state, ReadHost& host,
                 Questions& questions);

}  // namespace zarvik::commands
