// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>

#include "FileName.h"
#include "Result.h"

namespace zarvik {

// The bytes of a secret (a seal passphrase, a password) as typed or read, wiped when they
// go. The holder must be the only owner of the array's memory: a copy that shared it would
// be wiped with it, and a copy made by detaching would not be wiped at all.
class SecretBytes {
  public:
    SecretBytes() = default;
    explicit SecretBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    ~SecretBytes() { Wipe(); }
    SecretBytes(SecretBytes&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}
    SecretBytes& operator=(SecretBytes&& other) noexcept {
        Wipe();
        bytes_ = std::exchange(other.bytes_, {});
        return *this;
    }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const QByteArray& bytes() const { return bytes_; }
    std::string_view view() const {
        return {bytes_.constData(), static_cast<std::size_t>(bytes_.size())};
    }
    bool isEmpty() const { return bytes_.isEmpty(); }

  private:
    // fill() is Qt's own code in its library, so the compiler cannot drop it as a store to
    // memory that is freed next.
    void Wipe() {
        if (!bytes_.isEmpty()) bytes_.fill('\0');
    }

    QByteArray bytes_;
};

// How a command asks for a secret when no option or variable gives one.
enum class Prompt {
    Once,
    Twice,  // for a secret that goes into a picture: a typing error would lose the text
};

// What a secret is called in prompts and messages, and the kind of failure it gives.
struct SecretNames {
    QString noun;    // "password": "hide got no password"
    QString prompt;  // "Password": the prompts "Password: " and "Password again: "
    FailureKind kind = FailureKind::Password;
};

// The first line of the file named by its bytes, without its line break (LF or CR LF). A
// named pipe is opened without waiting for a writer; one that nothing was written to is
// refused.
Result<SecretBytes> SecretFromFile(const FileName& name, const SecretNames& names);

// A line typed on the terminal (standard input) without echo, asked once or twice; when
// twice, the two must match. A failure at the end of input or when they differ; `command`
// names the command in its words.
Result<SecretBytes> SecretFromTerminal(const SecretNames& names, const QString& command,
                                       Prompt prompt);

}  // namespace zarvik
