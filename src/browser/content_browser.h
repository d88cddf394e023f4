// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "core/prompter.h"

namespace quillane::browser {

// What the content browser asks of the rest of the program when a harmony link is followed.
class IContentBrowserHost {
public:
    virtual ~IContentBrowserHost() = default;
    // The save question of the score window: false when the user cancelled.
    virtual bool SaveCheck() = 0;
    // All-display mode is on (the flip menu item is disabled).
    virtual bool AllDisplayOn() const = 0;
    // Enables the score window and leaves all-display mode.
    virtual void LeaveAllDisplay() = 0;
    // Makes path the pending harmony file (RunState) and gives the focus to the score window,
    // whose activation opens it.
    virtual void OpenInScoreWindow(const QString& path) = 0;
};

// Index of FrameAddress for a target frame name: "" 0, "Comment" 1, "Exercises" 2; -1 for
// any other name.
int FrameIndexOfTarget(const QString& targetFrame);

// The content browser's own logic: the before-navigation rule, the addresses last shown in
// the named frames, the hidden history of top-level addresses and the home address.
class ContentBrowser {
public:
    ContentBrowser(QString appFolder, IContentBrowserHost& host, core::IPrompter& prompter)
        : m_appFolder(std::move(appFolder)), m_host(host), m_prompter(prompter) {}

    // Before a navigation: returns false when it must be cancelled. A harmony link is always
    // cancelled; after the save question it becomes the score window's pending file, leaving
    // all-display mode first. A link that leads outside the application folder is refused
    // with a message box. Any other address is allowed and stored by its target frame.
    bool BeforeNavigate(const QString& address, const QString& targetFrame);

    // The last address shown in frame index 0 (top level), 1 ("Comment"), 2 ("Exercises").
    const QString& FrameAddress(int index) const;
    // Records an address shown in a named frame without a navigation decision (a frame's
    // document finished loading).
    void FrameShown(const QString& address, const QString& frameName);

    // A top-level navigation completed: its address moves to the top of the history.
    void NavigationCompleted(const QString& address);
    const QStringList& History() const { return m_history; }

    // The Home address: the content home address (4-digit version first) without its
    // version, or the product's home page when there is none.
    static QString HomeAddress(const QString& contentHomeAddress, const QString& productHome);

private:
    QString m_appFolder;
    IContentBrowserHost& m_host;
    core::IPrompter& m_prompter;
    std::array<QString, 3> m_frameAddress;
    QStringList m_history;
};

}  // namespace quillane::browser
