// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "KeyDerivation.h"
#include "SealPrompts.h"
#include "SecretText.h"

namespace zarvik::test {

// libsodium's least cost for Argon2id (1 pass, 8 KiB): a key in microseconds.
inline constexpr seal::CostParams kQuickCost{1, 3};

// How a test user answers the seal's dialogs, in order, and what they were asked.
struct SealScript {
    struct Seal {
        SealAnswer::Choice choice = SealAnswer::Choice::Set;
        QString passphrase;
        // Presses ATTACH FILE first, and seals the file it gives.
        bool attach = false;
        // Hidden rather than sealed, with a decoy under its own passphrase if given.
        bool hidden = false;
        std::optional<QString> decoy = std::nullopt;
        QString decoyPassphrase = {};
        bool keepSize = false;
        // Sealed into a JPEG for messengers instead.
        bool messenger = false;
        int longSide = 1280;
    };
    QList<Seal> seals;
    // Each passphrase dialog's answer; nothing is Cancel.
    QList<std::optional<QString>> passphrases;
    // "seal", "seal (set)" with a seal set up, or "passphrase", as each was asked.
    QStringList asked;
    // What the window told of the seal set up before each seal dialog.
    QStringList setUp;
};

class ScriptedSealPrompts : public SealPrompts {
  public:
    explicit ScriptedSealPrompts(SealScript* script) : script_(script) {}

    SealAnswer AskSeal(bool sealSet, const Attach& attach) override {
        script_->asked.append(sealSet ? QStringLiteral("seal (set)") : QStringLiteral("seal"));
        SealAnswer answer;
        if (script_->seals.isEmpty()) return answer;
        const SealScript::Seal reply = script_->seals.takeFirst();
        if (reply.attach && !(answer.file = attach())) return answer;
        answer.choice = reply.choice;
        answer.passphrase = commands::SecureUtf8(reply.passphrase);
        answer.hidden = reply.hidden;
        answer.keepSize = reply.keepSize;
        answer.messenger = reply.messenger;
        answer.longSide = reply.longSide;
        if (reply.decoy) {
            answer.decoyText = reply.decoy->toStdString();
            answer.decoyPassphrase = commands::SecureUtf8(reply.decoyPassphrase);
        }
        return answer;
    }

    std::optional<seal::SecureBytes> AskPassphrase() override {
        script_->asked.append(QStringLiteral("passphrase"));
        if (script_->passphrases.isEmpty()) return std::nullopt;
        const std::optional<QString> typed = script_->passphrases.takeFirst();
        if (!typed) return std::nullopt;
        return commands::SecureUtf8(*typed);
    }

    void TellSetUp(const QString& setUp) override { script_->setUp.append(setUp); }

  private:
    SealScript* script_;
};

}  // namespace zarvik::test
