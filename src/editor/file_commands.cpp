// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/file_commands.h"

#include "core/message_ids.h"

#include <QFileInfo>
#include <cmath>

#include "core/pitch.h"
#include "core/system_error.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/staff_layout.h"
#include "score/harmony_load.h"

namespace quillane::editor {

using core::IPrompter;

namespace {

// The text before "|" is the description shown in the dialog, and the pattern follows it.
const QString kHarmonyFilter = QStringLiteral("和声ファイル (*.hm)|*.hm");

// Toolbar image of a note glyph ("NoteQ" for "q").
QString NoteImage(const QString& glyph) {
    if (glyph.isEmpty()) {
        return {};
    }
    // The whole glyph is upper-cased: "q" gives "NoteQ". A glyph whose first character is already
    // upper case also gets a trailing "r", so "H" gives "NoteHr".
    QString image = QStringLiteral("Note") + glyph.toUpper();
    if (glyph[0].isUpper() && glyph != QStringLiteral("w")) {
        image += QLatin1Char('r');
    }
    return image;
}

// The leading four characters of an address as a version number.
std::optional<int> AddressVersion(const QString& address) {
    // "1234abc" gives 1234. A text shorter than four characters, or whose first four do not read
    // as an integer, gives no version.
    if (address.size() < 4) {
        return std::nullopt;
    }
    bool ok = false;
    const int v = address.left(4).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

bool IsAllDigits(const QString& text) {
    // Empty text does not count as digits, so an empty hint is never taken for a hint number.
    if (text.isEmpty()) {
        return false;
    }
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IScoreWindowHost::DrawStaves(document::Score& score, IStatusBar* statusBar,
                                  core::IPrompter& prompter) {
    // This default host draws with default input and reports success whenever DrawStaves returns a
    // value.
    return editor::DrawStaves(score, DrawStavesInput{}, statusBar, &prompter).has_value();
}

void IScoreWindowHost::ShowConversionWindow(core::IPrompter& prompter) {
    // The default conversion window only shows a notice in a box titled "Form1".
    prompter.Show(QStringLiteral("ただいま工事中"), IPrompter::Icon::None, IPrompter::Buttons::Ok,
                  QStringLiteral("Form1"));
}

FileCommands::FileCommands(document::Score& score, document::DocumentState& doc,
                           EditorState& editorState, NoteEditor& editor, Accidentals& accidentals,
                           const core::MessageTable& messages, core::IPrompter& prompter,
                           document::IFileDialogs& dialogs, core::CommandStateTable& commands,
                           IStatusBar* statusBar, IScoreWindowHost& host,
                           FileCommandsContext context)
    : m_score(score),
      m_doc(doc),
      m_state(editorState),
      m_editor(editor),
      m_accidentals(accidentals),
      m_messages(messages),
      m_prompter(prompter),
      m_dialogs(dialogs),
      m_commands(commands),
      m_statusBar(statusBar),
      m_host(host),
      m_context(std::move(context)) {}

QString FileCommands::FrameCaption(const QString& path, bool authorMode) const {
    // With path "a.hm" in author mode the caption is "Quillane Creator Version[a.hm]"; otherwise
    // it is "Quillane[a.hm]".
    return QStringLiteral("Quillane") +
           (authorMode ? QStringLiteral(" Creator Version") : QString()) + QStringLiteral("[") +
           path + QStringLiteral("]");
}

bool FileCommands::FileSave(int mode) {
    // A keyboard note still being entered is committed first, so it is written with the score.
    if (m_state.KeyboardNote != 0) {
        m_editor.CommitKeyboardNote();
    }
    // Mode -1 saves an exercise: it uses the exercise title, defaults the name to the
    // classification code and leaves the save count alone. Mode 0 writes to the current path
    // without a dialog. Any other mode asks for a path.
    const bool exercise = mode == -1;
    const QString title = m_messages.Text(exercise ? core::msg::kSaveExerciseTitle : core::msg::kSaveAnswerTitle);
    const QString defaultName =
        exercise ? m_score.Exercise.ClassificationCode : document::NamePart(m_doc.CurrentFilePath);
    // The selection is cleared before writing, so no selection colour is stored in the file.
    m_editor.ClearSelection(true);
    document::AddcolnClass(m_score);

    QString path = m_doc.CurrentFilePath;
    if (mode != 0) {
        document::FileDialogRequest request;
        request.Title = title;
        request.FileName = defaultName;
        request.Folder = m_doc.LastSaveFolder.isEmpty()
                             ? document::AnswerFolder(m_context.DocumentsFolder)
                             : m_doc.LastSaveFolder;
        request.Filter = kHarmonyFilter;
        request.OverwritePrompt = true;
        const std::optional<QString> chosen = m_dialogs.SaveFileName(request);
        if (!chosen) {
            return false;  // cancelled: no message
        }
        path = *chosen;
    }
    // In mode 0 with no current path, nothing is written and false is returned.
    if (path.isEmpty()) {
        return false;
    }

    // The old path and save count are kept so that a failed write can put both back, together with
    // the caption.
    const QString previousPath = m_doc.CurrentFilePath;
    const int16_t previousCount = m_score.Exercise.SaveCount;
    m_doc.CurrentFilePath = path;
    m_host.SetFrameCaption(QStringLiteral("Quillane[") + path + QStringLiteral("]"));
    if (!exercise) {
        // Only answer saves count here. SaveCommand uses a count of 0 to choose the dialog, so
        // after the first successful answer save, Save writes in place.
        ++m_score.Exercise.SaveCount;
    }

    document::HarmonyFile file;
    file.Exercise = m_score.Exercise;
    file.Elements = m_score.ElementCollection;
    const auto written = document::WriteHarmonyFile(path, file);
    if (!written) {
        const document::HarmonyWriteError& failure = written.error();
        // Nothing was written: the score stays changed and bound to the file it came from.
        m_score.Exercise.SaveCount = previousCount;
        m_doc.CurrentFilePath = previousPath;
        m_host.SetFrameCaption(previousPath.isEmpty() ? QStringLiteral("Quillane")
                                                      : QStringLiteral("Quillane[") + previousPath +
                                                            QStringLiteral("]"));
        // One box, in Japanese: that it failed, which file, why, and what to check.
        const bool access = failure.status == document::HarmonyWriteError::Status::AccessError;
        QString reason = failure.text;  // a text that cannot be written: the writer's own
        // The reason is chosen in this order: the system error text, then the fixed text for a
        // non-regular target on an access error, then the writer's own text.
        if (failure.systemError != 0) {
            reason = core::SystemErrorText(failure.systemError);
        } else if (access) {
            reason = QStringLiteral("通常のファイルではありません");  // a FIFO or a device
        }
        QString text = m_messages.Text(core::msg::kSaveFailed) + QStringLiteral("\r\n") + path +
                       QStringLiteral("\r\n原因：") + reason;
        if (access) {
            text += QStringLiteral("\r\n") + m_messages.Text(core::msg::kSaveCheckFolder) + QStringLiteral("\r\n") +
                    m_messages.Text(core::msg::kSaveReadOnlyOrBusy);
        }
        m_prompter.Show(text, IPrompter::Icon::Warning);
        return false;
    }
    // Only a folder that took the file is offered again: the next dialog must not start in
    // a folder where writing failed (a system folder full of kernel files, say).
    m_doc.LastSaveFolder = path;
    // SaveCheck relies on this cleared flag to learn that a save it started went through.
    m_doc.DirtyFlag = false;
    // The Saved callback runs only after a successful write.
    if (Saved) {
        Saved();
    }
    return true;
}

bool FileCommands::RestoreRecovered(const QString& copyPath, const QString& originalPath) {
    // LoadHarmonyFile sets CurrentFilePath only once a load has fully succeeded. Clearing it first
    // means a stale value equal to copyPath cannot pass as success. On success the score is bound
    // to the original path and marked dirty, so it will be offered for saving.
    const QString previousPath = m_doc.CurrentFilePath;
    m_doc.CurrentFilePath.clear();
    LoadHarmonyFile(copyPath);
    if (m_doc.CurrentFilePath != copyPath) {
        m_doc.CurrentFilePath = previousPath;
        return false;
    }
    m_doc.CurrentFilePath = originalPath;
    m_host.SetFrameCaption(FrameCaption(originalPath, m_host.AuthorMode()));
    m_doc.DirtyFlag = true;
    return true;
}

bool FileCommands::SaveCommand() {
    // A score never saved (SaveCount 0) goes through the path dialog (mode 1). Otherwise mode 0
    // writes in place.
    return FileSave(m_score.Exercise.SaveCount == 0 ? 1 : 0);
}

bool FileCommands::ReportLoadFailure(int code, const QString& path, const QString& text) {
    // While the timer is armed, the failure is stored for ReportDeferredLoadError and true is
    // returned. Otherwise the failure is shown now and false is returned, and a missing file also
    // disarms the timer.
    if (TimerArmed()) {
        m_doc.DeferredLoadError = code;
        m_doc.DeferredLoadText = text;
        return true;
    }
    ShowLoadFailure(code, path, text, false);
    if (code == score::kLoadMissing) {
        SetTimer(false);
    }
    return false;
}

void FileCommands::ShowLoadFailure(int code, const QString& path, const QString& text,
                                   bool deferred) {
    // deferred only affects the default case: "Error <code>" with the text on the next line,
    // instead of the text alone.
    switch (code) {
        case score::kLoadNotHarmonyFile:
            m_prompter.Show(m_messages.Text(core::msg::kNotAHarmonyFile), IPrompter::Icon::Warning);
            break;
        case score::kLoadOldFormat:
            // Yes opens the conversion window. Any other answer only shows an information notice.
            if (m_prompter.Show(m_messages.Text(core::msg::kOldFormatQuestion), IPrompter::Icon::Question,
                                IPrompter::Buttons::YesNo,
                                m_messages.Text(core::msg::kOldFormatTitle)) == IPrompter::Answer::Yes) {
                m_host.ShowConversionWindow(m_prompter);
            } else {
                m_prompter.Show(m_messages.Text(core::msg::kOldFormatDeclined), IPrompter::Icon::Information);
            }
            break;
        case score::kLoadChordFileTooOld:
            m_prompter.Show(m_messages.Text(core::msg::kChordFileTooOld));
            break;
        case score::kLoadMissing:
            m_prompter.Show(path + QStringLiteral("が見つかりません｡"), IPrompter::Icon::Warning);
            break;
        default:
            if (deferred) {
                QString report = QStringLiteral("Error ") + QString::number(code);
                if (!text.isEmpty()) {
                    report += QStringLiteral("\n") + text;
                }
                m_prompter.Show(report, IPrompter::Icon::Warning);
            } else {
                m_prompter.Show(text);
            }
            break;
    }
}

void FileCommands::ReportDeferredLoadError() {
    // The path shown comes from RunState when there is one. The stored error, the timer and
    // RunState are cleared whether or not an error was waiting, so a second call shows nothing.
    const QString path = m_context.RunState ? *m_context.RunState : QString();
    if (m_doc.DeferredLoadError != 0) {
        ShowLoadFailure(m_doc.DeferredLoadError, path, m_doc.DeferredLoadText, true);
    }
    m_doc.DeferredLoadError = 0;
    m_doc.DeferredLoadText.clear();
    SetTimer(false);
    if (m_context.RunState) {
        m_context.RunState->clear();
    }
}

bool FileCommands::LoadHarmonyFile(const QString& path) {
    // A missing file is reported before any window state changes.
    if (!QFileInfo::exists(path)) {
        return ReportLoadFailure(score::kLoadMissing, path, QString());
    }
    // The active canvas and the side panel are changed before loading and stay changed if the load
    // fails.
    m_state.ActiveCanvas = document::kMainCanvas;
    m_host.CloseSidePanel();

    // The whole file is read, checked, laid out and placed on a score of its own; the score
    // shown changes only once all of that has succeeded.
    score::LoadContext context;
    context.messages = &m_messages;
    // A catalogue's count, when there is a catalogue, takes precedence over the fixed
    // ChordDefinitionCount.
    context.chordDefinitionCount =
        m_context.Catalogue ? m_context.Catalogue->Count() : m_context.ChordDefinitionCount;
    auto loaded = score::LoadHarmonyScore(path, context);
    if (!loaded) {
        const score::LoadError& error = loaded.error();
        // A refused layout shows its detail at once and is never deferred to the timer.
        if (error.code == score::kLoadLayoutRefused) {
            m_prompter.Show(error.detail);
            return false;
        }
        return ReportLoadFailure(error.code, path, error.detail);
    }

    // The new header and exercise are put in place first because DrawStaves works on m_score. They
    // are rolled back if drawing fails.
    const document::HeaderRecord previousHeader = m_score.Header;
    const document::ExerciseRecord previousExercise = m_score.Exercise;
    m_score.Header = loaded->Header;
    m_score.Exercise = loaded->Exercise;
    // The window sizes its canvases and status panels for the new staves.
    if (!m_host.DrawStaves(m_score, m_statusBar, m_prompter)) {
        // The staves reported their own failure and left the previous score in place.
        m_score.Header = previousHeader;
        m_score.Exercise = previousExercise;
        return false;
    }
    // The path is set and the transient state reset before the whole score is replaced, so
    // ApplyLoadedFile sees the new exercise record. Callers such as OpenCommand and
    // RestoreRecovered detect success through CurrentFilePath, not through the return value.
    m_doc.CurrentFilePath = path;
    ResetTransientState(m_state);
    m_score = std::move(*loaded);
    ApplyLoadedFile(path);
    SetTimer(false);
    return false;
}

void FileCommands::ApplyLoadedFile(const QString& path) {
    document::ExerciseRecord& x = m_score.Exercise;
    // This applies the loaded exercise to the window in turn: caption, menus, input mode, note
    // choice, tempo, hint text, addresses and status panels.
    m_host.SetFrameCaption(FrameCaption(path, m_host.AuthorMode()));

    for (const char* name : {"mnuFileBmp", "mnuFileDetails", "mnuFilePrintMain", "mnuFileSave",
                             "mnuFileSaveAs", "mnuFileCorrect", "mnuFileNearest",
                             "mnuFileNearestHint", "mnuFileRobot", "mnuHelpHint"}) {
        m_commands.SetEnabled(QString::fromLatin1(name), true);
    }
    m_commands.SetEnabled(QStringLiteral("mnuFilePdf"), true);
    m_commands.SetEnabled(QStringLiteral("mnuFileExercises"), false);
    // The piano commands are only enabled here when MIDI is open. They are never disabled here.
    if (m_host.MidiIsOpen()) {
        m_commands.SetEnabled(QStringLiteral("mnuSelectPiano"), true);
        m_commands.SetEnabled(core::CommandStateTable::ToolButton(QStringLiteral("Piano")), true);
    }

    m_state.Mode = EditMode::Input;
    m_host.EnterInputMode();
    m_state.CurrentGlyph = core::GlyphOfNoteValue(x.BeatUnit);
    m_commands.SetImage(core::CommandStateTable::ToolButton(QStringLiteral("Note")),
                        NoteImage(m_state.CurrentGlyph));

    m_state.FreeNoteChoice = false;
    m_commands.SetChecked(QStringLiteral("mnuSelectFreeNote"), false);
    m_host.BarAction(QStringLiteral("Choice"));
    // Stems are reversed for soprano exercises and not for bass exercises.
    m_state.ReverseStem = !x.IsBassExercise();
    m_commands.SetChecked(QStringLiteral("mnuSelectReverse"), m_state.ReverseStem);
    m_host.BarAction(QStringLiteral("Reverse"));

    // With BeatUnit 4 and 4 beats: 60/4*4 + 240/4 = 60 + 60 = 120. With BeatUnit 8 and 3 beats:
    // 7.5*3 + 30 = 52.5, which is floored to 52.
    m_doc.Tempo =
        static_cast<int>(std::floor(60.0 / x.BeatUnit * x.BeatsPerMeasure + 240.0 / x.BeatUnit));
    m_host.SetTempo(m_doc.Tempo);

    const int hints = m_host.HintCount();
    // A hint made only of digits is a hint number. When it is above the host's hint count it is
    // replaced by a message: "12" with 10 hints is replaced, and with 0 hints nothing is ever
    // replaced.
    if (IsAllDigits(x.Advice) && hints > 0 && x.Advice.toLongLong() > hints) {
        x.Advice = m_messages.Text(core::msg::kExerciseHintMissing) + QStringLiteral("\r") + m_messages.Text(core::msg::kGetNewHintFile);
    }

    if (m_context.Settings) {
        UpdateAddress(m_context.Settings->HomePageAddress, x.HomePageAddress);
        UpdateAddress(m_context.Settings->MailAddress, x.MailAddress);
    }

    m_host.ClearChordNames();
    if (m_statusBar) {
        m_statusBar->SetPanel(QStringLiteral("File"), x.ClassificationCode);
        m_statusBar->SetPanel(StatusPanel(2), QString());
        m_statusBar->SetPanel(StatusPanel(3), QString());
        m_statusBar->SetPanel(QStringLiteral("Text"),
                              m_host.AuthorMode() ? ExerciseSummary() : x.ExerciseText);
    }

    // The freshly loaded score counts as unchanged.
    m_doc.DirtyFlag = false;
    m_doc.DialogAccepted = true;
    if (!document::IsStartExercise(x.ClassificationCode)) {
        m_host.FocusMainCanvas();
    }
    // NotifyChanged runs before the Loaded callback.
    m_editor.NotifyChanged();
    if (Loaded) {
        Loaded();
    }
}

void FileCommands::UpdateAddress(QString& settingsAddress, const QString& exerciseAddress) {
    // An empty offered address never replaces anything, and an empty setting takes any offered
    // address. Otherwise a higher leading version wins: "0005…" is replaced by "0007…", while
    // equal versions keep the current setting.
    if (exerciseAddress.isEmpty()) {
        return;
    }
    if (settingsAddress.isEmpty()) {
        settingsAddress = exerciseAddress;
        return;
    }
    // An address without a version number never replaces one that has a number.
    const std::optional<int> current = AddressVersion(settingsAddress);
    const std::optional<int> offered = AddressVersion(exerciseAddress);
    if (offered && (!current || *current < *offered)) {
        settingsAddress = exerciseAddress;
    }
}

QString FileCommands::ExerciseSummary() const {
    const document::ExerciseRecord& x = m_score.Exercise;
    QString text;
    // The level follows ValidChordCount: up to 5 is the root position, 6 to 9 the first inversion,
    // and 10 or more the second inversion. For example, 7 gives the first inversion. The
    // half-cadence count is added only when it is at least 1.
    if (x.ValidChordCount <= 5) {
        text = QStringLiteral("基本形 ");
    } else if (x.ValidChordCount <= 9) {
        text = QStringLiteral("第1転回形 ");
    } else {
        text = QStringLiteral("第2転回形 ");
    }
    text += x.IsBassExercise() ? QStringLiteral("バス課題 ") : QStringLiteral("ソプラノ課題 ");
    if (x.PracticeExercise != 0) {
        text += QStringLiteral("練習課題 ");
    }
    text += x.IsMinor() ? QStringLiteral("短調 ") : QStringLiteral("長調 ");
    if (x.HalfCadenceCount >= 1) {
        text += QStringLiteral("半終止:") + QString::number(x.HalfCadenceCount);
    }
    return text;
}

bool FileCommands::SaveCheck() {
    // This returns true when the caller may go on and replace the score. A start exercise is never
    // asked about, because its dirty flag is cleared first.
    if (m_state.KeyboardNote != 0) {
        m_editor.CommitKeyboardNote();
    }
    if (document::IsStartExercise(m_score.Exercise.ClassificationCode)) {
        m_doc.DirtyFlag = false;
    }
    if (!m_doc.DirtyFlag) {
        return true;
    }
    const IPrompter::Answer answer =
        m_prompter.Show(QStringLiteral("課題 ") + m_score.Exercise.ClassificationCode +
                            QStringLiteral(" の解答を保存しますか？"),
                        IPrompter::Icon::Question, IPrompter::Buttons::YesNoCancel);
    // With an exercise name the score is saved; without one the exercise is created. Either way,
    // going on depends only on whether that cleared DirtyFlag.
    if (answer == IPrompter::Answer::Yes) {
        if (!m_score.Exercise.ExerciseName.isEmpty()) {
            SaveCommand();
        } else {
            m_host.CreateExercise();
        }
        // A cancelled or failed save (or exercise creation) keeps the score.
        if (m_doc.DirtyFlag) {
            return false;
        }
        return true;
    }
    // No discards the changes, runs the Discarded callback and goes on. Cancel returns false.
    if (answer == IPrompter::Answer::No) {
        m_doc.DirtyFlag = false;
        if (Discarded) {
            Discarded();
        }
        return true;
    }
    return false;
}

void FileCommands::OpenCommand() {
    if (!SaveCheck()) {
        return;
    }
    m_host.CloseChordMemberWindow();
    document::FileDialogRequest request;
    request.Title = QStringLiteral("Open");
    request.Folder = m_doc.LastOpenPath.isEmpty() ? m_context.AppFolder : m_doc.LastOpenPath;
    request.Filter = kHarmonyFilter;
    const std::optional<QString> chosen = m_dialogs.OpenFileName(request);
    // A cancelled dialog clears DialogAccepted. An empty path returns without changing anything.
    if (!chosen) {
        m_doc.DialogAccepted = false;
        return;
    }
    if (chosen->isEmpty()) {
        return;
    }
    if (QFileInfo::exists(*chosen)) {
        // The next open dialog starts where a file could be opened, not where one was refused.
        LoadHarmonyFile(*chosen);
        // LastOpenPath is updated only when the load bound CurrentFilePath to the chosen file.
        if (m_doc.CurrentFilePath == *chosen) {
            m_doc.LastOpenPath = *chosen;
        }
    } else {
        m_prompter.Show(m_messages.Text(core::msg::kFileNotFound) + *chosen, IPrompter::Icon::Warning);
    }
}

}  // namespace quillane::editor
