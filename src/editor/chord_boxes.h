// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/prompter.h"
#include "document/score.h"
#include "editor/chord_members.h"
#include "editor/editor_state.h"

namespace quillane::editor {

// Back colours of chord boxes and of the W/S/A/T/B buttons (0x00BBGGRR).
inline constexpr int32_t kSelectedChordBoxColour = 0xDCFAFF;   // light yellow
inline constexpr int32_t kMemberButtonColour = 0xC8C8C8;       // grey
inline constexpr int32_t kMemberButtonHoverColour = 0x00FFFF;  // yellow

// What the chord-box logic needs from the score window: the editing state, the note
// editor's selection and note placement on the chord-member canvas, and the dialog.
class IChordBoxHost {
public:
    virtual ~IChordBoxHost() = default;
    virtual EditMode Mode() const = 0;
    virtual bool KeyboardNoteInProgress() const = 0;
    virtual void ClearSelection(bool all) = 0;
    virtual int SelectedSlot() const = 0;
    virtual void SetSelectedSlot(int slot) = 0;
    virtual void FocusMainCanvas() = 0;
    virtual void MarkModified() = 0;
    // Closes the side panel beside the score (hint panel or correction window) if open.
    virtual void CloseSidePanel() = 0;
    // Removes every chord-member ("C") note, lifting each on the chord-member canvas, and
    // forgets any displaced partner.
    virtual void ClearChordMembers() = 0;
    // Places one chord-member note: PlaceNoteByPitch(pitch, slot 1, staff, "w", "C1",
    // chord-member canvas, colour, storedTop, chordCode), then SettleNote on that canvas.
    virtual void PlaceChordMember(int pitch, bool bassStaff, int32_t colour, float storedTop,
                                  const QString& chordCode) = 0;
    // Shows the chord-symbol dialog modally (digit: the degree digit a key handed over, or
    // empty) and returns its packed result, empty for no change.
    virtual QString RunChordDialog(const QString& digit) = 0;
};

// The hint panel beside the score, as far as the chord hint uses it.
class IHintPanel {
public:
    virtual ~IHintPanel() = default;
    // The kind of hint the panel shows ("Chord" for the chord hint), empty when closed.
    virtual QString ShownKind() const = 0;
    virtual void Close() = 0;
    virtual void Show(const QString& text, const QString& kind) = 0;
};

// The chord-member window as the view draws it.
struct ChordMemberWindowState {
    bool open = false;
    int shownBox = 0;         // lblChordName(0)'s Tag: the chord box shown, 0 none
    QString degreeName;       // lblChordName(0)
    QString letterName;       // lblChordName(1)
    int chosenButton = -1;    // W/S/A/T/B index with the chosen colour, -1 none
    bool errorShown = false;  // lblSelChordErr "課題に一致する音がありません"
};

// The open/close link's slide: the score viewport moves 10 px per step, 1 px per step over
// the last 15 px, one step per 10 ms tick, between 0 and the chord-member window's width.
class ChordWindowSlider {
public:
    static constexpr int kWindowWidth = 173;
    static constexpr int kIntervalMs = 10;

    // Starts sliding open (true) or closed (false) from the current position.
    void Start(bool open);
    // One step; returns false once the target is reached (the link then reads "Close" when
    // open, "Open" when closed).
    bool Tick();
    bool Running() const { return m_running; }
    int Left() const { return m_left; }
    bool Opening() const { return m_opening; }
    QString LinkCaption() const;

private:
    int m_left = 0;
    bool m_opening = false;
    bool m_running = false;
};

// Chord boxes, the chord-symbol command, the chord-member window's content and the chord hint.
class ChordBoxes {
public:
    ChordBoxes(document::Score& score, const core::ChordCatalogue& catalogue,
               core::CommandStateTable& commands, core::IPrompter& prompter, IChordBoxHost& host,
               IHintPanel* hintPanel = nullptr);

    // Called when the chord-member window must open or close (the view starts the slide).
    std::function<void(bool open)> RequestWindow;
    // Starts (true) or stops (false) the 1000 ms chord-hint timer.
    std::function<void(bool run)> HintTimer;
    // Whether the user switched the hint off.
    std::function<bool()> HintSwitchedOff;
    // Called after every change the views show (selection colours, the window's content).
    std::function<void()> Changed;

    // The chord box on the main canvas in this slot (Left exactly 60 + 50 slot), 0 if none.
    int FindChordBox(int slot) const;
    // The chord box of the main canvas created first (the lowest index), 0 if none.
    int FirstChordBox() const;
    // Selects a chord box and refreshes the chord-member window. Nothing in the play mode;
    // beeps while a keyboard note is in progress.
    void SelectChordBox(int box);
    // Rebuilds the chord-member window for a box and a choice: 0 the box has no chord symbol,
    // 1 the given note is a chord tone, 2 it is not.
    int ShowChordMembers(int box, MemberChoice choice);
    // Places the chord-member notes of `code` (four digits) for reference pitch `ref`;
    // returns 1 when the reference is a chord tone, else 0.
    int BuildChordMembers(const QString& code, int ref, MemberChoice choice);
    // A click on W/S/A/T/B.
    void ClickMemberButton(int index);
    // Applies the dialog's packed result to a box; a given ("L") box is never changed.
    void SetChordSymbol(int box, const QString& result);
    // mnuViewChordSelect, the double click on a chord box and the degree keys (digit).
    void ChordSelectCommand(const QString& digit = QString());

    void ClickChordBox(int box);
    void DoubleClickChordBox(int box);
    // Any key on the main canvas cancels a pending hint.
    void CancelHint();
    void HintTimerFired();

    // Clears both chord-name labels and forgets the box shown (new score, loading).
    void ClearChordNames();

    const ChordMemberWindowState& Window() const { return m_window; }
    ChordMemberWindowState& Window() { return m_window; }

    static QString ChordHintText();

private:
    ChordMemberContext Context() const;
    void Notify();

    document::Score& m_score;
    const core::ChordCatalogue& m_catalogue;
    core::CommandStateTable& m_commands;
    core::IPrompter& m_prompter;
    IChordBoxHost& m_host;
    IHintPanel* m_hintPanel;
    ChordMemberWindowState m_window;
    bool m_hintPending = false;
};

}  // namespace quillane::editor
