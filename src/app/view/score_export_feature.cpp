// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/score_export_feature.h"

#include <QSlider>
#include <QStandardPaths>

#include "export/score_export_command.h"

namespace quillane::app::view {

ScoreExportFeature::ScoreExportFeature(State state, ScoreWindow& window, core::IPrompter& prompter,
                                       CommandDispatcher& dispatcher,
                                       std::function<void()> beforeExport)
    : m_state(state),
      m_window(window),
      m_prompter(prompter),
      m_beforeExport(std::move(beforeExport)),
      m_dialogs(std::make_unique<ui::QtFileDialogs>(&window)) {
    dispatcher.Register(QStringLiteral("mnuFileExportMusicXml"), [this] { Export(true); });
    dispatcher.Register(QStringLiteral("mnuFileExportMidi"), [this] { Export(false); });
}

void ScoreExportFeature::Export(bool musicXml) {
    // A keyboard note being entered is committed first, so it is part of the score copied below.
    m_state.session.FinishKeyboardNote();
    if (m_beforeExport) {
        m_beforeExport();
    }
    const QSlider* slider = m_window.TempoSlider();
    // With no slider, the exercise's default tempo is used instead.
    const int tempo = slider ? slider->value() : exporter::DefaultTempo(m_state.score.Exercise);
    exporter::ExportCommandContext context;
    context.CurrentFilePath = m_state.document.CurrentFilePath;
    context.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A pointer, so that choosing a path can update the remembered folder for the next export.
    context.LastFolder = &m_lastExportPath;
    const std::optional<QString> path = exporter::ChooseExportPath(
        musicXml ? exporter::ExportFormat::MusicXml : exporter::ExportFormat::Midi, m_state.score,
        *m_dialogs, context);
    // A cancelled dialog exports nothing.
    if (!path) {
        return;
    }
    // The score is copied here; laying it out and writing it happen on the export thread.
    m_worker.Start(m_state.score, &m_state.chords, tempo, *path,
                   [this](const exporter::ExportResult& result) {
                       // The result arrives once the export thread is done; only a failure is
                       // shown, as a warning.
                       if (!result.has_value()) {
                           m_prompter.Show(result.error(), core::IPrompter::Icon::Warning);
                       }
                   });
}

}  // namespace quillane::app::view
