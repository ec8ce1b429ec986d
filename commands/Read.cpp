// SPDX-License-Identifier: GPL-3.0-or-later
// READ and read, once: every level, the hint, and a seal found checked, asked for and opened.
#include "Read.h"

#include "Messenger.h"
#include "Sealer.h"
#include "SecureBytes.h"
#include "StepSequence.h"

namespace zarvik::commands {
namespace {

// Gives the opened content to the face, and writes it where the face says.
void Deliver(ReadOutcome& outcome, Questions& questions) {
    outcome.seal = SealEnd::Opened;
    outcome.destination = questions.WhereToWrite(*outcome.content);
    if (outcome.destination.kind != Destination::Kind::File) return;
    questions.Working(true);
    outcome.written = WriteAndReadBack(outcome.destination.path, outcome.content->bytes,
                                       outcome.destination.over);
    questions.Working(false);
}

// What a look for a message that shows nothing before its passphrase found (hidden, or for
// messengers), delivered when it opened; why not goes to the outcome's `problem`.
template <class Found, class Problem>
ReadOutcome Opened(ReadOutcome outcome, Found found, Problem ReadOutcome::*problem,
                   Questions& questions) {
    if (!found.ok()) {
        outcome.seal = SealEnd::NotOpened;
        outcome.*problem = std::move(found.problem);
        return outcome;
    }
    outcome.report.end = ReadEnd::Found;
    outcome.content = std::move(found.content);
    Deliver(outcome, questions);
    return outcome;
}

// The passphrase of a message that shows nothing before it, asked for first; without one,
// `outcome` ends at NoPassphrase.
const seal::SecureBytes* AskFirst(ReadOutcome& outcome, Questions& questions) {
    outcome.sealed = true;
    const seal::SecureBytes* passphrase = questions.Passphrase();
    if (passphrase == nullptr) outcome.seal = SealEnd::NoPassphrase;
    return passphrase;
}

// A hidden message has nothing to find before its passphrase: it is asked for first.
ReadOutcome FindHidden(const ReadRequest& request, Questions& questions) {
    ReadOutcome outcome;
    outcome.hidden = true;
    outcome.sealed = true;
    const ConstRaster& picture = request.picture;
    hidden::FindResult found;
    if (request.keys != nullptr && request.keys->width == picture.width() &&
        request.keys->height == picture.height()) {
        questions.Working(true);
        found = hidden::FindWithKeys(picture, *request.keys, request.progress);
        questions.Working(false);
        return Opened(std::move(outcome), std::move(found), &ReadOutcome::hiddenProblem, questions);
    }
    const seal::SecureBytes* passphrase = AskFirst(outcome, questions);
    if (passphrase == nullptr) return outcome;
    questions.Working(true);
    found = hidden::FindAtCost(picture, passphrase->view(), request.hiddenCost, request.progress);
    questions.Working(false);
    return Opened(std::move(outcome), std::move(found), &ReadOutcome::hiddenProblem, questions);
}

// A picture that nothing opens says only that: a wrong passphrase and none there read alike.
ReadOutcome FindForMessengers(const ReadRequest& request, Questions& questions) {
    ReadOutcome outcome;
    outcome.messenger = true;
    const seal::SecureBytes* passphrase = AskFirst(outcome, questions);
    if (passphrase == nullptr) return outcome;
    questions.Working(true);
    messenger::ReadResult found =
        messenger::Read(request.picture, passphrase->view(), request.messengerCost);
    questions.Working(false);
    return Opened(std::move(outcome), std::move(found), &ReadOutcome::messengerProblem, questions);
}

// Opens the seal `outcome` found and delivers its content.
void Open(ReadOutcome& outcome, Questions& questions) {
    // A seal that no passphrase opens is refused before anyone types one.
    if (seal::SealProblem problem = seal::CheckArmour(outcome.codes); !problem.ok()) {
        outcome.seal = SealEnd::Damaged;
        outcome.problem = std::move(problem);
        return;
    }
    const seal::SecureBytes* passphrase = questions.Passphrase();
    if (passphrase == nullptr) {
        outcome.seal = SealEnd::NoPassphrase;
        return;
    }
    questions.Working(true);
    seal::UnsealResult opened = seal::Unseal(outcome.codes, passphrase->view());
    questions.Working(false);
    if (!opened.ok()) {
        outcome.seal = SealEnd::NotOpened;
        outcome.problem = std::move(opened.problem);
        return;
    }
    outcome.content = std::move(opened.content);
    Deliver(outcome, questions);
}

}  // namespace

bool ForMessengers(const PictureKind& kind, bool walkPassword, bool passphrase) {
    return !walkPassword && passphrase && (kind.format == "jpeg" || kind.format == "jpg");
}

ReadOutcome::~ReadOutcome() {
    if (content) seal::Wipe(content->bytes);
}

ReadOutcome Read(const ReadRequest& request, EngineState& state, ReadHost& host,
                 Questions& questions) {
    if (request.messenger) return FindForMessengers(request, questions);
    if (request.hidden) return FindHidden(request, questions);
    ReadOutcome outcome;
    questions.Working(true);
    RasterRows whole(request.picture);
    RowSource& rows = request.rows != nullptr ? *request.rows : whole;
    outcome.report = Extract(rows, StepSequence(request.password), state, host, request.progress);
    questions.Working(false);
    outcome.codes = state.msg;
    outcome.sealed = seal::LooksSealed(outcome.codes);
    const ReadEnd end = outcome.report.end;
    // Only when a message is missing or cut is the picture file looked at, and then only its
    // header.
    if (!host.ShowAll() && (end == ReadEnd::NoneFound || end == ReadEnd::Incomplete))
        outcome.hint = ReadHint(request.kind(), end, request.hintFor);
    // A new way of carrying is known here by what it found, and opened in its own way.
    if (request.open && end == ReadEnd::Found && outcome.sealed) Open(outcome, questions);
    return outcome;
}

}  // namespace zarvik::commands
