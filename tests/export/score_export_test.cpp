// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/score_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <tuple>

#include "core/command_state.h"
#include "core/message_table.h"
#include "correction/extraction.h"
#include "correction/play_tables.h"
#include "document/coordinates.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/accidentals.h"
#include "editor/file_commands.h"
#include "editor/note_editor.h"
#include "musicxml_schema.h"

namespace quillane::exporter {
namespace {

using document::Element;

// Answers Ok to every message and shows nothing, so a command that asks never holds up a test.
class SilentPrompter : public core::IPrompter {
public:
    Answer Show(const QString&, Icon, Buttons, const QString&) override { return Answer::Ok; }
    void Beep() override {}
};

// Loaded once, on first use, from the application data folder and shared by every test. Load's
// result is discarded here.
const core::ChordCatalogue& Catalogue() {
    static const core::ChordCatalogue catalogue = [] {
        core::ChordCatalogue c;
        (void)c.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"));
        return c;
    }();
    return catalogue;
}

// A note as a reader of the exported file sees it.
struct ReadNote {
    int start = 0;  // divisions (MusicXML) or ticks (MIDI)
    int pitch = 0;
    int duration = 0;
    int voice = 0;
    // Orders by start, pitch, duration and then voice, so two sorted lists compare equal whatever
    // order the files wrote the notes in.
    bool operator<(const ReadNote& o) const {
        return std::tie(start, pitch, duration, voice) <
               std::tie(o.start, o.pitch, o.duration, o.voice);
    }
    bool operator==(const ReadNote& o) const = default;
};

// A score loaded as the program loads it, or built in place.
class Fixture {
public:
    // Members are built in declaration order, so score, state, dirty, prompter and commands exist
    // before editor and acc take them. The two must stay declared last.
    Fixture() : editor(score, state, dirty, prompter, commands), acc(editor, &Catalogue()) {}

    // Header and exercise are copied first and the staves drawn for them before the stored
    // elements are assigned and placed. An ASSERT failure here returns only from Load, and the
    // test goes on with a partial score.
    void Load(const QString& path) {
        const auto read = document::ReadHarmonyFile(path);
        ASSERT_TRUE(read.has_value()) << path.toStdString();
        score.Header = read->Header;
        score.Exercise = read->Exercise;
        editor::IScoreWindowHost host;
        ASSERT_TRUE(host.DrawStaves(score, nullptr, prompter));
        score.ElementCollection = read->Elements;
        acc.PlaceStoredElements();
    }

    // C minor in 3/4 with the bass given: the raised leading tone written with a natural,
    // a dotted half, an alto left empty in the second measure and chord symbols.
    void BuildMinorAnswer() {
        document::ExerciseRecord& x = score.Exercise;
        x.MeasureCount = 2;
        x.BeatsPerMeasure = 3;
        x.BeatUnit = 4;
        x.ValidChordCount = 5;
        x.BassExercise = -1;
        x.Minor = -1;
        x.KeySignature = -3;
        x.ExerciseName = QStringLiteral("ハ短調の答案");
        x.ClassificationCode = QStringLiteral("t01");
        editor::IScoreWindowHost host;
        ASSERT_TRUE(host.DrawStaves(score, nullptr, prompter));
        // Places a note by MIDI pitch at a time slot on the bass or treble staff, with the given
        // glyph and tag, then settles it.
        auto note = [&](int pitch, int slot, bool bass, const char* glyph, const char* tag) {
            const int n = acc.PlaceNoteByPitch(pitch, slot, bass, QString::fromLatin1(glyph),
                                               QString::fromLatin1(tag), 0, 0, 0, QString());
            editor.SettleNote(n, 0);
        };
        // Pitches from the lowest voice up. For example, 48, 55, 63, 72 are C3, G3, E flat 4 and
        // C5, and 59 in the middle chord is B3.
        const int chords[3][4] = {{48, 55, 63, 72}, {43, 55, 59, 74}, {48, 55, 63, 72}};
        for (int slot = 1; slot <= 3; ++slot) {
            const int* c = chords[slot - 1];
            // The two lower voices go on the bass staff and the two upper ones on the treble
            // staff.
            note(c[0], slot, true, "Q", "L4");
            note(c[1], slot, true, "q", "U4");
            note(c[2], slot, false, "Q", "U4");
            note(c[3], slot, false, "q", "U4");
        }
        // Measure two covers slots 4 to 6. Bass and tenor take a half then a quarter, and the
        // soprano's dotted half fills all three slots. No alto note is placed, so that voice is
        // silent for the measure.
        note(44, 4, true, "H", "L2");
        note(43, 6, true, "Q", "L4");
        note(56, 4, true, "h", "U2");
        note(55, 6, true, "q", "U4");
        note(72, 4, false, "h", "U1.5");
        // Five boxes, matching ValidChordCount. Each tag is "U" followed by the code, so
        // ChordSymbols counts all five.
        const std::map<int, int> codes = {{1, 1001}, {2, 1013}, {3, 1006}, {4, 1003}, {6, 1004}};
        for (const auto& [slot, code] : codes) {
            const int b = score.Chords.Add();
            Element* box = score.Chords.Find(b);
            box->Left = document::ChordBoxLeftOfSlot(slot);
            box->Top = document::kNewChordBoxTop;
            box->Tag = QStringLiteral("U") + QString::number(code);
            box->Caption = Catalogue().Caption(core::ChordCatalogue::KeyOf(code));
        }
    }

