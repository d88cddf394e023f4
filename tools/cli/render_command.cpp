#include "render_command.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "document/document_state.h"
#include "editor/accidentals.h"
#include "editor/editor_state.h"
#include "editor/file_commands.h"
#include "editor/note_editor.h"
#include "playback/devices/score_render.h"

namespace quillane::cli {

namespace {

// Answers every box as a user who says no, and keeps what was shown.
class KeepingPrompter : public core::IPrompter {
public:
    Answer Show(const QString& text, Icon, Buttons buttons, const QString&) override {
        shown << text;
        return buttons == Buttons::Ok         ? Answer::Ok
               : buttons == Buttons::OkCancel ? Answer::Cancel
                                              : Answer::No;
    }
    void Beep() override {}
    QStringList shown;
};

class NoDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override { return {}; }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override { return {}; }
};

class WindowlessHost : public editor::IScoreWindowHost {};

QString Lines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

CommandOutput Json(int status, const QJsonObject& object) {
    return {status, QJsonDocument(object).toJson(QJsonDocument::Indented), {}};
}

}  // namespace

CommandOutput RunRender(const RenderOptions& options, const QString& appFolder) {
    core::MessageTable messages;
    if (appFolder.isEmpty() || messages.Load(appFolder + QStringLiteral("Message1.mgt")) !=
                                   core::MessageTable::LoadStatus::Ok) {
        return {
            kExitUsage,
            {},
            QStringLiteral("quillane-cli: Message1.mgt not found in the application folder %1\n")
                .arg(appFolder)
                .toUtf8()};
    }
    // Loading checks chord symbols against the catalogue, as the program does.
    core::ChordCatalogue catalogue;
    const core::ChordLoadResult loaded = catalogue.Load(appFolder + QStringLiteral("Chord2.crd"));
    if (loaded.status != core::ChordLoadResult::Status::Ok) {
        return {
            kExitUsage,
            {},
            (QStringLiteral("quillane-cli: ") + messages.Text(45) + QStringLiteral("\n")).toUtf8()};
    }

    document::Score score;
    document::DocumentState doc;
    editor::EditorState state;
    KeepingPrompter prompter;
    core::CommandStateTable commands;
    NoDialogs dialogs;
    WindowlessHost host;
    editor::NoteEditor noteEditor(score, state, doc.DirtyFlag, prompter, commands);
    editor::Accidentals accidentals(noteEditor, &catalogue);
    QString runState;
    bool deferReport = true;
    editor::FileCommandsContext context;
    context.AppFolder = appFolder;
    context.ChordDefinitionCount = catalogue.Count();
    context.RunState = &runState;
    context.TimerInterval3Enabled = &deferReport;
    editor::FileCommands files(score, doc, state, noteEditor, accidentals, messages, prompter,
                               dialogs, commands, nullptr, host, context);

    const QString path = QFileInfo(options.file).absoluteFilePath();
    if (files.LoadHarmonyFile(path) || doc.CurrentFilePath != path) {
        const int code = doc.DeferredLoadError != 0 ? doc.DeferredLoadError : -1;
        if (doc.DeferredLoadError != 0) {
            files.ReportDeferredLoadError();
        }
        return Json(kExitRefused, QJsonObject{{QStringLiteral("error"),
                                               Lines(prompter.shown.join(QStringLiteral("\n")))},
                                              {QStringLiteral("load_error"), code}});
    }

    prompter.shown.clear();
    const playback::devices::RenderResult result = playback::devices::RenderScoreToWav(
        score, options.tempo, options.output, prompter, messages);
    if (!result.ok) {
        QStringList why = prompter.shown;
        if (why.isEmpty() || !result.error.startsWith(QStringLiteral("the score"))) {
            why << result.error;
        }
        return Json(kExitRunFailure,
                    QJsonObject{{QStringLiteral("error"), Lines(why.join(QStringLiteral("\n")))}});
    }
    return Json(kExitOk, QJsonObject{{QStringLiteral("output"),
                                      QFileInfo(options.output).absoluteFilePath()},
                                     {QStringLiteral("tempo"), result.tempo},
                                     {QStringLiteral("slots"), score.Exercise.SlotCount()},
                                     {QStringLiteral("interval_ms"), result.intervalMs},
                                     {QStringLiteral("seconds"), result.seconds}});
}

}  // namespace quillane::cli
