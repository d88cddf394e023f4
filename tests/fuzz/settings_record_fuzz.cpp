// SPDX-License-Identifier: GPL-3.0-or-later
// The settings record ("ZMRcontents.cfg"): any file gives a record or the defaults, and a
// record read from a file is written back and read again unchanged.

#include "document/settings_record.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    const std::optional<document::SettingsRecord> record =
        document::ParseSettingsRecord(fuzz::Bytes(data, size));
    if (!record) {
        return 0;
    }
    QString error;
    const std::optional<QByteArray> written = document::SerializeSettingsRecord(*record, &error);
    if (!written) {
        QUILLANE_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    const std::optional<document::SettingsRecord> again = document::ParseSettingsRecord(*written);
    QUILLANE_FUZZ_CHECK(again.has_value());
    QUILLANE_FUZZ_CHECK(*again == *record);
    return 0;
}
