// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "print/page_layout.h"
#include "print/view/page_renderer.h"

namespace quillane::print::view {

// Writes the page as a PDF on a thread of its own, so that the window goes on repainting while
// a long score is drawn onto its A4 pages. The layout and the page content are copied when the
// export starts. One export at a time: a second waits for the first. `done` receives "" or
// the failure's description on the thread that made the worker (through its event loop),
// never after the worker is gone.
class PdfExportWorker {
public:
    PdfExportWorker();
    // Waits for a PDF still being written.
    ~PdfExportWorker();
    void Start(QString path, PageLayout layout, PageInput input,
               std::function<void(const QString& error)> done);
    bool Busy() const;
    // Waits until the PDF in hand has been written.
    void Wait();

private:
    QObject m_context;
    std::unique_ptr<class QThread> m_thread;
};

}  // namespace quillane::print::view
