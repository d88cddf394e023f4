// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "check_command.h"

namespace quillane::cli {

struct ExportScoreOptions {
    QString file;       // the harmony file
    QString output;     // the file to write; .musicxml or .mid
    QString catalogue;  // chord catalogue; empty for the one in the application folder
};

// `quillane-cli export FILE.hm -o OUT.musicxml|OUT.mid`: loads the harmony file as the
// program does and writes it as MusicXML or as a Standard MIDI File (by the extension, at
// the tempo the program loads it with). Exit status: 0 written, 1 the file could not be
// written, 2 an unknown extension or unreadable data files, 3 the harmony file was refused.
CommandOutput RunExportScore(const ExportScoreOptions& options, const QString& appFolder);

}  // namespace quillane::cli
