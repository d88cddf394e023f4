// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/score_export.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace quillane::exporter {

namespace {

// Exports a score as MusicXML or as a Standard MIDI file, choosing the format from the path's
// suffix. ExportScore checks the score, turns it into a VoiceLayout, builds the whole file in
// memory with WriteMusicXml or WriteMidiFile, and then saves it in one commit. The MusicXML path
// goes measure by measure and writes four voices on two staves: ItemsOfMeasure fills each voice's
// gaps with rests, and chord numerals are attached to soprano items. The MIDI path writes a tempo
// track and one track per voice, and Track orders their events and encodes them as delta times.
// Step names are indexed by VoiceNote::step, which must be between 0 and 6.
const char* const kStepNames[7] = {"C", "D", "E", "F", "G", "A", "B"};

// Each note-value denominator other than 1, 2, 4, 8 and 16 is written as "32nd".
QString TypeName(int type) {
    switch (type) {
        case 1:
            return QStringLiteral("whole");
        case 2:
            return QStringLiteral("half");
        case 4:
            return QStringLiteral("quarter");
        case 8:
            return QStringLiteral("eighth");
        case 16:
            return QStringLiteral("16th");
        default:
            return QStringLiteral("32nd");
    }
}

// One thing a voice writes in a measure: a note (with the notes sounding with it) or a rest.
struct Item {
    // Start and duration use the same units as the layout's note starts and measure length, and a
    // note item keeps the note's full duration.
    int start = 0;
    int duration = 0;
    const VoiceNote* note = nullptr;  // null for a rest
    // A rest filling the whole measure; WriteRest marks it measure="yes" and gives it no type.
    bool measureRest = false;
};

// Walks the voice's notes that start in this measure, expecting them in start order, and emits a
// rest for each gap before a note and after the last one; `at` tracks how far the measure is
// filled.
std::vector<Item> ItemsOfMeasure(const VoiceLayout& layout, const std::vector<VoiceNote>& voice,
                                 int measure) {
    const int from = measure * layout.measureLength;
    const int to = from + layout.measureLength;
    std::vector<Item> items;
    int at = from;
    auto rest = [&](int until) {
        // Only a measure with no note in it reaches this case, and it becomes one whole-measure
        // rest.
        if (at == from && until == to) {
            items.push_back({from, layout.measureLength, nullptr, true});
            at = to;
            return;
        }
        while (at < until) {
            // Rests keep to the beats: one that begins off a beat ends on the next.
            const int offBeat = (at - from) % layout.slotLength;
            // With a slot of 8 units, a rest starting 3 units into the measure may span at most 5
            // units, so it ends on the next beat; a rest that starts on a beat may cover the whole
            // gap.
            const int room = offBeat != 0 ? layout.slotLength - offBeat : until - at;
            const int d = FittingDuration(std::min(room, until - at));
            // If FittingDuration yields no positive length, the rest of the gap is left unwritten
            // so that the loop cannot run forever.
            if (d <= 0) {
                break;
            }
            items.push_back({at, d, nullptr, false});
            at += d;
        }
    };
    for (const VoiceNote& n : voice) {
        // Notes that start outside this measure belong to another measure, and notes with no
        // duration are not written.
        if (n.start < from || n.start >= to || n.duration <= 0) {
            continue;
        }
        // If an earlier note runs past this start, `at` is already beyond it and no rest is added.
        rest(n.start);
        items.push_back({n.start, n.duration, &n, false});
        at = n.start + n.duration;
    }
    // A note that runs past the barline leaves `at` beyond `to`, so no closing rest is written.
    rest(to);
    return items;
}

// Writes one pitched MusicXML note; every note of one item gets the item's duration, so notes
// sounding together share its type and dot.
void WriteNote(QXmlStreamWriter& w, const VoiceNote& n, int duration, int voice, bool chord) {
    w.writeStartElement(QStringLiteral("note"));
    // The chord element stacks this note on the previous one without advancing the measure's time.
    if (chord) {
        w.writeEmptyElement(QStringLiteral("chord"));
    }
    w.writeStartElement(QStringLiteral("pitch"));
    w.writeTextElement(QStringLiteral("step"), QString::fromLatin1(kStepNames[n.step]));
    if (n.alter != 0) {
        w.writeTextElement(QStringLiteral("alter"), QString::number(n.alter));
    }
    w.writeTextElement(QStringLiteral("octave"), QString::number(n.octave));
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("duration"), QString::number(duration));
    // MusicXML numbers voices from 1, and the layout numbers them from 0.
    w.writeTextElement(QStringLiteral("voice"), QString::number(voice + 1));
    int type = 4;
    bool dotted = false;
    NoteValueOfDuration(duration, &type, &dotted);
    w.writeTextElement(QStringLiteral("type"), TypeName(type));
    if (dotted) {
        w.writeEmptyElement(QStringLiteral("dot"));
    }
    if (!n.accidental.isEmpty()) {
        w.writeTextElement(QStringLiteral("accidental"), n.accidental);
    }
    if (n.stem != 0) {
        w.writeTextElement(QStringLiteral("stem"),
                           n.stem > 0 ? QStringLiteral("up") : QStringLiteral("down"));
    }
    // Voices before kTenor go on the upper staff and the others on the lower staff, matching the
    // two clefs in WriteAttributes.
    w.writeTextElement(QStringLiteral("staff"),
                       voice < kTenor ? QStringLiteral("1") : QStringLiteral("2"));
    w.writeEndElement();
}

