// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/staff_layout.h"

#include <algorithm>
#include <cstdlib>

#include "core/numeric.h"
#include "core/pitch.h"
#include "document/coordinates.h"

namespace quillane::score {

using core::DivTrunc;
using core::ModSigned;
using core::RoundHalfEven;
using document::Element;
using document::Score;

namespace {

// Largest signed 16-bit value; a canvas width (staff length + 75) may not exceed it.
constexpr int kInt16Max = 32767;
// The chord-member canvas has this staff length whatever the measure count.
constexpr int kChordMemberStaffLength = 130;

// Creates one piece of staff furniture on a canvas.
void AddFixSymbol(Score& score, const QString& caption, int left, int top, int canvas) {
    const int index = score.Symbols.Add();
    Element* symbol = score.Symbols.Find(index);
    if (symbol == nullptr) {
        return;
    }
    symbol->Caption = caption;
    symbol->Left = static_cast<float>(left);
    symbol->Top = static_cast<float>(top);
    symbol->Tag = QStringLiteral("fix");
    symbol->LinkItem = QString::number(canvas);
    symbol->Visible = -1;
}

// Clefs, key signature and (on the score canvases) time signature of one canvas.
void AddFurniture(Score& score, int canvas) {
    // Each clef and key sign is added twice, once per staff, 96 px apart vertically.
    const auto& exercise = score.Exercise;
    AddFixSymbol(score, QStringLiteral("$"), 30, 59, canvas);
    AddFixSymbol(score, QStringLiteral("?"), 30, 139, canvas);

    const int k = exercise.KeySignature;
    const int count = std::abs(k);
    for (int j = 1; j <= count; ++j) {
        if (k > 0) {
            // Sharps step down a fourth / up a fifth: F C G D A E B.
            const int rise = 4 * ModSigned(4 * j + 1, 7);
            AddFixSymbol(score, QStringLiteral("#"), 41 + 6 * j, 55 - rise, canvas);
            AddFixSymbol(score, QStringLiteral("#"), 41 + 6 * j, 151 - rise, canvas);
        } else {
            // Flats step up a fourth / down a fifth: B E A D G C F.
            const int fall = 4 * ModSigned(4 * j - 1, 7);
            AddFixSymbol(score, QStringLiteral("b"), 39 + 6 * j, 40 + fall, canvas);
            AddFixSymbol(score, QStringLiteral("b"), 39 + 6 * j, 136 + fall, canvas);
        }
    }

    if (canvas == document::kChordMemberCanvas) {
        return;
    }
    // The time signature starts right after the key signature, 6 px per sign. It has beats above
    // and unit below on each staff.
    const int left = 52 + 6 * count;
    const QString beats = QString::number(exercise.BeatsPerMeasure);
    const QString unit = QString::number(exercise.BeatUnit);
    AddFixSymbol(score, beats, left, 45, canvas);
    AddFixSymbol(score, beats, left, 133, canvas);
    AddFixSymbol(score, unit, left, 60, canvas);
    AddFixSymbol(score, unit, left, 148, canvas);
}

// Both changes are percentages of the canvas, truncated: viewport 600 and canvas 2000 give
// largeChange 30 and smallChange 6 + 1 = 7. Both callers rule out canvasWidth ≤ 0 first.
ScrollBarState ShownScrollBar(int viewportWidth, int canvasWidth) {
    ScrollBarState bar;
    bar.visible = true;
    bar.largeChange = (100 * viewportWidth) / canvasWidth;
    bar.smallChange = (20 * viewportWidth) / canvasWidth + 1;
    return bar;
}

}  // namespace

// With measures, the length is 50 px per beat plus 80; 4 measures of 3 beats give 680, so a canvas
// width of 755. Only 652 beats in all fit: 50 × 652 + 155 = 32755, while 653 beats give 32805 and
// are refused. Without measures the length follows the main canvas width and is not checked. The
// refusal comes before UnloadScoreElements, so a refused score keeps its elements.
core::Result<StaffLayout, LayoutError> DrawStaves(Score& score, const DrawStavesInput& input) {
    const int measures = score.Exercise.MeasureCount;
    const int beats = score.Exercise.BeatsPerMeasure;
    const bool hasMeasures = measures > 0;
    // Staff length; computed wide so that an oversized score is refused before anything
    // changes instead of wrapping around.
    const long long length =
        hasMeasures ? 50LL * measures * beats + 80 : std::max(input.mainCanvasWidth, 0) - 75LL;
    if (hasMeasures && (length < 0 || length + 75 > kInt16Max)) {
        return core::Fail(LayoutError{kOverflowText});
    }
    const int staffLength = static_cast<int>(length);

    score.UnloadScoreElements();

    StaffLayout layout;
    layout.measures = measures;
    layout.beats = beats;
    // The scroll bar is derived from the main canvas only. Without measures every frame still gets
    // its width and staffRight, but no lines, brace or furniture.
    for (int i = 0; i < 3; ++i) {
        CanvasFrame& frame = layout.canvases[static_cast<size_t>(i)];
        const int l = i == document::kChordMemberCanvas ? kChordMemberStaffLength : staffLength;
        frame.width = i == document::kChordMemberCanvas ? kChordMemberCanvasWidth : l + 75;
        frame.staffRight = l + kStaffLeft;
        if (i == document::kMainCanvas) {
            layout.scrollBar = ScrollBarForStaves(input.viewportWidth, frame.width);
        }
        if (!hasMeasures) {
            continue;
        }
        frame.furniture = true;
        frame.braceVisible = true;
        frame.verticalLines.push_back(kStaffLeft);
        // A bar line ends each measure at 110 + 50·beats·j. The number of the next measure stands
        // 6 px left of it, with none after the last. A second line stands 3 px before the final
        // bar line.
        if (i != document::kChordMemberCanvas) {
            for (int j = 1; j <= measures; ++j) {
                const int x = 110 + 50 * beats * j;
                frame.verticalLines.push_back(x);
                if (j < measures) {
                    frame.measureNumbers.push_back(
                        {QString::number(j + 1), x - 6, kMeasureNumberTop});
                }
            }
            frame.verticalLines.push_back(107 + 50 * beats * measures);
        }
        AddFurniture(score, i);
    }
    layout.chordOpenLinkVisible = hasMeasures;

    // The key panel text is set only with measures; Keys are rebuilt in both cases.
    const int k = score.Exercise.KeySignature;
    if (hasMeasures) {
        const QString keyText = core::KeyText(k, score.Exercise.IsMinor());
        layout.keyPanelText =
            core::KeyDisplayName(keyText, input.keyNameLanguage) + QStringLiteral(" :");
    }
    score.Keys.Rebuild(k);
    return layout;
}

// All bounds are exclusive: with 2 measures of 4 beats, x must lie strictly between 110 and 510,
// and y between 54 and 198.
bool InNoteArea(double x, double y, int measures, int beats) {
    const double right = 110.0 + 50.0 * measures * beats;
    return x > 110.0 && x < right && y > 54.0 && y < 198.0;
}

bool InNoteArea(const Score& score, double x, double y) {
    return InNoteArea(x, y, score.Exercise.MeasureCount, score.Exercise.BeatsPerMeasure);
}

// Rearranged, the point must lie from 8 px left to 2 px right of the element's centre, and from 7
// px above to 4 px below it.
bool HitNoteHead(const Element& element, double px, double py) {
    const double left = element.Left;
    const double top = element.Top;
    const double halfW = element.Width / 2.0;
    const double halfH = element.Height / 2.0;
    return px - halfW - 2 < left && left < px - halfW + 8 && py - halfH - 4 < top &&
           top < py - halfH + 7;
}

ScrollBarState ScrollBarForStaves(int viewportWidth, int canvasWidth) {
    if (canvasWidth <= 0 || viewportWidth >= canvasWidth) {
        return {};
    }
    return ShownScrollBar(viewportWidth, canvasWidth);
}

// Hidden under the same conditions as ScrollBarForStaves, but largeChange is at least 1. Viewport
// 10 and canvas 2000 give 1000 / 2000 = 0, raised to 1.
ScrollBarState ScrollBarForResize(int viewportWidth, int canvasWidth) {
    if (canvasWidth <= viewportWidth || canvasWidth <= 0) {
        return {};
    }
    ScrollBarState bar = ShownScrollBar(viewportWidth, canvasWidth);
    bar.largeChange = std::max(1, bar.largeChange);
    return bar;
}

// value is a percentage. value 50, viewport 600, canvas 2000 give round(0.5 × −1400) = −700; the
// result is never positive while the canvas is wider.
int CanvasLeftOfScroll(int value, int viewportWidth, int canvasWidth) {
    return RoundHalfEven(value / 100.0 * (viewportWidth - canvasWidth));
}

ResizeLayout FormResize(const ResizeInput& input) {
    ResizeLayout out;
    out.panelWidth = input.innerWidth;
    out.panelHeight = input.viewportHeight + input.scrollBarHeight;
    // The open chord-member window takes its canvas width from the viewport.
    out.viewportWidth =
        input.chordMemberWindowOpen ? input.innerWidth - kChordMemberCanvasWidth : input.innerWidth;
    out.indicatorWidth = input.innerWidth;
    out.scrollBar = ScrollBarForResize(out.viewportWidth, input.canvasWidth);
    return out;
}

// Direction 0 steps down and stops at 0; direction 1 steps up and stops at 100, returning the
// value unchanged. For example, 99 gives 100 and not done, then the next tick reports done.
ScrollTick ContinuousScrollTick(int direction, int value) {
    if (value == 100 * direction) {
        return {true, value};
    }
    return {false, direction == 0 ? value - 1 : value + 1};
}

IndicatorCounters CalcIndicatorCounters(int slot, int phase, int beats) {
    IndicatorCounters c;
    c.phase = phase;
    if (beats >= 1) {
        // Slots count from 1: slot 7 with 3 beats gives measure 3, beat 1. With beats below 1,
        // measure and beat keep their defaults.
        c.measure = DivTrunc(slot - 1, beats) + 1;
        c.beat = ModSigned(slot - 1, beats) + 1;
    }
    return c;
}

int PlayBarX(int slot, int phase) {
    // phase is in eighths of a slot: slot 1 at phase 0 gives 130, and at phase 4 gives 155.
    return RoundHalfEven(50.0 * slot + 80.0 + 50.0 * phase / 8.0);
}

// Acts only at phase 0 with the bar visible, and m_lastX is updated only then. If the bar has not
// moved right and reaches the first visible slot, the view pages back by 100 / pages percent.
// Canvas 2000 and viewport 500 give 4 pages, so 60 becomes 35, while 20 would give −5 and snaps to
// 0.
std::optional<int> PlayBarFollower::Follow(int x, int slot, int phase, const ScrollView& view) {
    if (!view.scrollBarVisible || phase != 0) {
        return std::nullopt;
    }
    std::optional<int> result;
    const int left = std::abs(view.canvasLeft);
    if (x <= m_lastX) {
        if (slot == DivTrunc(RoundHalfEven(left - 110.0), 50)) {
            const int pages = view.viewportWidth > 0 ? view.canvasWidth / view.viewportWidth : 0;
            int v = pages > 0 ? RoundHalfEven(view.value - 100.0 / pages) : 0;
            if (v <= 4) {
                v = 0;
            }
            result = v;
        }
    } else if (view.value < 100) {
        // At the slot on the right edge the view pages forward. Canvas 2000, viewport 500 and
        // canvasLeft 0 give rest 3, so the value becomes round(33.33 − 5) = 28.
        if (slot == DivTrunc(RoundHalfEven(left + view.viewportWidth - 110.0), 50)) {
            // Right of the visible part there is (canvasLeft + canvasWidth) / viewport - 1
            // viewports of score; when rounding has already shown all of it, go to the end.
            const double rest =
                view.viewportWidth > 0
                    ? static_cast<double>(view.canvasLeft + view.canvasWidth) / view.viewportWidth -
                          1.0
                    : 0.0;
            int v = rest > 0 ? RoundHalfEven(100.0 / rest - 5.0) : 100;
            if (v >= 101) {
                v = 100;
            }
            result = v;
        }
    }
    m_lastX = x;
    return result;
}

PlayBarUpdate CalcIndicator(int slot, int phase, int beats, bool placeBar, const ScrollView& view,
                            PlayBarFollower& follower) {
    PlayBarUpdate update;
    update.counters = CalcIndicatorCounters(slot, phase, beats);
    // The follower's remembered x advances only when the bar is placed.
    if (placeBar) {
        update.placed = true;
        update.x = PlayBarX(slot, phase);
        update.scrollValue = follower.Follow(update.x, slot, phase, view);
    }
    return update;
}

// Steps 11..16 give trunc((raw − 9) / 2) lines upward from 150, 8 px apart; raw 13 gives lines at
// 150 and 142. Steps 17..20 give trunc((22 − raw) / 2) lines downward from 110; raw 17 gives 110
// and 118. Step 32 and above gives one line; all other steps give none.
std::vector<int> LedgerLineYs(int rawStep) {
    std::vector<int> ys;
    if (rawStep >= 11 && rawStep <= 16) {
        for (int i = 1; i <= DivTrunc(rawStep - 9, 2); ++i) {
            ys.push_back(158 - 8 * i);
        }
    } else if (rawStep >= 17 && rawStep <= 20) {
        for (int i = 1; i <= DivTrunc(22 - rawStep, 2); ++i) {
            ys.push_back(102 + 8 * i);
        }
    } else if (rawStep >= 32) {
        ys.push_back(kLedgerLineAboveTreble);
    }
    return ys;
}

}  // namespace quillane::score
