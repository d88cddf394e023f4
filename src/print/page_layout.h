// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "document/element.h"
#include "document/records.h"

namespace quillane::print {

// The score laid out as a page: its time slots broken into systems of grand staves, each
// system stretched to the page width. Units are pixels of the preview picture (scale 1);
// y grows downwards and system n starts at n * kSystemHeight.

// The normal page (preview, printing, PDF, the normal bitmap) and the trimmed page (the
// trimmed bitmap: narrow margins, no title).
enum class PageVariant { Normal, Trimmed };

constexpr int kSystemHeight = 224;         // distance from one system to the next
constexpr int kSystemPictureHeight = 220;  // picture height per system (plus kPictureExtra)
constexpr int kPictureExtra = 30;
constexpr int kClefArea = 80;         // clefs, key and time signature before slot 1
constexpr int kSlotAreaReserve = 45;  // right reserve of the slot-width formula
// The viewport width of the preview window at its opening size (12135 twips wide).
constexpr int kDefaultViewportWidth = 809;
// Systems a printed page can hold; more are refused by printing.
constexpr int kMaxPrintedSystems = 4;

struct PageMargins {
    int left = 30;
    int right = 45;
    bool title = true;
};
PageMargins MarginsOf(PageVariant variant);

// Slots a system may hold for a metre of `beats` beats of unit `unit` (1, 2, 4, 8):
// round(20 - 16 / unit) lowered to a whole number of measures, and never less than one
// measure, so that a metre longer than the limit still lays out one measure per system.
int SlotsPerSystemLimit(int beats, int unit);

struct PageLayout {
    PageVariant variant = PageVariant::Normal;
    PageMargins margins;
    int beats = 0;
    int slotLimit = 0;              // slots per system at most
    std::vector<int> measuresOf;    // measures of each system, front-loaded
    std::vector<double> slotWidth;  // slot width of each system
    double contentWidth = 0;        // C: staff length from the left margin
    int pictureWidth = 0;           // L + C + R, rounded
    int pictureHeight = 0;          // systems * 220 + 30

    int Systems() const { return static_cast<int>(measuresOf.size()); }
    int SlotsOf(int system) const { return measuresOf[system] * beats; }
    double SystemTop(int system) const { return system * kSystemHeight; }
    // x where slot t (from 1) of a system starts.
    double SlotX(int system, int t) const;
    double StaffLeft() const { return margins.left; }
    double StaffRight() const { return margins.left + contentWidth; }
};

// Lays out a score of `measures` measures of `beats` beats of unit `unit` for a picture
// (preview viewport) `width` pixels wide. A score without measures or beats gives no
// systems (a picture of the margins only). Slot widths stay positive for any width.
PageLayout LayOutPage(int measures, int beats, int unit, int width, PageVariant variant);
PageLayout LayOutPage(const document::ExerciseRecord& exercise, int width, PageVariant variant);

// System and slot within the system (from 1) of a score time slot; a slot past the end of
// the score gives system 0, slot 0.
struct SlotPlace {
    int system = 0;
    int slot = 0;
};
SlotPlace PlaceOfTime(const PageLayout& layout, int absTime);

struct PageLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool operator==(const PageLine&) const = default;
};

// The five treble and five bass staff lines of every system, from the left margin to the
// right end of the staff.
std::vector<PageLine> StaffLines(const PageLayout& layout);
// The left system line and the bar lines of every system, from y 190 up to 70 of the system;
// the last system gets the closing double bar (one more line 3 px left of its last bar line).
std::vector<PageLine> BarLines(const PageLayout& layout);

// Heights of the ledger lines of a note at raw staff step g (0..32) in a system whose top is
// systemTop: above the bass staff for 11..16, below the treble staff for 17..20, one above
// the treble staff from 32 up, none otherwise.
std::vector<double> LedgerLineYs(double systemTop, int staffStep);
// Ledger lines of a note whose glyph cell starts at cellLeft: 20 px long, centred on the note
// head as on the score canvas.
std::vector<PageLine> LedgerLines(double cellLeft, double systemTop, int staffStep);

// Where one score element stands on the page.
struct PlacedElement {
    const document::Element* element = nullptr;
    int system = 0;
    double dx = 0;  // added to the element's own Left
    double dy = 0;  // added to the element's own Top
};

// What the page shows beside the staves: the elements of the collection placed in their
// systems. A note keeps its small horizontal offset from its slot and carries its attached
// symbols (accidentals and dots, found by the note's Index in their Tag) along with it;
// chord boxes whose caption is "Click" (empty boxes) are left out; staff furniture and
// symbols without their note are not placed on their own.
struct PageElements {
    std::vector<PlacedElement> notes;
    std::vector<PlacedElement> symbols;
    std::vector<PlacedElement> chordNames;  // dx, dy place the caption's top-left point
};
PageElements PlaceElements(const PageLayout& layout,
                           const std::vector<document::Element>& collection);

// The clefs, key signature and (first system only) time signature of a system as score
// symbols on the page, in the cells the score canvas gives them, moved to the system.
std::vector<document::Element> SystemFurniture(const PageLayout& layout, int system,
                                               int keySignature, int beats, int unit);

// Key name text as the status bar shows it, and the x of its left end on the page
// (|K| * 6 + L + 42 - 4 * n, n the text length, plus 2 in English for a minor key, twice
// that in Japanese).
double KeyNameX(const PageLayout& layout, int keySignature, const QString& keyName, int language,
                bool minor);
constexpr double kKeyNameY = 222;
constexpr double kTitleX = 30;
constexpr double kTitleY = 10;

// Systems of a page of `pageHeight` pixels (scale 1) for paged output, at least one.
int SystemsPerPage(double pageHeight);
// The band of y a system occupies on its own: from 24 below its top (above its highest note)
// to 24 below the next system's top (below its chord names). System 0 starts at 0 (title).
double SystemBandTop(int system);
double SystemBandBottom(int system);

// The scroll bars of the preview: shown only when the drawing is larger than the viewport,
// lying inside the viewport 4 px from its right and bottom edges.
struct PreviewScrollBar {
    bool visible = false;
    int x = 0;
    int y = 0;
    int length = 0;  // width of the horizontal bar, height of the vertical one
    int maximum = 0;
    int largeChange = 0;
    int smallChange = 0;
};
struct PreviewScrollBars {
    PreviewScrollBar horizontal;
    PreviewScrollBar vertical;
};
// UpdatePreviewScrollBars for a drawing of drawWidth x drawHeight in a viewport of
// viewWidth x viewHeight; barThickness is the height of the horizontal and the width of the
// vertical bar.
PreviewScrollBars UpdatePreviewScrollBars(int drawWidth, int drawHeight, int viewWidth,
                                          int viewHeight, int barThickness);

}  // namespace quillane::print
