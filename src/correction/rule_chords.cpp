// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/rule_chords.h"

namespace quillane::correction {

CaptionId RuleCatalogue::CaptionIdOf(const QString& caption) {
    struct Entry {
        const char16_t* text;
        CaptionId id;
    };
    // Only these captions get their own id. The match is exact and case-sensitive, so any other
    // spelling maps to Other.
    static constexpr Entry kNamed[] = {
        {u"I", CaptionId::I},   {u"If", CaptionId::If},     {u"Is", CaptionId::Is},
        {u"II", CaptionId::II}, {u"IIf", CaptionId::IIf},   {u"V", CaptionId::V},
        {u"V7", CaptionId::V7}, {u"V7so", CaptionId::V7so}, {u"V9s", CaptionId::V9s},
        {u"VI", CaptionId::VI},
    };
    for (const Entry& e : kNamed) {
        if (caption == QStringView(e.text)) {
            return e.id;
        }
    }
    return CaptionId::Other;
}

const RuleChord& RuleCatalogue::NoChord() {
    // This is a default RuleChord: present is false, group is None, invert is -1 and every other
    // number is 0.
    static const RuleChord none;
    return none;
}

RuleCatalogue::RuleCatalogue(const core::ChordCatalogue& catalogue) {
    // The vector is sized to the highest code so that At can index it directly. Codes that are
    // never defined stay default-constructed and read as absent.
    int highest = 0;
    for (const core::Chord& c : catalogue.All()) {
        highest = std::max(highest, c.code);
    }
    m_chords.resize(static_cast<size_t>(highest) + 1);
    for (const core::Chord& c : catalogue.All()) {
        RuleChord& r = m_chords[static_cast<size_t>(c.code)];
        if (r.present) {
            continue;  // the first definition of a code is the one lookups find
        }
        r.present = true;
        r.group = static_cast<Degree>(static_cast<int8_t>(c.group));
        r.caption = CaptionIdOf(c.Caption);
        // A blank or all-whitespace Invert field is kept as -1 so rules can tell it apart from an
        // explicit 0. invertNum keeps the numeric reading.
        r.invert = c.Invert.trimmed().isEmpty() ? int8_t{-1} : c.invert;
        r.invertNum = c.invert;
        r.assign = c.assign;
        r.root = c.root;
        r.bass = c.bass;
        r.noteCount = c.noteCount;
        r.notes = c.notes;
        // Each note sets the bit of its pitch class; notes 0, 4 and 7 give the mask 0x91.
        for (int i = 0; i < c.noteCount; ++i) {
            r.noteMask =
                static_cast<uint16_t>(r.noteMask | (1U << c.notes[static_cast<size_t>(i)]));
        }
        // The function of all twelve degree pitch classes is precomputed so the checks can index
        // it instead of calling the catalogue.
        for (int d = 0; d < 12; ++d) {
            r.toneFunction[static_cast<size_t>(d)] =
                static_cast<int8_t>(core::ChordCatalogue::ToneFunctionOfGroup(d, c.group));
        }
    }
}

}  // namespace quillane::correction
