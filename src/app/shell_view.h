// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::app {

// The bars of the score window that BarVisible shows and hides.
enum class ScoreBar { Toolbar, StatusBar };

// What the shell logic asks of its windows: the steps of the score window's load that are
// the window's own, the bars, the frame caption, focus, the deferred-report timer and the
// end of the program. The Qt windows implement it; tests record the calls.
class IShellView {
public:
    virtual ~IShellView() = default;

    // Score window load steps.
    virtual void PlaceScoreWindow() = 0;  // top left of the frame, 5000 twips high
    virtual void BuildToolbar() = 0;      // tbToolBar with its image list
    virtual void HideAnswerPane() = 0;    // picBase(1)
    virtual void SizeScorePanes() = 0;    // picBase(0..1), picScore(0..2)
    virtual void DrawStaves() = 0;        // empty staves for the current score header
    virtual void SetTemplateFonts() = 0;  // music font of the template elements and braces
    // Creates (does not show) the content browser window with its starting address.
    virtual void CreateBrowser(const QString& startingAddress) = 0;
    // Unloads the score window after a failed load.
    virtual void UnloadScoreWindow() = 0;

    // Shows or hides a bar of the score window; the score window grows by heightTwips when
    // the bar is shown and shrinks when it is hidden, the content browser the opposite.
    virtual void BarVisible(ScoreBar bar, bool visible, int heightTwips) = 0;
    // Shows or hides the content browser's toolbar.
    virtual void BarVisible2(bool visible) = 0;

    virtual QString FrameCaption() const = 0;
    virtual void SetFrameCaption(const QString& caption) = 0;
    virtual void FocusMainCanvas() = 0;
    // Starts or stops TimerInterval3 (2000 ms); its tick calls Shell::TimerInterval3Tick.
    virtual void SetTimerInterval3(bool enabled) = 0;
    // Unloads every other open window, most recently loaded first, down to the second one.
    virtual void UnloadOtherWindows() = 0;
    // Closes the frame window the ordinary way (the exit command): the score window's
    // close runs and may refuse.
    virtual void CloseFrame() = 0;
    // Ends the program at once, without the close steps (after the fatal catalogue error).
    virtual void EndProgram() = 0;
};

}  // namespace quillane::app
