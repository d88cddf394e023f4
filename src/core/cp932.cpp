#include "core/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quillane::core {

QString DecodeCp932(const QByteArray& bytes) {
    QStringDecoder decoder("CP932");
    if (!decoder.isValid()) {
        return QString::fromLatin1(bytes);
    }
    return decoder.decode(bytes);
}

std::optional<QByteArray> EncodeCp932(const QString& text) {
    QStringEncoder encoder("CP932");
    if (!encoder.isValid()) {
        return std::nullopt;
    }
    QByteArray out = encoder.encode(text);
    if (encoder.hasError()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace quillane::core