void WriteRest(QXmlStreamWriter& w, const Item& item, int voice) {
    w.writeStartElement(QStringLiteral("note"));
    w.writeStartElement(QStringLiteral("rest"));
    if (item.measureRest) {
        w.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
    }
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("duration"), QString::number(item.duration));
    w.writeTextElement(QStringLiteral("voice"), QString::number(voice + 1));
    int type = 4;
    bool dotted = false;
    // A type is written only when NoteValueOfDuration finds a note value for the duration; a
    // whole-measure rest never has one.
    if (!item.measureRest && NoteValueOfDuration(item.duration, &type, &dotted)) {
        w.writeTextElement(QStringLiteral("type"), TypeName(type));
        if (dotted) {
            w.writeEmptyElement(QStringLiteral("dot"));
        }
    }
    w.writeTextElement(QStringLiteral("staff"),
                       voice < kTenor ? QStringLiteral("1") : QStringLiteral("2"));
    w.writeEndElement();
}

// Writes a roman-numeral harmony below the notes, keyed to the layout's key signature and mode;
// `offset` places it inside a longer note or rest.
void WriteHarmony(QXmlStreamWriter& w, const VoiceLayout& layout, const ChordSymbol& chord,
                  const NumeralReading& r, int offset) {
    w.writeStartElement(QStringLiteral("harmony"));
    w.writeAttribute(QStringLiteral("placement"), QStringLiteral("below"));
    w.writeStartElement(QStringLiteral("numeral"));
    w.writeStartElement(QStringLiteral("numeral-root"));
    // The numeral's displayed text is the chord's caption, while the element's content holds the
    // scale degree as a number.
    w.writeAttribute(QStringLiteral("text"), chord.caption);
    w.writeCharacters(QString::number(r.degree));
    w.writeEndElement();
    if (r.alter != 0) {
        w.writeTextElement(QStringLiteral("numeral-alter"), QString::number(r.alter));
    }
    w.writeStartElement(QStringLiteral("numeral-key"));
    w.writeTextElement(QStringLiteral("numeral-fifths"), QString::number(layout.keySignature));
    w.writeTextElement(QStringLiteral("numeral-mode"),
                       layout.minor ? QStringLiteral("minor") : QStringLiteral("major"));
    w.writeEndElement();
    w.writeEndElement();  // numeral
    w.writeStartElement(QStringLiteral("kind"));
    // The numeral's text already holds the whole symbol.
    w.writeAttribute(QStringLiteral("text"), QString());
    w.writeCharacters(r.kind);
    w.writeEndElement();
    if (r.inversion > 0) {
        w.writeTextElement(QStringLiteral("inversion"), QString::number(r.inversion));
    }
    for (const NumeralReading::Degree& d : r.degrees) {
        w.writeStartElement(QStringLiteral("degree"));
        // Degrees only describe the chord's alterations and are not printed, because the caption
        // already shows them.
        w.writeAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
        w.writeTextElement(QStringLiteral("degree-value"), QString::number(d.value));
        w.writeTextElement(QStringLiteral("degree-alter"), QString::number(d.alter));
        w.writeTextElement(QStringLiteral("degree-type"), d.type);
        w.writeEndElement();
    }
    if (offset != 0) {
        w.writeTextElement(QStringLiteral("offset"), QString::number(offset));
    }
    // Harmonies are attached to the lower staff.
    w.writeTextElement(QStringLiteral("staff"), QStringLiteral("2"));
    w.writeEndElement();
}

