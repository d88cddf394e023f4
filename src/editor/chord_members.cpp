// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_members.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/numeric.h"
#include "core/pitch.h"

namespace quillane::editor {

using core::ModFloor;
using core::ModSigned;

namespace {

// Pitch class of each natural letter, indexed by the letter number 0 = C .. 6 = B used throughout
// this file.
constexpr int kNaturalPitchClass[7] = {0, 2, 4, 5, 7, 9, 11};  // C D E F G A B
constexpr char kLetters[] = "CDEFGAB";

// Gives the letter number of the name's first character. An empty name, or a first character that
// is not one of the seven letters, gives 0. The terminator check is needed because strchr also
// finds the closing '\0' of kLetters, and toLatin1 yields '\0' for a character outside Latin-1.
int LetterOfName(const QString& name) {
    if (name.isEmpty()) {
        return 0;
    }
    const char* at = std::strchr(kLetters, name[0].toLatin1());
    return at == nullptr || *at == '\0' ? 0 : static_cast<int>(at - kLetters);
}

// Scale steps above the tonic of each degree.
int DegreeSteps(core::ChordGroup group) {
    // Any other group gives 0, the tonic's own letter.
    switch (group) {
        case core::ChordGroup::II:
            return 1;
        case core::ChordGroup::IV:
            return 3;
        case core::ChordGroup::V:
            return 4;
        case core::ChordGroup::VI:
            return 5;
        default:
            return 0;
    }
}

// Letter steps of an interval of s semitones above a chord's root in a tertian chord: the
// third, fifth, seventh and ninth; 9 semitones is read as a diminished seventh.
int IntervalSteps(int s) {
    // The index is the semitones above the root, folded into 0..11. For example, 4 gives 2 letter
    // steps, 7 gives 4, 10 gives 6, and 2 gives 1 (the ninth's letter). A negative difference
    // folds as well: -5 becomes 7 and gives 4.
    constexpr int kSteps[12] = {0, 1, 1, 2, 2, 3, 4, 4, 4, 6, 6, 6};
    return kSteps[ModFloor(s, 12)];
}

// Name of pitch class pc written with letter L: the letter and as many sharps or flats as
// the difference asks for.
QString SpellWithLetter(int pc, int letter) {
    // The alteration is folded into -5..6, so the nearer spelling wins. pc 8 with G (letter 4)
    // gives 1, "G#". With A (letter 5), 8 - 9 folds to 11 and then to -1, "Ab". pc may exceed 11
    // because ModFloor wraps it.
    int alteration = ModFloor(pc - kNaturalPitchClass[letter], 12);
    if (alteration > 6) {
        alteration -= 12;
    }
    QString name{QLatin1Char(kLetters[letter])};
    for (int i = 0; i < alteration; ++i) name += QLatin1Char('#');
    for (int i = 0; i > alteration; --i) name += QLatin1Char('b');
    return name;
}

struct Spelling {
    int tonicPc;
    int rootRel;     // root pitch class above the tonic
    int rootLetter;  // 0 = C .. 6 = B
};

// The root letter counts the degree's scale steps from the letter of the key name, not from the
// root's pitch. For example, a key name starting with A (letter 5) and degree V (4 steps) gives (5
// + 4) % 7 = 2, E. rootRel is read from the chord's name child, so it is measured above the tonic.
Spelling SpellingOf(const core::Chord& chord, int k, bool minor) {
    Spelling s{};
    s.tonicPc = core::TonicPitchClass(k, minor);
    s.rootRel = core::PitchClassOfName(chord.ChordNameChild);
    s.rootLetter = (LetterOfName(core::KeyText(k, minor)) + DegreeSteps(chord.group)) % 7;
    return s;
}

// Letter of a member x semitones above the tonic.
int MemberLetter(const Spelling& s, int x) {
    // The letter steps of the member's interval above the root are added to the root letter. With
    // root E (letter 2, rootRel 7), a member at 11 lies 4 semitones up, which is 2 steps, so its
    // letter is 4, G.
    return (s.rootLetter + IntervalSteps(x - s.rootRel)) % 7;
}

}  // namespace

// Worked example: pitch 41 with letter 3 has no alteration, octave 41 / 12 - 1 = 2, and step 14 +
// 3 - 17 = 0. Pitch 61 with letter 1 folds to -1 (a flat), so natural is 62, octave 4, step 12.
// With letter 0 it is a sharp at step 11. The octave comes from the natural note, so pitch 59
// spelled with C lands at C's step 11.
int StaffStepOfSpelling(int pitch, int letter) {
    int alteration = ModFloor(pitch - kNaturalPitchClass[letter], 12);
    if (alteration > 6) {
        alteration -= 12;
    }
    const int natural = pitch - alteration;
    const int octave = natural / 12 - 1;
    return octave * 7 + letter - 17;  // F2 is octave 2, letter 3
}

QString ChordLetterName(const core::ChordCatalogue& catalogue, int code, int keySignature,
                        bool minor) {
    // A code the catalogue does not hold gives an empty name rather than an error.
    const core::Chord* chord = catalogue.FindByCode(code);
    if (chord == nullptr) {
        return QString();
    }
    const Spelling s = SpellingOf(*chord, keySignature, minor);
    // The root is spelled on the degree's letter, and the catalogue's quality suffix is appended
    // unchanged.
    QString name = SpellWithLetter(s.tonicPc + s.rootRel, s.rootLetter) + chord->ChordNameExtra;
    if (!chord->ChordNameMother.isEmpty()) {
        const int bassRel = core::PitchClassOfName(chord->ChordNameMother);
        // The bass letter follows its interval above the root, not the key's scale, so an inverted
        // chord spells its third with the chord's own letter.
        name += QLatin1Char('/') + SpellWithLetter(s.tonicPc + bassRel, MemberLetter(s, bassRel));
    }
    return name;
}

ChordMemberPlan PlanChordMembers(const core::ChordCatalogue& catalogue, int code, int reference,
                                 MemberChoice choice, const ChordMemberContext& context) {
    // Get is used here rather than FindByCode, so an unknown code throws instead of giving an
    // empty plan.
    const core::Chord& chord = catalogue.Get(core::ChordCatalogue::KeyOf(code));
    const int minor = context.minor ? 1 : 0;
    // A minor key is shifted three signature steps so that 7K lands on its tonic. For example, key
    // signature 0 in minor gives K = 3, 7K = 21, and t = 9.
    const int K = context.keySignature + 3 * minor;
    // The tonic keeps the sign of 7K: a negative value is the same class an octave lower,
    // which is where the candidates of flat keys start.
    const int t = ModSigned(7 * K, 12);

    ChordMemberPlan plan;
    plan.degreeName = chord.Caption;
    plan.letterName = ChordLetterName(catalogue, code, context.keySignature, context.minor);

    std::vector<int> bassCandidates;
    // Bass candidates start an octave above the chord's bass offset plus the tonic and rise in
    // octaves. Only those from 41 up to 62 are kept. firstBass is the lowest of them, or 0 when
    // none falls in that window.
    for (int v = chord.bass + 12 + t; v < 63; v += 12) {
        if (v >= 41) {
            bassCandidates.push_back(v);
        }
    }
    const int firstBass = bassCandidates.empty() ? 0 : bassCandidates.front();

    bool fits = false;
    int bass = 0;
    int bound = 0;
    // With a given bass, the reference is the bass and 82 leaves the upper voices bounded only by
    // the member range; the reference fits when it equals a candidate. With a given soprano, the
    // lowest candidate is the bass and the soprano caps the other voices.
    if (context.bassExercise) {
        bass = reference;
        bound = 82;
        fits = std::find(bassCandidates.begin(), bassCandidates.end(), reference) !=
               bassCandidates.end();
    } else {
        bass = firstBass;
        bound = reference;
    }

    std::vector<int> members;
    std::vector<int> memberPcs;
    if (chord.noteCount > 0) {
        // Members are collected octave by octave, in the order of the chord's notes, between 48
        // and 81. A value is skipped only when it equals the entry kept just before it. A ninth is
        // kept only when it lies more than an octave above the bass. memberPcs stays parallel to
        // members and holds each note's offset above the tonic.
        for (int n = 1; n <= 8; ++n) {
            int lastValue = 0;
            for (int i = 0; i < chord.noteCount; ++i) {
                const int x = chord.notes[static_cast<size_t>(i)];
                const int d = x + 12 * n + t;
                lastValue = d;
                const bool ninth = catalogue.ToneFunction(x, code) == 9;
                if (d > 47 && d < 82 && (members.empty() || members.back() != d) &&
                    (!ninth || d - bass > 12)) {
                    members.push_back(d);
                    memberPcs.push_back(x);
                    if (!context.bassExercise && d == reference) {
                        fits = true;
                    }
                }
            }
            // Once the octave's last note is above 81, every later octave would be higher still,
            // so the search stops.
            if (lastValue > 81) {
                break;
            }
        }
    }

    // A given bass that is no chord tone is replaced by the lowest candidate. A given soprano that
    // is no chord tone stops capping the other voices, so they may reach the top of the member
    // range.
    if (!fits) {
        if (context.bassExercise) {
            bass = firstBass;
        } else {
            bound = 81;
        }
    }

    const Spelling spelling = SpellingOf(chord, context.keySignature, context.minor);
    // Only captions starting with '$' get an explicit spelling; every other chord leaves
    // spelledStep at -1.
    const bool borrowed = chord.Caption.startsWith(QLatin1Char('$'));
    const core::KeyScaleTable scale = core::KeyScale(context.keySignature);
    // Appends one note in placing order; memberRel is the note's offset above the tonic. For a
    // borrowed chord the staff step comes from the member's own letter. It is kept only within the
    // scale table's steps 0..25 and only where the key writes that step above the pitch.
    auto add = [&](int pitch, bool bassStaff, int32_t colour, int memberRel) {
        ChordMemberNote note{pitch, bassStaff, colour, -1};
        if (borrowed && memberRel >= 0) {
            const int step = StaffStepOfSpelling(pitch, MemberLetter(spelling, memberRel));
            // Only a member written below the key's own pitch of its step is a lowered one.
            if (step >= 0 && step <= 25 && scale[static_cast<size_t>(step)] > pitch) {
                note.spelledStep = step;
            }
        }
        plan.notes.push_back(note);
    };
    // Lists every bass candidate in the plain colour on the bass staff.
    auto addBassCandidates = [&] {
        for (const int v : bassCandidates) {
            add(v, true, kMemberColour, chord.bass);
        }
    };

    const bool w = choice == MemberChoice::Whole;
    // The given note comes first, in the given colour, and only when it fits. A whole chord then
    // adds the bass, which is the lowest candidate unless a fitting given bass already stands in
    // its place. A Bass choice over a given soprano lists all candidates before any members.
    if (context.bassExercise) {
        if (fits && (w || choice == MemberChoice::Bass)) {
            add(reference, true, kGivenMemberColour, chord.bass);
        }
        if (!fits && w) {
            add(bass, true, kMemberColour, chord.bass);
        }
    } else {
        if (fits && (w || choice == MemberChoice::Soprano)) {
            add(reference, false, kGivenMemberColour, ModFloor(reference - t, 12));
        }
        if (w) {
            add(bass, true, kMemberColour, chord.bass);
        }
        if (choice == MemberChoice::Bass) {
            addBassCandidates();
        }
    }

    // Thirds are judged against the chord code taken as the mode's tonic chord. While
    // validChordCount is below 13 they are dropped entirely, not drawn in the plain colour.
    const int tonicChord = context.minor ? 1006 : 6;
    const bool showThird = context.validChordCount >= 13;
    for (size_t i = 0; i < members.size(); ++i) {
        const int d = members[i];
        const bool third = catalogue.ToneFunction(ModFloor(d - t, 12), tonicChord) == 3;
        if (third && !showThird) {
            continue;
        }
        const int32_t colour = third ? kHighlightedThirdColour : kMemberColour;
        switch (choice) {
            case MemberChoice::Whole:
                // Members from 60 upward go on the treble staff below the bound. Those at 59 or
                // lower go on the bass staff only when above the bass, so the bass is not placed
                // twice.
                if (d >= 60 && d < bound) {
                    add(d, false, colour, memberPcs[i]);
                } else if (d <= 59 && d > bass) {
                    add(d, true, colour, memberPcs[i]);
                }
                break;
            case MemberChoice::Soprano:
                // The soprano range is offered only when the soprano is still to be chosen: over a
                // given bass, or when the given soprano is no chord tone.
                if ((context.bassExercise || !fits) && d >= 60 && d <= 81 && d >= bass) {
                    add(d, false, colour, memberPcs[i]);
                }
                break;
            case MemberChoice::Alto:
                // Alto and tenor members stay inside their own ranges and between the bass and the
                // bound. In a soprano exercise with a fitting reference, nothing above the given
                // soprano appears.
                if (d >= 55 && d <= 74 && d >= bass && d <= bound) {
                    add(d, false, colour, memberPcs[i]);
                }
                break;
            case MemberChoice::Tenor:
                if (d >= 48 && d <= 69 && d >= bass && d <= bound) {
                    add(d, true, colour, memberPcs[i]);
                }
                break;
            case MemberChoice::Bass:
                break;
        }
    }
    // A Bass choice over a non-fitting given bass lists the candidates after the members; with a
    // fitting given bass, only that note is shown.
    if (choice == MemberChoice::Bass && context.bassExercise && !fits) {
        addBassCandidates();
    }

    plan.fits = fits;
    return plan;
}

}  // namespace quillane::editor
