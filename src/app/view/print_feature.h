// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "print/view/pdf_export_worker.h"
#include "print/view/preview_window.h"
#include "ui/qt_file_dialogs.h"

namespace quillane::app::view {

// The print, bitmap and PDF commands in the running program: mnuFilePrintMain (and the
// toolbar "Print"), mnuFileBmpNormal, mnuFileBmpTrim open the preview window with the
// score's elements gathered and the command button's tag set; mnuFilePdf writes the page as
// a PDF file at once; mnuFileHandout opens the handout dialog (課題プリント).
class PrintFeature {
public:
    // The parts of the program state the feature works on.
    struct State {
        document::Score& score;  // the page numbers its columns first
        document::DocumentState& document;
        const document::SettingsRecord& settings;
        const core::ChordCatalogue& chords;
        const core::MessageTable& messages;
    };

    PrintFeature(State state, core::IPrompter& prompter, CommandDispatcher& dispatcher,
                 QString musicFamily, QIcon printerIcon, QWidget* dialogParent);
    ~PrintFeature();

    // Gathers the score's elements and opens the preview with the button's tag.
    void OpenPreview(print::view::PreviewWindow::Tag tag);
    // Asks for a file and writes the page as a PDF.
    void ExportPdf();
    // The handout dialog, then its PDF.
    void PrintHandout();

    print::view::PreviewWindow* Preview() const { return m_preview; }

private:
    render::PageInput GatherPage();

    State m_state;
    core::IPrompter& m_prompter;
    QString m_musicFamily;
    QIcon m_printerIcon;
    QWidget* m_dialogParent;
    std::unique_ptr<ui::QtFileDialogs> m_dialogs;
    QPointer<print::view::PreviewWindow> m_preview;
    // Last member: waits for a PDF still being written before the rest goes.
    print::view::PdfExportWorker m_pdfWorker;
};

}  // namespace quillane::app::view
