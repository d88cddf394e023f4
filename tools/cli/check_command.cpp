// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_command.h"
#include "core/message_ids.h"
#include "data_files.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <set>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "correction/correction.h"
#include "correction/result_display.h"
#include "correction/fault_list.h"
#include "document/coordinates.h"
#include "document/document_state.h"
#include "document/note_pitch.h"

namespace quillane::cli {

namespace {

using correction::Findings;
using correction::Verdict;
using document::Score;

// A note element as the report names it: the slot it starts in and its pitch.
struct NoteRef {
    int slot = 0;
    int pitch = 0;
    // Orders by slot, then by pitch. A std::set of NoteRef therefore keeps each slot and pitch
    // pair once, in that order, and two elements at the same slot and pitch become one entry.
    bool operator<(const NoteRef& o) const {
        return slot != o.slot ? slot < o.slot : pitch < o.pitch;
    }
};

// Looks the element up among the score's notes. An element that is not a note yields {0, 0}, so
// callers that want only real notes check Notes.Exists first. The slot comes from the element's
// horizontal centre and the pitch from the score.
NoteRef RefOfNote(const Score& score, int element) {
    const document::Element* e = score.Notes.Find(element);
    if (!e) {
        return {};
    }
    return {document::TimeSlotOfX(e->CentreX()), document::PitchOfNote(score, element)};
}

// Time slot of a chord box, taken from its horizontal centre. An element that is not among the
// score's chords reports as slot 0.
int SlotOfBox(const Score& score, int element) {
    const document::Element* e = score.Chords.Find(element);
    return e ? document::TimeSlotOfX(e->CentreX()) : 0;
}

QJsonObject NoteJson(const NoteRef& n) {
    return QJsonObject{{QStringLiteral("slot"), n.slot}, {QStringLiteral("pitch"), n.pitch}};
}

QJsonObject BoxJson(int slot) {
    return QJsonObject{{QStringLiteral("box"), slot}};
}

// Each distinct note once, sorted by slot then pitch.
QJsonArray DistinctNotes(const Score& score, const std::vector<int16_t>& elements) {
    // Elements that are not notes are skipped here rather than reported as {0, 0}. The set removes
    // repeats and sorts, so elements at (slot 3, pitch 60), (2, 67) and (3, 60) give [{2, 67}, {3,
    // 60}].
    std::set<NoteRef> notes;
    for (int16_t e : elements) {
        if (score.Notes.Exists(e)) {
            notes.insert(RefOfNote(score, e));
        }
    }
    QJsonArray out;
    for (const NoteRef& n : notes) {
        out.append(NoteJson(n));
    }
    return out;
}

QJsonArray Numbers(const std::vector<int>& numbers) {
    QJsonArray out;
    for (int n : numbers) {
        out.append(n);
    }
    return out;
}

// Writes one JSON array per named note list of Findings, keyed by the list's name, then the
// progression findings. Unlike DistinctNotes, entries keep their order and repeats, and an element
// that is not a note appears as {slot 0, pitch 0}.
QJsonObject FindingsJson(const Score& score, const Findings& f) {
    QJsonObject out;
    for (const Findings::NamedList& list : Findings::NoteLists()) {
        // Each NamedList holds a pointer to a member vector of Findings, so f.*list.list reads
        // that member from this findings object.
        const std::vector<int16_t>& entries = f.*list.list;
        QJsonArray array;
        // Only BassFindings stores pairs: an even index holds a note and the next odd index a
        // chord box. So [n, b, n, b] becomes [note, {box}, note, {box}], while the other lists
        // hold notes only.
        const bool pairs = list.list == &Findings::BassFindings;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (pairs && i % 2 == 1) {
                array.append(BoxJson(SlotOfBox(score, entries[i])));
            } else {
                array.append(NoteJson(RefOfNote(score, entries[i])));
            }
        }
        out.insert(QString::fromLatin1(list.name), array);
    }
    QJsonArray progression;
    // A prevBox of 0 is written as 0 without a lookup, so a finding with no previous box shows
    // prev_box 0. Box slots come from SlotOfBox.
    for (const correction::ProgressionFinding& p : f.ProgressionFindings) {
        progression.append(QJsonObject{
            {QStringLiteral("chord"), p.k},
            {QStringLiteral("prev_box"), p.prevBox == 0 ? 0 : SlotOfBox(score, p.prevBox)},
            {QStringLiteral("box"), SlotOfBox(score, p.box)},
            {QStringLiteral("rule"), p.rule}});
    }
    out.insert(QStringLiteral("ProgressionFindings"), progression);
    return out;
}

// Red boxes become slots, sorted and made distinct through a set, and elements that are no longer
// chords are dropped. Red notes go through DistinctNotes. The three message lists keep their order
// and stay message numbers.
QJsonObject VerdictJson(const Score& score, const Verdict& v) {
    std::set<int> boxes;
    for (int16_t b : v.redBoxes) {
        if (score.Chords.Exists(b)) {
            boxes.insert(SlotOfBox(score, b));
        }
    }
    QJsonArray redBoxes;
    for (int slot : boxes) {
        redBoxes.append(slot);
    }
    return QJsonObject{{QStringLiteral("headline"), Numbers(v.headline)},
                       {QStringLiteral("explanation"), Numbers(v.explanation)},
                       {QStringLiteral("list"), Numbers(v.list)},
                       {QStringLiteral("red_notes"), DistinctNotes(score, v.redNotes)},
                       {QStringLiteral("red_boxes"), redBoxes}};
}

// Keeps the order ListFaults produced. Voices and family are written as the key strings from
// VoiceKey and FamilyKey, not as numbers.
QJsonArray FaultsJson(const std::vector<correction::Fault>& faults) {
    QJsonArray out;
    for (const correction::Fault& fault : faults) {
        QJsonArray voices;
        for (int voice : fault.voices) {
            voices.append(correction::VoiceKey(voice));
        }
        out.append(QJsonObject{{QStringLiteral("measure"), fault.measure},
                               {QStringLiteral("beat"), fault.beat},
                               {QStringLiteral("voices"), voices},
                               {QStringLiteral("family"), correction::FamilyKey(fault.family)},
                               {QStringLiteral("message"), fault.message}});
    }
    return out;
}

// Message texts use CR (and CR LF) as line breaks; a terminal wants LF.
QString ForTerminal(QString text) {
    // CR LF must be replaced first; replacing lone CR first would turn each CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The report goes to standard output with nothing on standard error, whatever the status.
CommandOutput Json(int status, const QJsonObject& object) {
    return {status, QJsonDocument(object).toJson(QJsonDocument::Indented), {}};
}

CommandOutput Text(int status, const QString& text) {
    // The final line break is added after the conversion, so printed text always ends in exactly
    // this one added LF.
    return {status, (ForTerminal(text) + QStringLiteral("\n")).toUtf8(), {}};
}

}  // namespace

QString CheckUsage() {
    return QStringLiteral(
        "Usage: quillane-cli check FILE.hm [--catalogue Chord2.crd] [--text]\n"
        "\n"
        "Loads a harmony file as Quillane does, extracts its chords and checks them.\n"
        "Prints one JSON object:\n"
        "  {\"extraction\": E, \"fault_notes\": [NOTE...], \"findings\": {LIST: [ENTRY...]} | "
        "null,\n"
        "   \"verdict\": {\"headline\": [m...], \"explanation\": [m...], \"list\": [m...],\n"
        "                \"red_notes\": [NOTE...], \"red_boxes\": [slot...]} | null,\n"
        "   \"faults\": [{\"measure\": m, \"beat\": b, \"voices\": [VOICE...], \"family\": F,\n"
        "               \"message\": text}...] | null}\n"
        "E is the extraction code (0 success, 1..7 a fault of the score, -1 a failure with an\n"
        "\"error\" text); NOTE is {\"slot\": s, \"pitch\": p}; message numbers refer to\n"
        "Message1.mgt. \"faults\" lists every fault of the run in score order (at one place\n"
        "the most important first), as the correction window lists them: VOICE is soprano,\n"
        "alto, tenor or bass (from the top; none when only chord symbols are at fault), F the\n"
        "rule family (fifth, octave, hidden_fifth, progression, ...); it is [] for a correct\n"
        "answer and null when the checks did not run.\n"
        "--text prints the verdict as the program shows it, then one line per fault\n"
        "(\"第3小節 第2拍：ソプラノとテノール — 連続5度\").\n"
        "\n"
        "Exit status: 0 checked, 1 the extraction or the checks failed, 2 bad arguments or\n"
        "data files, 3 the harmony file was refused ({\"error\": text, \"load_error\": code}).\n");
}

// Runs the steps in order: data files, harmony file, extraction, checks, fault list. A failing
// step returns at once, so the report keys of later steps stay null.
CommandOutput RunCheck(const CheckOptions& options, const QString& appFolder) {
    DataFiles data;
    // Data-file failures go to standard error as plain text, even without --text, and end with
    // kExitUsage.
    if (const auto loaded = data.Load(appFolder, options.catalogue); !loaded) {
        return {kExitUsage,
                {},
                (QStringLiteral("quillane-cli: ") + loaded.error() + QStringLiteral("\n")).toUtf8()};
    }
    const core::ChordCatalogue& catalogue = data.catalogue;
    const core::MessageTable& messages = data.messages;

    auto loaded = data.LoadHarmony(options.file);
    if (!loaded) {
        const int code = loaded.error().code;
        // The refusal texts are joined with LF and, in either mode, converted for the terminal
        // before printing.
        const QString text = loaded.error().texts.join(QStringLiteral("\n"));
        if (options.text) {
            return Text(kExitRefused, text);
        }
        return Json(kExitRefused, QJsonObject{{QStringLiteral("error"), ForTerminal(text)},
                                              {QStringLiteral("load_error"), code}});
    }
    Score& score = *loaded;

    const correction::Correction correction(catalogue);
    const correction::ExtractionResult extraction =
        correction::ExtractChords(score, correction::ExtractMode::Correct);
    // The report starts with every key present and the later ones null, so a consumer always finds
    // findings, verdict and faults, with null meaning the step did not run. A failed extraction
    // shows -1 instead of its code.
    QJsonObject report{{QStringLiteral("extraction"), extraction.failed ? -1 : extraction.code},
                       {QStringLiteral("fault_notes"), DistinctNotes(score, extraction.FaultNotes)},
                       {QStringLiteral("findings"), QJsonValue::Null},
                       {QStringLiteral("verdict"), QJsonValue::Null},
                       {QStringLiteral("faults"), QJsonValue::Null}};
    if (extraction.failed) {
        report.insert(QStringLiteral("error"), extraction.failure);
        return options.text ? Text(kExitRunFailure, extraction.failure)
                            : Json(kExitRunFailure, report);
    }
    // A positive code is a fault of the score, not of the run, so the status is still kExitOk and
    // findings, verdict and faults stay null. In text mode code 3 prints the text of its message
    // followed by " Error No. 3".
    if (extraction.code > 0) {
        if (options.text) {
            return Text(kExitOk, messages.Text(correction::MessageOfExtractCode(extraction.code)) +
                                     QStringLiteral(" Error No. ") +
                                     QString::number(extraction.code));
        }
        return Json(kExitOk, report);
    }

    // Reached only when the extraction gave code 0. The checks run against the score's exercise
    // and the extracted tables.
    const correction::CheckOutcome checked = correction.Check(score.Exercise, extraction.tables);
    if (!checked.ok) {
        report.insert(QStringLiteral("error"), checked.failure);
        return options.text ? Text(kExitRunFailure, checked.failure)
                            : Json(kExitRunFailure, report);
    }
    // A congratulated answer has no faults to list.
    const std::vector<correction::Fault> faults =
        checked.verdict.congratulation
            ? std::vector<correction::Fault>{}
            : correction::ListFaults(checked.findings, score, extraction.tables, messages);
    // Text mode prints the headline, then the explanation only when it is non-empty, then each
    // list line and each fault line, each on its own line. The JSON keys are not filled in this
    // branch.
    if (options.text) {
        QString text = checked.verdict.HeadlineText(messages);
        const QString explanation = checked.verdict.ExplanationText(messages);
        if (!explanation.isEmpty()) {
            text += QStringLiteral("\n") + explanation;
        }
        for (const QString& line : checked.verdict.ListTexts(messages)) {
            text += QStringLiteral("\n") + line;
        }
        for (const correction::Fault& fault : faults) {
            text += QStringLiteral("\n") + fault.Line();
        }
        return Text(kExitOk, text);
    }
    // Reached only after a successful check, so all three keys replace their nulls.
    report.insert(QStringLiteral("findings"), FindingsJson(score, checked.findings));
    report.insert(QStringLiteral("verdict"), VerdictJson(score, checked.verdict));
    report.insert(QStringLiteral("faults"), FaultsJson(faults));
    return Json(kExitOk, report);
}

int RunCheckCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    // --catalogue takes a value shown as FILE in help; --text is a plain flag.
    const QCommandLineOption catalogue(QStringLiteral("catalogue"), QString(),
                                       QStringLiteral("FILE"));
    const QCommandLineOption text(QStringLiteral("text"));
    parser.addOption(catalogue);
    parser.addOption(text);
    // When options are refused, ParseArguments has already printed the reason and the usage.
    if (!ParseArguments(parser, arguments, CheckUsage)) {
        return kExitUsage;
    }
    const QStringList files = parser.positionalArguments();
    // Exactly one positional argument is accepted. None and more than one give different reasons,
    // but both end with kExitUsage.
    if (files.size() != 1) {
        return RefuseArguments(files.isEmpty() ? QStringLiteral("no harmony file given")
                                               : QStringLiteral("check takes one harmony file"),
                               CheckUsage);
    }
    CheckOptions options;
    options.file = files.constFirst();
    // An unset --catalogue gives an empty string, which DataFiles::Load reads as Chord2.crd in the
    // application folder.
    options.catalogue = parser.value(catalogue);
    options.text = parser.isSet(text);
    return Emit(RunCheck(options, AppFolder()));
}

}  // namespace quillane::cli
