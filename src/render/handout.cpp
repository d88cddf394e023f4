// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/handout.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <random>
#include <set>

#include "correction/rule_chords.h"
#include "document/note_pitch.h"
#include "print/bmp_writer.h"
#include "score/note_placement.h"
#include "solver/answer_placement.h"
#include "solver/exercise.h"
#include "solver/search.h"

namespace quillane::render {

namespace {

using document::Element;
using print::HandoutBlock;
using print::HandoutLayout;
using print::HandoutOptions;

// The caption given to every chord box in a given line, so that no chord name from the source
// shows on the sheet.
const QString kEmptyBox = QStringLiteral("Click");

// Elements of the answer canvas and the chord-member window are no part of a sheet.
bool OnMainCanvas(const Element& e) {
    const int canvas = e.Canvas();
    return canvas != document::kAnswerCanvas && canvas != document::kChordMemberCanvas;
}

QFont SheetFont(int pixels, bool bold = false) {
    // The font uses the first of these families that is installed. A pixel size keeps text the
    // same size in sheet units on any device.
    QFont font(QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void DrawText(QPainter& painter, double x, double y, const QString& text) {
    // The large rectangle with top-left alignment makes (x, y) the top-left corner of the text
    // rather than its baseline.
    painter.drawText(QRectF(x, y, 4000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
}

// The title line of an exercise: its code in bold, then its title, cut short with an
// ellipsis if it would run past the right margin.
void DrawTitleLine(QPainter& painter, const HandoutBlock& block,
                   const document::ExerciseRecord& ex) {
    const QFont bold = SheetFont(14, true);
    const QFont plain = SheetFont(14);
    const double y = block.top + 4;
    double x = print::kSheetMargin;
    painter.setPen(Qt::black);
    if (!ex.ClassificationCode.isEmpty()) {
        painter.setFont(bold);
        DrawText(painter, x, y, ex.ClassificationCode);
        // The title starts 16 units after the bold code. With no code, it starts at the left
        // margin.
        x += QFontMetricsF(bold).horizontalAdvance(ex.ClassificationCode) + 16;
    }
    painter.setFont(plain);
    // The title may use the width left before the right margin; elidedText cuts it with an
    // ellipsis to fit.
    const double room = print::kSheetWidth - print::kSheetMargin - x;
    DrawText(painter, x, y,
             QFontMetricsF(plain).elidedText(print::ExerciseTitle(ex), Qt::ElideRight, room));
}

// Frames where the chord names go, for the student to write in: one per chord box, under the
// bass staff in the box's slot.
void DrawEmptyBoxes(QPainter& painter, const print::PageLayout& layout,
                    const std::vector<Element>& collection) {
    if (layout.Systems() == 0) {
        return;
    }
    painter.save();
    painter.setPen(QPen(Qt::black, 0.8));
    painter.setBrush(Qt::NoBrush);
    for (const Element& e : collection) {
        if (e.LabelType != document::kChordBox) {
            continue;
        }
        // The box's time is mapped to a system and slot; a box that falls in slot 0 gets no frame.
        const print::SlotPlace place = print::PlaceOfTime(layout, e.AbsTime);
        if (place.slot == 0) {
            continue;
        }
        const double slot = layout.slotWidth[static_cast<size_t>(place.system)];
        // The frame is 8 units narrower than its slot, clamped to 12..46. A 30-unit slot gives 22,
        // an 80-unit slot gives 46 and a 15-unit slot gives 12. The frame starts 4 units into the
        // slot and 3 units above the chord box's top.
        const double width = std::clamp(slot - 8, 12.0, 46.0);
        painter.drawRect(QRectF(layout.SlotX(place.system, place.slot) + 4,
                                layout.SystemTop(place.system) + document::kNewChordBoxTop - 3,
                                width, 20));
    }
    painter.restore();
}

}  // namespace

core::Result<std::vector<HandoutSource>, QString> LoadHandoutSources(
    const QStringList& files, const score::LoadContext& context) {
    std::vector<HandoutSource> sources;
    for (const QString& file : files) {
        // The file is loaded by its absolute path, but a failure is reported with the name as it
        // was given.
        auto loaded = score::LoadHarmonyScore(QFileInfo(file).absoluteFilePath(), context);
        if (!loaded) {
            const score::LoadError& error = loaded.error();
            // The error's texts are joined by spaces, falling back to its detail when they are
            // empty. simplified() collapses line breaks, so the message stays on one line.
            QString why = error.texts.join(QStringLiteral(" "));
            if (why.isEmpty()) {
                why = error.detail;
            }
            // Loading stops at the first refused file, and the sources loaded before it are
            // dropped.
            return core::Fail(file + QStringLiteral(": ") + why.simplified());
        }
        sources.push_back({std::move(*loaded), file});
    }
    return sources;
}

std::vector<Element> GivenLineOf(const std::vector<Element>& collection) {
    std::set<int> given;
    std::vector<Element> out;
    // The first pass records the Index of each given note on the main canvas. The second pass
    // needs that full set to find the symbols whose Tag names one of these notes, wherever those
    // symbols come in the collection.
    for (const Element& e : collection) {
        if (e.LabelType == document::kNoteElement && OnMainCanvas(e) && score::IsGivenNote(e)) {
            given.insert(e.Index);
            out.push_back(e);
        }
    }
    for (const Element& e : collection) {
        bool ok = false;
        const int note = e.Tag.toInt(&ok);
        // A symbol whose Tag does not parse as a number is never attached. Only symbols of given
        // notes and main-canvas chord boxes pass; each box is copied with its caption blanked.
        if (e.LabelType == document::kScoreSymbol && ok && given.count(note) != 0) {
            out.push_back(e);
        } else if (e.LabelType == document::kChordBox && OnMainCanvas(e)) {
            Element box = e;
            box.Caption = kEmptyBox;
            out.push_back(box);
        }
    }
    return out;
}

document::Score ExerciseOnly(const document::Score& score) {
    document::Score out = score;
    // Indices are taken from the source score while notes are removed from the copy, so the
    // removals never disturb the loop. Notes on other canvases and given notes are kept.
    for (const int i : score.Notes.Indices()) {
        const Element& note = *score.Notes.Find(i);
        if (!OnMainCanvas(note) || score::IsGivenNote(note)) {
            continue;
        }
        for (const int s : score.Symbols.Indices()) {
            bool ok = false;
            // `ok` must be checked, because a failed parse returns 0, which could equal the index
            // of note 0.
            if (score.Symbols.Find(s)->Tag.toInt(&ok) == i && ok) {
                out.Symbols.Remove(s);
            }
        }
        out.Notes.Remove(i);
    }
    return out;
}

core::Result<std::vector<Element>, QString> DrawAnswer(const document::Score& exercise,
                                                       const core::ChordCatalogue& catalogue,
                                                       uint64_t seed) {
    // The student's notes are stripped first, so the solver reads only the given line.
    document::Score answer = ExerciseOnly(exercise);
    const solver::ExerciseResult ex = solver::ExerciseOfScore(answer);
    if (!ex.ok) {
        return core::Fail(ex.error);
    }
    const correction::RuleCatalogue rules(catalogue);
    solver::Solver solver(rules, ex.exercise);
    // An exercise with no correct answer fails here, before any sampling.
    if (solver.TotalAnswers() == 0) {
        return core::Fail(QStringLiteral("この課題には正しい解答がありません。"));
    }
    gmp_randclass random(gmp_randinit_mt);
    // The GMP Mersenne Twister is seeded from `seed`, so the same seed samples the same answer.
    random.seed(static_cast<unsigned long>(seed));
    solver::AnswerChain chain;
    if (!solver.Sample(random, chain)) {
        return core::Fail(QStringLiteral("この課題には正しい解答がありません。"));
    }
    score::PlacementState state;
    score::NotePlacement placement(answer, state);
    QString error;
    // The sampled chain is turned into rows and placed on the main canvas. A failure returns the
    // text placement wrote into `error`.
    if (!solver::PlaceAnswerOnMainCanvas(placement, catalogue, solver::RowsOfChain(chain),
                                         &error)) {
        return core::Fail(error);
    }
    // AddcolnClass runs on the score before its ElementCollection is read; PrepareHandout keeps
    // the same order.
    document::AddcolnClass(answer);
    std::vector<Element> out;
    for (const Element& e : answer.ElementCollection) {
        if (OnMainCanvas(e)) {
            out.push_back(e);
        }
    }
    return out;
}

core::Result<std::vector<HandoutEntry>, QString> PrepareHandout(
    const std::vector<HandoutSource>& sources, const HandoutOptions& options,
    const core::ChordCatalogue& catalogue, const QString& musicFamily) {
    // One generator gives each exercise its seed in source order. With options.seed fixed, the
    // same seed and the same list of sources give the same answers; without it, the start comes
    // from random_device.
    std::mt19937_64 seeds(options.seed ? *options.seed : std::random_device{}());
    std::vector<HandoutEntry> entries;
    for (const HandoutSource& source : sources) {
        HandoutEntry entry;
        entry.input.exercise = source.score.Exercise;
        // The title line names the key; the key name under the first system is left out.
        entry.input.keyNameLanguage = 2;
        entry.input.musicFamily = musicFamily;
        entry.input.barNumbers = true;
        // A seed is drawn for every exercise, even without answers, so each exercise's seed
        // depends only on its position in the list.
        const uint64_t seed = seeds();
        if (options.answers) {
            auto drawn = DrawAnswer(source.score, catalogue, seed);
            if (!drawn) {
                return core::Fail(source.name + QStringLiteral(": ") + drawn.error());
            }
            entry.input.collection = std::move(*drawn);
        } else {
            // The source is copied, so the caller's score is left unchanged.
            document::Score exercise = source.score;
            document::AddcolnClass(exercise);
            entry.input.collection = GivenLineOf(exercise.ElementCollection);
            // Empty frames are drawn only in given-line mode; an answer sheet shows the chord
            // names.
            entry.emptyBoxes = true;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

HandoutLayout LayOutHandoutOf(const std::vector<HandoutEntry>& entries,
                              const HandoutOptions& options) {
    std::vector<print::HandoutExercise> exercises;
    // The exercises keep the order of `entries`, so a block's exercise number indexes `entries`
    // directly in PaintHandoutSheet.
    for (const HandoutEntry& entry : entries) {
        exercises.push_back(print::HandoutExerciseOf(entry.input.exercise));
    }
    return print::LayOutHandout(exercises, options);
}

void PaintHandoutSheet(QPainter& painter, const HandoutLayout& layout, int sheet,
                       const std::vector<HandoutEntry>& entries, const HandoutOptions& options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The name line is drawn at the top-left margin on every sheet this is called for.
    if (options.nameLine) {
        painter.setPen(Qt::black);
        painter.setFont(SheetFont(14));
        DrawText(painter, print::kSheetMargin, print::kSheetMargin, print::kNameLineText);
    }
    for (const HandoutBlock& block : layout.blocks) {
        if (block.sheet != sheet) {
            continue;
        }
        // This lookup relies on `layout` having been made by LayOutHandoutOf from these same
        // entries.
        const HandoutEntry& entry = entries[static_cast<size_t>(block.exercise)];
        DrawTitleLine(painter, block, entry.input.exercise);
        painter.save();
        // Page-picture coordinates are mapped into the block. At scale 0.5, picture x = 100 lands
        // 50 sheet units right of block.left.
        painter.translate(block.left, block.MusicOrigin());
        painter.scale(block.scale, block.scale);
        // Only the systems' bands: nothing of the page picture's title area or of what would
        // follow the last system.
        painter.setClipRect(QRectF(0, print::kSystemBandOffset, block.layout.pictureWidth,
                                   block.layout.Systems() * print::kSystemHeight));
        // With no system range given, the whole page picture is drawn; the clip above limits what
        // shows.
        PaintPage(painter, block.layout, entry.input);
        if (entry.emptyBoxes) {
            DrawEmptyBoxes(painter, block.layout, entry.input.collection);
        }
        // Restoring drops this block's clip and transform, so the next block starts again in sheet
        // units.
        painter.restore();
    }
    painter.restore();
}

core::Result<void, QString> WriteHandoutPdf(const QString& path,
                                            const std::vector<HandoutEntry>& entries,
                                            const HandoutOptions& options) {
    // An empty handout is refused before any layout or PDF work.
    if (entries.empty()) {
        return core::Fail(QStringLiteral("課題がありません。"));
    }
    const HandoutLayout layout = LayOutHandoutOf(entries, options);
    QByteArray bytes;
    {
        // The PDF is built in memory inside this block, so the writer and buffer are done before
        // the bytes are used. The file on disk is touched only after painting succeeds.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quillane"));
        writer.setTitle(QStringLiteral("課題プリント"));
        writer.setResolution(kPrintResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return core::Fail(QStringLiteral("PDFを作成できません。"));
        }
        // kPrintResolution fixes writer.width() in device pixels; dividing by the sheet width
        // makes one sheet unit span the page width in proportion.
        const double scale = writer.width() / print::kSheetWidth;
        painter.scale(scale, scale);
        for (int sheet = 0; sheet < layout.sheets; ++sheet) {
            // Every sheet after the first needs a new page; the first uses the page the painter
            // began on.
            if (sheet > 0 && !writer.newPage()) {
                return core::Fail(QStringLiteral("PDFを作成できません。"));
            }
            PaintHandoutSheet(painter, layout, sheet, entries, options);
        }
        if (!painter.end()) {
            return core::Fail(QStringLiteral("PDFを作成できません。"));
        }
    }
    // The file is replaced only at the end, from bytes already complete.
    return print::WriteFileReplacing(path, bytes);
}

}  // namespace quillane::render
