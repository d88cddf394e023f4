// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillane::document {

// Kinds of score elements (the LabelType field).
enum LabelKind : int16_t { kNoteElement = 0, kScoreSymbol = 1, kChordBox = 2 };

// Colours (0x00BBGGRR) that carry editing state on a note glyph or a chord box.
constexpr int32_t kColourBlack = 0x000000;
constexpr int32_t kColourSelected = 0xFF0000;    // blue
constexpr int32_t kColourKeyboardNote = 0xFF00F5;  // violet: entered with the keyboard, pending
constexpr int32_t kColourSounding = 0x00FF00;    // green
constexpr int32_t kColourMarked = 0x0000FF;      // red: marked by the correction
constexpr int32_t kColourWhite = 0xFFFFFF;
constexpr int32_t kChordBoxBackColour = 0xC8DCDC;  // light grey-beige

// Canvas indices as kept in LinkItem.
constexpr int kMainCanvas = 0;
constexpr int kAnswerCanvas = 1;
constexpr int kChordMemberCanvas = 2;

// One positioned glyph of the score: a note, a score symbol (accidental, dot, clef, key or
// time signature) or a chord box. The fields keep their stored names and order.
struct Element {
    int16_t AbsNoteNum = 0;
    int16_t AbsTime = 0;
    int16_t Alignment = 2;
    int16_t Appearance = 0;
    int32_t BackColor = kColourWhite;
    int16_t BackStyle = 0;
    int16_t BorderStyle = 0;
    QString Caption;
    int16_t ExtInteger1 = 0;
    int16_t ExtInteger2 = 0;
    QString ExtString1;
    QString ExtString2;
    QString FontName;
    int16_t FontSize = 0;
    int32_t ForeColor = kColourBlack;
    float Height = 0;
    int16_t iCaption = 0;
    int16_t Index = 0;
    int16_t LabelType = kNoteElement;
    float Left = 0;
    QString LinkItem;
    int16_t StdNoteNum = 0;
    QString Tag;
    float Top = 0;
    int16_t Visible = -1;
    float Width = 0;

    float CentreX() const { return Left + Width / 2; }
    float CentreY() const { return Top + Height / 2; }
    // Canvas index from LinkItem; -1 when LinkItem is empty or not a number.
    int Canvas() const;
    bool IsFix() const { return Tag == QStringLiteral("fix"); }
    bool IsVisible() const { return Visible != 0; }
};

// One list of elements of a kind, indexed by Index. Index 0 is the invisible template that
// new elements copy; a new element takes the index one above the highest; removing leaves a
// gap, so an index identifies its element for as long as it exists.
class ElementList {
public:
    explicit ElementList(Element templ = {});

    const Element& Template() const { return *m_items[0]; }
    Element& Template() { return *m_items[0]; }

    // Creates a new element as a copy of the template (font, size, colours) and returns its
    // index. Fails with 0 when the list would pass the 16-bit index range.
    int Add();
    // Adds an element as given, keeping its Index when that slot is free and above 0;
    // otherwise it takes the next index. Returns the index used (0 on failure).
    int Insert(Element element);
    void Remove(int index);
    // Removes every element above the template.
    void Clear();

    Element* Find(int index);
    const Element* Find(int index) const;
    bool Exists(int index) const { return Find(index) != nullptr; }
    int HighestIndex() const;
    // Indices of the existing elements (template excluded), ascending.
    std::vector<int> Indices() const;
    int Size() const;  // existing elements, template excluded

private:
    std::vector<std::optional<Element>> m_items;
};

// Time-slot geometry of the main and answer canvases.
constexpr float NoteLeftOfSlot(int t) { return 50.0F * static_cast<float>(t) + 70.0F; }
constexpr float ChordBoxLeftOfSlot(int t) { return 50.0F * static_cast<float>(t) + 60.0F; }
constexpr float kNewChordBoxTop = 225.0F;

// Templates of the three kinds.
Element NoteTemplate();
Element SymbolTemplate();
Element ChordBoxTemplate();

}  // namespace quillane::document
