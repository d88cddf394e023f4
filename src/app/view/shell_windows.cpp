// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/shell_windows.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include "app/command_map.h"
#include "editor/zoom.h"

namespace quillane::app::view {

namespace {
// The 学習記録 page's view of the progress store: the store opens when the page first asks,
// and the attempts still on their way to the file are written before the page reads them.
class StoreAttempts : public record::IAttemptSource {
public:
    // Keeps only a reference, so the ProgressFeature passed in must outlive this object.
    explicit StoreAttempts(ProgressFeature& progress) : m_progress(progress) {}
    std::vector<record::Attempt> Attempts() const override {
        // When Store() gives null, the page gets an empty list instead of an error.
        record::ProgressStore* store = m_progress.Store();
        if (!store) {
            return {};
        }
        store->Flush();
        return store->Attempts();
    }

private:
    ProgressFeature& m_progress;
};

// Rejects the open modal box or dialog; false when none is open. reject() ends a message box
// even when it has no Escape button (Yes / No).
bool DismissActiveModal() {
    // Only the topmost modal widget is dismissed per call. A box stacked beneath it stays open
    // until the next call, which the 50 ms start-up timer supplies.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return false;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        // A modal widget that is not a QDialog gets close(), which sends a close event the widget
        // may refuse. The function still reports true.
        modal->close();
    }
    return true;
}
}  // namespace

// The end of a session carried out on the windows.
class ShellWindows::SessionEndView : public ISessionEndView {
public:
    // Holds a reference to the ShellWindows that owns this view through m_sessionEndView, so the
    // view never outlives it.
    explicit SessionEndView(ShellWindows& windows) : m_windows(windows) {}
    bool DismissModal() override { return DismissActiveModal(); }
    // A zero-delay single shot queues the step until control returns to the event loop. With
    // m_windows as context, the step is dropped if the windows object is destroyed first.
    void Later(std::function<void()> step) override {
        QTimer::singleShot(0, &m_windows, std::move(step));
    }
    // While on, the timer fires every 50 ms, and its timeout rejects the active modal box. That
    // connection is made in InstallSignalHandling, so before that call starting the timer
    // dismisses nothing.
    void DismissStartupBoxes(bool on) override {
        if (on) {
            m_windows.m_startupDismiss.start(50);
        } else {
            m_windows.m_startupDismiss.stop();
        }
    }
    void CloseForSessionEnd() override {
        // m_ended is set first so the focus moves caused by closing the frame cannot start a
        // FormActivate. The 2000 ms timer is stopped so no shell tick runs during the shutdown.
        m_windows.m_ended = true;
        m_windows.m_timer3.stop();
        if (m_windows.m_frame) {
            m_windows.m_frame->CloseForSessionEnd();
        }
        // exit(0) ends the running event loop with code 0. Control returns here first, so the rest
        // of the caller's step still runs.
        QApplication::exit(0);
    }

private:
    ShellWindows& m_windows;
};

ShellWindows::ShellWindows(ProgramState& state, core::IPrompter& prompter,
                           CommandDispatcher& dispatcher, QString musicFontFamily)
    : m_state(state),
      m_prompter(prompter),
      m_dispatcher(dispatcher),
      m_musicFamily(std::move(musicFontFamily)),
      m_icons(state.shell.AppFolder),
      m_mirror(state.commands, [this](const QString& key) { return m_icons.Icon(key); }) {
    // The record notes the opening of every exercise from the start.
    m_progressFeature = std::make_unique<ProgressFeature>(
        ProgressFeature::State{state.shell, state.score, state.document, state.messages,
                               state.session},
        prompter);
    // The browser feature is created only in CreateBrowser, so a record stored before then
    // refreshes no catalogue marks.
    m_progressFeature->onStored = [this] {
        if (m_browserFeature) {
            m_browserFeature->RefreshCatalogueMarks();
        }
    };
    // The view must exist before SessionEnd, which keeps a reference to it.
    m_sessionEndView = std::make_unique<SessionEndView>(*this);
    m_sessionEnd = std::make_unique<SessionEnd>(*m_sessionEndView);
    // The interval is set here but the timer only runs once SetTimerInterval3(true) starts it.
    // Each tick is forwarded to the shell if one is set.
    m_timer3.setInterval(2000);
    connect(&m_timer3, &QTimer::timeout, this, [this] {
        if (m_shell) {
            m_shell->TimerInterval3Tick();
        }
    });
    // The connection covers focus changes anywhere in the application; the destructor removes it
    // before any window goes.
    connect(qApp, &QApplication::focusChanged, this, &ShellWindows::FocusChanged);
}

