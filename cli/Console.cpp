#include "Console.h"

#include <unistd.h>

namespace zarvik::console {

void Out(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void OutLine(const QString& line) { Out(line.toUtf8() + '\n'); }

void ErrLine(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    // Standard output may be waiting in its buffer; keep the two in the order they were made.
    std::fflush(stdout);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

int Fail(int status, const QString& why) {
    ErrLine(QStringLiteral("zarvik-cli: ") + why);
    return status;
}

void Warn(const QString& what) { ErrLine(QStringLiteral("zarvik-cli: warning: ") + what); }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

}  // namespace zarvik::console
