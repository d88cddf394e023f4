// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/result.h"
#include "document/element.h"
#include "document/score.h"

namespace quillane::score {

// Geometry of the grand staff on the score canvases, in canvas pixels (y downwards).
// Canvases 0 (main) and 1 (answer) grow with the score; canvas 2 (chord members) is fixed.
constexpr int kCanvasHeight = 249;
constexpr int kChordMemberCanvasWidth = 173;
constexpr int kStaffLeft = 30;
constexpr std::array<int, 5> kTrebleLineYs{70, 78, 86, 94, 102};
constexpr std::array<int, 5> kBassLineYs{158, 166, 174, 182, 190};
constexpr int kSystemTop = 70;      // top end of bar lines and of the brace
constexpr int kSystemBottom = 190;  // bottom end of bar lines
constexpr int kMeasureNumberTop = 58;
constexpr int kBraceWidth = 12;
constexpr int kBraceHeight = 129;
// Ledger lines outside the staves.
constexpr int kLedgerLineAboveTreble = 62;

// The play bar: a 32 px line whose top end is its reference point, and a 32 x 32 handle
// centred on the line's x, standing on top of it above the treble staff.
constexpr int kPlayBarHandleTop = 0;
constexpr int kPlayBarHandleSize = 32;
constexpr int kPlayBarTop = 32;
constexpr int kPlayBarLength = 32;

// A measure number printed next to a bar line: its text starts at left, its top at top.
struct MeasureNumberLabel {
    QString text;
    int left = 0;
    int top = 0;
};

// What one canvas shows beneath its elements.
struct CanvasFrame {
    int width = 0;       // canvas width
    int staffRight = 0;  // staff lines run from kStaffLeft to here
    // The score has measures: clefs, key signature, brace (and on canvases 0 and 1 the
    // time signature, bar lines and measure numbers) are shown.
    bool furniture = false;
    // x of every vertical line from kSystemBottom to kSystemTop: the left system line, the
    // bar lines, the extra line of the final double bar (canvas 2: only the left line).
    std::vector<int> verticalLines;
    std::vector<MeasureNumberLabel> measureNumbers;
    bool braceVisible = false;  // brace at Left kStaffLeft - kBraceWidth, Top kSystemTop
};

// State of the horizontal scroll bar under the main viewport (0..100).
struct ScrollBarState {
    bool visible = false;
    int minimum = 0;
    int maximum = 100;
    int largeChange = 1;
    int smallChange = 1;
    int value = 0;
};

// Everything the view draws around the elements, as laid out by DrawStaves.
struct StaffLayout {
    int measures = 0;
    int beats = 0;
    std::array<CanvasFrame, 3> canvases;
    ScrollBarState scrollBar;
    bool chordOpenLinkVisible = false;  // the chord-member window's open/close link
    // The text of the status panel "Key" (the key's name and " :"); empty when the score has
    // no measures and the panel keeps what it shows.
    QString keyPanelText;
};

// A layout the staves cannot take; text is what the user is told.
struct LayoutError {
    QString text;
};
// The text of a score too long for the canvases.
inline const QString kOverflowText = QStringLiteral("オーバーフローしました。");

// What DrawStaves needs from the window beside the score itself.
struct DrawStavesInput {
    int mainCanvasWidth = 0;  // current width of canvas 0 (used when the score has no measures)
    int viewportWidth = 0;    // width of the main viewport
    int keyNameLanguage = 2;  // 0 German, 1 English, 2 Japanese
};

// Lays out the three canvases for the score's measure count, metre and key: removes every
// element of the score (UnloadScoreElements), creates the staff furniture of each canvas as
// score symbols tagged "fix" (clefs "$" and "?", the key signature, and on canvases 0 and 1
// the four time-signature digits), rebuilds the key tables (score.Keys), and returns the
// geometry to draw with the key panel's text. The scroll bar returns to value 0.
// Fails with kOverflowText when the layout leaves the 16-bit pixel range (a staff longer
// than the widest canvas); the score is then left untouched.
core::Result<StaffLayout, LayoutError> DrawStaves(document::Score& score,
                                                  const DrawStavesInput& input);

// The rectangle in which the pointer can place notes, all bounds exclusive:
// 110 < x < 110 + 50 * measures * beats and 54 < y < 198.
bool InNoteArea(double x, double y, int measures, int beats);
bool InNoteArea(const document::Score& score, double x, double y);

// Whether the pointer (px, py) is on the note head of an element: a 10 x 11 px spot at the
// element's vertical centre, about 3 px left of its horizontal centre.
bool HitNoteHead(const document::Element& element, double px, double py);

// Scroll bar for a canvas inside a viewport as DrawStaves sets it: hidden when the viewport
// is at least as wide as the canvas, otherwise 0..100 at value 0 with
// large change = int(100 * viewport / canvas) and small change = int(20 * viewport / canvas) + 1.
ScrollBarState ScrollBarForStaves(int viewportWidth, int canvasWidth);
// The same after a resize: the large change is at least 1.
ScrollBarState ScrollBarForResize(int viewportWidth, int canvasWidth);

// Left of canvases 0 and 1 for scroll value v: v / 100 * (viewport - canvas), rounded.
int CanvasLeftOfScroll(int value, int viewportWidth, int canvasWidth);

// Re-fitting the score panel to the window's inner width.
struct ResizeInput {
    int innerWidth = 0;
    bool chordMemberWindowOpen = false;
    int viewportHeight = kCanvasHeight;
    int scrollBarHeight = 0;
    int canvasWidth = 0;
};
struct ResizeLayout {
    int panelWidth = 0;
    int panelHeight = 0;
    int viewportWidth = 0;
    int indicatorWidth = 0;
    ScrollBarState scrollBar;
};
ResizeLayout FormResize(const ResizeInput& input);

// One tick of continuous scrolling (direction 0 left, 1 right): the timer stops once the
// value has reached 100 * direction, otherwise the value moves by one step.
struct ScrollTick {
    bool stop = false;
    int value = 0;
};
ScrollTick ContinuousScrollTick(int direction, int value);

// Position counters of the play position (slot t from 0, phase e 0..7) for B beats per
// measure: measure (t - 1) div B + 1, beat ((t - 1) mod B) + 1, phase e, truncating
// division. B below 1 leaves measure and beat at 0.
struct IndicatorCounters {
    int measure = 0;
    int beat = 0;
    int phase = 0;
};
IndicatorCounters CalcIndicatorCounters(int slot, int phase, int beats);

// x of the play bar: 50 t + 80 + 50 e / 8, halves rounded to even.
int PlayBarX(int slot, int phase);

// The horizontal view of the main canvas as the play-bar follower sees it.
struct ScrollView {
    bool scrollBarVisible = false;
    int value = 0;
    int canvasLeft = 0;
    int canvasWidth = 0;
    int viewportWidth = 0;
};

// Pages the score while the play bar moves. It remembers the bar's x between calls.
class PlayBarFollower {
public:
    // At a beat boundary (phase 0) with the scroll bar shown: when the bar stands at the left
    // edge and has not moved right, pages left; when it moved right and reached the right
    // edge, pages right. Returns the new scroll value, or nothing when the view stays.
    std::optional<int> Follow(int x, int slot, int phase, const ScrollView& view);
    int LastX() const { return m_lastX; }

private:
    int m_lastX = 0;
};

// CalcIndicator and PlacePlayBar in one step: the counters always, and unless placeBar is
// false (a drag is under way) the play bar's x and the scroll value FollowPlayBar asks for.
struct PlayBarUpdate {
    IndicatorCounters counters;
    bool placed = false;
    int x = 0;
    std::optional<int> scrollValue;
};
PlayBarUpdate CalcIndicator(int slot, int phase, int beats, bool placeBar, const ScrollView& view,
                            PlayBarFollower& follower);

// Ledger lines of a note with raw step r, as horizontal lines at these y from the note's
// Left + 2 to Left + 22: C4..A4 on the bass staff (r 11..16) above the bass staff, G3..C4 on
// the treble staff (r 17..20) below the treble staff, A5 (r 32 or more) above the treble.
std::vector<int> LedgerLineYs(int rawStep);

}  // namespace quillane::score