ShellWindows::~ShellWindows() {
    // Closing the frame moves the focus; the frame being destroyed must not be asked about it.
    disconnect(qApp, &QApplication::focusChanged, this, &ShellWindows::FocusChanged);
    // The features are released in this order, before the frame that several of them were given as
    // dialog parent is deleted. Deleting through data() is harmless when the guarded pointer is
    // already null.
    m_recoveryFeature.reset();
    m_recordPageFeature.reset();
    m_browserFeature.reset();
    m_optionsFeature.reset();
    delete m_splash.data();
    delete m_frame.data();
}

// --- start-up ---------------------------------------------------------------------------

void ShellWindows::CreateFrame() {
    // The command table gets the frame's initial states before the frame is built over it.
    ApplyFrameInitialState(m_state.commands);
    m_frame = new FrameWindow(m_state.commands, m_dispatcher, m_mirror);
    // Signals are watched from the frame's start on: one that comes while start-up shows a box
    // (no sound device, a recovery question) ends the program once start-up has returned.
    InstallSignalHandling(false);
    // m_shell may still be unset at this point; the author toggle is then not shown from here.
    if (m_state.shell.AuthorMode && m_shell) {
        m_shell->ShowAuthorToggle();
    }
    // Closing is allowed outright when no shell is set; otherwise the shell's FormQueryUnload
    // decides.
    m_frame->onQueryClose = [this] { return !m_shell || m_shell->FormQueryUnload(); };
    // FormUnload runs only while the score window still exists, because UnloadScoreWindow clears
    // m_score.
    m_frame->onClose = [this] {
        if (m_shell && m_score) {
            m_shell->FormUnload();
        }
    };
    m_frame->onClientResized = [this] {
        // The frame is maximised; when the screen hands it another size the children keep
        // filling it.
        if (!m_placed) {
            return;
        }
        // The size goes through FrameTwips, so the layout always sees the frame's outer size in
        // twips, borders included.
        int width = 0;
        int height = 0;
        FrameTwips(width, height);
        m_layout.Resize(width, height);
        ApplyLayout();
    };
}

void ShellWindows::ShowSplash() {
    m_splash = new SplashWindow(m_musicFamily);
    m_splash->ShowAndPaint();
}

void ShellWindows::WaitSplash() {
    if (m_splash) {
        m_splash->WaitShown(2000);
    }
}

