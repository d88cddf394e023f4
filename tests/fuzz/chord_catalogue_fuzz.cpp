// SPDX-License-Identifier: GPL-3.0-or-later
// The chord catalogue ("Chord2.crd"): any file is loaded or refused with a reason; a loaded
// catalogue answers every lookup the checks and the chord boxes make.

#include <QString>

#include "core/chord_catalogue.h"
#include "core/cp932.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    core::ChordCatalogue catalogue;
    const auto result = catalogue.LoadFromText(core::DecodeCp932(fuzz::Bytes(data, size)),
                                               QStringLiteral("Chord2.crd"));
    if (!result) {
        QUILLANE_FUZZ_CHECK(!result.error().description.isEmpty());
        return 0;
    }
    for (const core::Chord& chord : catalogue.All()) {
        QUILLANE_FUZZ_CHECK(catalogue.IsBeing(chord.Index));
        QUILLANE_FUZZ_CHECK(&catalogue.Get(chord.Index) == &chord);
        const core::Chord* byCode = catalogue.FindByCode(chord.code);
        QUILLANE_FUZZ_CHECK(byCode != nullptr && byCode->code == chord.code);
        QUILLANE_FUZZ_CHECK(chord.noteCount >= 0 && chord.noteCount <= 4);
        const QString key = core::ChordCatalogue::KeyOf(chord.code);
        for (int d = 0; d < 12; ++d) {
            const int function = core::ChordCatalogue::ToneFunctionOfGroup(d, chord.group);
            QUILLANE_FUZZ_CHECK(function == 0 || function == 1 || function == 3 || function == 5 ||
                                function == 7 || function == 9);
            if (!catalogue.IsBeing(key)) {
                continue;  // "12" and "0012" are both codes 12; lookups use the four digits
            }
            try {
                QUILLANE_FUZZ_CHECK(catalogue.ToneFunction(d, chord.code) >= 0);
            } catch (const core::UnknownChordGroupError&) {
                QUILLANE_FUZZ_CHECK(catalogue.Get(key).group == core::ChordGroup::Unknown);
            }
        }
    }
    try {
        catalogue.Get(QStringLiteral("no such code"));
        QUILLANE_FUZZ_CHECK(false);
    } catch (const core::ChordLookupError&) {
    }
    return 0;
}