    // The notes of the main canvas with their slot and pitch, read from the score itself.
    std::vector<std::pair<int, int>> ScoreNotes() const {
        std::vector<std::pair<int, int>> out;
        for (int i : score.Notes.Indices()) {
            const Element& n = *score.Notes.Find(i);
            if (n.Canvas() == 0 && !n.Tag.startsWith(u'C')) {
                out.emplace_back(document::TimeSlotOfX(n.CentreX()),
                                 document::PitchOfNote(score, i));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts canvas 0 symbols whose tag parses as an integer and whose caption is not ".". The
    // exported accidentals must match this count.
    int WrittenAccidentals() const {
        int count = 0;
        for (int i : score.Symbols.Indices()) {
            const Element& s = *score.Symbols.Find(i);
            bool numeric = false;
            s.Tag.toInt(&numeric);
            count += numeric && s.Canvas() == 0 && s.Caption != QStringLiteral(".") ? 1 : 0;
        }
        return count;
    }
    // A box counts when its tag holds more than its leading letter, that is, when a code follows
    // it.
    int ChordSymbols() const {
        int count = 0;
        for (int i : score.Chords.Indices()) {
            count += score.Chords.Find(i)->Tag.size() > 1 ? 1 : 0;
        }
        return count;
    }
    // A whole note is 32 divisions, so one slot of the beat unit is 8 for quarters and 4 for
    // eighths.
    int SlotLength() const { return 32 / score.Exercise.BeatUnit; }

    document::Score score;
    editor::EditorState state;
    bool dirty = false;
    SilentPrompter prompter;
    core::CommandStateTable commands;
    editor::NoteEditor editor;
    editor::Accidentals acc;
};

struct FixtureCase {
    const char* name;
    const char* file;  // in the application folder or the test data; "" the built answer
};

// An empty file name builds the minor answer. Names starting with "st" load from the application
// data folder and all others from the test data folder.
void Prepare(Fixture& f, const FixtureCase& c) {
    const QString file = QString::fromLatin1(c.file);
    if (file.isEmpty()) {
        f.BuildMinorAnswer();
    } else if (file.startsWith(QStringLiteral("st"))) {
        f.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/") + file);
    } else {
        f.Load(QStringLiteral(QUILLANE_TEST_DATA_DIR "/") + file);
    }
}

// The same six cases drive both parameterized suites. Each name becomes the test's suffix, so it
// must stay letters, digits and underscores.
const FixtureCase kFixtures[] = {
    {"Start1", "st01.hm"},
    {"Start2", "st02.hm"},
    {"Start3", "st03.hm"},
    {"Start4", "st04.hm"},
    {"MinorAnswerWithAccidentals", "cli/a_minor_faults.hm"},
    {"BuiltMinorAnswer", ""},
};

std::string CaseName(const ::testing::TestParamInfo<FixtureCase>& info) {
    return info.param.name;
}

// --- MusicXML read back structurally ----------------------------------------------------

struct ReadXml {
    QString version;
    QString title;
    int measures = 0;
    std::vector<ReadNote> notes;
    // Only notes that start a stack add a stem entry; chord members do not.
    std::map<int, std::vector<int>> stems;  // voice -> stems (1 up, -1 down, 0 none)
    int accidentals = 0;
    int rests = 0;
    int harmonies = 0;
    QStringList numeralTexts;
    // Each fault carries the XML line where it was found.
    std::vector<std::string> faults;
};

// Octave 4 starts at 60, so C4 is 12 × 5 + 0 = 60 and B3 is 12 × 4 + 11 = 59. An unknown step
// makes at() throw.
int MidiOf(const QString& step, int alter, int octave) {
    static const std::map<QString, int> natural = {{"C", 0}, {"D", 2}, {"E", 4}, {"F", 5},
                                                   {"G", 7}, {"A", 9}, {"B", 11}};
    return 12 * (octave + 1) + natural.at(step) + alter;
}

// Reads a MusicXML file as a plain XML reader would: checks that every voice fills every
// measure and collects the notes. (The schema's own rules are xmllint's.)
ReadXml ReadMusicXml(const QByteArray& bytes, int measureLength) {
    ReadXml out;
    QXmlStreamReader xml(bytes);
    QStringList stack;  // the open elements
    // The measure start is derived from how many measures were read, not from any number in the
    // file.
    int measureStart = 0;
    int position = 0;
    // The start of the last note that was not a chord member. Later chord members sound at this
    // same start.
    int lastStart = 0;
    // These are read as text only when their parent is note, pitch or backup. The same names
    // anywhere else are left alone.
    static const QStringList kLeaves = {"step", "alter", "octave",     "duration", "voice",
                                        "stem", "type",  "accidental", "staff"};
    auto fault = [&](const QString& what) {
        out.faults.push_back(
            QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(what).toStdString());
    };
    // Example: with a 24-division measure, the second measure starts at 24, so every voice must
    // end exactly at 48.
    auto checkVoiceFilled = [&] {
        if (position != measureStart + measureLength) {
            fault(QStringLiteral("a voice ends at %1, not at the bar line %2")
                      .arg(position)
                      .arg(measureStart + measureLength));
        }
    };
    // The note being read.
    QString step;
    int alter = 0, octave = 0, duration = 0, voice = 0, stem = 0;
    bool isChord = false, isRest = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            stack.push_back(name);
            if (name == u"score-partwise") {
                out.version = xml.attributes().value(QStringLiteral("version")).toString();
            } else if (name == u"work-title") {
                out.title = xml.readElementText();
                stack.pop_back();
            } else if (name == u"measure") {
                // Every measure restarts the position at its bar line, whatever the previous
                // measure ended at.
                measureStart = out.measures * measureLength;
                position = measureStart;
                ++out.measures;
            } else if (name == u"note") {
                // Resetting per note means a rest or a chord flag never carries over to the next
                // note.
                step.clear();
                alter = octave = duration = voice = stem = 0;
                isChord = isRest = false;
            } else if (name == u"chord") {
                isChord = true;
            } else if (name == u"rest") {
                isRest = true;
            } else if (name == u"harmony") {
                ++out.harmonies;
            } else if (name == u"numeral-root") {
                out.numeralTexts << xml.attributes().value(QStringLiteral("text")).toString();
            } else if (kLeaves.contains(name) && stack.size() >= 2 &&
                       (stack[stack.size() - 2] == u"note" || stack[stack.size() - 2] == u"pitch" ||
                        stack[stack.size() - 2] == u"backup")) {
                const QString parent = stack[stack.size() - 2];
                // As for work-title, reading the text consumes the end tag, so the stack is popped
                // by hand.
                const QString text = xml.readElementText();
                stack.pop_back();
                if (name == u"step") {
                    step = text;
                } else if (name == u"alter") {
                    alter = text.toInt();
                } else if (name == u"octave") {
                    octave = text.toInt();
                } else if (name == u"duration" && parent == u"backup") {
                    // A backup must follow a voice that filled its measure and then return exactly
                    // to the bar line. For example, position 48 minus 24 gives 24, the measure
                    // start, so voices are written one whole measure at a time.
                    checkVoiceFilled();
                    position -= text.toInt();
                    if (position != measureStart) {
                        fault(QStringLiteral("a backup does not return to the bar line"));
                    }
                } else if (name == u"duration") {
                    duration = text.toInt();
                } else if (name == u"voice") {
                    voice = text.toInt();
                } else if (name == u"stem") {
                    stem = text == u"up" ? 1 : -1;
                } else if (name == u"accidental") {
                    ++out.accidentals;
                }
            }
        } else if (xml.isEndElement()) {
            const QString name = xml.name().toString();
            if (name == u"note") {
                // Chord members share the stack's start and do not advance the position. Rests
                // advance the position but are only counted, not collected as notes.
                const int start = isChord ? lastStart : position;
                if (isRest) {
                    ++out.rests;
                } else {
                    out.notes.push_back({start, MidiOf(step, alter, octave), duration, voice});
                    if (!isChord) {
                        out.stems[voice].push_back(stem);
                    }
                }
                if (!isChord) {
                    lastStart = position;
                    position += duration;
                }
            } else if (name == u"measure") {
                // The last voice of a measure has no backup after it, so it is checked at the
                // measure's end.
                checkVoiceFilled();
            }
            stack.pop_back();
        }
    }
    if (xml.hasError()) {
        out.faults.push_back("not well-formed: " + xml.errorString().toStdString());
    }
    // Sorted, so comparisons do not depend on the order the voices were written in.
    std::sort(out.notes.begin(), out.notes.end());
    return out;
}

class MusicXmlExportTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(MusicXmlExportTest, ReadsBackAsTheScoreShowsIt) {
    Fixture f;
    Prepare(f, GetParam());
    // The reader is given the layout's measure length, the same one the writer used.
    const VoiceLayout layout = LayOutVoices(f.score);
    const QByteArray bytes = WriteMusicXml(layout, &Catalogue());
    ASSERT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    EXPECT_EQ(quillane::testing::MusicXmlSchemaFaults(bytes), "");
    const ReadXml read = ReadMusicXml(bytes, layout.measureLength);
    for (const std::string& fault : read.faults) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(read.version, QStringLiteral("4.0"));
    EXPECT_EQ(read.title, f.score.Exercise.ExerciseName);
    EXPECT_EQ(read.measures, f.score.Exercise.MeasureCount);

