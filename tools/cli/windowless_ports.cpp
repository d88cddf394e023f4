// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowless_ports.h"

#include "core/command_state.h"
#include "document/document_state.h"
#include "editor/accidentals.h"
#include "editor/editor_state.h"
#include "editor/note_editor.h"

namespace quillane::cli {

// Builds a throwaway document, editor state and set of windowless ports around the caller's score,
// so only `score` keeps what was loaded; the rest is discarded on return.
WindowlessLoad LoadHarmonyFileWindowless(const QString& path, const QString& appFolder,
                                         const core::MessageTable& messages,
                                         const core::ChordCatalogue& catalogue,
                                         document::Score& score) {
    document::DocumentState doc;
    editor::EditorState state;
    WindowlessPrompter prompter;
    core::CommandStateTable commands;
    NoDialogs dialogs;
    WindowlessHost host;
    editor::NoteEditor noteEditor(score, state, doc.DirtyFlag, prompter, commands);
    editor::Accidentals accidentals(noteEditor, &catalogue);
    QString runState;
    bool deferReport = true;  // keep a load failure for its report instead of showing it
    editor::FileCommandsContext context;
    context.AppFolder = appFolder;
    context.ChordDefinitionCount = catalogue.Count();
    context.RunState = &runState;
    context.TimerInterval3Enabled = &deferReport;
    editor::FileCommands files(score, doc, state, noteEditor, accidentals, messages, prompter,
                               dialogs, commands, nullptr, host, context);
    WindowlessLoad result;
    // A true result from LoadHarmonyFile, or a document whose current path did not become `path`,
    // counts as a refused load.
    if (files.LoadHarmonyFile(path) || doc.CurrentFilePath != path) {
        // The recorded deferred error number is kept when there is one; otherwise -1 marks a file
        // that was simply not taken.
        result.code = doc.DeferredLoadError != 0 ? doc.DeferredLoadError : -1;
        if (doc.DeferredLoadError != 0) {
            // Reported before `shown` is copied, so any text this report shows is included.
            files.ReportDeferredLoadError();
        }
        result.shown = prompter.shown;
        return result;
    }
    // On success `code` stays 0 and `shown` stays empty.
    result.ok = true;
    return result;
}

}  // namespace quillane::cli
