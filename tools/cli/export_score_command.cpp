// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_score_command.h"
#include "windowless_ports.h"

#include <QFileInfo>
#include <QStringList>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "document/document_state.h"
#include "editor/accidentals.h"
#include "editor/editor_state.h"
#include "editor/file_commands.h"
#include "editor/note_editor.h"
#include "export/score_export.h"

namespace quillane::cli {

namespace {

QByteArray Line(const QString& text) {
    return (QStringLiteral("quillane-cli: ") + text + QStringLiteral("\n")).toUtf8();
}

}  // namespace

CommandOutput RunExportScore(const ExportScoreOptions& options, const QString& appFolder) {
    if (exporter::FormatOfPath(options.output) == exporter::ExportFormat::Unknown) {
        return {kExitUsage,
                {},
                Line(QStringLiteral("unknown export format (use .musicxml or .mid): ") +
                     options.output)};
    }
    core::MessageTable messages;
    if (appFolder.isEmpty() || messages.Load(appFolder + QStringLiteral("Message1.mgt")) !=
                                   core::MessageTable::LoadStatus::Ok) {
        return {
            kExitUsage,
            {},
            Line(QStringLiteral("Message1.mgt not found in the application folder ") + appFolder)};
    }
    core::ChordCatalogue catalogue;
    const QString cataloguePath =
        options.catalogue.isEmpty() ? appFolder + QStringLiteral("Chord2.crd") : options.catalogue;
    if (const auto loaded = catalogue.Load(cataloguePath); !loaded) {
        return {kExitUsage,
                {},
                Line(loaded.error().description.isEmpty() ? cataloguePath
                                                          : loaded.error().description)};
    }

    document::Score score;
    const WindowlessLoad load = LoadHarmonyFileWindowless(
        QFileInfo(options.file).absoluteFilePath(), appFolder, messages, catalogue, score);
    if (!load.ok) {
        return {kExitRefused, {}, Line(load.shown.join(QStringLiteral(" ")))};
    }
    const exporter::ExportResult result = exporter::ExportScore(
        score, &catalogue, exporter::DefaultTempo(score.Exercise), options.output);
    if (!result.has_value()) {
        return {kExitRunFailure, {}, Line(result.error())};
    }
    return {kExitOk, {}, {}};
}

}  // namespace quillane::cli
