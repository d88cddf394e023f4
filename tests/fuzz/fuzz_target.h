// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every fuzz target defines this entry point. Under clang it is driven by libFuzzer; in the
// ordinary test build the replay driver (replay_main.cpp) feeds it every file of the seed
// corpus and of the saved crash inputs, so an input that once broke a reader stays harmless.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace quillane::fuzz {

// The input as bytes, without copying.
inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(size));
}

// Stops the run when a reader breaks a promise it makes (a round trip that changes the data,
// a refusal without a reason). Sanitizers and libFuzzer treat the abort as a crash.
[[noreturn]] void Violated(const char* what);

}  // namespace quillane::fuzz

#define QUILLANE_FUZZ_CHECK(condition)              \
    do {                                            \
        if (!(condition)) {                         \
            ::quillane::fuzz::Violated(#condition); \
        }                                           \
    } while (false)
