// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/print_feature.h"

#include "document/note_pitch.h"
#include "print/export_flow.h"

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
    dispatcher.Register(QStringLiteral("mnuFilePrintMain"),
                        [this] { OpenPreview(PreviewWindow::Tag::Print); });
    dispatcher.Register(QStringLiteral("mnuFileBmpNormal"),
                        [this] { OpenPreview(PreviewWindow::Tag::Bmp); });
    dispatcher.Register(QStringLiteral("mnuFileBmpTrim"),
                        [this] { OpenPreview(PreviewWindow::Tag::BmpT); });
    dispatcher.Register(QStringLiteral("mnuFilePdf"), [this] { ExportPdf(); });
}

PrintFeature::~PrintFeature() {
    delete m_preview.data();
}

render::PageInput PrintFeature::GatherPage() {
    document::AddcolnClass(m_state.score);
    render::PageInput input;
    input.collection = m_state.score.ElementCollection;
    input.exercise = m_state.score.Exercise;
    input.keyNameLanguage = m_state.settings.KeyNameLanguage;
    input.keyName = render::KeyNameOfScore(input.exercise, input.keyNameLanguage);
    input.musicFamily = m_musicFamily;
    return input;
}

void PrintFeature::OpenPreview(PreviewWindow::Tag tag) {
    if (!m_preview) {
        m_preview = new PreviewWindow(m_state.document, m_prompter, *m_dialogs, m_printerIcon,
                                      m_dialogParent);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_dialogs->SetParent(m_preview);
    m_preview->Open(GatherPage(), tag);
}

void PrintFeature::ExportPdf() {
    m_dialogs->SetParent(m_dialogParent);
    const render::PageInput input = GatherPage();
    const std::optional<QString> path = print::AskExportPath(
        m_state.document, input.exercise.ClassificationCode, print::kPdfFilter, *m_dialogs);
    if (!path) {
        return;
    }
    // The page as the preview lays it out at its present (or opening) width.
    const int width = m_preview ? m_preview->Viewport()->width() : print::kDefaultViewportWidth;
    // Drawn onto its A4 pages on the export thread; the window goes on.
    m_pdfWorker.Start(*path, print::LayOutPage(input.exercise, width, print::PageVariant::Normal),
                      input, [this](const core::Result<void, QString>& written) {
                          if (!written) {
                              m_prompter.Show(written.error());
                          }
                      });
}

}  // namespace quillane::app::view
