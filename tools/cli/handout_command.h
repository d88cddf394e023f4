// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "cli_command.h"
#include "print/handout_layout.h"

namespace quillane::cli {

struct HandoutCommandOptions {
    QStringList files;  // the exercises, in the order they are printed
    QString output;     // the PDF to write
    print::HandoutOptions handout;
};

// `quillane-cli handout EX.hm... -o SHEET.pdf [--answers] [--seed N]
// [--staff-size small|medium|large] [--name-line]`: loads every exercise as the program does
// and writes them as a handout of A4 sheets (see render::WriteHandoutPdf). Nothing is written
// unless every exercise could be read (and, with --answers, answered).
// Exit status: 0 written, 1 no answer could be drawn or the file could not be written, 2 bad
// arguments or missing data files, 3 a harmony file was refused. Needs a QGuiApplication.
CommandOutput RunHandout(const HandoutCommandOptions& options, const QString& appFolder);

// Reads the command's arguments; false with the reason in `error` when they cannot be used.
bool ParseHandoutArguments(const QStringList& args, HandoutCommandOptions& options, QString& error);

QString HandoutUsage();
int RunHandoutCommand(const QStringList& arguments);

}  // namespace quillane::cli