void ShellWindows::CreateScoreWindow() {
    editor::view::ScoreViewSettings settings;
    settings.appFolder = m_state.shell.AppFolder;
    settings.keyNameLanguage = m_state.settings.KeyNameLanguage;
    settings.prompter = &m_prompter;
    // The score window is a child of the frame's client area. It stays hidden until
    // LoadScoreWindow shows it after FormLoad succeeds.
    m_score = new ScoreWindow(m_state.score, m_state.commands, m_mirror, m_icons, settings,
                              m_frame->ClientArea());
    m_score->hide();
    // Clicks before a shell is set are dropped; each accepted click runs inside the dispatcher's
    // Guard.
    m_score->onToolbarClick = [this](const QString& key) {
        if (m_shell) {
            m_dispatcher.Guard([this, &key] { m_shell->ToolbarClick(key); });
        }
    };
    m_score->onNoteEntry = [this](const QString& key) {
        if (m_shell) {
            m_dispatcher.Guard([this, &key] { m_shell->NoteEntryClick(key); });
        }
    };
    // The side panels get a callback that reapplies the whole layout whenever they change.
    m_sidePanels =
        std::make_unique<SidePanels>(m_state.layout, m_layout, [this] { ApplyLayout(); });
    ZoomFeature::Links zoomLinks;
    // Zoom growth reported before PlaceScoreWindow has set m_placed is ignored, because the first
    // placement already accounts for the current zoom.
    zoomLinks.scorePanelGrew = [this](int twips) {
        if (!m_placed) {
            return;  // the placement to come sizes the score window for the zoom
        }
        m_layout.ScorePanelGrew(twips);
        ApplyLayout();
    };
    zoomLinks.clientHeight = [this] { return m_frame->ClientArea()->height(); };
    // The zoom is reported frozen while the browser feature exists and its AllDisplayOn holds.
    zoomLinks.frozen = [this] { return m_browserFeature && m_browserFeature->AllDisplayOn(); };
    m_zoomFeature = std::make_unique<ZoomFeature>(*m_score, m_dispatcher,
                                                  m_state.shell.ViewSettingsPath, zoomLinks);
    EditorFeature::Links links;
    // Each link is a lambda read at call time, so a shell set after this method still reaches the
    // editor feature.
    links.shell = [this] { return m_shell; };
    links.setFrameCaption = [this](const QString& caption) { SetFrameCaption(caption); };
    links.focusMainCanvas = [this] { FocusMainCanvas(); };
    links.createExercise = [this] {
        // The chord feature is created further down in this method; the null checks cover calls
        // made before that.
        if (m_chordFeature) {
            m_chordFeature->CreateExercise();
        }
    };
    links.clearChordNames = [this] {
        if (m_chordFeature) {
            m_chordFeature->ClearChordNames();
        }
    };
    // The side panel is closed before the chord-member window.
    links.closeChordMemberWindow = [this] {
        // A score being shown needs the full width: the side panel goes first.
        if (m_sidePanels) {
            m_sidePanels->CloseSidePanel();
        }
        if (m_chordFeature) {
            m_chordFeature->CloseChordMemberWindow();
        }
    };
    m_editorFeature = std::make_unique<EditorFeature>(
        EditorFeature::State{m_state.shell, m_state.score, m_state.editor, m_state.document,
                             m_state.settings, m_state.commands, m_state.messages, m_state.hints,
                             m_state.chords, m_state.session},
        *m_score, m_prompter, m_dispatcher, std::move(links));
    // Entering the play mode slides the side panel out with the edit mode's marks.
    connect(&m_state.session, &DocumentSession::PlayModeLeavingEdit, this, [this] {
        if (m_sidePanels) {
            m_sidePanels->CloseSidePanel();
        }
    });
    // The recovery feature's end callback queues EndSession with zero delay, so the session ends
    // only after the recovery step has returned.
    m_recoveryFeature = std::make_unique<RecoveryFeature>(
        RecoveryFeature::State{m_state.score, m_state.document, m_state.session}, m_prompter,
        m_editorFeature->Files(),
        [this] { QTimer::singleShot(0, this, [this] { EndSession(); }); });
    // The recovery feature can ask at any time whether a session end was requested.
    m_recoveryFeature->SetSessionEnding([this] { return m_sessionEnd->Requested(); });
    ChordFeature::Links chordLinks;
    chordLinks.shell = [this] { return m_shell; };
    chordLinks.setFrameCaption = [this](const QString& caption) { SetFrameCaption(caption); };
    chordLinks.focusMainCanvas = [this] { FocusMainCanvas(); };
    chordLinks.dialogParent = m_frame;
    chordLinks.closeSidePanel = [this] {
        if (m_sidePanels) {
            m_sidePanels->CloseSidePanel();
        }
    };
    // The hint panel needs m_sidePanels, created above, and lives in the frame's client area.
    m_hintPanel = std::make_unique<SideHintPanel>(*m_sidePanels, m_frame->ClientArea(), m_prompter);
    chordLinks.hintPanel = m_hintPanel.get();
    m_chordFeature = std::make_unique<ChordFeature>(
        ChordFeature::State{m_state.score, m_state.editor, m_state.document, m_state.settings,
                            m_state.commands, m_state.messages, m_state.chords, m_state.session},
        *m_score, m_prompter, m_dispatcher, m_editorFeature->Editor(),
        m_editorFeature->Accidentals(), m_editorFeature->Files(), std::move(chordLinks));
    // The keyboard feature takes the editor and chord features, so both must be created before it.
    m_keyboardFeature = std::make_unique<KeyboardFeature>(
        KeyboardFeature::State{m_state.commands}, *m_score, m_prompter, m_dispatcher,
        *m_editorFeature, *m_chordFeature, [this] { return m_shell; });
    m_correctionFeature = std::make_unique<CorrectionFeature>(
        CorrectionFeature::State{m_state.score, m_state.editor, m_state.layout, m_state.shell,
                                 m_state.messages, m_state.chords},
        *m_score, m_prompter, m_dispatcher, *m_editorFeature, *m_sidePanels, m_frame->ClientArea(),
        [this] { return m_shell; });
    // The listed faults name elements of the score they were found in.
    connect(&m_state.session, &DocumentSession::ScoreReplaced, m_correctionFeature.get(),
            [this] { m_correctionFeature->ForgetFaults(); });
    // Every check outcome, with its chord tables, is passed on to the progress feature for
    // recording.
    m_correctionFeature->onChecked = [this](const correction::CheckOutcome& checked,
                                            const correction::ChordTables& tables) {
        m_progressFeature->Checked(checked, tables);
    };
    // The hint panel treats a congratulation as running only while the correction feature exists
    // and its timer is active.
    m_hintPanel->congratulationRunning = [this] {
        return m_correctionFeature && m_correctionFeature->CongratulationTimer().isActive();
    };
    m_playbackFeature = std::make_unique<PlaybackFeature>(
        PlaybackFeature::State{m_state.score, m_state.commands, m_state.messages, m_state.session},
        *m_score, m_prompter, m_dispatcher, *m_editorFeature, [this] { return m_shell; });
    m_printFeature = std::make_unique<PrintFeature>(
        PrintFeature::State{m_state.score, m_state.document, m_state.settings, m_state.chords,
                            m_state.messages},
        m_prompter, m_dispatcher, m_musicFamily, m_icons.Icon("Print"), m_frame);
    // After an undo or redo the chord-member window shows no chord.
    auto clearChordWindow = [this] {
        if (m_chordFeature) {
            // The error flag is reset before the chord names are cleared.
            m_chordFeature->Boxes().Window().errorShown = false;
            m_chordFeature->ClearChordNames();
        }
    };
    m_undoFeature = std::make_unique<UndoFeature>(
        UndoFeature::State{m_state.score, m_state.editor, m_state.document, m_state.commands,
                           m_state.session},
        *m_score, m_prompter, m_dispatcher, m_editorFeature->Editor(), clearChordWindow);
    m_scoreExportFeature = std::make_unique<ScoreExportFeature>(
        ScoreExportFeature::State{m_state.score, m_state.document, m_state.chords, m_state.session},
        *m_score, m_prompter, m_dispatcher, [this] { m_undoFeature->Settle(); });
    m_optionsFeature = std::make_unique<OptionsFeature>(
        OptionsFeature::State{m_state.score, m_state.settings, m_state.shell, m_state.messages,
                              m_state.hints, m_state.session},
        *m_score, m_prompter, m_dispatcher, m_hintPanel.get(), m_frame);
    // The chord-input hint's "do not show again" box is kept in the settings.
    m_hintPanel->Widget()->ChordHintClosed = [this](bool ticked) {
        // The tick box is stored as 1 or 0.
        m_state.settings.ChordHintSuppressed = ticked ? 1 : 0;
    };
    // The answer pane needs a taller score window.
    m_answerFeature = std::make_unique<AnswerFeature>(
        AnswerFeature::State{m_state.score, m_state.editor, m_state.document, m_state.shell,
                             m_state.commands, m_state.messages, m_state.chords, m_state.session},
        *m_score, m_prompter, m_dispatcher, *m_editorFeature, *m_correctionFeature,
        *m_playbackFeature, m_frame, [this](int twips) {
            // The order matters: first the placement for the requested height and the browser's
            // side, then the geometry is applied, and only then the panes are resized, so they fit
            // the new window size.
            PlaceForZoom(twips);
            m_layout.SetBrowserOnTop(m_state.layout.BrowserOnTop);
            ApplyLayout();
            SizeScorePanes();
        });
}

