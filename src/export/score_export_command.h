// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/background_job.h"
#include "core/chord_catalogue.h"
#include "core/prompter.h"
#include "document/file_ports.h"
#include "document/score.h"
#include "export/score_export.h"

namespace quillane::exporter {

// What the export commands keep between runs and read from the program.
struct ExportCommandContext {
    QString CurrentFilePath;        // the harmony file shown, for the proposed name
    QString DocumentsFolder;        // the first export starts in the answer folder below it
    QString* LastFolder = nullptr;  // the path last chosen for an export; may be null
};

// The file commands "MusicXMLに書き出す" and "MIDIファイルに書き出す": a save dialog for the
// format (proposing the shown file's name with the format's extension), then the export. A
// cancelled dialog does nothing; a failed export shows its reason as a warning and leaves
// any existing file as it was. Returns true when a file was written.
bool RunExportCommand(ExportFormat format, const document::Score& score,
                      const core::ChordCatalogue* catalogue, int beatsPerMinute,
                      document::IFileDialogs& dialogs, core::IPrompter& prompter,
                      const ExportCommandContext& context);

// The save dialog of the export commands alone: the path chosen, or nullopt when the dialog
// was cancelled. Keeps the path in context.LastFolder.
std::optional<QString> ChooseExportPath(ExportFormat format, const document::Score& score,
                                        document::IFileDialogs& dialogs,
                                        const ExportCommandContext& context);

// Writes exports of a whole score on a thread of its own, from a copy of the score taken when
// the export starts, so the window goes on while a long score is laid out and written. One
// export at a time: a second waits for the first. `done` is called with the result on the
// thread that made the worker (through its event loop); never after the worker is gone.
class ExportWorker {
public:
    void Start(document::Score score, const core::ChordCatalogue* catalogue, int beatsPerMinute,
               QString path, std::function<void(const ExportResult&)> done);
    bool Busy() const { return m_job.Busy(); }
    // Waits until the export in hand has been written.
    void Wait() { m_job.Wait(); }

private:
    core::BackgroundJob<ExportResult> m_job;
};

}  // namespace quillane::exporter
