#pragma once

#include <QString>

#include "check_command.h"

namespace quillane::cli {

// Output formats of `quillane-cli export`, chosen by the output file's extension.
enum class ExportFormat { Unknown, Pdf, Bmp };

// The format of an output path by its extension (case-insensitive): ".pdf", ".bmp".
ExportFormat ExportFormatOf(const QString& outputPath);

struct ExportOptions {
    QString file;       // the harmony file
    QString output;     // the file to write
    bool trim = false;  // bitmaps: the trimmed page
};

// `quillane-cli export FILE.hm -o OUT.pdf|OUT.bmp [--trim]`: loads the harmony file as the
// program does and writes its page as the preview at its opening size lays it out: a vector
// PDF on A4 pages, or the normal (--trim: trimmed) 1-bit bitmap. Needs a QGuiApplication.
// Exit status: 0 written, 1 the file could not be written, 2 bad arguments, an unknown
// extension or missing data files, 3 the harmony file was refused.
CommandOutput RunExport(const ExportOptions& options, const QString& appFolder);

// The `export` subcommand from the program's arguments (argv[1] is "export"): parses them,
// creates the application object for drawing without a display, and runs RunExport.
int ExportMain(int argc, char** argv);

}  // namespace quillane::cli
