#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "core/prompter.h"

namespace quillane::editor::testing {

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

}  // namespace quillane::editor::testing
