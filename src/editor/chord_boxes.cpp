// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_boxes.h"

#include <algorithm>
#include <exception>

#include "document/coordinates.h"
#include "document/note_pitch.h"
#include "editor/chord_tree.h"

namespace quillane::editor {

using document::Element;

void ChordWindowSlider::Start(bool open) {
    m_opening = open;
    // Runs only when there is room to move: opening from m_left == kWindowWidth, or closing from
    // 0, does nothing.
    m_running = open ? m_left < kWindowWidth : m_left > 0;
}

bool ChordWindowSlider::Tick() {
    if (!m_running) {
        return false;
    }
    if (m_opening) {
        // Moves in steps of 10 while more than 15 remain and in steps of 1 after that, clamped. If
        // kWindowWidth were 100 and m_left 80, the gap of 20 gives a step to 90, then steps of 1
        // up to 100.
        m_left = std::min(m_left + (kWindowWidth - m_left > 15 ? 10 : 1), kWindowWidth);
        m_running = m_left < kWindowWidth;
    } else {
        m_left = std::max(m_left - (m_left > 15 ? 10 : 1), 0);
        m_running = m_left > 0;
    }
    // Returns whether another tick is needed, so the caller can stop its timer on false.
    return m_running;
}

QString ChordWindowSlider::LinkCaption() const {
    // Reads Close only when fully open; while sliding in either direction it reads Open.
    return m_left >= kWindowWidth ? QStringLiteral("Close") : QStringLiteral("Open");
}

ChordBoxes::ChordBoxes(document::Score& score, const core::ChordCatalogue& catalogue,
                       core::CommandStateTable& commands, core::IPrompter& prompter,
                       IChordBoxHost& host, IHintPanel* hintPanel)
    : m_score(score),
      m_catalogue(catalogue),
      m_commands(commands),
      m_prompter(prompter),
      m_host(host),
      m_hintPanel(hintPanel) {}

QString ChordBoxes::ChordHintText() {
    return QStringLiteral("和音記号を入力するには、和音ボックスを直接ダブルクリックするか、") +
           QStringLiteral(
               "入力する和音ボックスを選択して、表示メニューの和音入力ｳｨﾝﾄﾞｳを"
               "クリックしてください｡");
}

void ChordBoxes::Notify() {
    if (Changed) {
        Changed();
    }
}

// Reads the exercise on each call, so member plans follow the current key and exercise kind.
ChordMemberContext ChordBoxes::Context() const {
    const document::ExerciseRecord& e = m_score.Exercise;
    return {e.KeySignature, e.IsMinor(), e.IsBassExercise(), e.ValidChordCount};
}

int ChordBoxes::FindChordBox(int slot) const {
    const float left = document::ChordBoxLeftOfSlot(slot);
    for (const int i : m_score.Chords.Indices()) {
        const Element& box = *m_score.Chords.Find(i);
        // A box is matched by exact float equality of its Left with the slot's computed left, on
        // the main canvas only. 0 is the "no box" value throughout.
        if (box.Left == left && box.Canvas() == document::kMainCanvas) {
            return i;
        }
    }
    return 0;
}

int ChordBoxes::FirstChordBox() const {
    for (const int i : m_score.Chords.Indices()) {
        if (m_score.Chords.Find(i)->Canvas() == document::kMainCanvas) {
            return i;
        }
    }
    return 0;
}

void ChordBoxes::SelectChordBox(int box) {
    // Play mode ignores selection entirely, and a keyboard note in progress beeps instead of
    // selecting.
    if (m_host.Mode() == EditMode::Play) {
        return;
    }
    if (m_host.KeyboardNoteInProgress()) {
        m_prompter.Beep();
        return;
    }
    Element* element = m_score.Chords.Find(box);
    if (element == nullptr) {
        return;
    }
    m_host.ClearSelection(true);
    element->BackColor = kSelectedChordBoxColour;
    // Boxes whose Tag starts with 'L' are also refused by SetChordSymbol and ChordSelectCommand,
    // so the menu item is left as it was for them.
    if (!element->Tag.startsWith(QLatin1Char('L'))) {
        m_commands.SetEnabled(QStringLiteral("mnuViewChordSelect"), true);
    }
    const int r = ShowChordMembers(box, MemberChoice::Whole);
    // ShowChordMembers returns 0 (no box or empty tag), 1 (the chord fits) or 2 (it does not). On
    // 1 the window opens only when its menu item is checked. On 2 it opens regardless, with the
    // given part's button chosen.
    if (r == 1) {
        ClickMemberButton(static_cast<int>(MemberChoice::Whole));
        if (m_commands.IsChecked(QStringLiteral("mnuViewChordMember")) && !m_window.open &&
            RequestWindow) {
            RequestWindow(true);
        }
    } else if (r == 2) {
        ClickMemberButton(static_cast<int>(
            m_score.Exercise.IsBassExercise() ? MemberChoice::Bass : MemberChoice::Soprano));
        if (!m_window.open && RequestWindow) {
            RequestWindow(true);
        }
    }
    // The selected slot is recomputed from the box's centre, so it always matches the box just
    // selected.
    m_host.SetSelectedSlot(document::TimeSlotOfX(element->CentreX()));
    m_host.FocusMainCanvas();
    Notify();
}

int ChordBoxes::ShowChordMembers(int box, MemberChoice choice) {
    const Element* element = m_score.Chords.Find(box);
    if (element == nullptr || element->Tag.isEmpty()) {
        return 0;
    }
    // Old members are cleared first, so even a non-numeric tag that throws below leaves the member
    // canvas empty.
    m_host.ClearChordMembers();
    // The given note of the slot: the lowest note in a bass exercise, the highest in a
    // soprano exercise, among the notes standing over the box.
    const float from = element->CentreX() - 12.5F;
    // The half-open window runs from 12.5 left of the box's centre to about 4.17 right of it
    // (−12.5 + 16.67); only notes of the box's LinkItem count.
    const float to = from + 50.0F / 3.0F;
    const bool bassExercise = m_score.Exercise.IsBassExercise();
    int reference = 0;
    for (const int i : m_score.Notes.Indices()) {
        const Element& note = *m_score.Notes.Find(i);
        if (note.LinkItem != element->LinkItem || note.Left < from || note.Left >= to) {
            continue;
        }
        const Element* best = m_score.Notes.Find(reference);
        // Find(0) is null, so the first matching note becomes the reference; after that, a larger
        // Top (further down) wins for bass and a smaller Top wins for soprano.
        if (best == nullptr || (bassExercise ? note.Top > best->Top : note.Top < best->Top)) {
            reference = i;
        }
    }
    const int pitch = reference == 0 ? 0 : document::PitchOfNote(m_score, reference);
    // mid(1) drops the tag's first letter (such as the 'U' written by SetChordSymbol), leaving the
    // chord number.
    const int fits = BuildChordMembers(element->Tag.mid(1), pitch, choice);
    m_window.shownBox = box;
    Notify();
    // Once the code parses, the result is always 1 or 2, never 0.
    return fits > 0 ? 1 : 2;
}

int ChordBoxes::BuildChordMembers(const QString& code, int ref, MemberChoice choice) {
    bool ok = false;
    const int number = code.toInt(&ok);
    if (!ok) {
        // ChordSelectCommand and ClickChordBox catch this exception and show its text.
        throw core::ChordLookupError(code);
    }
    const ChordMemberPlan plan = PlanChordMembers(m_catalogue, number, ref, choice, Context());
    const float height = document::NoteTemplate().Height;
    for (const ChordMemberNote& note : plan.notes) {
        // A spelled step fixes the note on a staff position. Top is that line's y minus half a
        // note height, which centres the note there, and no chord code is passed.
        if (note.spelledStep >= 0) {
            // Placed at the Top of the chord's own letter, the note takes the lowering sign
            // that spells it there.
            const float y = note.bassStaff ? document::BassStaffY(note.spelledStep)
                                           : document::TrebleStaffY(note.spelledStep);
            m_host.PlaceChordMember(note.pitch, note.bassStaff, note.colour, y - height / 2,
                                    QString());
        } else {
            // Otherwise Top 0 lets the placement spell the pitch from the chord code itself.
            m_host.PlaceChordMember(note.pitch, note.bassStaff, note.colour, 0.0F, code);
        }
    }
    m_window.degreeName = plan.degreeName;
    m_window.letterName = plan.letterName;
    m_window.errorShown = !plan.fits;
    return plan.fits ? 1 : 0;
}

void ChordBoxes::ClickMemberButton(int index) {
    // A box must be shown, and the index must be one of the five MemberChoice values 0 to 4.
    if (m_window.shownBox == 0 || index < 0 || index > 4) {
        return;
    }
    ShowChordMembers(m_window.shownBox, static_cast<MemberChoice>(index));
    // Set after ShowChordMembers has already notified, so the second Notify reports the chosen
    // button.
    m_window.chosenButton = index;
    Notify();
}

void ChordBoxes::SetChordSymbol(int box, const QString& result) {
    Element* element = m_score.Chords.Find(box);
    if (element == nullptr || element->Tag.startsWith(QLatin1Char('L'))) {
        return;
    }
    const QString code = ChordCodeOfResult(result, m_score.Exercise.IsMinor());
    const QString caption = m_catalogue.Caption(code);  // an unknown code changes nothing
    // Only the part after the 'U' is read back, by ShowChordMembers.
    element->Tag = QStringLiteral("U") + code;
    element->Caption = caption;
    m_host.MarkModified();
    // Selecting again rebuilds the members for the new symbol and refreshes the menu state and the
    // window.
    SelectChordBox(box);
}

void ChordBoxes::ChordSelectCommand(const QString& digit) {
    try {
        m_host.CloseSidePanel();
        const EditMode mode = m_host.Mode();
        // Needs a selected slot and Edit or Input mode; the side panel is closed even when nothing
        // else happens.
        if (m_host.SelectedSlot() == 0 || (mode != EditMode::Edit && mode != EditMode::Input)) {
            return;
        }
        const int box = FindChordBox(m_host.SelectedSlot());
        const Element* element = m_score.Chords.Find(box);
        if (element == nullptr || element->Tag.startsWith(QLatin1Char('L'))) {
            return;
        }
        const QString result = m_host.RunChordDialog(digit);
        // An empty dialog result means no choice was made, and the box stays unchanged.
        if (!result.isEmpty()) {
            SetChordSymbol(box, result);
        }
    } catch (const std::exception& e) {
        // An error from the dialog or from rebuilding the members is shown as a message and does
        // not leave the handler.
        m_prompter.Show(QString::fromUtf8(e.what()));
    }
}

void ChordBoxes::ClickChordBox(int box) {
    if (m_host.Mode() == EditMode::Play) {
        return;
    }
    const Element* element = m_score.Chords.Find(box);
    if (element == nullptr) {
        return;
    }
    try {
        // A box still captioned "Click" arms the delayed hint unless the hint is switched off; the
        // box is selected either way.
        if (element->Caption == QStringLiteral("Click") &&
            !(HintSwitchedOff && HintSwitchedOff())) {
            m_hintPending = true;
            if (HintTimer) {
                HintTimer(true);
            }
        }
        SelectChordBox(box);
    } catch (const std::exception& e) {
        m_prompter.Show(QString::fromUtf8(e.what()));
    }
}

void ChordBoxes::DoubleClickChordBox(int /*box*/) {
    // The box argument is ignored, since the first click already selected the box and set the slot
    // that ChordSelectCommand reads. The hint armed by that click is cancelled here.
    CancelHint();
    ChordSelectCommand();
}

void ChordBoxes::CancelHint() {
    if (m_hintPending && HintTimer) {
        HintTimer(false);
    }
    m_hintPending = false;
}

void ChordBoxes::HintTimerFired() {
    if (HintTimer) {
        HintTimer(false);
    }
    // The timer is stopped on every firing, but the hint is shown only while it is still pending,
    // that is, when no double click cancelled it meanwhile.
    if (!m_hintPending) {
        return;
    }
    m_hintPending = false;
    if (m_hintPanel == nullptr) {
        return;
    }
    // Any panel already showing is closed before the chord hint replaces it.
    if (!m_hintPanel->ShownKind().isEmpty()) {
        m_hintPanel->Close();
    }
    m_hintPanel->Show(ChordHintText(), QStringLiteral("Chord"));
}

void ChordBoxes::ClearChordNames() {
    m_window.degreeName.clear();
    m_window.letterName.clear();
    // With shownBox at 0, ClickMemberButton ignores clicks until a box is shown again.
    m_window.shownBox = 0;
    Notify();
}

}  // namespace quillane::editor
