#include "MessageText.h"

#include "Cp1252.h"

namespace zarvik {

MessageText FromCharacters(const QString& text) {
    MessageText message;
    message.characters = text.toStdU32String();
    message.codes = cp1252::Encode(message.characters, &message.unmapped);
    return message;
}

MessageText FromBytes(const QByteArray& bytes, TextForm form) {
    if (form == TextForm::Utf8) return FromCharacters(QString::fromUtf8(bytes));
    MessageText message;
    message.codes = bytes.toStdString();
    message.characters = cp1252::Decode(message.codes);
    return message;
}

QString CodesToString(std::string_view codes) {
    return QString::fromStdU32String(cp1252::Decode(codes));
}

QByteArray CodesToBytes(std::string_view codes, TextForm form) {
    if (form == TextForm::Raw) return {codes.data(), static_cast<qsizetype>(codes.size())};
    return CodesToString(codes).toUtf8();
}

}  // namespace zarvik
