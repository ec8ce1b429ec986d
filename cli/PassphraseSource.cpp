// SPDX-License-Identifier: GPL-3.0-or-later
#include "PassphraseSource.h"

#include "Console.h"
#include "ExitStatus.h"
#include "FileName.h"
#include "SealProblem.h"
#include "Utf8.h"

namespace zarvik {
namespace {

const SecretNames kPassphraseNames{QStringLiteral("seal passphrase"),
                                   QStringLiteral("Seal passphrase")};

std::optional<SecretBytes> Typed(const QCommandLineParser& parser,
                                 const QCommandLineOption& passphraseFile, const QString& command,
                                 Prompt prompt) {
    if (parser.isSet(passphraseFile)) {
        return SecretFromFile(FileName::FromArgument(parser.value(passphraseFile)),
                              kPassphraseNames.noun);
    }
    // The environment holds bytes: taken as they are, so that nothing is lost to a locale.
    if (qEnvironmentVariableIsSet(kPassphraseVariable))
        return SecretBytes(qgetenv(kPassphraseVariable));
    if (console::IsTerminal(stdin)) return SecretFromTerminal(kPassphraseNames, command, prompt);
    console::Fail(exit_status::kFailed,
                  QStringLiteral("%1 needs a seal passphrase: give --passphrase-file FILE, set "
                                 "%2, or run it on a terminal to type it")
                      .arg(command, QLatin1String(kPassphraseVariable)));
    return std::nullopt;
}

}  // namespace

QCommandLineOption PassphraseFileOption() {
    return {QStringLiteral("passphrase-file"),
            QStringLiteral("Take the seal passphrase from the first line of FILE (any "
                           "characters, as UTF-8). Without it, the variable ZARVIK_PASSPHRASE "
                           "holds it, or it is asked for on the terminal."),
            QStringLiteral("FILE")};
}

std::optional<SecretBytes> ObtainPassphrase(const QCommandLineParser& parser,
                                            const QCommandLineOption& passphraseFile,
                                            const QString& command, Prompt prompt) {
    std::optional<SecretBytes> typed = Typed(parser, passphraseFile, command, prompt);
    if (!typed) return std::nullopt;
    if (typed->isEmpty()) {
        console::Fail(exit_status::kFailed, QStringLiteral("the seal passphrase is empty"));
        return std::nullopt;
    }
    if (!seal::IsValidUtf8(typed->view())) {
        console::Fail(exit_status::kFailed,
                      QString::fromStdString(seal::SealProblem::BadPassphrase().message()));
        return std::nullopt;
    }
    return typed;
}

}  // namespace zarvik
