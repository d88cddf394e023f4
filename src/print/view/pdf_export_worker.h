// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "core/background_job.h"
#include "core/result.h"
#include "print/page_layout.h"
#include "render/page_renderer.h"

namespace quillane::print::view {

// Writes the page as a PDF on a thread of its own, so that the window goes on repainting while
// a long score is drawn onto its A4 pages. The layout and the page content are copied when the
// export starts. One export at a time: a second waits for the first. `done` receives the
// outcome (nothing, or the failure's description) on the thread that made the worker (through
// its event loop), never after the worker is gone.
class PdfExportWorker {
public:
    using Outcome = core::Result<void, QString>;

    void Start(QString path, PageLayout layout, render::PageInput input,
               std::function<void(const Outcome&)> done);
    bool Busy() const { return m_job.Busy(); }
    // Waits until the PDF in hand has been written.
    void Wait() { m_job.Wait(); }

private:
    core::BackgroundJob<Outcome> m_job;
};

}  // namespace quillane::print::view
