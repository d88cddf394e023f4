// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/print_feature.h"

#include <QFileInfo>

#include "document/note_pitch.h"
#include "print/export_flow.h"
#include "print/view/handout_dialog.h"

namespace quillane::app::view {

using print::view::PreviewWindow;

PrintFeature::PrintFeature(State state, core::IPrompter& prompter, CommandDispatcher& dispatcher,
                           QString musicFamily, QIcon printerIcon, QWidget* dialogParent)
    : m_state(state),
      m_prompter(prompter),
      m_musicFamily(std::move(musicFamily)),
      m_printerIcon(std::move(printerIcon)),
      m_dialogParent(dialogParent),
      m_dialogs(std::make_unique<ui::QtFileDialogs>(dialogParent)) {
    // Each lambda captures this, so the dispatcher must not run these commands once the feature is
    // gone. The three preview commands differ only in the tag they hand to the preview.
    dispatcher.Register(QStringLiteral("mnuFilePrintMain"),
                        [this] { OpenPreview(PreviewWindow::Tag::Print); });
    dispatcher.Register(QStringLiteral("mnuFileBmpNormal"),
                        [this] { OpenPreview(PreviewWindow::Tag::Bmp); });
    dispatcher.Register(QStringLiteral("mnuFileBmpTrim"),
                        [this] { OpenPreview(PreviewWindow::Tag::BmpT); });
    dispatcher.Register(QStringLiteral("mnuFilePdf"), [this] { ExportPdf(); });
    dispatcher.Register(QStringLiteral("mnuFileHandout"), [this] { PrintHandout(); });
}

// When the preview has already been closed, WA_DeleteOnClose has deleted it and the QPointer reads
// null, so this delete does nothing. Otherwise the open window goes with the feature. After this
// body the members are destroyed in reverse order, so m_pdfWorker goes first.
PrintFeature::~PrintFeature() {
    delete m_preview.data();
}

render::PageInput PrintFeature::GatherPage() {
    // Runs on the live score before anything is copied, so the copied collection and exercise
    // reflect that pass.
    document::AddcolnClass(m_state.score);
    render::PageInput input;
    input.collection = m_state.score.ElementCollection;
    input.exercise = m_state.score.Exercise;
    input.keyNameLanguage = m_state.settings.KeyNameLanguage;
    // Derived from the exercise and the language setting just copied, so the key name always
    // matches the page it heads.
    input.keyName = render::KeyNameOfScore(input.exercise, input.keyNameLanguage);
    input.musicFamily = m_musicFamily;
    return input;
}

void PrintFeature::OpenPreview(PreviewWindow::Tag tag) {
    // One preview window is reused while it stays open. After it closes and deletes itself, the
    // QPointer is null and the next call builds a new one.
    if (!m_preview) {
        m_preview = new PreviewWindow(m_state.document, m_prompter, *m_dialogs, m_printerIcon,
                                      m_dialogParent);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Dialogs opened from inside the preview sit above it. Every call gathers the page again, so a
    // window that is already open shows the current score.
    m_dialogs->SetParent(m_preview);
    m_preview->Open(GatherPage(), tag);
}

void PrintFeature::ExportPdf() {
    // OpenPreview may have left the dialogs parented to the preview, so the main parent is
    // restored first.
    m_dialogs->SetParent(m_dialogParent);
    const render::PageInput input = GatherPage();
    const std::optional<QString> path = print::AskExportPath(
        m_state.document, input.exercise.ClassificationCode, print::kPdfFilter, *m_dialogs);
    // A cancelled dialog gives no path, and nothing is written.
    if (!path) {
        return;
    }
    // The page as the preview lays it out at its present (or opening) width.
    const int width = m_preview ? m_preview->Viewport()->width() : print::kDefaultViewportWidth;
    // Drawn onto its A4 pages on the export thread; the window goes on.
    m_pdfWorker.Start(*path, print::LayOutPage(input.exercise, width, print::PageVariant::Normal),
                      render::TitledPdfPage(input),
                      [this](const core::Result<void, QString>& written) {
                          // Only a failed write is reported; a successful one stays silent.
                          if (!written) {
                              m_prompter.Show(written.error());
                          }
                      });
}

void PrintFeature::PrintHandout() {
    m_dialogs->SetParent(m_dialogParent);
    print::view::HandoutJob job;
    // The open score is offered when it is an exercise (it has measures).
    if (m_state.score.Exercise.MeasureCount > 0) {
        // When the score has no measures, job.open stays unset and the dialog gets no open score.
        job.open = &m_state.score;
        const QString file = QFileInfo(m_state.document.CurrentFilePath).fileName();
        // A path such as "/x/ex12.qln" gives "ex12.qln". An unsaved score has an empty file name,
        // so the exercise's classification code names it instead.
        job.openName = file.isEmpty() ? m_state.score.Exercise.ClassificationCode : file;
    }
    job.context.messages = &m_state.messages;
    job.context.chordDefinitionCount = m_state.chords.Count();
    job.catalogue = &m_state.chords;
    job.musicFamily = m_musicFamily;
    print::view::RunHandoutCommand(job, m_state.document, *m_dialogs, m_prompter, m_dialogParent);
}

}  // namespace quillane::app::view