void ShellWindows::ShowFrame() {
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // The frame first takes the primary screen's available area; with no primary screen it
        // keeps its own geometry.
        m_frame->setGeometry(screen->availableGeometry());
    }
    m_frame->showMaximized();
    // Pending paint and layout events run now so the frame shows at once. User input is held back,
    // so no click can reach a half-built window.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShellWindows::CloseSplash() {
    if (m_splash) {
        // deleteLater lets the guarded m_splash go null once the splash is actually deleted.
        m_splash->close();
        m_splash->deleteLater();
    }
}

void ShellWindows::LoadScoreWindow() {
    // The score window is shown only when a shell is set, FormLoad returns true and the window
    // still exists.
    if (m_shell && m_shell->FormLoad() && m_score) {
        m_score->show();
    }
}

void ShellWindows::ShowBrowser() {
    if (m_browser) {
        m_browser->show();
        // repaint draws at once instead of waiting for the event loop.
        m_browser->repaint();
    }
}

void ShellWindows::ProcessEvents() {
    QApplication::processEvents();
}

void ShellWindows::UnloadFrame() {
    if (m_frame) {
        // The frame closes without the onQueryClose question and is deleted on a later pass of the
        // event loop.
        m_frame->CloseWithoutAsking();
        m_frame->deleteLater();
    }
}

