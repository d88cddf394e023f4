// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "document/document_state.h"
#include "document/file_ports.h"
#include "document/harmony_file.h"
#include "document/settings_record.h"
#include "editor/accidentals.h"
#include "editor/note_editor.h"
#include "editor/status_bar.h"
#include "score/harmony_load.h"

namespace quillane::editor {

// What loading and saving ask of the windows around the score. Every hook has a default
// that keeps the logic working without a window; the score window overrides what it owns.
class IScoreWindowHost {
public:
    virtual ~IScoreWindowHost() = default;
    // Lays out the staves for the score's header (removing all elements). The default runs
    // DrawStaves without a view. Returns false when the staves could not be laid out.
    virtual bool DrawStaves(document::Score& score, IStatusBar* statusBar,
                            core::IPrompter& prompter);
    virtual void CloseSidePanel() {}
    virtual void CloseChordMemberWindow() {}
    virtual void SetFrameCaption(const QString& caption) { Q_UNUSED(caption); }
    // The input mode's menus, toolbar and lamps (the editing state is already set).
    virtual void EnterInputMode() {}
    virtual void BarAction(const QString& button) { Q_UNUSED(button); }
    virtual void SetTempo(int beatsPerMinute) { Q_UNUSED(beatsPerMinute); }
    virtual void ClearChordNames() {}
    virtual void FocusMainCanvas() {}
    // The file-conversion window of an old file version; nothing is converted.
    virtual void ShowConversionWindow(core::IPrompter& prompter);
    // The create-exercise command for a score under construction.
    virtual void CreateExercise() {}
    virtual bool AuthorMode() const { return false; }
    virtual bool MidiIsOpen() const { return false; }
    virtual int HintCount() const { return 0; }
};

// Program-wide values the file commands read or keep.
struct FileCommandsContext {
    QString AppFolder;        // data folder, with a trailing "/"
    QString DocumentsFolder;  // the user's documents folder (answers go below it)
    int ChordDefinitionCount = 0;
    // When set, the catalogue's count is read at each load instead (it is loaded after the
    // commands are built).
    const core::ChordCatalogue* Catalogue = nullptr;
    document::SettingsRecord* Settings = nullptr;  // newest addresses
    QString* RunState = nullptr;
    // TimerInterval3 is armed: load failures are left for its report instead of shown.
    bool* TimerInterval3Enabled = nullptr;
};

// Saving, opening and loading harmony files, and the save question.
class FileCommands {
public:
    FileCommands(document::Score& score, document::DocumentState& doc, EditorState& editorState,
                 NoteEditor& editor, Accidentals& accidentals, const core::MessageTable& messages,
                 core::IPrompter& prompter, document::IFileDialogs& dialogs,
                 core::CommandStateTable& commands, IStatusBar* statusBar, IScoreWindowHost& host,
                 FileCommandsContext context);

    // Saves the score. mode 1: ask for a file name (an answer); 0: write to the file shown;
    // -1: ask for a file name for a new exercise. Returns true when the file was written.
    // A cancelled dialog returns false silently; a failed write shows the error and its
    // number (for access errors also messages 54 to 56), leaves the previous file as it was,
    // and keeps the score changed and its save count and file as before.
    bool FileSave(int mode);
    // The Save command: FileSave(1) while the save count is 0, else FileSave(0).
    bool SaveCommand();
    bool SaveAsCommand() { return FileSave(1); }

    // Opens, checks and shows a harmony file. A file that fails a check changes nothing on
    // screen and does not become the file shown. Returns true when a failure was left for
    // the deferred report (only while TimerInterval3 is armed).
    bool LoadHarmonyFile(const QString& path);
    // TimerInterval3's tick: shows the failure left by LoadHarmonyFile, then disarms the
    // timer and clears RunState.
    void ReportDeferredLoadError();

    // True when the caller may discard the score (saved, unchanged, or declined); false to
    // cancel the caller's action.
    bool SaveCheck();
    // The open command: save question, open dialog, load.
    void OpenCommand();

    // Opens a recovery copy as the changed, unsaved score of originalPath: loaded and checked
    // as any harmony file, then shown under originalPath (Save writes there) with the score
    // marked changed. Returns false when the copy was refused (the load showed why) and
    // changes nothing then.
    bool RestoreRecovered(const QString& copyPath, const QString& originalPath);

    // Called after a harmony file was shown, after the score was written, and after the
    // changes were declined at the save question; optional.
    std::function<void()> Loaded;
    std::function<void()> Saved;
    std::function<void()> Discarded;

    // "Quillane" (+ " Creator Version" in author mode) + "[" + path + "]".
    QString FrameCaption(const QString& path, bool authorMode) const;

private:
    bool TimerArmed() const {
        return m_context.TimerInterval3Enabled && *m_context.TimerInterval3Enabled;
    }
    void SetTimer(bool armed) {
        if (m_context.TimerInterval3Enabled) {
            *m_context.TimerInterval3Enabled = armed;
        }
    }
    // Shows or defers the report of a load failure; returns true when deferred.
    bool ReportLoadFailure(int code, const QString& path, const QString& text);
    void ShowLoadFailure(int code, const QString& path, const QString& text, bool deferred);
    void ApplyLoadedFile(const QString& path);
    void UpdateAddress(QString& settingsAddress, const QString& exerciseAddress);
    QString ExerciseSummary() const;

    document::Score& m_score;
    document::DocumentState& m_doc;
    EditorState& m_state;
    NoteEditor& m_editor;
    Accidentals& m_accidentals;
    const core::MessageTable& m_messages;
    core::IPrompter& m_prompter;
    document::IFileDialogs& m_dialogs;
    core::CommandStateTable& m_commands;
    IStatusBar* m_statusBar;
    IScoreWindowHost& m_host;
    FileCommandsContext m_context;
};

using score::SavedImage;

// Error number reported for a damaged harmony file.
constexpr int kBadFileFormatError = score::kLoadBadFormat;

}  // namespace quillane::editor
