#include "StreamInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Console.h"
#include "ExitStatus.h"
#include "GroupedNumber.h"
#include "StreamBytes.h"
#include "SystemReason.h"

namespace zarvik {

namespace {

const QString kStandardStream = QStringLiteral("-");

int TextFailed(const FileName& source, const QString& why) {
    const QString name =
        source.isStream() ? source.shown() : QStringLiteral("\"%1\"").arg(source.shown());
    return console::Fail(exit_status::kFailed,
                         QStringLiteral("Cannot read the text from %1: %2.").arg(name, why));
}

}  // namespace

FileName InputArgument(const QString& argument) {
    return argument == kStandardStream ? FileName::StandardInput()
                                       : FileName::FromArgument(argument);
}

FileName OutputArgument(const QString& argument) {
    return argument == kStandardStream ? FileName::StandardOutput()
                                       : FileName::FromArgument(argument);
}

std::optional<QByteArray> ReadTextBytes(const FileName& source, qint64 bound) {
    int descriptor = source.descriptor();
    if (!source.isStream()) {
        descriptor = ::open(source.bytes().constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor < 0) {
            TextFailed(source, SystemReason(errno));
            return std::nullopt;
        }
        struct stat info {};
        if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(descriptor);
            TextFailed(source, QStringLiteral("it is a folder"));
            return std::nullopt;
        }
    }
    StreamRead read = ReadStream(descriptor, bound);
    if (!source.isStream()) ::close(descriptor);
    switch (read.end) {
        case StreamEnd::Complete:
        case StreamEnd::Refused:
            break;
        case StreamEnd::TooLong:
            TextFailed(source, QStringLiteral("it goes on past %1 bytes, far more text than this "
                                              "picture can hold")
                                   .arg(GroupedNumber(bound)));
            return std::nullopt;
        case StreamEnd::Failed:
            TextFailed(source, SystemReason(read.error));
            return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace zarvik