// --- the score window's own steps ---------------------------------------------------------

void ShellWindows::FrameTwips(int& width, int& height) const {
    // Both sizes are the client area in pixels times kTwipsPerPixel, plus fixed margins. A client
    // of 100 px adds 100 × kTwipsPerPixel twips before the margin.
    const QWidget* client = m_frame->ClientArea();
    // The frame's outer size: the children leave 200 and 900 twips for borders and menus.
    width = client->width() * kTwipsPerPixel + 200;
    height = client->height() * kTwipsPerPixel + 900;
}

void ShellWindows::PlaceForZoom(int scoreTwips) {
    int width = 0;
    int height = 0;
    FrameTwips(width, height);
    // The height asked for, or more when the controls of the score window need it, both as
    // at 100 %; then the score panel's growth at its zoom, as far as the frame has room.
    const editor::view::ScoreView* view = m_score->ScorePanel();
    // growth is the score panel's extra height at the current zoom over full size, in twips. It is
    // negative when zoomed below full size: for example, 300 px at the zoom and 200 px at full
    // size give 100 × kTwipsPerPixel.
    const int growth =
        (view->PanelHeightAt(view->ZoomPercent()) - view->PanelHeightAt(editor::kFullSizePercent)) *
        kTwipsPerPixel;
    // Subtracting growth gives the window's natural height as at full size. The layout places
    // max(requested, natural), then ScorePanelGrew adds the growth back within the frame's room.
    const int natural = m_score->NaturalHeight() * kTwipsPerPixel - growth;
    m_layout.Place(width, height, std::max(scoreTwips, natural));
    m_layout.ScorePanelGrew(growth);
}

void ShellWindows::PlaceScoreWindow() {
    // 5000 twips, or more when the controls of the score window need it.
    PlaceForZoom(kScoreWindowHeightTwips);
    m_layout.SetBrowserOnTop(m_state.layout.BrowserOnTop);
    // From here on, client resizes and zoom growth change the layout.
    m_placed = true;
    ApplyLayout();
}

