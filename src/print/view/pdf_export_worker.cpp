// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/view/pdf_export_worker.h"

#include <utility>

namespace quillane::print::view {

void PdfExportWorker::Start(QString path, PageLayout layout, render::PageInput input,
                            std::function<void(const Outcome&)> done) {
    // Path, layout and input are moved into the task, so the export works on its own copies while
    // the window keeps changing its own.
    m_job.Start([path = std::move(path), layout = std::move(layout),
                 input = std::move(input)] { return render::WritePdf(path, layout, input); },
                std::move(done));
}

}  // namespace quillane::print::view
