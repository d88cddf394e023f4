// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QDir>
#include <QFileInfo>

namespace quillane::app {

QString MissingMessageFileText() {
    return QStringLiteral("メッセージファイルが見つかりません。") + QLatin1Char('\r') +
           QStringLiteral("アプリケーションをもう一度インストールしてください。");
}

QString ResolveAppFolder(const QString& executableFolder) {
    const QDir exe(executableFolder);
    // Installed: <prefix>/bin and <prefix>/share/quillane. A build tree puts the executable
    // in <build>/src/app and the data in <build>/data. The installed layout is tried first:
    // for /usr/bin, "../../data" would be a folder outside the installation (/data).
    const QString candidates[] = {exe.absoluteFilePath(QStringLiteral("../share/quillane")),
                                  exe.absoluteFilePath(QStringLiteral("../../data"))};
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir()) {
            return QDir::cleanPath(candidate) + QLatin1Char('/');
        }
    }
    return {};
}

bool RunStartup(ProgramState& state, IStartupHost& host, core::IPrompter& prompter,
                playback::MidiOutput& midi) {
    state.shell.RunState = kRunStateStart;
    host.CreateFrame();
    host.ShowSplash();
    host.WaitSplash();

    if (state.messages.Load(state.shell.AppFolder + QStringLiteral("Message1.mgt")) !=
        core::MessageTable::LoadStatus::Ok) {
        host.CloseSplash();
        prompter.Show(MissingMessageFileText(), core::IPrompter::Icon::Warning);
        host.UnloadFrame();
        return false;
    }

    midi.OpenMidiOutput();
    host.CreateScoreWindow();
    host.ShowFrame();
    host.CloseSplash();
    host.LoadScoreWindow();
    if (state.shell.RunState == kRunStateEnd) {
        host.UnloadFrame();
        return false;
    }
    host.ShowBrowser();
    host.ProcessEvents();
    if (state.shell.RunState == kRunStateEnd) {
        host.UnloadFrame();
        return false;
    }
    return true;
}

}  // namespace quillane::app
