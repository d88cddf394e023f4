// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 at the file boundary: any bytes decode without a fault, and a text that the encoder
// accepts comes back unchanged, so a save never stores a text other than the one shown.

#include <QString>

#include "core/cp932.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    const QByteArray bytes = fuzz::Bytes(data, size);

    const QString decoded = core::DecodeCp932(bytes);
    if (const std::optional<QByteArray> encoded = core::EncodeCp932(decoded)) {
        QUILLANE_FUZZ_CHECK(core::DecodeCp932(*encoded) == decoded);
    }

    // The same bytes as a text typed by the user (UTF-8), on its way into a file.
    const QString typed = QString::fromUtf8(bytes);
    if (const std::optional<QByteArray> encoded = core::EncodeCp932(typed)) {
        QUILLANE_FUZZ_CHECK(core::DecodeCp932(*encoded) == typed);
    }
    return 0;
}
