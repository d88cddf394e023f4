// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "cli_command.h"

namespace quillane::cli {

// Output formats of `quillane-cli export`, chosen by the output file's extension.
enum class ExportFormat { Unknown, Pdf, Bmp, MusicXml, Midi };

// The format of an output path by its extension (case-insensitive): ".pdf", ".bmp",
// ".musicxml" or ".xml", ".mid" or ".midi".
ExportFormat ExportFormatOf(const QString& outputPath);

struct ExportOptions {
    QString file;       // the harmony file
    QString output;     // the file to write
    bool trim = false;  // bitmaps: the trimmed page
    QString catalogue;  // MusicXML and MIDI: chord catalogue; empty for the application folder's
};

// `quillane-cli export FILE.hm -o OUT.pdf|OUT.bmp|OUT.musicxml|OUT.mid [--trim]`: loads the
// harmony file as the program does and writes its page as the preview at its opening size
// lays it out: a vector PDF on A4 pages, or the normal (--trim: trimmed) 1-bit bitmap; or the
// score itself as MusicXML or a Standard MIDI File. Needs a QGuiApplication.
// Exit status: 0 written, 1 the file could not be written, 2 bad arguments, an unknown
// extension or missing data files, 3 the harmony file was refused.
CommandOutput RunExport(const ExportOptions& options, const QString& appFolder);

// The help text of `quillane-cli export`.
QString ExportUsage();

// The `export` command with the arguments after its name: parses them and runs RunExport.
// The caller has created a QGuiApplication.
int RunExportCommand(const QStringList& arguments);

}  // namespace quillane::cli