    // Every note of the score, at its slot and pitch, with the length of its value.
    std::vector<std::pair<int, int>> exported;
    for (const ReadNote& n : read.notes) {
        // Dividing by the slot length turns a division back into a slot. For example, start 24
        // with 8 per slot is slot 4.
        exported.emplace_back(n.start / f.SlotLength() + 1, n.pitch);
    }
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(exported, f.ScoreNotes());
    for (int i : f.score.Notes.Indices()) {
        const Element& n = *f.score.Notes.Find(i);
        const int slot = document::TimeSlotOfX(n.CentreX());
        const int pitch = document::PitchOfNote(f.score, i);
        // Each note must appear with its start, its pitch and its length in divisions, where the
        // slot count comes from the correction code.
        const int length = correction::NoteSlotCount(f.score, i) * f.SlotLength();
        EXPECT_TRUE(std::any_of(read.notes.begin(), read.notes.end(),
                                [&](const ReadNote& r) {
                                    return r.start == (slot - 1) * f.SlotLength() &&
                                           r.pitch == pitch && r.duration == length;
                                }))
            << "slot " << slot << " pitch " << pitch;
    }
    // Voices in score order wherever they sound together; the given voice is its own.
    std::map<int, std::map<int, int>> pitchAt;  // start -> voice -> pitch
    for (const ReadNote& n : read.notes) {
        pitchAt[n.start][n.voice] = n.pitch;
    }
    for (const auto& [start, voices] : pitchAt) {
        // 1000 lies above any MIDI pitch, so the first voice at each start always passes.
        int above = 1000;
        for (const auto& [voice, pitch] : voices) {
            EXPECT_LE(pitch, above) << "voice " << voice << " at " << start;
            above = pitch;
        }
    }
    const bool bassGiven = f.score.Exercise.IsBassExercise();
    for (int i : f.score.Notes.Indices()) {
        const Element& n = *f.score.Notes.Find(i);
        // Notes whose tag starts with 'L' are the given ones. They must land in voice 4 when the
        // bass is given and in voice 1 otherwise.
        if (!n.Tag.startsWith(u'L')) {
            continue;
        }
        const int start = (document::TimeSlotOfX(n.CentreX()) - 1) * f.SlotLength();
        // operator[] inserts an empty map for a missing start, so an absent note shows as count 0
        // and fails.
        EXPECT_EQ(pitchAt[start].count(bassGiven ? 4 : 1), 1U) << "given note at " << start;
    }
    EXPECT_EQ(read.accidentals, f.WrittenAccidentals());
    EXPECT_EQ(read.harmonies, f.ChordSymbols());
    // Silent voices are written as rests: start exercises hold one voice only.
    if (f.score.Exercise.ClassificationCode.startsWith(QStringLiteral("st"))) {
        // Three silent voices, each one rest per measure.
        EXPECT_EQ(read.rests, 3 * f.score.Exercise.MeasureCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, MusicXmlExportTest, ::testing::ValuesIn(kFixtures), CaseName);

TEST(MusicXmlExportTest, BuiltAnswerKeepsSpellingStemsRestsAndSymbols) {
    Fixture f;
    f.BuildMinorAnswer();
    const VoiceLayout layout = LayOutVoices(f.score);
    const QByteArray bytes = WriteMusicXml(layout, &Catalogue());
    EXPECT_EQ(quillane::testing::MusicXmlSchemaFaults(bytes), "");
    // The schema refuses what it does not allow, with the element named.
    QByteArray broken = bytes;
    // replace changes every occurrence, so each voice-1 note gains an element the schema does not
    // allow. xmllint's complaint must name it.
    broken.replace("<voice>1</voice>", "<voice>1</voice><bogus/>");
    EXPECT_NE(quillane::testing::MusicXmlSchemaFaults(broken).find("bogus"), std::string::npos);
    const QString xml = QString::fromUtf8(bytes);
    // The leading tone B is written B natural in C minor, not C flat, with its sign.
    EXPECT_TRUE(xml.contains(QRegularExpression(
        QStringLiteral("<step>B</step>\\s*<octave>3</octave>[\\s\\S]*?<accidental>natural"))));
    EXPECT_TRUE(xml.contains(QStringLiteral("<fifths>-3</fifths>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<mode>minor</mode>")));
    // The alto rests through the second measure; the soprano's dotted half keeps its dot.
    EXPECT_TRUE(xml.contains(QRegularExpression(
        QStringLiteral("<rest measure=\"yes\"/>\\s*<duration>24</duration>\\s*<voice>2</voice>"))));
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral(
        "<duration>24</duration>\\s*<voice>1</voice>\\s*<type>half</type>\\s*<dot/>"))));
    // The alto holds only its three first-measure notes; the silent measure adds none.
    ASSERT_EQ(layout.voices[kAlto].size(), 3U);
    // Voices at an even index stem up and those at an odd index stem down, in every measure.
    for (int v = 0; v < 4; ++v) {
        for (const VoiceNote& n : layout.voices[static_cast<size_t>(v)]) {
            EXPECT_EQ(n.stem, v % 2 == 0 ? 1 : -1) << "voice " << v;
        }
    }
    // V7 of C minor: the fifth degree, dominant, in the key of the exercise, and the symbol
    // as the chord box shows it.
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral(
        "<numeral-root text=\"V7\">5</numeral-root>\\s*<numeral-key>\\s*"
        "<numeral-fifths>-3</numeral-fifths>\\s*<numeral-mode>minor</numeral-mode>\\s*"
        "</numeral-key>\\s*</numeral>\\s*<kind text=\"\">dominant</kind>"))));
    EXPECT_TRUE(xml.contains(QRegularExpression(
        QStringLiteral("text=\"If\">1</numeral-root>[\\s\\S]*?<inversion>1</inversion>"))));
}

