// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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

}  // namespace quillane::exporter
