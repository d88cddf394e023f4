// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_score_command.h"
#include "data_files.h"

#include <QFileInfo>
#include <QStringList>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "document/document_state.h"
#include "export/score_export.h"

namespace quillane::cli {

namespace {

// Every message the command returns passes through here: prefixed with the program name, ended
// with a newline and encoded as UTF-8 bytes.
QByteArray Line(const QString& text) {
    return (QStringLiteral("quillane-cli: ") + text + QStringLiteral("\n")).toUtf8();
}

}  // namespace

CommandOutput RunExportScore(const ExportScoreOptions& options, const QString& appFolder) {
    // The extension is judged before any data file is read, so a wrong output name fails fast with
    // the usage status and nothing is loaded.
    if (exporter::FormatOfPath(options.output) == exporter::ExportFormat::Unknown) {
        return {kExitUsage,
                {},
                Line(QStringLiteral("unknown export format (use .musicxml or .mid): ") +
                     options.output)};
    }
    DataFiles data;
    if (const auto loaded = data.Load(appFolder, options.catalogue); !loaded) {
        return {kExitUsage, {}, Line(loaded.error())};
    }
    auto loaded = data.LoadHarmony(options.file);
    if (!loaded) {
        // A refused file can carry several message texts; they are joined with spaces so the error
        // stays on one line.
        return {kExitRefused, {}, Line(loaded.error().texts.join(QStringLiteral(" ")))};
    }
    const document::Score& score = *loaded;
    const core::ChordCatalogue& catalogue = data.catalogue;
    // The tempo comes from the score's exercise through DefaultTempo, not from any option.
    const exporter::ExportResult result = exporter::ExportScore(
        score, &catalogue, exporter::DefaultTempo(score.Exercise), options.output);
    if (!result.has_value()) {
        return {kExitRunFailure, {}, Line(result.error())};
    }
    return {kExitOk, {}, {}};
}

}  // namespace quillane::cli
