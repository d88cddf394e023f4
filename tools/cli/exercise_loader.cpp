#include "exercise_loader.h"
#include "windowless_ports.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/command_state.h"
#include "document/document_state.h"
#include "editor/accidentals.h"
#include "editor/editor_state.h"
#include "editor/file_commands.h"
#include "editor/note_editor.h"

namespace quillane::cli {

namespace {

QString ForTerminal(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

CommandOutput JsonError(int status, const QString& text) {
    return {status,
            QJsonDocument(QJsonObject{{QStringLiteral("error"), ForTerminal(text)}})
                .toJson(QJsonDocument::Indented),
            {}};
}

QByteArray JsonString(const QString& text) {
    const QByteArray doc = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return doc.mid(1, doc.size() - 2);
}

bool LoadExerciseForCommand(const QString& file, const QString& catalogueOption,
                            const QString& appFolder, LoadedExercise& out, CommandOutput& failure) {
    if (appFolder.isEmpty() || out.messages.Load(appFolder + QStringLiteral("Message1.mgt")) !=
                                   core::MessageTable::LoadStatus::Ok) {
        failure = JsonError(
            kExitUsage,
            QStringLiteral("Message1.mgt not found in the application folder %1").arg(appFolder));
        return false;
    }
    const QString cataloguePath =
        catalogueOption.isEmpty() ? appFolder + QStringLiteral("Chord2.crd") : catalogueOption;
    const core::ChordLoadResult loaded = out.catalogue.Load(cataloguePath);
    if (loaded.status != core::ChordLoadResult::Status::Ok) {
        failure = JsonError(kExitUsage, loaded.status == core::ChordLoadResult::Status::Missing
                                            ? out.messages.Text(45) + QStringLiteral(" (") +
                                                  cataloguePath + QStringLiteral(")")
                                            : loaded.description);
        return false;
    }
    out.rules = std::make_unique<correction::RuleCatalogue>(out.catalogue);

    document::DocumentState doc;
    editor::EditorState state;
    WindowlessPrompter prompter;
    core::CommandStateTable commands;
    NoDialogs dialogs;
    WindowlessHost host;
    editor::NoteEditor noteEditor(out.score, state, doc.DirtyFlag, prompter, commands);
    editor::Accidentals accidentals(noteEditor, &out.catalogue);
    QString runState;
    bool deferReport = true;
    editor::FileCommandsContext context;
    context.AppFolder = appFolder;
    context.ChordDefinitionCount = out.catalogue.Count();
    context.RunState = &runState;
    context.TimerInterval3Enabled = &deferReport;
    editor::FileCommands files(out.score, doc, state, noteEditor, accidentals, out.messages,
                               prompter, dialogs, commands, nullptr, host, context);
    out.path = QFileInfo(file).absoluteFilePath();
    if (files.LoadHarmonyFile(out.path) || doc.CurrentFilePath != out.path) {
        const int code = doc.DeferredLoadError != 0 ? doc.DeferredLoadError : -1;
        if (doc.DeferredLoadError != 0) {
            files.ReportDeferredLoadError();
        }
        failure = {kExitRefused,
                   QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                              ForTerminal(prompter.shown.join(u'\n'))},
                                             {QStringLiteral("load_error"), code}})
                       .toJson(QJsonDocument::Indented),
                   {}};
        return false;
    }
    const solver::ExerciseResult ex = solver::ExerciseOfScore(out.score);
    if (!ex.ok) {
        failure = JsonError(kExitRunFailure, ex.error);
        return false;
    }
    out.exercise = ex.exercise;
    return true;
}

}  // namespace quillane::cli
