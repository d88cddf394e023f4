// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/view/preview_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <algorithm>
#include <functional>

namespace quillane::print::view {

namespace {

constexpr int kTwipsPerPixel = 15;
// Twips to pixels at 15 per pixel: 12135 / 15 = 809 wide (kDefaultViewportWidth), 8655 / 15 = 577
// high, and the viewport starts 840 / 15 = 56 px down.
constexpr int kWindowWidth = 12135 / kTwipsPerPixel;
constexpr int kWindowHeight = 8655 / kTwipsPerPixel;
constexpr int kViewportTop = 840 / kTwipsPerPixel;
// The strip starts at 420, right of the last button, which ends at 264 + 120 = 384.
constexpr int kProgressLeft = 420;
constexpr int kProgressWidth = 300;

}  // namespace

// The white drawing picture (picDraw): shows the rendered page and keeps it.
class PreviewWindow::PictureWidget : public QWidget {
public:
    explicit PictureWidget(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent fills the whole rectangle white itself, so Qt need not erase the widget
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Only the pointer is kept, so the picture must outlive the widget and must not be null;
    // resizing to the picture's size is what the scroll bars measure.
    void SetPicture(const QImage* picture) {
        m_picture = picture;
        resize(picture->size());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_picture != nullptr) {
            painter.drawImage(0, 0, *m_picture);
        }
    }

private:
    const QImage* m_picture = nullptr;
};

// The progress strip (picProgress with lblProgressBar and lblProgressText).
class PreviewWindow::Progress : public IProgressStrip {
public:
    explicit Progress(PreviewWindow& window) : m_window(window) {}
    void Show() override { m_window.m_progress->show(); }
    void SetText(const QString& text) override { m_window.m_progressText->setText(text); }
    void SetShare(double share) override {
        const int width = m_window.m_progress->width();
        // Example with a 300 px strip: share 0.5 gives 150, share 0 is raised to 1, and share 1.2
        // is cut to 300.
        const int bar = std::clamp(static_cast<int>(share * width), 1, std::max(width, 1));
        // An unchanged width returns early without counting a step.
        if (bar == m_window.m_progressBar->width()) {
            return;
        }
        m_window.m_progressBar->resize(bar, m_window.m_progress->height());
        // Let the strip repaint now and then while the picture is scanned.
        if (++m_steps % 16 == 0) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    void Hide() override { m_window.m_progress->hide(); }

private:
    PreviewWindow& m_window;
    int m_steps = 0;
};

PreviewWindow::PreviewWindow(document::DocumentState& doc, core::IPrompter& prompter,
                             document::IFileDialogs& dialogs, QIcon printerIcon, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_doc(doc),
      m_prompter(prompter),
      m_dialogs(dialogs),
      m_printerIcon(std::move(printerIcon)),
      m_progressPort(std::make_unique<Progress>(*this)) {
    setWindowTitle(QStringLiteral("プレビュー"));
    setMinimumSize(360, 200);

    m_cmdButton = new QPushButton(QStringLiteral("印刷(&P)"), this);
    m_cmdButton->setGeometry(8, 8, 120, 40);
    m_pdfButton = new QPushButton(QStringLiteral("PDF出力(&D)"), this);
    m_pdfButton->setGeometry(136, 8, 120, 40);
    m_cmdClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    m_cmdClose->setGeometry(264, 8, 120, 40);
    connect(m_cmdButton, &QPushButton::clicked, this, [this] { CommandButtonClick(); });
    connect(m_pdfButton, &QPushButton::clicked, this, [this] { ExportPdf(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { close(); });

    m_progress = new QWidget(this);
    m_progress->setGeometry(kProgressLeft, 18, kProgressWidth, 20);
    m_progress->setAutoFillBackground(true);
    m_progressBar = new QLabel(m_progress);
    m_progressBar->setStyleSheet(QStringLiteral("background-color: #00FFFF;"));
    m_progressBar->setGeometry(0, 0, 1, 20);
    m_progressText = new QLabel(m_progress);
    m_progressText->setGeometry(0, 0, kProgressWidth, 20);
    m_progressText->setAlignment(Qt::AlignCenter);
    m_progressText->setAttribute(Qt::WA_TranslucentBackground);
    m_progress->hide();

    m_viewport = new QWidget(this);
    // At the opening size the viewport is 809 x 521 (577 - 56), below the button row.
    m_viewport->setGeometry(0, kViewportTop, kWindowWidth, kWindowHeight - kViewportTop);
    m_drawing = new PictureWidget(m_viewport);
    m_hScroll = new QScrollBar(Qt::Horizontal, m_viewport);
    m_vScroll = new QScrollBar(Qt::Vertical, m_viewport);
    m_hScroll->hide();
    m_vScroll->hide();
    connect(m_hScroll, &QScrollBar::valueChanged, this, [this] { ScrollTo(); });
    connect(m_vScroll, &QScrollBar::valueChanged, this, [this] { ScrollTo(); });

    resize(kWindowWidth, kWindowHeight);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // Centres the window on the primary screen's available area, when there is a screen.
        move(screen->availableGeometry().center() - rect().center());
    }
}

PreviewWindow::~PreviewWindow() {
    // The packing thread reads its own copy of the picture but reports to this window.
    if (m_bitmapThread) {
        // The thread's task captures this and posts FinishBitmap to it, so the window waits for
        // the thread to end before it is destroyed.
        m_bitmapThread->wait();
    }
}

QWidget* PreviewWindow::Drawing() const {
    return m_drawing;
}

void PreviewWindow::Open(render::PageInput input, Tag tag) {
    m_input = std::move(input);
    m_tag = tag;
    if (tag == Tag::Print) {
        m_cmdButton->setText(QStringLiteral("印刷(&P)"));
        m_cmdButton->setIcon(m_printerIcon);
    } else {
        m_cmdButton->setText(QStringLiteral("BMP変換(&B)"));
        m_cmdButton->setIcon(QIcon());
    }
    // The page itself carries the exercise's code as its title; the window is the preview.
    setWindowTitle(QStringLiteral("プレビュー"));
    // The picture is rendered before show, so the window never appears with an empty drawing.
    Render();
    show();
    raise();
    activateWindow();
}

bool PreviewWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Each activation lays the page out again at the current viewport width and renders a
        // fresh picture.
        Render();
    }
    return QWidget::event(event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int height = this->height() - kViewportTop;
    // A window shorter than the 56 px button row keeps the viewport's last height instead of a
    // non-positive one; resizing does not render again, only the scroll bars change until the next
    // Render.
    m_viewport->resize(width(), height > 0 ? height : m_viewport->height());
    UpdateScrollBars();
}

void PreviewWindow::Render() {
    // BmpT takes the trimmed page; Print and every other tag take the normal one.
    const PageVariant variant = m_tag == Tag::BmpT ? PageVariant::Trimmed : PageVariant::Normal;
    m_layout = LayOutPage(m_input.exercise, m_viewport->width(), variant);
    m_picture = render::RenderPicture(m_layout, m_input);
    // The widget points at the member m_picture, which each Render overwrites in place.
    m_drawing->SetPicture(&m_picture);
    UpdateScrollBars();
    m_drawing->setFocus();
}

void PreviewWindow::UpdateScrollBars() {
    // A minimized window keeps its bars as they were; the next resize recomputes them.
    if (isMinimized()) {
        return;
    }
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const PreviewScrollBars bars =
        UpdatePreviewScrollBars(m_drawing->width(), m_drawing->height(), m_viewport->width(),
                                m_viewport->height(), thickness);
    // A hidden bar is reset to 0, and ScrollTo also treats hidden bars as 0, so the drawing
    // returns to the edge once it fits.
    auto apply = [](QScrollBar* bar, const PreviewScrollBar& to, bool horizontal, int thick) {
        bar->setVisible(to.visible);
        if (!to.visible) {
            bar->setValue(0);
            return;
        }
        if (horizontal) {
            // The length is at least 1 px, so a bar never gets an empty geometry.
            bar->setGeometry(to.x, to.y, std::max(to.length, 1), thick);
        } else {
            bar->setGeometry(to.x, to.y, thick, std::max(to.length, 1));
        }
        bar->setRange(0, to.maximum);
        bar->setPageStep(to.largeChange);
        bar->setSingleStep(to.smallChange);
        // The bars and the drawing share the viewport as parent; raising keeps the bars above the
        // picture.
        bar->raise();
    };
    apply(m_hScroll, bars.horizontal, true, thickness);
    apply(m_vScroll, bars.vertical, false, thickness);
    ScrollTo();
}

void PreviewWindow::ScrollTo() {
    // Moving the drawing by minus the bar value shows the picture from that offset; value 100 puts
    // picture column 100 at the viewport's left edge.
    m_drawing->move(m_hScroll->isVisible() ? -m_hScroll->value() : 0,
                    m_vScroll->isVisible() ? -m_vScroll->value() : 0);
    if (isVisible()) {
        m_drawing->setFocus();
    }
}

void PreviewWindow::CommandButtonClick() {
    if (m_tag == Tag::Print) {
        Print();
    } else {
        ExportBitmap();
    }
}

void PreviewWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    printer.setResolution(render::kPrintResolution);
    QPrintDialog dialog(&printer, this);
    // No selection, no page numbers, no printing to a file.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // A4 portrait is set again after the dialog, so whatever paper or orientation was picked
    // there, the page stays A4 portrait.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The layout of the preview as it stands: the printed page is the preview enlarged.
    const PageLayout layout =
        LayOutPage(m_input.exercise, m_viewport->width(), PageVariant::Normal);
    render::RenderPrinterPages(printer, layout, m_input, false, &m_prompter);
}

// Hands the packing thread's strip calls to the window's strip, on the window's thread. The
// filled share is passed on in whole percents only, so a tall page does not flood the queue.
class PreviewWindow::QueuedStrip : public IProgressStrip {
public:
    QueuedStrip(QObject* context, IProgressStrip* strip) : m_context(context), m_strip(strip) {}
    void Show() override {
        Post([strip = m_strip] { strip->Show(); });
    }
    void SetText(const QString& text) override {
        Post([strip = m_strip, text] { strip->SetText(text); });
    }
    void SetShare(double share) override {
        // With m_lastPercent starting at -1, the first share, 0, always goes through; then 0.504
        // and 0.509 both give 50, so only the first of them is posted.
        const int percent = static_cast<int>(share * 100);
        if (percent == m_lastPercent) {
            return;
        }
        m_lastPercent = percent;
        Post([strip = m_strip, share] { strip->SetShare(share); });
    }
    void Hide() override {
        Post([strip = m_strip] { strip->Hide(); });
    }

private:
    void Post(std::function<void()> call) {
        // A queued invokeMethod runs the call later in the event loop of m_context's thread, not
        // on the packing thread.
        QMetaObject::invokeMethod(m_context, std::move(call), Qt::QueuedConnection);
    }
    QObject* m_context;
    IProgressStrip* m_strip;
    int m_lastPercent = -1;
};

bool PreviewWindow::PackingBitmap() const {
    return m_bitmapThread && m_bitmapThread->isRunning();
}

void PreviewWindow::ExportBitmap() {
    // Only one packing runs at a time; a click while it runs is ignored.
    if (PackingBitmap()) {
        return;
    }
    if (m_bitmapThread) {
        m_bitmapThread->wait();  // ended; its result may still be on its way
    }
    // The thread's own copy: the window may draw the picture again meanwhile.
    QImage picture = m_picture.convertToFormat(QImage::Format_RGB32);
    // detach forces a private pixel buffer even when the picture was already RGB32 and
    // convertToFormat shared its data.
    picture.detach();
    const bool trimmed = m_tag == Tag::BmpT;
    m_progressPort->Show();
    m_progressPort->SetShare(0);
    QObject* context = &m_bitmapContext;
    IProgressStrip* strip = m_progressPort.get();
    m_bitmapThread.reset(
        QThread::create([this, picture = std::move(picture), trimmed, context, strip] {
            const PictureView view{picture.width(), picture.height(),
                                   reinterpret_cast<const uint32_t*>(picture.constBits()),
                                   static_cast<int>(picture.bytesPerLine() / 4)};
            // The queued strip lives on the packing thread's stack; each call it makes is posted
            // to the window's own strip.
            QueuedStrip queued(context, strip);
            PackedPicture packed = PackPicture(view, trimmed, queued);
            // The packed result is moved into the call, and FinishBitmap runs on m_bitmapContext's
            // thread.
            QMetaObject::invokeMethod(
                context, [this, packed = std::move(packed)] { FinishBitmap(packed); },
                Qt::QueuedConnection);
        }));
    // reset has already replaced the earlier thread, which ended and was waited for above.
    m_bitmapThread->start();
}

void PreviewWindow::FinishBitmap(const PackedPicture& packed) {
    // The strip is hidden and its text cleared before SaveBitmap shows its save dialog.
    m_progressPort->Hide();
    m_progressPort->SetText(QString());
    const ExportOutcome outcome =
        SaveBitmap(packed, m_doc, m_input.exercise.ClassificationCode, m_dialogs, m_prompter);
    if (outcome == ExportOutcome::Written) {
        // The preview closes only when the bitmap was written; a cancel or a failure leaves it
        // open.
        close();
    }
}

void PreviewWindow::ExportPdf() {
    const std::optional<QString> path =
        AskExportPath(m_doc, m_input.exercise.ClassificationCode, kPdfFilter, m_dialogs);
    // A cancelled path dialog starts no export.
    if (!path) {
        return;
    }
    // The page is drawn onto its A4 pages on the export thread; the window goes on.
    m_pdfWorker.Start(*path, LayOutPage(m_input.exercise, m_viewport->width(), PageVariant::Normal),
                      render::TitledPdfPage(m_input),
                      [this](const core::Result<void, QString>& written) {
                          if (!written) {
                              m_prompter.Show(written.error());
                          }
                      });
}

}  // namespace quillane::print::view
