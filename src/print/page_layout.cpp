// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/page_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numeric.h"

namespace quillane::print {

namespace {

using core::DivTrunc;
using core::ModSigned;
using document::Element;

// x of the staff's left end on the score canvas; the page keeps the canvas geometry of the
// clef area and moves it to its own left margin.
constexpr double kCanvasStaffLeft = 30;
// A note cell starts 10 px into its slot on the score canvas (slot t spans 50t + 60 ..
// 50t + 110, its notes stand at 50t + 70).
constexpr double kNoteInSlot = 10;
// A chord name's text starts 15 px into its slot.
constexpr double kChordNameInSlot = 15;

// Ceiling division for a >= 0 and b > 0: Ceil(10, 3) = 4, Ceil(0, 3) = 0.
int Ceil(int a, int b) {
    return (a + b - 1) / b;
}

// Each fixed symbol starts from SymbolTemplate with only caption, position and tag changed; the
// position is narrowed to float.
Element FixSymbol(const QString& caption, double left, double top) {
    Element e = document::SymbolTemplate();
    e.Caption = caption;
    e.Left = static_cast<float>(left);
    e.Top = static_cast<float>(top);
    e.Tag = QStringLiteral("fix");
    return e;
}

}  // namespace

PageMargins MarginsOf(PageVariant variant) {
    // The trimmed picture has smaller side margins and no title line.
    return variant == PageVariant::Trimmed ? PageMargins{9, 4, false} : PageMargins{30, 45, true};
}

int SlotsPerSystemLimit(int beats, int unit) {
    // The limit before whole measures: unit 4 gives 20 - 16 / 4 = 16, unit 8 gives 18, unit 2
    // gives 12; a unit of 0 or below counts as 1 and gives 4.
    int m = core::RoundHalfEven(20.0 - 2.0 * 8.0 / std::max(unit, 1));
    if (beats < 1) {
        return m;
    }
    // Rounded down to whole measures: 3 beats with 16 gives 15; 6 beats with 18 stays 18.
    if (m % beats != 0) {
        m = beats * DivTrunc(m, beats);
    }
    // A measure longer than the limit still fills a system of its own.
    return std::max(m, beats);
}

double PageLayout::SlotX(int system, int t) const {
    // Slots count from 1: slot 1 starts right after the clef area at margins.left + kClefArea.
    return (t - 1) * slotWidth[system] + margins.left + kClefArea;
}

PageLayout LayOutPage(int measures, int beats, int unit, int width, PageVariant variant) {
    PageLayout layout;
    layout.variant = variant;
    layout.margins = MarginsOf(variant);
    layout.beats = beats;
    layout.slotLimit = SlotsPerSystemLimit(beats, unit);
    // Without measures or beats there are no systems and measuresOf and slotWidth stay empty; the
    // picture holds only the margins and the clef area.
    if (measures < 1 || beats < 1) {
        layout.contentWidth = kClefArea;
        layout.pictureWidth = layout.margins.left + kClefArea + layout.margins.right;
        layout.pictureHeight = kPictureExtra;
        return layout;
    }
    // Total beats over the slot limit, rounded up: 8 measures of 4/4 with limit 16 give 32 / 16 =
    // 2 systems.
    const int systems = Ceil(measures * beats, layout.slotLimit);
    int placed = 0;
    for (int i = 0; i < systems; ++i) {
        // The measures left are spread over the systems left, the earlier ones taking the extra:
        // 10 measures over 3 systems give 4, 3, 3.
        const int count = Ceil(measures - placed, systems - i);
        layout.measuresOf.push_back(count);
        placed += count;
    }
    // The slot area; a viewport too narrow for the clef area still gives a visible slot.
    const double area = std::max(
        1.0, static_cast<double>(width - layout.margins.left - kSlotAreaReserve - kClefArea));
    // A score of 7 beats or fewer gets the slot width of an 8-slot system, so its few slots are
    // not stretched over the whole line.
    const bool shortScore = measures * beats <= 7;
    for (int i = 0; i < systems; ++i) {
        // Each system divides the whole area by SlotsOf(i), so a system with fewer slots gets
        // wider ones.
        layout.slotWidth.push_back(area / (shortScore ? 8 : layout.SlotsOf(i)));
    }
    // The content width is taken from the first system only.
    layout.contentWidth = layout.SlotsOf(0) * layout.slotWidth[0] + kClefArea;
    layout.pictureWidth =
        core::RoundHalfEven(layout.margins.left + layout.contentWidth + layout.margins.right);
    layout.pictureHeight = systems * kSystemPictureHeight + kPictureExtra;
    return layout;
}

PageLayout LayOutPage(const document::ExerciseRecord& exercise, int width, PageVariant variant) {
    return LayOutPage(exercise.MeasureCount, exercise.BeatsPerMeasure, exercise.BeatUnit, width,
                      variant);
}

// absTime counts slots from 1 across systems: with 16 slots in each of two systems, 20 gives
// system 1 slot 4 and 16 gives system 0 slot 16. A time past the last system gives {0, 0}.
SlotPlace PlaceOfTime(const PageLayout& layout, int absTime) {
    int before = 0;
    for (int n = 0; n < layout.Systems(); ++n) {
        const int total = before + layout.SlotsOf(n);
        if (total >= absTime) {
            return {n, absTime - before};
        }
        before = total;
    }
    return {0, 0};
}

std::vector<PageLine> StaffLines(const PageLayout& layout) {
    std::vector<PageLine> lines;
    for (int n = 0; n < layout.Systems(); ++n) {
        const double top = layout.SystemTop(n);
        for (int i = 0; i < 5; ++i) {
            // Two five-line staves per system: the upper from top + 70 to top + 102, the lower
            // from top + 158 to top + 190, 8 apart.
            for (const double y : {top + 102 - 8 * i, top + 190 - 8 * i}) {
                lines.push_back({layout.StaffLeft(), y, layout.StaffRight(), y});
            }
        }
    }
    return lines;
}

std::vector<PageLine> BarLines(const PageLayout& layout) {
    std::vector<PageLine> lines;
    for (int n = 0; n < layout.Systems(); ++n) {
        const double top = layout.SystemTop(n);
        // Each bar line runs from the lower staff's bottom line (190) up to the upper staff's top
        // line (70).
        auto vertical = [&](double x) { lines.push_back({x, top + 190, x, top + 70}); };
        vertical(layout.StaffLeft());
        double x = 0;
        for (int h = 1; h <= layout.measuresOf[n]; ++h) {
            // x is recomputed for each measure, so after the loop it holds the system's last bar
            // line.
            x = layout.StaffLeft() + kClefArea + h * layout.beats * layout.slotWidth[n];
            vertical(x);
        }
        if (n == layout.Systems() - 1) {
            vertical(x - 3);
        }
    }
    return lines;
}

// Steps 11..16 get lines above the lower staff: step 13 gives DivTrunc(4, 2) = 2 lines at top +
// 150 and 142. Steps 17..20 get lines below the upper staff: 18 gives top + 110 and 118. Step 32
// and above gets one line at top + 62; every other step none.
std::vector<double> LedgerLineYs(double systemTop, int staffStep) {
    std::vector<double> ys;
    if (staffStep >= 11 && staffStep <= 16) {
        for (int i = 1; i <= DivTrunc(staffStep - 9, 2); ++i) {
            ys.push_back(systemTop + 158 - 8 * i);
        }
    } else if (staffStep >= 17 && staffStep <= 20) {
        for (int i = 1; i <= DivTrunc(22 - staffStep, 2); ++i) {
            ys.push_back(systemTop + 102 + 8 * i);
        }
    } else if (staffStep >= 32) {
        ys.push_back(systemTop + 62);
    }
    return ys;
}

std::vector<PageLine> LedgerLines(double cellLeft, double systemTop, int staffStep) {
    std::vector<PageLine> lines;
    for (const double y : LedgerLineYs(systemTop, staffStep)) {
        // Each ledger line is 20 px long, starting 2 px into the note cell.
        lines.push_back({cellLeft + 2, y, cellLeft + 22, y});
    }
    return lines;
}

PageElements PlaceElements(const PageLayout& layout, const std::vector<Element>& collection) {
    PageElements page;
    for (const Element& e : collection) {
        // Symbols are picked up below, with the note whose Index their Tag holds.
        if (e.LabelType == document::kScoreSymbol) {
            continue;  // drawn with its note
        }
        const SlotPlace place = PlaceOfTime(layout, e.AbsTime);
        // Without systems there is no slot width to index, so nothing is placed.
        if (layout.Systems() == 0) {
            continue;
        }
        const double slotX = layout.SlotX(place.system, place.slot);
        const double top = layout.SystemTop(place.system);
        if (e.LabelType == document::kChordBox) {
            // Chord boxes captioned "Click" are left off the page.
            if (e.Caption != QStringLiteral("Click")) {
                page.chordNames.push_back(
                    {&e, place.system, slotX + kChordNameInSlot - e.Left, top});
            }
            continue;
        }
        // The note's cell keeps its offset from the slot's usual place; its symbols move
        // with it by the same amount.
        const double screenLeft = document::NoteLeftOfSlot(e.AbsTime);
        // The same offset is given to the note and to each of its symbols below.
        const double dx = slotX + kNoteInSlot - screenLeft;
        page.notes.push_back({&e, place.system, dx, top});
        // The page keeps pointers into collection, so collection must outlive the returned
        // PageElements and must not be resized meanwhile.
        for (const Element& s : collection) {
            bool ok = false;
            // A Tag that is not a number fails the ok check and matches no note, even one whose
            // Index is 0.
            if (s.LabelType == document::kScoreSymbol && s.Tag.toInt(&ok) == e.Index && ok) {
                page.symbols.push_back({&s, place.system, dx, top});
            }
        }
    }
    return page;
}

std::vector<Element> SystemFurniture(const PageLayout& layout, int system, int keySignature,
                                     int beats, int unit) {
    // Moves the canvas geometry of the clef area from the canvas staff's left end to the page's
    // staff.
    const double dx = layout.StaffLeft() - kCanvasStaffLeft;
    const double top = layout.SystemTop(system);
    std::vector<Element> out;
    out.push_back(FixSymbol(QStringLiteral("$"), dx + 30, top + 59));
    out.push_back(FixSymbol(QStringLiteral("?"), dx + 30, top + 139));
    const int count = std::abs(keySignature);
    for (int j = 1; j <= count; ++j) {
        if (keySignature > 0) {
            // Each sharp stands 6 px right of the previous, raised by 4 * ((4j + 1) mod 7): 20, 8
            // and 24 for j = 1, 2, 3.
            const int rise = 4 * ModSigned(4 * j + 1, 7);
            out.push_back(FixSymbol(QStringLiteral("#"), dx + 41 + 6 * j, top + 55 - rise));
            out.push_back(FixSymbol(QStringLiteral("#"), dx + 41 + 6 * j, top + 151 - rise));
        } else {
            // Flats are lowered by 4 * ((4j - 1) mod 7): 12, 0 and 16 for j = 1, 2, 3.
            const int fall = 4 * ModSigned(4 * j - 1, 7);
            out.push_back(FixSymbol(QStringLiteral("b"), dx + 39 + 6 * j, top + 40 + fall));
            out.push_back(FixSymbol(QStringLiteral("b"), dx + 39 + 6 * j, top + 136 + fall));
        }
    }
    // The time signature appears only on the first system, right after the key signature's last
    // accidental.
    if (system == 0) {
        const double left = dx + 52 + 6 * count;
        const QString b = QString::number(beats);
        const QString u = QString::number(unit);
        out.push_back(FixSymbol(b, left, top + 45));
        out.push_back(FixSymbol(b, left, top + 133));
        out.push_back(FixSymbol(u, left, top + 60));
        out.push_back(FixSymbol(u, left, top + 148));
    }
    return out;
}

double KeyNameX(const PageLayout& layout, int keySignature, const QString& keyName, int language,
                bool minor) {
    // n is the text's width in 4-px units: language 1 adds 2 for a minor key and language 2
    // doubles the count.
    int n = static_cast<int>(keyName.size());
    if (language == 1 && minor) {
        n += 2;
    } else if (language == 2) {
        n *= 2;
    }
    // The text starts further left the longer it is: key signature 2 and n = 3 give StaffLeft + 12
    // + 42 - 12 = StaffLeft + 42.
    return std::abs(keySignature) * 6 + layout.StaffLeft() + 42 - 4 * n;
}

int SystemsPerPage(double pageHeight) {
    // Whole systems that fit after 24 at top and bottom, at least 1 so a short page still shows
    // one.
    const int fit = static_cast<int>((pageHeight - 2 * 24) / kSystemHeight);
    return std::max(fit, 1);
}

double SystemBandTop(int system) {
    // Bands of neighbouring systems touch: each ends where the next begins, and the first also
    // takes in the top 24.
    return system == 0 ? 0 : system * kSystemHeight + 24;
}

double SystemBandBottom(int system) {
    return (system + 1) * kSystemHeight + 24;
}

PreviewScrollBars UpdatePreviewScrollBars(int drawWidth, int drawHeight, int viewWidth,
                                          int viewHeight, int barThickness) {
    PreviewScrollBars bars;
    PreviewScrollBar& v = bars.vertical;
    // The vertical bar shows only when the picture is taller than a view over 4 px high.
    if (drawHeight > viewHeight && viewHeight > 4 && drawHeight > 0) {
        v.visible = true;
        v.x = viewWidth - barThickness - 4;
        v.y = 0;
        v.length = viewHeight - 4;
        v.maximum = drawHeight - viewHeight;
        // Page and line steps as a percentage of the visible part plus 1: view 400 over 1000 gives
        // 41 and 9.
        v.largeChange = viewHeight * 100 / drawHeight + 1;
        v.smallChange = viewHeight * 20 / drawHeight + 1;
    }
    PreviewScrollBar& h = bars.horizontal;
    if (drawWidth > viewWidth && drawWidth > 0) {
        h.visible = true;
        h.x = 0;
        h.y = viewHeight - barThickness - 4;
        // The vertical bar is decided first so that the horizontal one can leave room for it.
        h.length = viewWidth - 4 - (v.visible ? barThickness : 0);
        h.maximum = drawWidth - viewWidth;
        // View 500 over 2000 gives a page step of 25.
        h.largeChange = viewWidth * 100 / drawWidth;
        h.smallChange = viewWidth * 20 / drawWidth + 1;
    }
    return bars;
}

}  // namespace quillane::print
