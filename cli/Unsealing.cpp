// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unsealing.h"

#include <QJsonObject>
#include <cerrno>

#include "Console.h"
#include "ContentOutput.h"
#include "ExitStatus.h"
#include "PassphraseSource.h"
#include "SealWords.h"
#include "Sealer.h"
#include "StreamInput.h"

namespace zarvik {
namespace {

QString Quoted(const FileName& name) {
    return name.isStream() ? name.shown() : QStringLiteral("\"%1\"").arg(name.shown());
}

QByteArray Unowned(const std::string& bytes) {
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What read's JSON says of every complete message, sealed or not.
QJsonObject Found(int level) {
    return {{QStringLiteral("level"), level},
            {QStringLiteral("report"), QStringLiteral("found")},
            {QStringLiteral("complete"), true}};
}

}  // namespace

Unsealing::Unsealing(const QCommandLineParser& parser)
    : parser_(parser),
      noUnseal_(QStringLiteral("no-unseal"),
                QStringLiteral("Leave a sealed message closed: print its characters as found, "
                               "as a reader of the plain format does.")),
      output_(QStringLiteral("output"),
              QStringLiteral("Write what a sealed message holds, a file or a text, to PATH "
                             "(a regular file there is replaced once the new one is whole), or "
                             "with - to standard output, which must not be a terminal for a "
                             "file. Without it, a text goes to standard output and a file is "
                             "written under its stored name in the current folder, never over "
                             "anything already there."),
              QStringLiteral("PATH")),
      passphraseFile_(PassphraseFileOption()) {}

QString Unsealing::UsageProblem(qsizetype pictures, bool showAll, bool json) const {
    if (!parser_.isSet(output_)) return {};
    if (parser_.isSet(noUnseal_) || showAll) {
        return QStringLiteral("--output writes what a sealed message holds, and --%1 opens none")
            .arg(showAll ? QStringLiteral("show-all") : QStringLiteral("no-unseal"));
    }
    if (pictures > 1) return QStringLiteral("--output takes one picture");
    if (json && parser_.value(output_) == QLatin1String("-")) {
        return QStringLiteral(
            "--output - does not go with --json: standard output carries the "
            "JSON");
    }
    return {};
}

bool Unsealing::Wants(std::string_view found, bool complete) const {
    return complete && !parser_.isSet(noUnseal_) && seal::LooksSealed(found);
}

const SecretBytes* Unsealing::Passphrase() {
    if (!asked_) {
        asked_ = true;
        passphrase_ =
            ObtainPassphrase(parser_, passphraseFile_, QStringLiteral("read"), Prompt::Once);
    }
    return passphrase_ ? &*passphrase_ : nullptr;
}

int Unsealing::Open(std::string_view armour, const FileName& picture, int level, bool json,
                    Batch& batch) {
    const auto refuse = [&](const seal::SealProblem& problem) {
        if (json) {
            QJsonObject object = Found(level);
            seal_words::AddSealKeys(object, true);
            object.insert(QStringLiteral("problem"), seal_words::Reason(problem));
            batch.PrintJson(object);
        }
        return console::Fail(exit_status::kUnsealFailed,
                             QStringLiteral("Cannot unseal the message in %1: %2.")
                                 .arg(Quoted(picture), seal_words::Reason(problem)));
    };
    // A seal that no passphrase opens is refused before anyone types one.
    if (const seal::SealProblem problem = seal::CheckArmour(armour); !problem.ok())
        return refuse(problem);
    const bool askedBefore = asked_;
    const SecretBytes* passphrase = Passphrase();
    if (passphrase == nullptr) {
        if (askedBefore) {
            console::Fail(exit_status::kFailed,
                          QStringLiteral("the message in %1 is sealed, and there is no seal "
                                         "passphrase")
                              .arg(Quoted(picture)));
        }
        return exit_status::kFailed;
    }
    const seal::UnsealResult opened = seal::Unseal(armour, passphrase->view());
    if (!opened.ok()) return refuse(opened.problem);
    const seal::Content& content = opened.content;
    const bool file = content.kind == seal::ContentKind::File;
    const bool named = parser_.isSet(output_);
    // The library refuses such names already; the file is written here, so here it is made
    // sure that the name is one in this folder and nowhere else.
    if (file && !named) {
        if (const std::string problem = seal::NameProblem(content.name); !problem.empty())
            return refuse(seal::SealProblem::BadSealedName(problem));
    }
    const Delivered delivered = Deliver(content, json);
    if (delivered.status != exit_status::kOk) return delivered.status;

    if (json) {
        QJsonObject object = Found(level);
        seal_words::AddSealKeys(object, true, &content);
        if (!file && !named)
            object.insert(QStringLiteral("text"), QString::fromStdString(content.bytes));
        if (!delivered.output.isEmpty()) object.insert(QStringLiteral("output"), delivered.output);
        batch.PrintJson(object);
        return exit_status::kOk;
    }
    console::ErrLine(QStringLiteral("Interference Level: %1").arg(level));
    console::ErrLine(delivered.where.isEmpty()
                         ? QStringLiteral("Unsealed %1.").arg(seal_words::ContentWords(content))
                         : QStringLiteral("Unsealed %1 into %2.")
                               .arg(seal_words::ContentWords(content), delivered.where));
    return exit_status::kOk;
}

Unsealing::Delivered Unsealing::Deliver(const seal::Content& content, bool json) const {
    const bool file = content.kind == seal::ContentKind::File;
    const bool named = parser_.isSet(output_);
    const FileName path = named ? OutputArgument(parser_.value(output_)) : FileName();
    if (named ? path.isStream() : !file && !json) {
        if (file && console::IsTerminal(stdout)) {
            return {console::Fail(exit_status::kFailed,
                                  QStringLiteral("a sealed file is not written to a terminal; "
                                                 "send standard output to a file or a pipe, or "
                                                 "leave out --output to write it as \"%1\"")
                                      .arg(QString::fromStdString(content.name))),
                    {},
                    {}};
        }
        QByteArray bytes = Unowned(content.bytes);
        // At a prompt, end the text's line so the prompt does not follow on from it.
        if (!file && !bytes.isEmpty() && !bytes.endsWith('\n') && console::IsTerminal(stdout))
            bytes += '\n';
        console::Out(bytes);
        return {exit_status::kOk, file ? QStringLiteral("standard output") : QString(), {}};
    }
    if (named) {
        if (const FileResult result = WriteReplacing(path, content.bytes); !result.ok()) {
            return {console::Fail(exit_status::kFailed,
                                  QStringLiteral("Cannot write the sealed %1 to %2: %3.")
                                      .arg(file ? QStringLiteral("file") : QStringLiteral("text"),
                                           Quoted(path), result.reason())),
                    {},
                    {}};
        }
        return {exit_status::kOk, Quoted(path), path.shown()};
    }
    if (!file) return {};  // into the JSON
    const QString name = QString::fromStdString(content.name);
    const FileResult result = WriteNewFile(QByteArray::fromStdString(content.name), content.bytes);
    if (result.kind() == FileResult::Kind::System && result.error() == EEXIST) {
        return {console::Fail(exit_status::kFailed,
                              QStringLiteral("Cannot write the sealed file \"%1\": something of "
                                             "that name is already in the current folder, and it "
                                             "is left as it is. Give --output PATH to write the "
                                             "file elsewhere.")
                                  .arg(name)),
                {},
                {}};
    }
    if (!result.ok()) {
        return {console::Fail(exit_status::kFailed,
                              QStringLiteral("Cannot write the sealed file \"%1\" in the current "
                                             "folder: %2.")
                                  .arg(name, result.reason())),
                {},
                {}};
    }
    return {exit_status::kOk, QStringLiteral("\"%1\"").arg(name), name};
}

}  // namespace zarvik
