// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/extraction.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "document/coordinates.h"
#include "document/note_pitch.h"

namespace quillane::correction {

using document::Element;
using document::Score;

namespace {

// ExtractChords refuses a score with more slots than this before it sizes any per-slot vector by
// the slot count.
constexpr int kMaxSlots = 320;

// Notes whose Tag begins with 'C' are left out of every count, list and check in this file.
bool IsChordMemberNote(const Element& e) {
    return e.Tag.startsWith(u'C');
}

// A note's slot is read from the horizontal centre of its element, not from its left edge.
int SlotOf(const Element& e) {
    return document::TimeSlotOfX(e.CentreX());
}

// Slots are numbered from 1 and run through each measure in turn; with 3 beats, slot 7 gives
// measure 6 / 3 + 1 = 3 and beat 6 % 3 + 1 = 1.
QString PlaceText(int slot, int beats) {
    return QStringLiteral("%1小節目の第%2拍")
        .arg((slot - 1) / beats + 1)
        .arg((slot - 1) % beats + 1);
}

// A main-canvas note as the extraction reads it.
struct MainNote {
    // Element number of the note in score.Notes.
    int16_t element = 0;
    int slot = 0;
    // Note number, set in step 3 of ExtractChords; it stays 0 until then.
    int16_t pitch = 0;
};

// Note numbers of the notes of a score, computed once per note. A note can be changed by an
// accidental only when some accidental stands at its height or belongs to a note at its
// height (its own or a unison partner's); every other note reads as its staff step in the
// key, which spares the search through all symbols and notes for most notes.
class PitchReader {
public:
    // Records the Top of every symbol for which IsFix is false and whose caption is not ".", and,
    // when the symbol's Tag parses as a note element number, the Top of that note too; duplicates
    // are kept, which only lengthens the search.
    explicit PitchReader(const Score& score) : m_score(score) {
        for (int i : score.Symbols.Indices()) {
            const Element& sym = *score.Symbols.Find(i);
            if (sym.IsFix() || sym.Caption == u".") {
                continue;
            }
            m_affectedTops.push_back(sym.Top);
            bool ok = false;
            const int owner = sym.Tag.toInt(&ok);
            if (const Element* note = ok ? score.Notes.Find(owner) : nullptr) {
                m_affectedTops.push_back(note->Top);
            }
        }
    }
    // An absent note gives 0. Heights are compared as exact floats, so a note counts as affected
    // only when its Top equals a recorded Top; otherwise the staff step of its vertical centre
    // indexes the key's scale. Each call scans the recorded Tops linearly, so one reader serves
    // every note of a pass.
    int16_t Pitch(int noteIndex) const {
        const Element* note = m_score.Notes.Find(noteIndex);
        if (!note) {
            return 0;
        }
        if (std::find(m_affectedTops.begin(), m_affectedTops.end(), note->Top) !=
            m_affectedTops.end()) {
            return document::PitchOfNote(m_score, noteIndex);
        }
        return m_score.Keys.KeyScale[static_cast<size_t>(document::StaffStepOfY(note->CentreY()))];
    }

private:
    const Score& m_score;
    // Tops at which an accidental could change a note, in symbol order.
    std::vector<float> m_affectedTops;
};

}  // namespace

// The message numbers do not follow the code order; kExtractTooManyVoices maps to 109 and
// kExtractAccidentalInC to 115.
int MessageOfExtractCode(int code) {
    switch (code) {
        case kExtractBadLength:
            return 1;
        case kExtractMissingVoices:
            return 2;
        case kExtractTooManyVoices:
            return 109;
        case kExtractVoiceOrder:
            return 3;
        case kExtractEmptyChordBox:
            return 4;
        case kExtractCrowdedSlot:
            return 5;
        case kExtractAccidentalInC:
            return 115;
        default:
            return 0;
    }
}

// The first character is the marker and is dropped before parsing: Tag "L4" gives 4, while "L"
// alone leaves an empty string that does not parse and gives NaN.
double ValueCodeOfNote(const Element& note) {
    bool ok = false;
    const double v = note.Tag.mid(1).trimmed().toDouble(&ok);
    return ok ? v : std::nan("");
}

// Worked with beat unit 4: v 2 gives remainder 400 mod 200 = 0 and 2 slots; v 4/3 gives hundredV
// 133, remainder 1 and q 4, so the ceiling below yields 3; v 8 gives remainder 400 and q 0, and as
// 8 is not below 4 the result is 0; v 3 gives remainder 100 and q 1 with 3 below 4, so -1.
int16_t NoteSlotCount(double valueCode, int beatUnit) {
    // Value codes are single precision in the score.
    const double v = static_cast<float>(valueCode);
    if (!std::isfinite(v) || v <= 0 || v > 1000 || beatUnit <= 0) {
        return 0;
    }
    const int hundredV = core::RoundHalfEven(100.0 * v);
    const int roundedV = core::RoundHalfEven(v);
    // Both rounded values serve as divisors below, so a zero one returns 0 first; any v up to 0.5
    // rounds roundedV to 0.
    if (hundredV == 0 || roundedV == 0) {
        return 0;
    }
    const int r = core::ModSigned(100 * beatUnit, hundredV);
    const int q = core::DivTrunc(beatUnit, roundedV);
    if (r != 0 && q <= 1) {
        return static_cast<int16_t>(v < beatUnit ? -1 : 0);
    }
    // abs(floor(-x)) is the ceiling of x for positive x: with unit 4 and v 1.6, hundredV 160
    // leaves remainder 80 but q is 2, so ceil(2.5) gives 3 slots.
    return static_cast<int16_t>(std::abs(std::floor(-(100.0 * beatUnit) / (100.0 * v))));
}

// An absent note element gives 0, the same as a note shorter than a beat.
int16_t NoteSlotCount(const Score& score, int noteIndex) {
    const Element* note = score.Notes.Find(noteIndex);
    if (!note) {
        return 0;
    }
    return NoteSlotCount(ValueCodeOfNote(*note), score.Exercise.BeatUnit);
}

// Counts are kept per slot as notes are met and the first count to pass 4 returns, so the answer
// is the slot of the earliest fifth note in element order, not the lowest crowded slot; a negative
// slot count returns 0 at once.
int16_t CrowdedSlot(const Score& score) {
    const int slotCount = score.Exercise.SlotCount();
    if (slotCount < 0) {
        return 0;
    }
    std::vector<int> counter(static_cast<size_t>(slotCount) + 1, 0);
    for (int i : score.Notes.Indices()) {
        const Element& e = *score.Notes.Find(i);
        if (e.Canvas() != document::kMainCanvas || IsChordMemberNote(e)) {
            continue;
        }
        const int slot = SlotOf(e);
        if (slot < 0 || slot > slotCount) {
            continue;
        }
        if (++counter[static_cast<size_t>(slot)] > 4) {
            return static_cast<int16_t>(slot);
        }
    }
    return 0;
}

// A meter with fewer than one beat marks nothing. Each note's ceil(U / v) is compared with the
// beats left in its measure: with 4 beats and unit 4, a half note (v 2) in slot 4 needs 2 but only
// 4 - 3 = 1 remains, so it is painted. Unlike NoteSlotCount, a note shorter than a beat still
// needs one slot here.
int16_t MarkBarOverflow(Score& score) {
    const int beats = score.Exercise.BeatsPerMeasure;
    const int unit = score.Exercise.BeatUnit;
    if (beats < 1) {
        return 0;
    }
    int count = 0;
    for (int i : score.Notes.Indices()) {
        Element& e = *score.Notes.Find(i);
        if (e.Canvas() != document::kMainCanvas || IsChordMemberNote(e)) {
            continue;
        }
        const double v = ValueCodeOfNote(e);
        const int s = SlotOf(e);
        // A value code that is not a positive number cannot be played either.
        const bool overflow = !(std::isfinite(v) && v > 0) ||
                              std::ceil(unit / static_cast<double>(static_cast<float>(v))) >
                                  beats - core::ModSigned(s - 1, beats);
        if (overflow) {
            // Only overflowing notes change colour; notes that fit keep whatever colour they had,
            // so earlier marks are not cleared.
            e.ForeColor = document::kColourMarked;
            ++count;
        }
    }
    return static_cast<int16_t>(count);
}

std::array<std::vector<SlotNote>, 2> CollectSlotNotes(const Score& score, int slot) {
    // A fresh PitchReader scans every symbol on each call; CollectAllSlotNotes shares one over all
    // slots.
    const PitchReader pitches(score);
    std::array<std::vector<SlotNote>, 2> lists;
    for (int i : score.Notes.Indices()) {
        const Element& e = *score.Notes.Find(i);
        const int canvas = e.Canvas();
        // Canvas numbers 0 and 1 index the two lists directly, so notes on any other canvas are
        // dropped.
        if ((canvas != 0 && canvas != 1) || IsChordMemberNote(e) || SlotOf(e) != slot) {
            continue;
        }
        lists[static_cast<size_t>(canvas)].push_back({pitches.Pitch(i), static_cast<int16_t>(i)});
    }
    // Lists longer than four are kept whole; padding only adds (0, 0) entries up to four.
    for (auto& list : lists) {
        while (list.size() < 4) {
            list.push_back({});
        }
    }
    return lists;
}

std::vector<std::array<std::vector<SlotNote>, 2>> CollectAllSlotNotes(const Score& score,
                                                                      int slotCount) {
    const PitchReader pitches(score);
    // A negative slotCount still yields one entry, for slot 0; notes whose slot lies outside
    // 0..slotCount are skipped instead of growing the vector.
    std::vector<std::array<std::vector<SlotNote>, 2>> perSlot(
        static_cast<size_t>(std::max(slotCount, 0)) + 1);
    for (int i : score.Notes.Indices()) {
        const Element& e = *score.Notes.Find(i);
        const int canvas = e.Canvas();
        const int slot = SlotOf(e);
        if ((canvas != 0 && canvas != 1) || IsChordMemberNote(e) || slot < 0 || slot > slotCount) {
            continue;
        }
        perSlot[static_cast<size_t>(slot)][static_cast<size_t>(canvas)].push_back(
            {pitches.Pitch(i), static_cast<int16_t>(i)});
    }
    for (auto& lists : perSlot) {
        for (auto& list : lists) {
            while (list.size() < 4) {
                list.push_back({});
            }
        }
    }
    return perSlot;
}

int16_t ChordBoxAtSlot(const Score& score, int slot) {
    const float left = document::ChordBoxLeftOfSlot(slot);
    for (int i : score.Chords.Indices()) {
        // Left is compared exactly with the float position of the slot's box, so a box moved off
        // its column by any amount matches no slot.
        if (score.Chords.Find(i)->Left == left) {
            return static_cast<int16_t>(i);
        }
    }
    return 0;
}

int16_t MainChordBoxAtSlot(const Score& score, int slot) {
    const float left = document::ChordBoxLeftOfSlot(slot);
    for (int i : score.Chords.Indices()) {
        const Element& box = *score.Chords.Find(i);
        // Same exact comparison as ChordBoxAtSlot, with the canvas checked as well.
        if (box.Left == left && box.Canvas() == document::kMainCanvas) {
            return static_cast<int16_t>(i);
        }
    }
    return 0;
}

int ChordCodeOfBox(const Element& box) {
    bool ok = false;
    const int code = box.Tag.mid(1).trimmed().toInt(&ok);
    // Codes are kept within 1..32767 so FillChordColumn can store them in the int16_t chord table;
    // a Tag with nothing after its marker reads as 0.
    return ok && code > 0 && code <= 32767 ? code : 0;
}

void PaintFaultNotes(Score& score, const std::vector<int16_t>& notes) {
    // Elements listed twice are painted twice to the same colour; element numbers not found are
    // skipped.
    for (int16_t i : notes) {
        if (Element* e = score.Notes.Find(i)) {
            e->ForeColor = document::kColourMarked;
        }
    }
}

namespace {

// The slots of the main-canvas chord boxes, in slot order, with their box elements.
struct ChordSlot {
    // Slot number, 1..slotCount.
    int slot = 0;
    // Element number of the box in score.Chords.
    int16_t box = 0;
};
std::vector<ChordSlot> MainChordSlots(const Score& score, int slotCount) {
    // The first main-canvas box (element order) standing exactly in each slot, found in one
    // pass over the boxes.
    std::vector<int16_t> boxOfSlot(static_cast<size_t>(slotCount) + 1, 0);
    for (int i : score.Chords.Indices()) {
        const Element& box = *score.Chords.Find(i);
        if (box.Canvas() != document::kMainCanvas) {
            continue;
        }
        // Box Left values map to slots as (Left - 60) / 50, so Left 160 gives slot 2. Only a whole
        // slot within 1..slotCount whose computed box position equals Left again is accepted, so
        // boxes between columns belong to no slot.
        const double slot = (static_cast<double>(box.Left) - 60.0) / 50.0;
        const int s = static_cast<int>(slot);
        if (slot < 1 || slot > slotCount || s != slot ||
            document::ChordBoxLeftOfSlot(s) != box.Left) {
            continue;
        }
        // A later box in a slot already taken is dropped here; ExtractChords catches it in step 8,
        // because the box count then exceeds the number of slots found.
        if (boxOfSlot[static_cast<size_t>(s)] == 0) {
            boxOfSlot[static_cast<size_t>(s)] = static_cast<int16_t>(i);
        }
    }
    std::vector<ChordSlot> out;
    for (int s = 1; s <= slotCount; ++s) {
        if (const int16_t box = boxOfSlot[static_cast<size_t>(s)]) {
            out.push_back({s, box});
        }
    }
    return out;
}

// Row k (from 1) takes chord k in slot order: column 0 gets the box's chord code and element, and
// ChordSlots[k] its slot. Both callers Reset the tables to chords.size() rows first.
void FillChordColumn(const Score& score, const std::vector<ChordSlot>& chords, ChordTables& t) {
    for (size_t k = 1; k <= chords.size(); ++k) {
        const ChordSlot& c = chords[k - 1];
        t.ChordNotes[k][0] = static_cast<int16_t>(ChordCodeOfBox(*score.Chords.Find(c.box)));
        t.ChordElements[k][0] = c.box;
        t.ChordSlots[k] = static_cast<int16_t>(c.slot);
    }
}

// code stays kExtractOk and the tables stay empty, so callers must test failed before code.
ExtractionResult Failed(QString why) {
    ExtractionResult r;
    r.failed = true;
    r.failure = std::move(why);
    return r;
}

// None of the checks of Correct mode run here. For each chord slot only main-canvas notes whose
// Tag begins with 'L' are candidates; best holds 0 until the first candidate, which is taken
// unconditionally, and the strict comparison keeps the first of equal pitches in element order.
// The run stops at the first chord slot without such a note.
ExtractionResult ExtractGiven(const Score& score, int slotCount, int beats) {
    const std::vector<ChordSlot> chords = MainChordSlots(score, slotCount);
    const bool bass = score.Exercise.IsBassExercise();
    const PitchReader pitches(score);
    ExtractionResult r;
    r.tables.Reset(static_cast<int>(chords.size()));
    FillChordColumn(score, chords, r.tables);
    for (size_t k = 1; k <= chords.size(); ++k) {
        int16_t best = 0;
        int16_t bestPitch = 0;
        for (int i : score.Notes.Indices()) {
            const Element& e = *score.Notes.Find(i);
            if (e.Canvas() != document::kMainCanvas || !e.Tag.startsWith(u'L') ||
                SlotOf(e) != chords[k - 1].slot) {
                continue;
            }
            const int16_t pitch = pitches.Pitch(i);
            if (best == 0 || (bass ? pitch < bestPitch : pitch > bestPitch)) {
                best = static_cast<int16_t>(i);
                bestPitch = pitch;
            }
        }
        if (best == 0) {
            return Failed(PlaceText(chords[k - 1].slot, beats) +
                          QStringLiteral("に課題の音符がありません。"));
        }
        // A given bass goes to voice 1 and a given soprano to voice 4; the remaining voices of the
        // row stay 0.
        const size_t voice = bass ? 1 : 4;
        r.tables.ChordNotes[k][voice] = bestPitch;
        r.tables.ChordElements[k][voice] = best;
    }
    return r;
}

// Sorts the four entries of a slot into voices 1..4 by their height on the staff, and
// reports pairs whose drawn order contradicts their note numbers.
void SortVoices(const Score& score, const std::vector<SlotNote>& entries, ChordRow& notes,
                ChordRow& elems, std::vector<int16_t>& faults, int16_t& code) {
    bool taken[5] = {};
    auto top = [&](int i) {
        return score.Notes.Find(entries[static_cast<size_t>(i - 1)].element)->Top;
    };
    auto left = [&](int i) {
        return score.Notes.Find(entries[static_cast<size_t>(i - 1)].element)->Left;
    };
    auto note = [&](int i) { return entries[static_cast<size_t>(i - 1)].note; };
    auto elem = [&](int i) { return entries[static_cast<size_t>(i - 1)].element; };
    for (int j = 4; j >= 1; --j) {
        if (note(j) == 0) {
            continue;
        }
        // best starts at j, which may already be taken; the first untaken entry then replaces it
        // before any comparison.
        int best = j;
        for (int i = 1; i <= 4; ++i) {
            if (note(i) == 0 || taken[i]) {
                continue;
            }
            if (taken[best]) {
                best = i;
            } else if (top(i) < top(best)) {
                if (note(i) < note(best)) {
                    faults.push_back(elem(i));
                    faults.push_back(elem(best));
                    code = kExtractVoiceOrder;
                } else {
                    best = i;
                }
            } else if (top(i) > top(best)) {
                if (note(i) > note(best)) {
                    faults.push_back(elem(i));
                    faults.push_back(elem(best));
                    code = kExtractVoiceOrder;
                }
            } else if (left(best) >= left(i)) {
                // Drawn at the same height: the leftmost counts as the higher note.
                best = i;
            }
        }
        notes[static_cast<size_t>(j)] = static_cast<int16_t>(std::abs(note(best)));
        elems[static_cast<size_t>(j)] = elem(best);
        // The chosen entry is taken even when it was reported, so with four nonzero entries each
        // fills exactly one voice.
        taken[best] = true;
    }
}

}  // namespace

// Only a key signature of 0 in a major key is checked. The sign's Tag names the owning note; signs
// whose Tag is not a number or names no note are ignored.
std::vector<int16_t> AccidentalNotesInC(const Score& score) {
    std::vector<int16_t> notes;
    if (score.Exercise.KeySignature != 0 || score.Exercise.IsMinor()) {
        return notes;
    }
    for (int i : score.Symbols.Indices()) {
        const Element& s = *score.Symbols.Find(i);
        if (s.Canvas() != document::kMainCanvas || s.IsFix() ||
            (s.Caption != u"b" && s.Caption != u"#")) {
            continue;
        }
        bool ok = false;
        const int note = s.Tag.toInt(&ok);
        if (ok && score.Notes.Exists(note)) {
            notes.push_back(static_cast<int16_t>(note));
        }
    }
    return notes;
}

// Limits are checked before anything is sized by slot count, and Generate mode returns right after
// them. Correct mode then runs the numbered steps in order and returns at the first step that sets
// a code, so only one class of fault is reported per run.
ExtractionResult ExtractChords(const Score& score, ExtractMode mode) {
    const int beats = score.Exercise.BeatsPerMeasure;
    const int slotCount = score.Exercise.SlotCount();
    if (slotCount > kMaxSlots) {
        return Failed(QStringLiteral("小節数、または拍数が多すぎます。"));
    }
    if (beats < 1 || score.Exercise.MeasureCount < 0) {
        return Failed(QStringLiteral("拍子が正しくありません。"));
    }
    if (mode == ExtractMode::Generate) {
        return ExtractGiven(score, slotCount, beats);
    }

    ExtractionResult r;
    // faults aliases r.FaultNotes, so every push below lands in the result.
    std::vector<int16_t>& faults = r.FaultNotes;

    // The main-canvas notes by the slot they begin in, in element order.
    std::vector<std::vector<MainNote>> beginning(static_cast<size_t>(slotCount) + 1);
    std::vector<int16_t> outside;
    for (int i : score.Notes.Indices()) {
        const Element& e = *score.Notes.Find(i);
        if (e.Canvas() != document::kMainCanvas || IsChordMemberNote(e)) {
            continue;
        }
        const int slot = SlotOf(e);
        if (slot < 1 || slot > slotCount) {
            outside.push_back(static_cast<int16_t>(i));
            continue;
        }
        // pitch is left 0 here; step 3 reads it.
        beginning[static_cast<size_t>(slot)].push_back({static_cast<int16_t>(i), slot, 0});
    }
    // Notes outside the slots stop the run before any other check; failed is set and the notes are
    // listed, but code stays 0.
    if (!outside.empty()) {
        r.failed = true;
        r.failure = QStringLiteral("楽譜の拍の外に置かれた音符があります（赤で表示）。");
        r.FaultNotes = std::move(outside);
        return r;
    }

    // 1. Five note heads in one slot.
    if (CrowdedSlot(score) >= 1) {
        r.code = kExtractCrowdedSlot;
        return r;
    }

    // 2. Accidentals are not allowed in C major.
    faults = AccidentalNotesInC(score);
    if (!faults.empty()) {
        r.code = kExtractAccidentalInC;
        return r;
    }

    // 3. Every note into the slots it sounds in; it must end within its measure and the score.
    const PitchReader pitches(score);
    std::vector<std::vector<SlotNote>> sounding(static_cast<size_t>(slotCount) + 1);
    for (int e = 1; e <= slotCount; ++e) {
        auto& starts = beginning[static_cast<size_t>(e)];
        // After step 1 no slot holds more than four starting notes, so this limit drops none.
        const size_t used = std::min<size_t>(starts.size(), 4);
        for (size_t p = 0; p < used; ++p) {
            MainNote& n = starts[p];
            n.pitch = pitches.Pitch(n.element);
            // A note whose pitch reads as 0 or less sounds nowhere and is not checked for length.
            if (n.pitch <= 0) {
                continue;
            }
            const int d = NoteSlotCount(score, n.element);
            // The beats left are the meter's beats minus the slot's position in its measure: with
            // 4 beats, a note beginning in slot 7 has 4 - 2 = 2, so a half note (d 2) fits and a
            // whole note (d 4) is at fault. A note of 0 or -1 slots is at fault too and sounds
            // nowhere.
            if (d < 1 || d > beats - core::ModSigned(e - 1, beats)) {
                faults.push_back(n.element);
                r.code = kExtractBadLength;
            }
            for (int t = 1; t <= d; ++t) {
                // The break keeps the index within sounding even when the measure check did not
                // catch the overrun; the note still sounds in the slots before it.
                if (e + t - 1 > slotCount) {
                    faults.push_back(n.element);
                    r.code = kExtractBadLength;
                    break;
                }
                sounding[static_cast<size_t>(e + t - 1)].push_back({n.pitch, n.element});
            }
        }
    }
    if (r.code > 0) {
        return r;
    }

    // 4. Every slot needs exactly four sounding notes.
    for (int e = 1; e <= slotCount; ++e) {
        const auto& list = sounding[static_cast<size_t>(e)];
        // Empty slots are left for the loop below, which reports them only when no slot has a
        // wrong count.
        if (list.empty() || list.size() == 4) {
            continue;
        }
        for (const SlotNote& n : list) {
            faults.push_back(n.element);
        }
        // When slots fail both ways, the code comes from the last such slot.
        r.code = list.size() < 4 ? kExtractMissingVoices : kExtractTooManyVoices;
    }
    if (r.code > 0) {
        return r;
    }
    for (int e = 1; e <= slotCount; ++e) {
        if (sounding[static_cast<size_t>(e)].empty()) {
            // Only the first empty slot is named, as a failure rather than a code.
            return Failed(PlaceText(e, beats) + QStringLiteral("に音符がありません。"));
        }
    }

    // 5. and 6. The voices of every slot, lowest to highest.
    std::vector<ChordRow> slotNotes(static_cast<size_t>(slotCount) + 1, ChordRow{});
    std::vector<ChordRow> slotElems(static_cast<size_t>(slotCount) + 1, ChordRow{});
    // Every slot reaching here has exactly four sounding notes, as SortVoices requires.
    for (int e = 1; e <= slotCount; ++e) {
        SortVoices(score, sounding[static_cast<size_t>(e)], slotNotes[static_cast<size_t>(e)],
                   slotElems[static_cast<size_t>(e)], faults, r.code);
    }
    if (r.code > 0) {
        return r;
    }

    // 7. Chords are the slots with a chord box of the main canvas; every box needs a symbol.
    const std::vector<ChordSlot> chords = MainChordSlots(score, slotCount);
    // Every main-canvas box is counted, wherever it stands, for comparison with the boxes
    // MainChordSlots placed.
    int boxes = 0;
    for (int i : score.Chords.Indices()) {
        const Element& box = *score.Chords.Find(i);
        if (box.Canvas() != document::kMainCanvas) {
            continue;
        }
        ++boxes;
        if (ChordCodeOfBox(box) == 0) {
            // An empty box sets the code but adds no note to FaultNotes.
            r.code = kExtractEmptyChordBox;
        }
    }
    if (r.code > 0) {
        return r;
    }

    // 8. A box that stands in no slot, or two boxes in one slot, leave the counts unequal.
    if (static_cast<int>(chords.size()) != boxes) {
        r.code = kExtractTooManyVoices;
        return r;
    }
    // The tables are filled only after every check passed; each chord row copies voices 1..4 of
    // its slot, and slots without a box contribute no row.
    r.tables.Reset(static_cast<int>(chords.size()));
    FillChordColumn(score, chords, r.tables);
    for (size_t k = 1; k <= chords.size(); ++k) {
        const size_t slot = static_cast<size_t>(chords[k - 1].slot);
        for (size_t v = 1; v <= 4; ++v) {
            r.tables.ChordNotes[k][v] = slotNotes[slot][v];
            r.tables.ChordElements[k][v] = slotElems[slot][v];
        }
    }
    return r;
}

}  // namespace quillane::correction
