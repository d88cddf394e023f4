// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quillane::core {

// Opening a converter looks the code page up by name each time; a file of many short strings
// reuses one decoder per thread, reset before every text. The encoder is made afresh: its
// error flag survives a reset, and saving is not a hot path.
QString DecodeCp932(const QByteArray& bytes) {
    thread_local QStringDecoder decoder("CP932");
    if (!decoder.isValid()) {
        return QString::fromLatin1(bytes);
    }
    decoder.resetState();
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
    // The converter also maps some characters one way only (a private-use character becomes
    // the bytes of "№"): a text that would read back as another text is refused as well.
    if (DecodeCp932(out) != text) {
        return std::nullopt;
    }
    return out;
}

}  // namespace quillane::core