void ShellWindows::ApplyLayout() {
    // Twips become pixels by integer division, which rounds down. Null widgets, such as the
    // browser before CreateBrowser, are skipped.
    const auto apply = [](QWidget* widget, const TwipsRect& r) {
        if (widget) {
            widget->setGeometry(r.left / kTwipsPerPixel, r.top / kTwipsPerPixel,
                                r.width / kTwipsPerPixel, r.height / kTwipsPerPixel);
        }
    };
    apply(m_score, m_layout.Score());
    apply(m_browser, m_layout.Browser());
    if (m_sidePanels) {
        // The side panels are placed after the score and browser windows have their new geometry.
        m_sidePanels->Place();
    }
}

void ShellWindows::BuildToolbar() {
    m_score->BuildToolbar();
}

void ShellWindows::HideAnswerPane() {
    m_score->ScorePanel()->SetAnswerCanvasVisible(false);
}

void ShellWindows::SizeScorePanes() {
    m_score->ScorePanel()->FormResize();
}

void ShellWindows::DrawStaves() {
    m_score->ScorePanel()->DrawStaves();
}

void ShellWindows::SetTemplateFonts() {
    // The score panel draws notes, score symbols and braces in the music font it loaded;
    // what remains is to say so when that font could not be loaded.
    if (!m_score->ScorePanel()->MusicFontLoaded()) {
        // The message names the path built from AppFolder followed directly by the font's file
        // name.
        m_prompter.Show(QStringLiteral("楽譜フォントが見つかりません: ") + m_state.shell.AppFolder +
                        QStringLiteral("bravura.otf"));
    }
}

void ShellWindows::CreateBrowser(const QString& startingAddress) {
    // The browser starts hidden, and the layout is applied right away so it has its geometry
    // before ShowBrowser.
    m_browser = new BrowserWindow(m_frame->ClientArea());
    m_browser->SetStartingAddress(startingAddress);
    m_browser->hide();
    ApplyLayout();
    // The settings have just been read: the key panel speaks their language from now on.
    m_score->ScorePanel()->SetKeyNameLanguage(m_state.settings.KeyNameLanguage);
    BrowserFeature::Links links;
    links.applyLayout = [this] { ApplyLayout(); };
    links.focusMainCanvas = [this] { FocusMainCanvas(); };
    links.activateScoreWindow = [this] { ActivateScoreWindow(); };
    links.placeSidePanel = [this] {
        if (m_sidePanels) {
            m_sidePanels->Place();
        }
    };
    links.dialogParent = m_frame;
    m_browserFeature = std::make_unique<BrowserFeature>(
        BrowserFeature::State{m_state.layout, m_state.settings, m_state.shell, m_state.commands,
                              m_state.session},
        *m_browser, *m_score, m_layout, m_prompter, m_dispatcher, std::move(links));
    // Without a record the catalogue stays as shipped.
    if (!m_state.shell.ProgressPath.isEmpty()) {
        m_browserFeature->SetCatalogueMarks([this] { return m_progressFeature->CatalogueMarks(); });
    }
    // A source set earlier through SetAttemptSource is kept; only without one does the progress
    // store supply the attempts.
    if (!m_attempts) {
        m_storeAttempts = std::make_unique<StoreAttempts>(*m_progressFeature);
        m_attempts = m_storeAttempts.get();
    }
    m_recordPageFeature = std::make_unique<ProgressPageFeature>(
        ProgressPageFeature::State{m_state.shell, m_attempts}, *m_browserFeature, m_prompter,
        m_dispatcher, m_frame);
    // Loading comes last, after every link and the record page are in place.
    m_browserFeature->Load();
}

// The pointer is not owned. It is kept for a page created later and passed on at once to an
// existing page.
void ShellWindows::SetAttemptSource(record::IAttemptSource* attempts) {
    m_attempts = attempts;
    if (m_recordPageFeature) {
        m_recordPageFeature->SetAttemptSource(attempts);
    }
}

