// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "core/chord_catalogue.h"
#include "core/prompter.h"
#include "document/score.h"
#include "editor/chord_boxes.h"

namespace quillane::editor::testing {

// The chord catalogue shipped with the program, loaded once per test program. A catalogue
// that fails to load is empty, which the suites' own checks then report.
inline const core::ChordCatalogue& ShippedCatalogue() {
    static const core::ChordCatalogue catalogue = [] {
        core::ChordCatalogue c;
        (void)c.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Chord2.crd"));
        return c;
    }();
    return catalogue;
}

// Records every box and beep; answers boxes from a script (Ok once the script is empty).
class FakePrompter : public core::IPrompter {
public:
    struct Box {
        QString text;
        Icon icon;
        Buttons buttons;
        QString title;
    };

    Answer Show(const QString& text, Icon icon, Buttons buttons, const QString& title) override {
        boxes.push_back({text, icon, buttons, title});
        if (answers.empty()) {
            return Answer::Ok;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void Beep() override { ++beeps; }

    std::deque<Answer> answers;
    std::vector<Box> boxes;
    int beeps = 0;
};

struct PlacedMember {
    int pitch;
    bool bassStaff;
    int32_t colour;
    float storedTop;
    QString chordCode;
};

// Records what the chord boxes ask of the score window; selection, mode and dialog answers
// are set by the test.
class FakeHost : public IChordBoxHost {
public:
    EditMode Mode() const override { return mode; }
    bool KeyboardNoteInProgress() const override { return keyboardNote; }
    void ClearSelection(bool all) override {
        ++clearSelections;
        if (all && score != nullptr) {
            for (const int i : score->Chords.Indices()) {
                score->Chords.Find(i)->BackColor = document::kChordBoxBackColour;
            }
        }
    }
    int SelectedSlot() const override { return selectedSlot; }
    void SetSelectedSlot(int slot) override { selectedSlot = slot; }
    void FocusMainCanvas() override {}
    void MarkModified() override { modified = true; }
    void CloseSidePanel() override { ++sidePanelCloses; }
    void ClearChordMembers() override { placed.clear(); }
    void PlaceChordMember(int pitch, bool bassStaff, int32_t colour, float storedTop,
                          const QString& chordCode) override {
        placed.push_back({pitch, bassStaff, colour, storedTop, chordCode});
    }
    QString RunChordDialog(const QString& digit) override {
        dialogDigits.push_back(digit);
        return dialogResult;
    }

    document::Score* score = nullptr;
    EditMode mode = EditMode::Input;
    bool keyboardNote = false;
    int selectedSlot = 0;
    bool modified = false;
    int clearSelections = 0;
    int sidePanelCloses = 0;
    std::vector<PlacedMember> placed;
    QStringList dialogDigits;
    QString dialogResult;
};

}  // namespace quillane::editor::testing