TEST(VoiceLayoutTest, FreeScoreVoicesByPositionStemAndWhatStillSounds) {
    // A score without exercise in 4/4: three notes crowd the treble staff in slot 1; in slot
    // 2 a lone stem-down note is the alto; in slot 3 a whole note begins while the alto's
    // half note still sounds, so it is the soprano; the bass staff holds one whole note.
    Fixture f;
    document::ExerciseRecord& x = f.score.Exercise;
    x.MeasureCount = 2;
    x.BeatsPerMeasure = 4;
    x.BeatUnit = 4;
    editor::IScoreWindowHost host;
    ASSERT_TRUE(host.DrawStaves(f.score, nullptr, f.prompter));
    auto note = [&](int pitch, int slot, bool bass, const char* glyph, const char* tag) {
        f.acc.PlaceNoteByPitch(pitch, slot, bass, QString::fromLatin1(glyph),
                               QString::fromLatin1(tag), 0, 0, 0, QString());
    };
    // Slot 1 holds three treble notes, and 64 at slot 2 is a stem-down half note.
    note(79, 1, false, "q", "U4");
    note(72, 1, false, "Q", "U4");
    note(67, 1, false, "Q", "U4");
    note(64, 2, false, "H", "U2");
    note(76, 3, false, "w", "U1");
    note(48, 1, true, "w", "U1");
    const VoiceLayout layout = LayOutVoices(f.score);
    const auto& s = layout.voices[kSoprano];
    const auto& a = layout.voices[kAlto];
    ASSERT_EQ(s.size(), 2U);
    ASSERT_EQ(a.size(), 2U);
    EXPECT_EQ(s[0].pitch, 79);
    EXPECT_EQ(a[0].pitch, 72);
    ASSERT_EQ(a[0].together.size(), 1U);  // the third note sounds with the alto
    EXPECT_EQ(a[0].together[0].pitch, 67);
    EXPECT_EQ(a[1].pitch, 64);
    // Slot 2 starts at (2 − 1) × 8 = 8 divisions.
    EXPECT_EQ(a[1].start, 8);
    EXPECT_EQ(s[1].pitch, 76);
    // The whole note begun on the third beat ends at the bar line.
    EXPECT_EQ(s[1].start, 16);
    // In 4/4 the measure is 32 divisions. Starting at 16 leaves 16 to the bar line, so the whole
    // note is cut to 16.
    EXPECT_EQ(s[1].duration, 16);
    ASSERT_EQ(layout.voices[kTenor].size(), 1U);  // a lone whole note is the upper voice
    EXPECT_TRUE(layout.voices[kBass].empty());

    const QByteArray xml = WriteMusicXml(layout, &Catalogue());
    EXPECT_EQ(quillane::testing::MusicXmlSchemaFaults(xml), "");
    const ReadXml read = ReadMusicXml(xml, layout.measureLength);
    for (const std::string& fault : read.faults) {
        ADD_FAILURE() << fault;
    }
    // Six notes are read back, including the alto's chord member, which is written with <chord/>.
    EXPECT_EQ(read.notes.size(), 6U);
    EXPECT_TRUE(xml.contains("<chord/>"));
}