void ShellWindows::UnloadScoreWindow() {
    if (m_score) {
        m_score->hide();
        m_score->deleteLater();
        // Clearing right away makes every later m_score check fail, even before deleteLater has
        // run.
        m_score.clear();
    }
}

void ShellWindows::BarVisible(ScoreBar bar, bool visible, int heightTwips) {
    if (!m_score) {
        return;
    }
    // Any bar other than Toolbar selects the status bar. The layout then takes the bar's height in
    // twips, and the geometry is reapplied.
    m_score->SetBarVisible(bar == ScoreBar::Toolbar, visible);
    m_layout.BarVisible(visible, heightTwips);
    ApplyLayout();
}

void ShellWindows::BarVisible2(bool visible) {
    if (m_browser) {
        m_browser->SetToolbarVisible(visible);
    }
}

QString ShellWindows::FrameCaption() const {
    return m_frame ? m_frame->windowTitle() : QString();
}

void ShellWindows::SetFrameCaption(const QString& caption) {
    if (m_frame) {
        m_frame->setWindowTitle(caption);
    }
}

void ShellWindows::FocusMainCanvas() {
    if (m_score) {
        // The focus goes to the score panel's first canvas.
        m_score->ScorePanel()->Canvas(0)->setFocus();
    }
}

void ShellWindows::SetTimerInterval3(bool enabled) {
    if (enabled) {
        // start() uses the 2000 ms interval set in the constructor.
        m_timer3.start();
    } else {
        m_timer3.stop();
    }
}

void ShellWindows::UnloadOtherWindows() {
    if (m_browser) {
        m_browser->close();
    }
}

void ShellWindows::CloseFrame() {
    if (m_frame) {
        m_frame->close();
    }
}

void ShellWindows::InstallSignalHandling(bool started) {
    // The connections are made only once, but Install runs on every call, putting the handlers
    // back each time.
    if (!m_signalsWired) {
        m_signalsWired = true;
        connect(&m_signals, &SessionSignals::Received, this,
                [this](int) { m_sessionEnd->SignalReceived(); });
        connect(&m_startupDismiss, &QTimer::timeout, this, [] { DismissActiveModal(); });
    }
    // A failure only logs a warning; the program keeps running without watching the session
    // signals.
    if (!m_signals.Install()) {
        qWarning("Quillane: the session signals cannot be watched");
    }
    // Only a call with true tells SessionEnd that start-up is over; CreateFrame passes false.
    if (started) {
        m_sessionEnd->StartupOver();
    }
}

void ShellWindows::EndSession() {
    m_sessionEnd->End();
}

void ShellWindows::EndProgram() {
    // As with CloseForSessionEnd, m_ended blocks any later activation and the timer stops before
    // the frame closes.
    m_ended = true;
    m_timer3.stop();
    if (m_frame) {
        m_frame->CloseWithoutAsking();
    }
    QApplication::exit(0);
}

// --- activation ----------------------------------------------------------------------------

void ShellWindows::ActivateScoreWindow() {
    // m_activating stops re-entry: focus moves during FormActivate call FocusChanged, which would
    // otherwise start a nested activation.
    if (!m_shell || !m_score || m_activating || m_ended) {
        return;
    }
    m_activating = true;
    m_dispatcher.Guard([this] { m_shell->FormActivate(); });
    m_activating = false;
}

void ShellWindows::FocusChanged(QWidget* old, QWidget* now) {
    // The score window becomes active when the focus comes into it from another window of the
    // frame (the content browser hands it over this way).
    if (!m_score || !m_frame || old == nullptr || now == nullptr) {
        return;
    }
    // A widget counts as inside the score window when it is the window itself or one of its
    // descendants.
    const bool nowInScore = m_score->isAncestorOf(now) || now == m_score;
    const bool oldInScore = m_score->isAncestorOf(old) || old == m_score;
    // Activation needs focus moving into the score window from a widget of the frame outside it.
    // Focus arriving from another top-level window is ignored.
    if (nowInScore && !oldInScore && m_frame->isAncestorOf(old)) {
        ActivateScoreWindow();
    }
}

}  // namespace quillane::app::view
