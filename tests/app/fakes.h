// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/shell.h"
#include "app/shell_view.h"
#include "app/startup.h"
#include "core/prompter.h"
#include "playback/midi_output.h"

namespace quillane::app::testing {

// Records every box shown; answers as scripted (Ok when nothing is scripted).
class FakePrompter : public core::IPrompter {
public:
    // Only the text and icon are kept; the buttons and the last string argument of Show are not
    // recorded.
    struct Box {
        QString text;
        Icon icon;
    };
    // Every call returns Answer::Ok, whatever buttons were asked for.
    Answer Show(const QString& text, Icon icon, Buttons, const QString&) override {
        boxes.push_back({text, icon});
        return Answer::Ok;
    }
    void Beep() override { ++beeps; }

    std::vector<Box> boxes;
    int beeps = 0;
};

// A MIDI device with a scripted device count and results, recording what it is asked.
class FakeMidiDevice : public playback::IMidiOutput {
public:
    int DeviceCount() override { return count; }
    // Open and Close share one list so their relative order can be checked, while sent messages
    // are kept apart in messages.
    int Open() override {
        calls << QStringLiteral("open");
        return openResult;
    }
    // Every message is recorded and answered with the same sendResult.
    int ShortMessage(int32_t message) override {
        messages.push_back(message);
        return sendResult;
    }
    int Close() override {
        calls << QStringLiteral("close");
        return closeResult;
    }

    // The default count of 1 reports a device as present; a test sets the count or a result before
    // the call it scripts.
    int count = 1;
    int openResult = 0;
    int sendResult = 0;
    int closeResult = 0;
    QStringList calls;
    std::vector<int32_t> messages;
};

// Records the window calls of the shell and of the start-up sequence in one list, in order.
class FakeShellView : public IShellView, public IStartupHost {
public:
    // Calls from both interfaces go into one list, so the order across the shell and the start-up
    // sequence can be compared.
    void PlaceScoreWindow() override { calls << "PlaceScoreWindow"; }
    void BuildToolbar() override { calls << "BuildToolbar"; }
    void HideAnswerPane() override { calls << "HideAnswerPane"; }
    void SizeScorePanes() override { calls << "SizeScorePanes"; }
    void DrawStaves() override { calls << "DrawStaves"; }
    void SetTemplateFonts() override { calls << "SetTemplateFonts"; }
    void CreateBrowser(const QString& address) override { calls << "CreateBrowser " + address; }
    void UnloadScoreWindow() override { calls << "UnloadScoreWindow"; }
    // Any bar other than Toolbar is logged as "StatusBar".
    void BarVisible(ScoreBar bar, bool visible, int height) override {
        calls << QStringLiteral("BarVisible %1 %2 %3")
                     .arg(bar == ScoreBar::Toolbar ? "Toolbar" : "StatusBar")
                     .arg(visible)
                     .arg(height);
    }
    void BarVisible2(bool visible) override {
        calls << QStringLiteral("BarVisible2 %1").arg(visible);
    }
    // The caption is stored rather than logged; tests read the caption field directly.
    QString FrameCaption() const override { return caption; }
    void SetFrameCaption(const QString& text) override { caption = text; }
    void FocusMainCanvas() override { calls << "FocusMainCanvas"; }
    // Keeps only the last value set, not the sequence of calls.
    void SetTimerInterval3(bool enabled) override { timer3 = enabled; }
    void UnloadOtherWindows() override { calls << "UnloadOtherWindows"; }
    void CloseFrame() override { calls << "CloseFrame"; }
    void EndProgram() override { calls << "EndProgram"; }

    void CreateFrame() override { calls << "CreateFrame"; }
    void ShowSplash() override { calls << "ShowSplash"; }
    void WaitSplash() override { calls << "WaitSplash"; }
    void CreateScoreWindow() override { calls << "CreateScoreWindow"; }
    void ShowFrame() override { calls << "ShowFrame"; }
    void CloseSplash() override { calls << "CloseSplash"; }
    // The call is logged before the hook runs, so anything the hook records appears after
    // "LoadScoreWindow"; with no hook set, only the log entry happens.
    void LoadScoreWindow() override {
        calls << "LoadScoreWindow";
        if (onLoadScoreWindow) {
            onLoadScoreWindow();
        }
    }
    void ShowBrowser() override { calls << "ShowBrowser"; }
    void ProcessEvents() override { calls << "ProcessEvents"; }
    void UnloadFrame() override { calls << "UnloadFrame"; }

    QStringList calls;
    QString caption;
    bool timer3 = false;
    std::function<void()> onLoadScoreWindow;
};

// Answers the session's questions as scripted; unscripted, as the session does without an
// owner. Register it with DocumentSession::SetOwner / SetRecoveryOffer.
struct FakeDocumentOwner : IDocumentOwner, IRecoveryOffer {
    // Each question is forwarded to its std::function; the defaults give the same answers the
    // session gives with no owner (load false, save check true, no recovery).
    bool LoadHarmonyFile(const QString& path) override { return load(path); }
    void ReportDeferredLoadError() override { report(); }
    bool SaveCheck() override { return saveCheck(); }
    // Not scriptable; it only counts calls for tests to read.
    void FinishKeyboardNote() override { ++keyboardNotesFinished; }
    bool OfferRecovery() override { return offer(); }

    std::function<bool(const QString&)> load = [](const QString&) { return false; };
    std::function<void()> report = [] {};
    std::function<bool()> saveCheck = [] { return true; };
    std::function<bool()> offer = [] { return false; };
    int keyboardNotesFinished = 0;
};

// The shell over fakes: program state, prompter, MIDI device and windows, wired together
// as the program wires them.
struct ShellRig {
    // Members are built in declaration order, so state, prompter and device must come before midi,
    // and midi, dispatcher and view before shell; reordering would pass references to members not
    // yet constructed.
    ProgramState state;
    FakePrompter prompter;
    FakeMidiDevice device;
    playback::MidiOutput midi{device, prompter, state.messages};
    CommandDispatcher dispatcher{prompter};
    FakeShellView view;
    Shell shell{state, prompter, dispatcher, midi, view};
    // The owner is not registered with any session here; a test that needs it calls SetOwner or
    // SetRecoveryOffer itself.
    FakeDocumentOwner owner;
};

}  // namespace quillane::app::testing