struct NumeralCase {
    int code;
    bool minor;
    int degree;
    int alter;
    const char* kind;
    int inversion;
    int extraDegrees;
};

TEST(NumeralReadingTest, CatalogueChordsReadAsNumeralsInTheKey) {
    const NumeralCase cases[] = {
        {1, false, 1, 0, "major", 0, 0},
        {6, false, 1, 0, "major", 1, 0},
        {13, false, 5, 0, "dominant", 0, 0},
        {16, false, 5, 0, "dominant", 3, 0},
        {32, false, 6, -1, "major", 0, 0},
        {33, false, 5, 0, "dominant", 0, 1},
        {37, false, 2, 0, "half-diminished", 0, 0},
        {68, false, 4, 0, "major-seventh", 0, 0},
        {84, false, 2, 0, "dominant", 0, 1},
        {1002, true, 2, 0, "diminished", 0, 0},
        {1005, true, 6, 0, "major", 0, 0},
        {1003, true, 4, 0, "minor", 0, 0},
    };
    for (const NumeralCase& c : cases) {
        NumeralReading r;
        ASSERT_TRUE(ReadNumeral(Catalogue(), c.code, c.minor, &r)) << c.code;
        EXPECT_EQ(r.degree, c.degree) << c.code;
        EXPECT_EQ(r.alter, c.alter) << c.code;
        EXPECT_EQ(r.kind, QString::fromLatin1(c.kind)) << c.code;
        EXPECT_EQ(r.inversion, c.inversion) << c.code;
        // extraDegrees is the number of entries the reading lists in degrees.
        EXPECT_EQ(static_cast<int>(r.degrees.size()), c.extraDegrees) << c.code;
    }
    NumeralReading r;
    // A code the catalogue does not hold must be refused.
    EXPECT_FALSE(ReadNumeral(Catalogue(), 999, false, &r));
}

