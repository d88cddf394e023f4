// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/view/score_window.h"
#include "export/score_export_command.h"
#include "ui/qt_file_dialogs.h"

namespace quillane::app::view {

// The File menu's "MusicXMLに書き出す" (mnuFileExportMusicXml) and "MIDIファイルに書き出す"
// (mnuFileExportMidi): a save dialog, then the score in that format; the MIDI file takes
// the tempo slider's tempo. A keyboard note being entered is committed first, as saving does.
// The file is laid out and written on the export thread from a copy of the score; a failure
// is reported when it is known.
class ScoreExportFeature {
public:
    // The parts of the program state the feature works on.
    struct State {
        const document::Score& score;
        document::DocumentState& document;
        const core::ChordCatalogue& chords;
        DocumentSession& session;
    };

    ScoreExportFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                       CommandDispatcher& dispatcher, std::function<void()> beforeExport);

private:
    void Export(bool musicXml);

    State m_state;
    ScoreWindow& m_window;
    core::IPrompter& m_prompter;
    std::function<void()> m_beforeExport;
    std::unique_ptr<ui::QtFileDialogs> m_dialogs;
    QString m_lastExportPath;
    exporter::ExportWorker m_worker;
};

}  // namespace quillane::app::view
