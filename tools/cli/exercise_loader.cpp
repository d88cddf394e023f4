// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise_loader.h"
#include "core/message_ids.h"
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
    const auto loaded = out.catalogue.Load(cataloguePath);
    if (!loaded) {
        failure = JsonError(kExitUsage,
                            loaded.error().status == core::ChordLoadError::Status::Missing
                                ? out.messages.Text(core::msg::kChordFileMissing) +
                                      QStringLiteral(" (") + cataloguePath + QStringLiteral(")")
                                : loaded.error().description);
        return false;
    }
    out.rules = std::make_unique<correction::RuleCatalogue>(out.catalogue);

    out.path = QFileInfo(file).absoluteFilePath();
    const WindowlessLoad load =
        LoadHarmonyFileWindowless(out.path, appFolder, out.messages, out.catalogue, out.score);
    if (!load.ok) {
        failure = {kExitRefused,
                   QJsonDocument(
                       QJsonObject{{QStringLiteral("error"), ForTerminal(load.shown.join(u'\n'))},
                                   {QStringLiteral("load_error"), load.code}})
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
