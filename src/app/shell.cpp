// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell.h"

#include <QDir>
#include <QRandomGenerator>

#include "app/command_map.h"
#include "core/message_ids.h"
#include "core/pitch.h"

namespace quillane::app {

using core::CommandStateTable;
using core::IPrompter;
using editor::EditMode;

namespace {

// Lamp colours are the view's business; the table only says lit or not.
QString Lamp1(int i) {
    // Both helpers give names of entries in the command-state table, so lighting a lamp means
    // checking it. Lamp1 indices 0 to 2 are the mode lamps and Lamp2 indices 0 to 4 are the option
    // lamps; for example, Lamp2(3) gives "lblLed2(3)".
    return QStringLiteral("lblLed1(%1)").arg(i);
}
QString Lamp2(int i) {
    return QStringLiteral("lblLed2(%1)").arg(i);
}
// Tb maps a toolbar key to its table name through CommandStateTable::ToolButton; Name only turns a
// Latin-1 literal into a QString.
QString Tb(const char* key) {
    return CommandStateTable::ToolButton(QString::fromLatin1(key));
}
QString Name(const char* name) {
    return QString::fromLatin1(name);
}

// Heights in twips passed to BarVisible, which resizes the score window by that amount. The view
// toggles and the settings path in FormLoad use the same constants, so both move the window
// equally.
constexpr int kToolbarHeightTwips = 650;
constexpr int kStatusBarHeightTwips = 300;

}  // namespace

// A result of 0 means an unknown glyph. The warning is shown but the 0 is still returned, so each
// caller has to test for it.
int NoteValueOfGlyphChecked(const QString& glyph, const core::MessageTable& messages,
                            IPrompter& prompter) {
    const int value = core::NoteValueOfGlyph(glyph);
    if (value == 0) {
        messages.Show(prompter, core::msg::kUnknownNoteGlyph, IPrompter::Icon::Warning);
    }
    return value;
}

Shell::Shell(ProgramState& state, IPrompter& prompter, CommandDispatcher& dispatcher,
             playback::MidiOutput& midi, IShellView& view)
    : m_state(state), m_prompter(prompter), m_dispatcher(dispatcher), m_midi(midi), m_view(view) {}

// The lambdas capture this, the command table and the settings record by reference, so all three
// must outlive the dispatcher's use of these handlers.
void Shell::RegisterCommands() {
    CommandDispatcher& d = m_dispatcher;
    CommandStateTable& c = m_state.commands;
    document::SettingsRecord& s = m_state.settings;

    d.Register("mnuFileExit", [this] { m_view.CloseFrame(); });
    // The new checked state of the author toggle shows or hides all the listed file-menu items
    // together.
    d.Register("mnuFileView", [&c] {
        const bool shown = c.Toggle("mnuFileView");
        for (const char* name :
             {"mnuFileNew", "mnuFileExercises", "mnuFileModify", "mnuFileDetails", "mnuFileRobot",
              "mnuFileBmp", "mnuFilePdf", "mnuFileBar3", "mnuFileBar4"}) {
            c.SetVisible(Name(name), shown);
        }
    });

    d.Register("mnuSelectEdit", [this] { EnterMode(EditMode::Edit); });
    d.Register("mnuSelectWrite", [this] { EnterMode(EditMode::Input); });
    d.Register("mnuSelectPiano", [this] { EnterPlayMode(); });
    // The checked state is copied into the editor, and the dot, bar and value-choice items follow
    // it. BarAction("Choice") then brings the toolbar button and lamps in line with the menu
    // check.
    d.Register("mnuSelectFreeNote", [this, &c] {
        const bool on = c.Toggle("mnuSelectFreeNote");
        m_state.editor.FreeNoteChoice = on;
        for (const char* name : {"mnuSelectBar2", "mnuSelectDot", "mnuSelectChoice"}) {
            c.SetVisible(Name(name), on);
        }
        BarAction("Choice");
    });
    // These toggles keep their state in the menu check (and, for Reverse and Dot, the editor flag
    // too). BarAction reads that check back to set the button and the lamp.
    d.Register("mnuSelectReverse", [this, &c] {
        m_state.editor.ReverseStem = c.Toggle("mnuSelectReverse");
        BarAction("Reverse");
    });
    d.Register("mnuSelectDot", [this, &c] {
        m_state.editor.Dot = c.Toggle("mnuSelectDot");
        BarAction("Dot");
    });
    d.Register("mnuPlayAutoReturn", [this, &c] {
        c.Toggle("mnuPlayAutoReturn");
        BarAction("RtnHead");
    });
    d.Register("mnuPlayRepeat", [this, &c] {
        c.Toggle("mnuPlayRepeat");
        BarAction("Repeat");
    });
    // ChooseNoteValue turns the image key into the checked value item and the Note button's image.
    d.Register("mnuSelectChoiceWhole", [this] { ChooseNoteValue("NoteW"); });
    d.Register("mnuSelectChoiceHalf", [this] { ChooseNoteValue("NoteH"); });
    d.Register("mnuSelectChoiceQuarter", [this] { ChooseNoteValue("NoteQ"); });
    d.Register("mnuSelectChoiceEighth", [this] { ChooseNoteValue("NoteE"); });

    // View toggles; each keeps its option in the settings record at once (booleans -1/0,
    // the two browser options as the checked state plus 2: 1 shown, 2 hidden).
    d.Register("mnuViewToolBarMain", [this, &c, &s] {
        const bool on = c.Toggle("mnuViewToolBarMain");
        m_view.BarVisible(ScoreBar::Toolbar, on, kToolbarHeightTwips);
        s.ToolbarShown = on ? -1 : 0;
    });
    d.Register("mnuViewStatusbar", [this, &c, &s] {
        const bool on = c.Toggle("mnuViewStatusbar");
        m_view.BarVisible(ScoreBar::StatusBar, on, kStatusBarHeightTwips);
        s.StatusBarShown = on ? -1 : 0;
    });
    d.Register("mnuViewToolbarBrowser", [this, &c, &s] {
        const bool on = c.Toggle("mnuViewToolbarBrowser");
        m_view.BarVisible2(on);
        // FormLoad treats every value except 2 as shown, and it rewrites a stored 0 to 1.
        s.BrowserToolbarState = on ? 1 : 2;
    });
    d.Register("mnuViewChordMember",
               [&c, &s] { s.ChordMemberShown = c.Toggle("mnuViewChordMember") ? -1 : 0; });
    d.Register("mnuViewNotePanel",
               [&c, &s] { s.NotePanelShown = c.Toggle("mnuViewNotePanel") ? -1 : 0; });
    d.Register("mnuViewBrowsStart",
               [&c, &s] { s.BrowserStartPage = c.Toggle("mnuViewBrowsStart") ? 1 : 2; });

    // EndProgram on this path skips the close steps, so FormUnload does not run and the settings
    // are not written.
    d.SetFatalChordGroupHandler([this] { FatalChordGroupExit(); });
}

// With no settings file, or a stored start page of 1, the page is zmrtop.html. Any other value
// from a file, 2 included, gives commframe.html. The page is appended to AppFolder, the content
// folder and a '/'.
QString Shell::BrowserStartingAddress(bool settingsFromFile, int browserStartPage) const {
    const QString page = (!settingsFromFile || browserStartPage == 1)
                             ? QStringLiteral("zmrtop.html")
                             : QStringLiteral("commframe.html");
    return m_state.shell.AppFolder + QString::fromLatin1(document::kContentFolderName) +
           QLatin1Char('/') + page;
}

// RunStartup checks RunState for End after the score window's load and then unloads the frame.
// Every failure branch in FormLoad ends here.
void Shell::FailLoad() {
    m_state.shell.RunState = kRunStateEnd;
    m_view.UnloadScoreWindow();
}

// The settings are read before the browser is created because its starting address depends on
// them. Any exception from these steps reaches the catch below, which shows the error and unloads
// the window like the explicit failures.
bool Shell::FormLoad() {
    ShellState& shell = m_state.shell;
    CommandStateTable& c = m_state.commands;
    try {
        m_view.PlaceScoreWindow();
        m_view.BuildToolbar();
        c.SetImage(Tb("Note"), QStringLiteral("NoteH"));
        m_state.score.Exercise.MeasureCount = 0;
        m_view.HideAnswerPane();

        const auto chords = m_state.chords.Load(shell.AppFolder + "Chord2.crd");
        // A missing catalogue shows its message-table warning, while any other load error shows
        // its own description; both stop the load.
        if (!chords && chords.error().status == core::ChordLoadError::Status::Missing) {
            m_state.messages.Show(m_prompter, core::msg::kChordFileMissing,
                                  IPrompter::Icon::Warning);
            FailLoad();
            return false;
        }
        if (!chords) {
            m_prompter.Show(chords.error().description);
            FailLoad();
            return false;
        }

        if (m_state.hints.Load(shell.AppFolder + "Hint.mgt") !=
            core::MessageTable::LoadStatus::Ok) {
            // Without hints the hint commands find nothing; the program goes on.
            m_state.hints.LoadFromText(QString());
            m_state.messages.Show(m_prompter, core::msg::kHintMissing);
        }

        m_view.SizeScorePanes();
        m_view.DrawStaves();
        m_view.SetTemplateFonts();
        // The help collection built from data/help with the program (Qt Help).
        shell.HelpFile = shell.AppFolder + "help/ZMR.qhc";

        // A missing or damaged file gives the defaults.
        const auto read = document::ReadSettingsFile(shell.SettingsPath);
        // A failed read leaves a default SettingsRecord. Whether the file was read decides the
        // browser's starting page and whether the block below runs.
        m_state.settings = read.value_or(document::SettingsRecord());
        shell.SettingsFileExisted = read.has_value();
        const document::SettingsRecord& s = m_state.settings;

        m_view.CreateBrowser(BrowserStartingAddress(read.has_value(), s.BrowserStartPage));

        // Only a settings file that was read can hide the bars. With the defaults the bars stay as
        // built, while the menu checks below are set from the record in both cases.
        if (read.has_value()) {
            c.SetChecked("mnuViewChordMember", s.ChordMemberShown != 0);
            c.SetChecked("mnuViewNotePanel", s.NotePanelShown != 0);
            if (s.StatusBarShown == 0) {
                m_view.BarVisible(ScoreBar::StatusBar, false, kStatusBarHeightTwips);
            }
            if (s.ToolbarShown == 0) {
                m_view.BarVisible(ScoreBar::Toolbar, false, kToolbarHeightTwips);
            }
            // The fix is made in the record itself, which s also refers to. BarVisible2 therefore
            // sees 1, and FormUnload's later write stores 1.
            if (m_state.settings.BrowserToolbarState == 0) {
                m_state.settings.BrowserToolbarState = 1;
            }
            m_view.BarVisible2(s.BrowserToolbarState != 2);
        }
        // These run whether or not the file was read, so the view-menu checks always match the
        // record.
        c.SetChecked("mnuViewStatusbar", s.StatusBarShown != 0);
        c.SetChecked("mnuViewToolBarMain", s.ToolbarShown != 0);
        c.SetChecked("mnuViewToolbarBrowser", s.BrowserToolbarState != 2);
        c.SetChecked("mnuViewBrowsStart", s.BrowserStartPage != 2);

        // EnterPlayMode does nothing until mnuSelectPiano is enabled again.
        c.SetEnabled("mnuSelectPiano", false);
        c.SetEnabled(Tb("Piano"), false);
        // Loading starts in edit mode with free note choice off. BarAction("Choice") then hides
        // the Dot and Note buttons and lamp 2 to match.
        EnterMode(EditMode::Edit);
        c.SetChecked("mnuSelectFreeNote", false);
        m_state.editor.FreeNoteChoice = false;
        BarAction("Choice");

        // Work left unsaved by an instance that was killed or crashed comes first; a restored
        // score takes the start exercise's place.
        if (!m_state.session.OfferRecovery()) {
            OpenStartExercise();
        }
        return true;
    } catch (const std::exception& error) {
        m_prompter.Show(QString::fromUtf8(error.what()));
        FailLoad();
        return false;
    }
}

// Picks one readable st*.hm file from the application folder at random; with none, nothing is
// loaded. For example, three matches give bounded(3), an index from 0 to 2, taken in name order.
void Shell::OpenStartExercise() {
    const QStringList files =
        QDir(m_state.shell.AppFolder)
            .entryList({QStringLiteral("st*.hm")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty()) {
        return;
    }
    QRandomGenerator generator = QRandomGenerator::securelySeeded();
    const QString path =
        m_state.shell.AppFolder + files[static_cast<int>(generator.bounded(files.size()))];
    m_state.session.LoadHarmonyFile(path);
}

// The timer is armed first so that a load error left by LoadHarmonyFile can be reported by the
// tick. Every path without such an error stops the timer again before returning.
void Shell::FormActivate() {
    ShellState& shell = m_state.shell;
    shell.TimerInterval3Enabled = true;
    m_view.SetTimerInterval3(true);
    // The caption is set only when empty, so an existing caption is kept.
    if (m_view.FrameCaption().isEmpty()) {
        m_view.SetFrameCaption(QStringLiteral("Quillane"));
    }
    // At the first activation RunState still holds the start marker. With no command-line file
    // nothing is loaded. Otherwise a cancelled save check clears RunState, and a passed one makes
    // the command-line path the file to load.
    if (shell.RunState == kRunStateStart) {
        if (shell.CommandLinePath.isEmpty()) {
            shell.TimerInterval3Enabled = false;
            m_view.SetTimerInterval3(false);
            return;
        }
        // A score restored at start is not replaced by the command-line file unasked.
        if (!m_state.session.SaveCheck()) {
            shell.RunState.clear();
            shell.TimerInterval3Enabled = false;
            m_view.SetTimerInterval3(false);
            return;
        }
        shell.RunState = shell.CommandLinePath;
    }
    // RunState now holds a file path. LoadHarmonyFile returning true means an error is left, and
    // with the timer armed RunState stays set until the tick clears it.
    if (!shell.RunState.isEmpty() && shell.RunState != kRunStateEnd) {
        const bool errorLeft = m_state.session.LoadHarmonyFile(shell.RunState);
        if (errorLeft && shell.TimerInterval3Enabled) {
            return;  // the timer reports the error and clears RunState
        }
        shell.RunState.clear();
        shell.TimerInterval3Enabled = false;
        m_view.SetTimerInterval3(false);
        return;
    }
    // An empty RunState means nothing is pending, so focus goes to the main canvas; for End, only
    // the timer is stopped.
    if (shell.RunState.isEmpty()) {
        m_view.FocusMainCanvas();
    }
    shell.TimerInterval3Enabled = false;
    m_view.SetTimerInterval3(false);
}

// The tick disarms the timer first, so it fires once. The deferred error is reported through the
// dispatcher's Guard, and RunState keeps only the Start and End markers while any path is dropped.
void Shell::TimerInterval3Tick() {
    ShellState& shell = m_state.shell;
    shell.TimerInterval3Enabled = false;
    m_view.SetTimerInterval3(false);
    if (m_state.session.HasOwner()) {
        m_dispatcher.Guard([this] { m_state.session.ReportDeferredLoadError(); });
    }
    if (shell.RunState != kRunStateEnd && shell.RunState != kRunStateStart) {
        shell.RunState.clear();
    }
}

bool Shell::FormQueryUnload() {
    return m_state.session.SaveCheck();
}

// The closing announcement comes first and the End state last. A failed settings write shows its
// error, and the close still goes on.
void Shell::FormUnload() {
    m_state.session.AnnounceClosing();
    m_midi.CloseMidiOutput();
    if (const auto written =
            document::WriteSettingsFile(m_state.shell.SettingsPath, m_state.settings);
        !written) {
        m_prompter.Show(written.error());
    }
    m_view.UnloadOtherWindows();
    m_state.shell.RunState = kRunStateEnd;
}

// Two boxes are shown (an error, then a warning) before the MIDI output is closed and EndProgram
// ends the program at once.
void Shell::FatalChordGroupExit() {
    m_prompter.Show(
        QStringLiteral(
            "和音の種類を取得できませんでした。最新の和音定義ファイルを入手してください。"),
        IPrompter::Icon::Error);
    m_prompter.Show(QStringLiteral("Quillaneを終了します。"), IPrompter::Icon::Warning);
    m_midi.CloseMidiOutput();
    m_view.EndProgram();
}

// The menu check is the source: each option key copies its menu item's state to its button and
// lamp. Play, Stop and Head run their menu commands, and the mode keys only reach the lamp update
// at the end.
void Shell::BarAction(const QString& key) {
    CommandStateTable& c = m_state.commands;
    if (key == "Choice") {
        const bool on = c.IsChecked("mnuSelectFreeNote");
        c.SetChecked(Tb("Choice"), on);
        c.SetChecked(Lamp2(0), on);
        c.SetVisible(Tb("Dot"), on);
        c.SetVisible(Tb("Note"), on);
        c.SetVisible(Lamp2(2), on);
    } else if (key == "Reverse") {
        const bool on = c.IsChecked("mnuSelectReverse");
        c.SetChecked(Tb("Reverse"), on);
        QString& glyph = m_state.editor.CurrentGlyph;
        // The whole-note glyph "w" is left alone; other glyphs are upper case when reversed and
        // lower case otherwise. The image is cut to five characters before the optional 'r', so
        // "NoteQr" with Reverse off becomes "NoteQ", and "NoteE" with it on becomes "NoteEr".
        if (glyph != "w") {
            QString image = c.Get(Tb("Note")).image;
            // An empty image falls back to NoteH, the image FormLoad sets.
            if (image.isEmpty()) {
                image = QStringLiteral("NoteH");
            }
            image = image.left(5);
            glyph = on ? glyph.toUpper() : glyph.toLower();
            c.SetImage(Tb("Note"), on ? image + QLatin1Char('r') : image);
        }
        c.SetChecked(Lamp2(1), on);
    } else if (key == "Dot" || key == "RtnHead" || key == "Repeat") {
        // Dot pairs with mnuSelectDot and lamp 2, RtnHead with mnuPlayAutoReturn and lamp 3, and
        // Repeat with mnuPlayRepeat and lamp 4. The key itself is the toolbar name.
        const char* menu = key == "Dot"       ? "mnuSelectDot"
                           : key == "RtnHead" ? "mnuPlayAutoReturn"
                                              : "mnuPlayRepeat";
        const int lamp = key == "Dot" ? 2 : key == "RtnHead" ? 3 : 4;
        const bool on = c.IsChecked(Name(menu));
        c.SetChecked(CommandStateTable::ToolButton(key), on);
        c.SetChecked(Lamp2(lamp), on);
    } else if (key == "Play") {
        m_dispatcher.Run("mnuPlayPlay");
    } else if (key == "Stop") {
        m_dispatcher.Run("mnuPlayStop");
    } else if (key == "Head") {
        m_dispatcher.Run("mnuPlayHead");
    }
    if (key == "Write" || key == "Edit" || key == "Piano") {
        for (int i = 0; i < 3; ++i) {
            // Lamp i is lit when the mode's integer value is i + 1, so a mode valued 1, 2 or 3
            // lights exactly one lamp.
            c.SetChecked(Lamp1(i), static_cast<int>(m_state.editor.Mode) == i + 1);
        }
    }
}

// Play mode shows the tempo, the indicators and the active canvas's play bar, and hides the
// editing buttons; the other modes do the reverse. For example, an ActiveCanvas of 1 gives
// linPlayBar(1) and imgPlayBar(1).
void Shell::ModeChange(EditMode mode) {
    CommandStateTable& c = m_state.commands;
    const bool play = mode == EditMode::Play;
    const QString canvas = QString::number(m_state.editor.ActiveCanvas);
    for (const QString& name :
         {QStringLiteral("lblIndicator(0)"), QStringLiteral("lblIndicator(1)"),
          QStringLiteral("lblIndicator(2)"), QStringLiteral("fraTempo"), QStringLiteral("sldTempo"),
          QStringLiteral("linPlayBar(") + canvas + ')',
          QStringLiteral("imgPlayBar(") + canvas + ')', QStringLiteral("lblPlayIndicator(0)"),
          QStringLiteral("lblPlayIndicator(1)"), Lamp2(3), Lamp2(4)}) {
        c.SetVisible(name, play);
    }
    for (const char* key : {"RtnHead", "Repeat", "Play", "Stop", "Head", "Separator9",
                            "Separator10", "Separator11"}) {
        c.SetVisible(Tb(key), play);
    }
    for (const char* key :
         {"Choice", "Reverse", "Sharp", "Flat", "Hint", "Separator6", "Separator7", "Separator8"}) {
        c.SetVisible(Tb(key), !play);
    }
    c.SetVisible(Lamp2(0), !play);
    c.SetVisible(Lamp2(1), !play);
    // This follows the same rule as BarAction("Choice"), and it also hides these controls in play
    // mode.
    const bool freeChoice = !play && c.IsChecked("mnuSelectFreeNote");
    c.SetVisible(Tb("Dot"), freeChoice);
    c.SetVisible(Tb("Note"), freeChoice);
    c.SetVisible(Lamp2(2), freeChoice);
    // With measures present, BarAction("Head") runs mnuPlayHead and the canvas resets to 0.
    // FormLoad sets MeasureCount to 0, so this is skipped during the load.
    if (m_state.score.Exercise.MeasureCount > 0) {
        BarAction("Head");
        m_state.editor.ActiveCanvas = 0;
    }
}

// This re-enables Reverse and free choice, which EnterPlayMode disables. A keyboard note in
// progress is finished first, and the play menu is hidden.
void Shell::EnterMode(EditMode mode) {
    CommandStateTable& c = m_state.commands;
    c.SetChecked("mnuSelectEdit", mode == EditMode::Edit);
    c.SetChecked("mnuSelectWrite", mode == EditMode::Input);
    c.SetChecked("mnuSelectPiano", false);
    c.SetEnabled("mnuSelectReverse", true);
    c.SetEnabled("mnuSelectFreeNote", true);
    if (m_state.editor.KeyboardNote != 0) {
        m_state.session.FinishKeyboardNote();
    }
    c.SetChecked(Tb("Edit"), mode == EditMode::Edit);
    c.SetChecked(Tb("Write"), mode == EditMode::Input);
    c.SetChecked(Tb("Piano"), false);
    m_state.editor.Mode = mode;
    c.SetVisible("mnuPlay", false);
    ModeChange(mode);
    BarAction(mode == EditMode::Edit ? QStringLiteral("Edit") : QStringLiteral("Write"));
}

void Shell::EnterPlayMode() {
    CommandStateTable& c = m_state.commands;
    // While mnuSelectPiano is disabled, a call here changes no state.
    if (!c.IsEnabled("mnuSelectPiano")) {
        return;
    }
    c.SetChecked("mnuSelectEdit", false);
    c.SetChecked("mnuSelectWrite", false);
    c.SetChecked("mnuSelectPiano", true);
    c.SetEnabled("mnuSelectReverse", false);
    c.SetEnabled("mnuSelectFreeNote", false);
    if (m_state.editor.KeyboardNote != 0) {
        m_state.session.FinishKeyboardNote();
    }
    m_state.editor.Mode = EditMode::Play;
    m_state.session.AnnouncePlayModeEntered();
    c.SetChecked(Tb("Edit"), false);
    c.SetChecked(Tb("Write"), false);
    c.SetChecked(Tb("Piano"), true);
    c.SetVisible("mnuPlay", true);
    ModeChange(EditMode::Play);
    BarAction(QStringLiteral("Piano"));
    m_view.FocusMainCanvas();
}

// Any image other than NoteW, NoteH or NoteQ checks the eighth item. For example, NoteQ with
// Reverse checked shows NoteQr, and the glyph is taken from that reversed image; NoteW is never
// reversed.
void Shell::ChooseNoteValue(const QString& image) {
    CommandStateTable& c = m_state.commands;
    const QString chosen = image == "NoteW"   ? "mnuSelectChoiceWhole"
                           : image == "NoteH" ? "mnuSelectChoiceHalf"
                           : image == "NoteQ" ? "mnuSelectChoiceQuarter"
                                              : "mnuSelectChoiceEighth";
    for (const char* name : {"mnuSelectChoiceWhole", "mnuSelectChoiceHalf",
                             "mnuSelectChoiceQuarter", "mnuSelectChoiceEighth"}) {
        c.SetChecked(Name(name), chosen == Name(name));
    }
    const bool reversed = image != "NoteW" && c.IsChecked("mnuSelectReverse");
    const QString shown = reversed ? image + QLatin1Char('r') : image;
    c.SetImage(Tb("Note"), shown);
    m_state.editor.CurrentGlyph = GlyphTagOfImage(shown);
}

// An unknown glyph leaves both the current glyph and the Note image unchanged.
void Shell::SetCurrentGlyph(const QString& glyph) {
    if (NoteValueOfGlyphChecked(glyph, m_state.messages, m_prompter) == 0) {
        return;
    }
    m_state.editor.CurrentGlyph = glyph;
    m_state.commands.SetImage(Tb("Note"), ImageOfGlyph(glyph));
}

void Shell::ShowAuthorToggle() {
    m_state.commands.SetVisible("mnuFileView", true);
    m_state.commands.SetVisible("mnuFileBar0", true);
}

// A key without a menu command goes to BarAction. Save and Print are dropped while their command
// is disabled, and Check is dropped while the exercise has no measures.
void Shell::ToolbarClick(const QString& key) {
    const QString command = MenuCommandOfToolKey(key);
    if (command.isEmpty()) {
        BarAction(key);
        return;
    }
    if ((key == "Save" || key == "Print") && !m_state.commands.IsEnabled(command)) {
        return;
    }
    if (key == "Check" && m_state.score.Exercise.MeasureCount < 1) {
        return;
    }
    m_dispatcher.Run(command);
}

// A drop-down entry without a menu command is ignored.
void Shell::NoteEntryClick(const QString& key) {
    const QString command = MenuCommandOfNoteEntry(key);
    if (!command.isEmpty()) {
        m_dispatcher.Run(command);
    }
}

}  // namespace quillane::app
