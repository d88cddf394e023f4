// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <memory>

#include "core/prompter.h"
#include "document/document_state.h"
#include "document/file_ports.h"
#include "print/export_flow.h"
#include "print/page_layout.h"
#include "print/view/pdf_export_worker.h"
#include "render/page_renderer.h"

namespace quillane::print::view {

// The preview window (frmDraw, "プレビュー"): the score laid out as a page on a white
// picture inside a viewport with its own scroll bars, the command button (print or bitmap
// conversion, by its tag), a button for the PDF export, the close button and the progress
// strip. Every activation lays the page out again for the viewport's width and redraws it.
class PreviewWindow : public QWidget {
public:
    // The command button's tag: what it does.
    enum class Tag { Print, Bmp, BmpT };

    PreviewWindow(document::DocumentState& doc, core::IPrompter& prompter,
                  document::IFileDialogs& dialogs, QIcon printerIcon, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Takes the gathered page content and the button's tag, then shows the window (not
    // modal) and activates it.
    void Open(render::PageInput input, Tag tag);

    // Lays the page out for the viewport's current width and draws the picture (what every
    // activation does).
    void Render();

    // The command button: printing or the bitmap export, by the tag.
    void CommandButtonClick();
    void Print();
    // The bitmap export: the margin scan and the packing run on a thread of their own while the
    // strip shows their progress; the save dialog and the file follow on the window's thread.
    void ExportBitmap();
    // Whether a bitmap is still being packed.
    bool PackingBitmap() const;
    // The PDF export: asks for the file and writes every system on A4 pages.
    void ExportPdf();

    Tag ButtonTag() const { return m_tag; }
    const QImage& Picture() const { return m_picture; }
    const PageLayout& Layout() const { return m_layout; }
    QWidget* Viewport() const { return m_viewport; }
    QWidget* Drawing() const;
    QScrollBar* HorizontalBar() const { return m_hScroll; }
    QScrollBar* VerticalBar() const { return m_vScroll; }
    QPushButton* CommandButton() const { return m_cmdButton; }
    QPushButton* PdfButton() const { return m_pdfButton; }
    QWidget* ProgressStrip() const { return m_progress; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class PictureWidget;
    class Progress;
    class QueuedStrip;

    void FinishBitmap(const PackedPicture& packed);

    void UpdateScrollBars();
    void ScrollTo();

    document::DocumentState& m_doc;
    core::IPrompter& m_prompter;
    document::IFileDialogs& m_dialogs;
    QIcon m_printerIcon;
    render::PageInput m_input;
    Tag m_tag = Tag::Print;
    PageLayout m_layout;
    QImage m_picture;

    QPushButton* m_cmdButton = nullptr;
    QPushButton* m_pdfButton = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_progressBar = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_viewport = nullptr;
    PictureWidget* m_drawing = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScroll = nullptr;
    std::unique_ptr<IProgressStrip> m_progressPort;
    // Receives the packing thread's progress and result on the window's thread.
    QObject m_bitmapContext;
    std::unique_ptr<class QThread> m_bitmapThread;
    // Last member: waits for a PDF still being written before the rest goes.
    PdfExportWorker m_pdfWorker;
};

}  // namespace quillane::print::view
