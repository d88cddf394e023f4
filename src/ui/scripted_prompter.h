// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/prompter.h"

namespace quillane::ui {

// A prompter for driving the whole program from a test process: every box is written to
// standard output as one line, "prompt<TAB><text with line breaks as \n>", and answered by
// the next line of standard input ("yes", "no", "ok" or "cancel"; the end of input answers
// "cancel"). The beep writes the line "beep". Chosen by the program only when the test
// driver is switched on (QUILLANE_TEST_DRIVER).
class ScriptedPrompter final : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                const QString& title = QString()) override;
    void Beep() override;
};

// One line of standard input, without its line end, read byte by byte so that nothing after
// it is taken from the stream; false at the end of input.
bool ReadStandardInputLine(QString* line);
// Writes one line to standard output and flushes it.
void WriteStandardOutputLine(const QString& line);

}  // namespace quillane::ui
