// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/view/pdf_export_worker.h"

#include <QThread>

namespace quillane::print::view {

PdfExportWorker::PdfExportWorker() = default;

PdfExportWorker::~PdfExportWorker() {
    Wait();
}

bool PdfExportWorker::Busy() const {
    return m_thread && m_thread->isRunning();
}

void PdfExportWorker::Wait() {
    if (m_thread) {
        m_thread->wait();
    }
}

void PdfExportWorker::Start(QString path, PageLayout layout, PageInput input,
                            std::function<void(const QString& error)> done) {
    Wait();
    QObject* context = &m_context;
    m_thread.reset(QThread::create([path = std::move(path), layout = std::move(layout),
                                    input = std::move(input), done = std::move(done), context] {
        const QString error = WritePdf(path, layout, input);
        // Dropped when the worker (its context object) is gone before the call is delivered.
        QMetaObject::invokeMethod(
            context,
            [done, error] {
                if (done) {
                    done(error);
                }
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
}

}  // namespace quillane::print::view