// --- Outside readers --------------------------------------------------------------------

// Debian's interpreter, which has python3-mido.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Runs midi_notes.py and parses its standard output as JSON. Failures are EXPECTs, so the function
// still returns, and output that is not a JSON object gives an empty object.
QJsonObject ReadMidi(const QString& path) {
    QProcess p;
    p.start(kPython, {QStringLiteral(QUILLANE_EXPORT_TEST_DIR "/midi_notes.py"), path});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

std::vector<ReadNote> NotesOfMidi(const QJsonObject& midi, bool voicesByTrack) {
    std::vector<ReadNote> out;
    // Times are scaled to 480 ticks per beat; a missing value counts as 480. For example, at 960
    // ticks per beat the scale is 0.5 and a note at 960 reads as 480.
    const double scale = 480.0 / midi.value(QStringLiteral("ticks_per_beat")).toInt(480);
    const QJsonArray tracks = midi.value(QStringLiteral("tracks")).toArray();
    for (int t = 0; t < tracks.size(); ++t) {
        for (const QJsonValue& v : tracks[t].toObject().value(QStringLiteral("notes")).toArray()) {
            const QJsonArray n = v.toArray();
            // Each note is an array read here as [start, pitch, duration]; entries 3 and 4 are
            // checked in the MIDI test. Without voicesByTrack every note gets voice 0, so files
            // with different track layouts still compare.
            out.push_back({static_cast<int>(std::lround(n[0].toInt() * scale)), n[1].toInt(),
                           static_cast<int>(std::lround(n[2].toInt() * scale)),
                           voicesByTrack ? t : 0});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class OutsideReaderTest : public ::testing::TestWithParam<FixtureCase> {
protected:
    // Each test gets its own temporary folder, removed when the test ends.
    QTemporaryDir dir;
};

TEST_P(OutsideReaderTest, MidoReadsTheMidiFileAsThePlayTablesPlay) {
    Fixture f;
    Prepare(f, GetParam());
    const QString path = dir.filePath(QStringLiteral("score.mid"));
    const int tempo = DefaultTempo(f.score.Exercise);
    ASSERT_TRUE(ExportScore(f.score, &Catalogue(), tempo, path).has_value());
    const QJsonObject midi = ReadMidi(path);
    EXPECT_EQ(midi.value(QStringLiteral("type")).toInt(), 1);
    EXPECT_EQ(midi.value(QStringLiteral("ticks_per_beat")).toInt(), 480);
    const QJsonArray tracks = midi.value(QStringLiteral("tracks")).toArray();
    // Track 0 carries the meta events and tracks 1 to 4 carry one voice each.
    ASSERT_EQ(tracks.size(), 5);

    const document::ExerciseRecord& x = f.score.Exercise;
    const QJsonArray meta = tracks[0].toObject().value(QStringLiteral("meta")).toArray();
    // The tempo counts beat units, but MIDI's tempo is microseconds per quarter. At tempo 120 with
    // quarters that is 500000; with eighths it is 1000000.
    const int micros = static_cast<int>(std::lround(60e6 * x.BeatUnit / (4.0 * tempo)));
    EXPECT_TRUE(meta.contains(QJsonArray{QStringLiteral("tempo"), micros}));
    EXPECT_TRUE(meta.contains(QJsonArray{QStringLiteral("time"), x.BeatsPerMeasure, x.BeatUnit}));

    // Note-on times and pitches as playback strikes them from its tables.
    core::MessageTable messages;
    messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
    correction::PlayTables tables;
    SilentPrompter prompter;
    ASSERT_TRUE(correction::BuildPlayTables(f.score, 0, tables, prompter, messages));
    // 480 ticks per quarter make a slot 480 ticks for quarters and 240 for eighths.
    const int slotTicks = 480 * 4 / x.BeatUnit;
    std::vector<std::pair<int, int>> played;
    for (int s = 1; s <= x.SlotCount(); ++s) {
        for (int r = 1; r <= 4; ++r) {
            // Each of the four rows is read at every slot, and a nonzero NoteOn is a struck pitch.
            if (const int note = tables.NoteOn(0, s, r)) {
                played.emplace_back((s - 1) * slotTicks, note);
            }
        }
    }
    std::sort(played.begin(), played.end());
    std::vector<std::pair<int, int>> read;
    for (const ReadNote& n : NotesOfMidi(midi, true)) {
        read.emplace_back(n.start, n.pitch);
    }
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, played);

    // One voice per track and channel, with playback's velocities and the piano.
    static const int kVelocity[4] = {107, 87, 87, 92};
    for (int v = 0; v < 4; ++v) {
        const QJsonObject track = tracks[v + 1].toObject();
        // Each voice track holds one program entry, [v, 0]: program 0 on the voice's own channel.
        EXPECT_EQ(track.value(QStringLiteral("programs")).toArray(),
                  (QJsonArray{QJsonArray{v, 0}}));
        for (const QJsonValue& n : track.value(QStringLiteral("notes")).toArray()) {
            EXPECT_EQ(n.toArray()[3].toInt(), kVelocity[v]);
            EXPECT_EQ(n.toArray()[4].toInt(), v);
        }
    }
}

// MuseScore 3, offscreen, converting a file; returns what it said besides its progress.
QStringList MuseScore(const QString& in, const QString& out, const QString& runtimeDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen needs no display. XDG_RUNTIME_DIR points at the test's own folder.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    p.setProcessEnvironment(env);
    // Merged channels let readAll gather both streams, so every remark is seen.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("musescore3"), {QStringLiteral("-o"), out, in});
    EXPECT_TRUE(p.waitForStarted(10000)) << "musescore3 is not installed (scripts/setup)";
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    QStringList said;
    for (const QString& line : QString::fromUtf8(p.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        // Only progress lines and the success line are dropped; anything else MuseScore prints is
        // returned.
        if (!t.isEmpty() && !t.startsWith(QStringLiteral("convert <")) &&
            !t.startsWith(QStringLiteral("to <")) && t != u"... success!") {
            said << t;
        }
    }
    return said;
}

TEST_P(OutsideReaderTest, MuseScoreImportsTheMusicXmlWithTheSameNotes) {
    Fixture f;
    Prepare(f, GetParam());
    const QString xmlPath = dir.filePath(QStringLiteral("score.musicxml"));
    const QString ourMidi = dir.filePath(QStringLiteral("ours.mid"));
    ASSERT_TRUE(ExportScore(f.score, &Catalogue(), 120, xmlPath).has_value());
    ASSERT_TRUE(ExportScore(f.score, &Catalogue(), 120, ourMidi).has_value());
    EXPECT_EQ(quillane::testing::MusicXmlSchemaFaultsOfFile(xmlPath), "");
    QFile file(xmlPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // Qt warns about a runtime folder that is not owner-only (0700). That warning would otherwise
    // appear among the remarks.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // MuseScore 3 checks a file against its MusicXML 3.1 schema before importing it. Every
    // element but the 4.0 Roman numerals of the chord symbols passes that check; the score
    // without them is engraved to PDF without a remark.
    const QByteArray withoutNumerals =
        QString::fromUtf8(xml)
            .remove(QRegularExpression(QStringLiteral("<harmony[\\s\\S]*?</harmony>\\s*")))
            .toUtf8();
    const QString plainPath = dir.filePath(QStringLiteral("plain.musicxml"));
    QFile plain(plainPath);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(withoutNumerals);
    plain.close();
    const QString pdf = dir.filePath(QStringLiteral("plain.pdf"));
    // A plain conversion must print no remark at all and must produce a PDF of more than 1000
    // bytes.
    EXPECT_EQ(MuseScore(plainPath, pdf, runtime).join(u'\n').toStdString(), "");
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    const QStringList said =
        MuseScore(xmlPath, dir.filePath(QStringLiteral("theirs.mid")), runtime);
    if (f.ChordSymbols() == 0) {
        EXPECT_EQ(said.join(u'\n').toStdString(), "");
    } else {
        // Its only remark is that very check: the file is not MusicXML 3.1.
        ASSERT_LE(said.size(), 1) << said.join(u'\n').toStdString();
        if (!said.isEmpty()) {
            EXPECT_TRUE(said[0].contains(QStringLiteral("is not a valid MusicXML file")));
        }
    }
    // The same pitches at the same times; MuseScore releases each note one tick early.
    const std::vector<ReadNote> ours = NotesOfMidi(ReadMidi(ourMidi), false);
    const std::vector<ReadNote> theirs = NotesOfMidi(ReadMidi(dir.filePath("theirs.mid")), false);
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(theirs[i].start, ours[i].start);
        EXPECT_EQ(theirs[i].pitch, ours[i].pitch);
        EXPECT_NEAR(theirs[i].duration, ours[i].duration, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, OutsideReaderTest, ::testing::ValuesIn(kFixtures), CaseName);

// --- Files -------------------------------------------------------------------------------

TEST(ExportFileTest, FormatByExtensionAndRefusals) {
    // Extensions match without regard to case, and ".xml" counts as MusicXML. Only the last
    // extension decides, so "a.mid.txt" is unknown.
    const std::pair<const char*, ExportFormat> formats[] = {
        {"a.musicxml", ExportFormat::MusicXml}, {"/x/A.XML", ExportFormat::MusicXml},
        {"a.mid", ExportFormat::Midi},          {"a.MIDI", ExportFormat::Midi},
        {"a.pdf", ExportFormat::Unknown},       {"a", ExportFormat::Unknown},
        {"a.mid.txt", ExportFormat::Unknown},
    };
    for (const auto& [path, format] : formats) {
        EXPECT_EQ(FormatOfPath(QString::fromLatin1(path)), format) << path;
    }
    QTemporaryDir dir;
    Fixture f;
    f.BuildMinorAnswer();
    // An unknown extension and a folder that does not exist are both refused.
    EXPECT_FALSE(ExportScore(f.score, &Catalogue(), 120, dir.filePath("a.pdf")).has_value());
    EXPECT_FALSE(
        ExportScore(f.score, &Catalogue(), 120, dir.filePath("no/such/a.mid")).has_value());
    // A failed export leaves an existing file as it was.
    const QString existing = dir.filePath(QStringLiteral("kept.mid"));
    QFile keep(existing);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("kept");
    keep.close();
    document::Score empty;
    // An empty score is refused, and the file already at the target path must keep its bytes.
    const ExportResult refused = ExportScore(empty, &Catalogue(), 120, existing);
    EXPECT_FALSE(refused.has_value());
    if (!refused) {
        EXPECT_FALSE(refused.error().isEmpty());
    }
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("kept"));
}

}  // namespace
}  // namespace quillane::exporter
