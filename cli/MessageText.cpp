#include "MessageText.h"

#include "Cp1252.h"

namespace zarvik {
namespace {

std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

MessageText FromCharacters(const QString& text) {
    MessageText message;
    message.characters = text;
    message.codes = cp1252::Encode(Units(text), &message.unmapped);
    return message;
}

MessageText FromBytes(const QByteArray& bytes, TextForm form) {
    if (form == TextForm::Utf8) return FromCharacters(QString::fromUtf8(bytes));
    MessageText message;
    message.codes = bytes.toStdString();
    message.characters = CodesToString(message.codes);
    return message;
}

QString CodesToString(std::string_view codes) {
    const std::u16string text = cp1252::Decode(codes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString FirstCharacters(const QString& text, std::size_t count) {
    return text.left(static_cast<qsizetype>(cp1252::Utf16Units(Units(text), count)));
}

QByteArray CodesToBytes(std::string_view codes, TextForm form) {
    if (form == TextForm::Raw) return {codes.data(), static_cast<qsizetype>(codes.size())};
    return CodesToString(codes).toUtf8();
}

}  // namespace zarvik