// Written only into the first measure: divisions, key, time and the treble and bass clefs of the
// two-staff brace.
void WriteAttributes(QXmlStreamWriter& w, const VoiceLayout& layout) {
    w.writeStartElement(QStringLiteral("attributes"));
    w.writeTextElement(QStringLiteral("divisions"), QString::number(kDivisionsPerQuarter));
    w.writeStartElement(QStringLiteral("key"));
    w.writeTextElement(QStringLiteral("fifths"), QString::number(layout.keySignature));
    w.writeTextElement(QStringLiteral("mode"),
                       layout.minor ? QStringLiteral("minor") : QStringLiteral("major"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("time"));
    w.writeTextElement(QStringLiteral("beats"), QString::number(layout.beatsPerMeasure));
    w.writeTextElement(QStringLiteral("beat-type"), QString::number(layout.beatUnit));
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("staves"), QStringLiteral("2"));
    w.writeTextElement(QStringLiteral("part-symbol"), QStringLiteral("brace"));
    for (int staff = 1; staff <= 2; ++staff) {
        w.writeStartElement(QStringLiteral("clef"));
        w.writeAttribute(QStringLiteral("number"), QString::number(staff));
        w.writeTextElement(QStringLiteral("sign"),
                           staff == 1 ? QStringLiteral("G") : QStringLiteral("F"));
        w.writeTextElement(QStringLiteral("line"),
                           staff == 1 ? QStringLiteral("2") : QStringLiteral("4"));
        w.writeEndElement();
    }
    w.writeEndElement();
}

// Writes a MIDI variable-length number, 7 bits per byte, most significant group first, with the
// high bit set on every byte except the last; 200 becomes 0x81 0x48, and a 32-bit value needs at
// most 5 bytes.
void AppendVariableLength(QByteArray& out, uint32_t value) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0) {
        bytes[n++] = static_cast<uint8_t>((value & 0x7F) | 0x80);
    }
    while (n > 0) {
        out.append(static_cast<char>(bytes[--n]));
    }
}

// Writes the lowest `bytes` bytes of value, highest first: 480 in two bytes is 0x01 0xE0.
void AppendBigEndian(QByteArray& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

struct MidiEvent {
    uint32_t tick = 0;
    int order = 0;  // at one tick: meta events, then releases, then strikes
    QByteArray data;
};

// Sorts by tick and then by order; because the sort is stable, events with equal keys keep the
// order they were added in. At one tick, a release of a pitch therefore comes before that pitch is
// struck again.
QByteArray Track(std::vector<MidiEvent> events, uint32_t endTick) {
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QByteArray body;
    uint32_t now = 0;
    for (const MidiEvent& e : events) {
        // MIDI events carry the tick difference from the previous event, not absolute ticks.
        AppendVariableLength(body, e.tick - now);
        body.append(e.data);
        now = e.tick;
    }
    // The end-of-track meta event waits until endTick, or follows at once if events already reach
    // past it.
    AppendVariableLength(body, endTick > now ? endTick - now : 0);
    body.append("\xFF\x2F\x00", 3);
    // The chunk is "MTrk", the body's length as 4 bytes big-endian, then the body.
    QByteArray chunk("MTrk");
    AppendBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    return chunk + body;
}

// A meta event has order 0, so it sorts before notes that fall on the same tick.
MidiEvent Meta(uint32_t tick, uint8_t type, const QByteArray& data) {
    MidiEvent e{tick, 0, {}};
    e.data.append(static_cast<char>(0xFF));
    e.data.append(static_cast<char>(type));
    AppendVariableLength(e.data, static_cast<uint32_t>(data.size()));
    e.data.append(data);
    return e;
}

// A negative b leaves out the second data byte, because a program change carries only one data
// byte.
MidiEvent Channel(uint32_t tick, int order, uint8_t status, uint8_t a, int b = -1) {
    MidiEvent e{tick, order, {}};
    e.data.append(static_cast<char>(status));
    e.data.append(static_cast<char>(a));
    if (b >= 0) {
        e.data.append(static_cast<char>(b));
    }
    return e;
}

}  // namespace

// Suffixes are compared in lower case, so ".MID" and ".MusicXML" are recognized too.
ExportFormat FormatOfPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"musicxml" || suffix == u"xml") {
        return ExportFormat::MusicXml;
    }
    if (suffix == u"mid" || suffix == u"midi") {
        return ExportFormat::Midi;
    }
    return ExportFormat::Unknown;
}

