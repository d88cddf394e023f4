// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

#include "editor/accidentals.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"

namespace quillane::editor {

// One key press on a canvas, as the view reports it.
struct KeyInput {
    int key = 0;                                   // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // Qt::KeypadModifier marks the keypad
    int canvas = 0;                                // canvas the key reached
};

// Where the main canvas stands in its viewport, for keeping a chord box in view.
struct ScrollPosition {
    int value = 0;             // scroll bar 0..100
    float canvasLeft = 0;      // negative while scrolled
    float viewportWidth = 0;
    bool barVisible = false;
};

// What the key handler needs from the rest of the score window: chord boxes, commands of
// the menus, the tempo slider and the scroll bar.
class IKeyHost {
public:
    virtual ~IKeyHost() = default;
    // Every key first stops the pending chord-symbol hint.
    virtual void CancelChordHint() = 0;
    // The canvas-0 chord box standing in a slot, 0 for none; the box created first.
    virtual int FindChordBox(int slot) const = 0;
    virtual int FirstChordBox() const = 0;
    virtual void SelectChordBox(int box) = 0;
    // Whether the chord-member window shows its "no matching tone" label.
    virtual bool ChordMemberErrorShown() const = 0;
    // Opens the chord-symbol dialog for the selected chord box, starting at a degree digit.
    virtual void OpenChordDialog(const QString& digit) = 0;
    // Runs a menu command by name (mnuEditReverse, mnuSelectDot, mnuPlayPlay, ...).
    virtual void RunCommand(const QString& name) = 0;
    // F5..F8 with free note choice: the "Note" button's image and the current glyph follow
    // the value (1, 2, 4, 8); the menu checks stay.
    virtual void ChooseNoteValueByKey(int value) = 0;
    // The tempo slider; SetTempo refuses a value outside the slider's range (false).
    virtual int Tempo() const = 0;
    virtual bool SetTempo(int value) = 0;
    virtual ScrollPosition Scroll() const = 0;
    virtual void SetScrollValue(int value) = 0;
    // Shows a runtime failure of the handler in a box.
    virtual void ShowError(const QString& description) = 0;
};

// The keyboard of the main canvas: moving notes by staff steps, entering notes from the
// keyboard, stepping through the chord boxes, the degree digits of the chord dialog, the
// free note choice keys and, in the play mode, playback and tempo keys.
class KeyHandler {
public:
    KeyHandler(NoteEditor& editor, Accidentals& accidentals, core::CommandStateTable& commands,
               IKeyHost& host);

    void KeyDown(const KeyInput& input);

    // Keyboard note entry (Space in the input mode) on the selected slot.
    void StartKeyboardNote();
    // Moves the chord-box selection one slot left (-1) or right (+1) and keeps it in view.
    void StepChordBox(int direction);
    // Up/Down: every selected or keyboard note that is not given moves by `step` raw steps.
    void MoveSelectedNotes(int step);

private:
    void HandleKey(const KeyInput& input);
    void SelectHighestUserNote();
    void SelectNextUserNote();
    bool IsGiven(const document::Element& note) const;
    std::vector<int> SlotUserNotes(int slot) const;

    NoteEditor& m_editor;
    Accidentals& m_accidentals;
    core::CommandStateTable& m_commands;
    IKeyHost& m_host;
};

}  // namespace quillane::editor
