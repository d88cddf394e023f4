// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/frame_layout.h"
#include "app/program_state.h"
#include "app/session_end.h"
#include "app/shell.h"
#include "app/shell_view.h"
#include "app/startup.h"
#include "app/view/answer_feature.h"
#include "app/view/browser_feature.h"
#include "app/view/browser_window.h"
#include "app/view/chord_feature.h"
#include "app/view/command_mirror.h"
#include "app/view/correction_feature.h"
#include "app/view/editor_feature.h"
#include "app/view/frame_window.h"
#include "app/view/keyboard_feature.h"
#include "app/view/options_feature.h"
#include "app/view/playback_feature.h"
#include "app/view/print_feature.h"
#include "app/view/progress_feature.h"
#include "app/view/progress_page_feature.h"
#include "app/view/recovery_feature.h"
#include "app/view/score_export_feature.h"
#include "app/view/score_window.h"
#include "app/view/session_signals.h"
#include "app/view/side_hint_panel.h"
#include "app/view/side_panels.h"
#include "app/view/splash_window.h"
#include "app/view/toolbar_icons.h"
#include "app/view/undo_feature.h"
#include "app/view/zoom_feature.h"

namespace quillane::app::view {

// The program's windows: creates the frame, splash, score window and content browser in the
// order of the start-up sequence, places them in twips, and carries out what the shell logic
// asks of them. Construct it, then the Shell with it as its view, then call SetShell.
class ShellWindows : public QObject, public IStartupHost, public IShellView {
    Q_OBJECT
public:
    ShellWindows(ProgramState& state, core::IPrompter& prompter, CommandDispatcher& dispatcher,
                 QString musicFontFamily);
    ~ShellWindows() override;

    void SetShell(Shell* shell) { m_shell = shell; }

    FrameWindow* Frame() const { return m_frame; }
    ScoreWindow* Score() const { return m_score; }
    BrowserWindow* Browser() const { return m_browser; }
    const FrameLayout& Layout() const { return m_layout; }
    // The side panel beside the score window (hint panel, correction window).
    SidePanels* Panels() const { return m_sidePanels.get(); }
    CorrectionFeature* Correction() const { return m_correctionFeature.get(); }
    ProgressFeature* Progress() const { return m_progressFeature.get(); }
    PlaybackFeature* Playback() const { return m_playbackFeature.get(); }
    BrowserFeature* BrowserPart() const { return m_browserFeature.get(); }
    ZoomFeature* Zoom() const { return m_zoomFeature.get(); }
    ProgressPageFeature* ProgressPart() const { return m_recordPageFeature.get(); }
    // Where the 学習記録 page reads the student's record from instead of the progress store
    // (nullptr: an empty record).
    void SetAttemptSource(record::IAttemptSource* attempts);

    // The score window becomes active (start-up end, focus coming from another window).
    void ActivateScoreWindow();
    // Ends the program at the end of a session (a signal, a logout without interaction):
    // open dialogs are dismissed, then the frame closes through the normal close path without
    // the save question (the unsaved work goes to the recovery copy) and the program ends
    // with status 0.
    void EndSession();
    // Watches SIGTERM, SIGINT and SIGHUP: from the frame's creation (a signal during start-up
    // dismisses its boxes and ends the program once start-up has returned) and again,
    // `started`, once start-up is over and the web engine has put its dispositions in place.
    void InstallSignalHandling(bool started);
    RecoveryFeature* Recovery() const { return m_recoveryFeature.get(); }

    // IStartupHost
    void CreateFrame() override;
    void ShowSplash() override;
    void WaitSplash() override;
    void CreateScoreWindow() override;
    void ShowFrame() override;
    void CloseSplash() override;
    void LoadScoreWindow() override;
    void ShowBrowser() override;
    void ProcessEvents() override;
    void UnloadFrame() override;

    // IShellView
    void PlaceScoreWindow() override;
    void BuildToolbar() override;
    void HideAnswerPane() override;
    void SizeScorePanes() override;
    void DrawStaves() override;
    void SetTemplateFonts() override;
    void CreateBrowser(const QString& startingAddress) override;
    void UnloadScoreWindow() override;
    void BarVisible(ScoreBar bar, bool visible, int heightTwips) override;
    void BarVisible2(bool visible) override;
    QString FrameCaption() const override;
    void SetFrameCaption(const QString& caption) override;
    void FocusMainCanvas() override;
    void SetTimerInterval3(bool enabled) override;
    void UnloadOtherWindows() override;
    void CloseFrame() override;
    void EndProgram() override;

private:
    void ApplyLayout();
    void FrameTwips(int& width, int& height) const;
    // Places the score window (at least scoreTwips high at 100 %, grown with the score
    // panel's zoom) and the browser under it.
    void PlaceForZoom(int scoreTwips);
    void FocusChanged(QWidget* old, QWidget* now);

    ProgramState& m_state;
    core::IPrompter& m_prompter;
    CommandDispatcher& m_dispatcher;
    QString m_musicFamily;
    Shell* m_shell = nullptr;
    ToolbarIcons m_icons;
    CommandMirror m_mirror;
    FrameLayout m_layout;
    QPointer<FrameWindow> m_frame;
    QPointer<ScoreWindow> m_score;
    QPointer<BrowserWindow> m_browser;
    QPointer<SplashWindow> m_splash;
    std::unique_ptr<SidePanels> m_sidePanels;
    std::unique_ptr<SideHintPanel> m_hintPanel;
    std::unique_ptr<EditorFeature> m_editorFeature;          // note editing and harmony files
    std::unique_ptr<ChordFeature> m_chordFeature;            // chord boxes and the author commands
    std::unique_ptr<KeyboardFeature> m_keyboardFeature;      // keys of the main canvas
    std::unique_ptr<ProgressFeature> m_progressFeature;      // the student's record
    std::unique_ptr<CorrectionFeature> m_correctionFeature;  // the Correct command
    std::unique_ptr<PrintFeature> m_printFeature;            // preview, printing, bitmap and PDF
    std::unique_ptr<UndoFeature> m_undoFeature;              // undo and redo
    std::unique_ptr<ScoreExportFeature> m_scoreExportFeature;  // MusicXML and MIDI files
    std::unique_ptr<PlaybackFeature> m_playbackFeature;        // the play mode
    std::unique_ptr<BrowserFeature> m_browserFeature;          // web view, links, layout modes
    std::unique_ptr<ProgressPageFeature> m_recordPageFeature;  // the 学習記録 page
    std::unique_ptr<record::IAttemptSource> m_storeAttempts;    // the page's view of the store
    record::IAttemptSource* m_attempts = nullptr;
    std::unique_ptr<OptionsFeature> m_optionsFeature;          // options, hint, help, version
    std::unique_ptr<AnswerFeature> m_answerFeature;            // Answer by PC
    std::unique_ptr<RecoveryFeature> m_recoveryFeature;        // autosave, recovery, signals
    std::unique_ptr<ZoomFeature> m_zoomFeature;                // the score panel's zoom
    class SessionEndView;
    std::unique_ptr<SessionEndView> m_sessionEndView;
    std::unique_ptr<SessionEnd> m_sessionEnd;
    SessionSignals m_signals;
    bool m_signalsWired = false;
    QTimer m_startupDismiss;
    QTimer m_timer3;
    bool m_placed = false;
    bool m_activating = false;
    bool m_ended = false;
};

}  // namespace quillane::app::view