// Builds the complete MusicXML document in memory. layout.voices is indexed 0 to 3, so it must
// hold four voices. Without a catalogue, or for chords that ReadNumeral cannot read, no harmony is
// written.
QByteArray WriteMusicXml(const VoiceLayout& layout, const core::ChordCatalogue* catalogue) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"), false);
    w.writeDTD(QStringLiteral(
        "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
        "\"http://www.musicxml.org/dtds/partwise.dtd\">"));
    w.writeStartElement(QStringLiteral("score-partwise"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    if (!layout.title.isEmpty()) {
        w.writeStartElement(QStringLiteral("work"));
        w.writeTextElement(QStringLiteral("work-title"), layout.title);
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("identification"));
    w.writeStartElement(QStringLiteral("encoding"));
    w.writeTextElement(QStringLiteral("software"), QStringLiteral("Quillane"));
    w.writeEndElement();
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("part-list"));
    w.writeStartElement(QStringLiteral("score-part"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
    w.writeTextElement(QStringLiteral("part-name"), QStringLiteral("Piano"));
    w.writeStartElement(QStringLiteral("score-instrument"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
    w.writeTextElement(QStringLiteral("instrument-name"), QStringLiteral("Piano"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("midi-instrument"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
    w.writeTextElement(QStringLiteral("midi-channel"), QStringLiteral("1"));
    w.writeTextElement(QStringLiteral("midi-program"), QStringLiteral("1"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();

    std::vector<std::pair<ChordSymbol, NumeralReading>> numerals;
    if (catalogue) {
        for (const ChordSymbol& c : layout.chords) {
            NumeralReading r;
            if (ReadNumeral(*catalogue, c.code, layout.minor, &r)) {
                numerals.emplace_back(c, r);
            }
        }
    }

    w.writeStartElement(QStringLiteral("part"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
    for (int m = 0; m < layout.measures; ++m) {
        w.writeStartElement(QStringLiteral("measure"));
        w.writeAttribute(QStringLiteral("number"), QString::number(m + 1));
        if (m == 0) {
            WriteAttributes(w, layout);
        }
        for (int voice = 0; voice < 4; ++voice) {
            if (voice > 0) {
                // Each voice after the first rewinds a full measure, so every voice starts again
                // at the measure's beginning.
                w.writeStartElement(QStringLiteral("backup"));
                w.writeTextElement(QStringLiteral("duration"),
                                   QString::number(layout.measureLength));
                w.writeEndElement();
            }
            for (const Item& item :
                 ItemsOfMeasure(layout, layout.voices[static_cast<size_t>(voice)], m)) {
                if (voice == kSoprano) {
                    // The chord symbols go with the soprano's notes and rests they fall in.
                    for (const auto& [chord, reading] : numerals) {
                        // A chord is written before the soprano item whose span contains its
                        // start, offset by the distance into that item.
                        if (chord.start >= item.start && chord.start < item.start + item.duration) {
                            WriteHarmony(w, layout, chord, reading, chord.start - item.start);
                        }
                    }
                }
                if (!item.note) {
                    WriteRest(w, item, voice);
                    continue;
                }
                WriteNote(w, *item.note, item.duration, voice, false);
                for (const VoiceNote& t : item.note->together) {
                    WriteNote(w, t, item.duration, voice, true);
                }
            }
        }
        // Only the last measure ends with a light-heavy final barline.
        if (m == layout.measures - 1) {
            w.writeStartElement(QStringLiteral("barline"));
            w.writeAttribute(QStringLiteral("location"), QStringLiteral("right"));
            w.writeTextElement(QStringLiteral("bar-style"), QStringLiteral("light-heavy"));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();  // part
    w.writeEndElement();  // score-partwise
    w.writeEndDocument();
    return out;
}

// Floor of 60/U times beats per measure plus 240/U, with U defaulting to 4 when the beat unit is
// not positive: 4/4 gives 60 + 60 = 120, 3/4 gives 45 + 60 = 105, and 6/8 gives 45 + 30 = 75.
int DefaultTempo(const document::ExerciseRecord& exercise) {
    const int u = exercise.BeatUnit > 0 ? exercise.BeatUnit : 4;
    return static_cast<int>(std::floor(60.0 / u * exercise.BeatsPerMeasure + 240.0 / u));
}

QByteArray WriteMidiFile(const VoiceLayout& layout, int beatsPerMinute) {
    // Integer division, so a tick count per quarter that is not a multiple of the divisions
    // truncates.
    constexpr int kTicksPerDivision = kTicksPerQuarter / kDivisionsPerQuarter;
    // The clamp keeps the tempo division away from zero and from negative tempos.
    const int bpm = std::clamp(beatsPerMinute, 1, 1000);
    const uint32_t endTick = static_cast<uint32_t>(layout.Length() * kTicksPerDivision);

    QByteArray file("MThd");
    // Header chunk of length 6 with the format, the track count and the ticks per quarter, each as
    // 2 bytes.
    AppendBigEndian(file, 6, 4);
    AppendBigEndian(file, 1, 2);  // format 1
    AppendBigEndian(file, 5, 2);  // tempo track and four voices
    AppendBigEndian(file, kTicksPerQuarter, 2);

    std::vector<MidiEvent> tempo;
    tempo.push_back(Meta(0, 0x03, layout.title.toUtf8()));
    QByteArray time;
    int log2Unit = 0;
    // Time signatures store the beat unit as a power of two, so 8 becomes 3; a unit that is not a
    // power of two rounds up.
    while ((1 << log2Unit) < layout.beatUnit) {
        ++log2Unit;
    }
    time.append(static_cast<char>(layout.beatsPerMeasure));
    time.append(static_cast<char>(log2Unit));
    // MIDI clocks per beat: 24 per quarter, so 24 for a quarter beat and 12 for an eighth; the
    // next byte gives 8 thirty-second notes per quarter.
    time.append(static_cast<char>(24 * 4 / layout.beatUnit));  // clocks per beat
    time.append(static_cast<char>(8));
    tempo.push_back(Meta(0, 0x58, time));
    QByteArray key;
    key.append(static_cast<char>(static_cast<int8_t>(layout.keySignature)));
    key.append(static_cast<char>(layout.minor ? 1 : 0));
    tempo.push_back(Meta(0, 0x59, key));
    // One beat of the beat unit is 4 / U quarters.
    const double quarterMicros = 60e6 * layout.beatUnit / (4.0 * bpm);
    QByteArray micros;
    AppendBigEndian(micros, static_cast<uint32_t>(std::lround(quarterMicros)), 3);
    tempo.push_back(Meta(0, 0x51, micros));
    file += Track(tempo, endTick);

    static const char* const kNames[4] = {"Soprano", "Alto", "Tenor", "Bass"};
    for (int voice = 0; voice < 4; ++voice) {
        const uint8_t channel = static_cast<uint8_t>(voice);
        std::vector<MidiEvent> events;
        events.push_back(Meta(0, 0x03, QByteArray(kNames[voice])));
        // Each voice plays on its own channel, 0 to 3, with program 0.
        events.push_back(Channel(0, 0, static_cast<uint8_t>(0xC0 | channel), 0));  // piano
        for (const VoiceNote& n : layout.voices[static_cast<size_t>(voice)]) {
            if (n.duration <= 0) {
                continue;
            }
            const uint32_t on = static_cast<uint32_t>(n.start * kTicksPerDivision);
            const uint32_t off = static_cast<uint32_t>((n.start + n.duration) * kTicksPerDivision);
            std::vector<const VoiceNote*> sounding{&n};
            for (const VoiceNote& t : n.together) {
                sounding.push_back(&t);
            }
            // The main note and every note sounding with it share its on and off ticks; the
            // release has order 1 and the strike order 2, and pitches are clamped to 0 to 127.
            for (const VoiceNote* s : sounding) {
                const uint8_t pitch = static_cast<uint8_t>(std::clamp(s->pitch, 0, 127));
                events.push_back(Channel(on, 2, static_cast<uint8_t>(0x90 | channel), pitch,
                                         kVoiceVelocity[voice]));
                events.push_back(Channel(off, 1, static_cast<uint8_t>(0x80 | channel), pitch, 0));
            }
        }
        file += Track(std::move(events), endTick);
    }
    return file;
}

// Returns an empty result on success, or a failure message naming the path.
ExportResult ExportScore(const document::Score& score, const core::ChordCatalogue* catalogue,
                         int beatsPerMinute, const QString& path) {
    const ExportFormat format = FormatOfPath(path);
    if (format == ExportFormat::Unknown) {
        return core::Fail(QStringLiteral("書き出せない形式です (.musicxml または .mid): ") + path);
    }
    // A score without measures or without beats per measure has nothing to export.
    if (score.Exercise.MeasureCount <= 0 || score.Exercise.BeatsPerMeasure <= 0) {
        return core::Fail(QStringLiteral("書き出す楽譜がありません。"));
    }
    const VoiceLayout layout = LayOutVoices(score);
    const QByteArray bytes = format == ExportFormat::MusicXml
                                 ? WriteMusicXml(layout, catalogue)
                                 : WriteMidiFile(layout, beatsPerMinute);
    // QSaveFile replaces the target only when commit succeeds, so a failed write leaves any
    // existing file unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return core::Fail(QStringLiteral("ファイルに書き込めません: ") + path +
                          QStringLiteral(" (") + file.errorString() + QStringLiteral(")"));
    }
    return {};
}

}  // namespace quillane::exporter
