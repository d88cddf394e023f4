// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "cli_command.h"
#include "grade_report.h"

namespace quillane::cli {

struct GradeOptions {
    QStringList paths;  // harmony files and folders (searched recursively for *.hm)
    QString csv;        // where to write the CSV report; empty for none
    QString html;       // where to write the HTML report; empty for none
    int jobs = 0;       // worker threads; 0 for one per core
};

// The harmony files a class report covers: every file given, and every *.hm file below
// every folder given. Each as the report shows it (a folder's path joined with the file's
// path below it) and as an absolute path; sorted by the shown path, each file once.
struct GradeFile {
    QString shown;
    QString path;
};
std::vector<GradeFile> CollectGradeFiles(const QStringList& paths);

// Checks every file as `check` does (the one load path, extraction in correct mode, the
// checks and the verdict, the list of faults) on `jobs` threads (0: one per core). The rows
// come in the order of `files`, whatever order the threads finish in.
std::vector<GradeRow> GradeFiles(const std::vector<GradeFile>& files, const QString& appFolder,
                                 int jobs, QString* error);

// `quillane-cli grade`: grades the files and writes the reports; without --csv and --html
// the CSV goes to standard output.
CommandOutput RunGrade(const GradeOptions& options, const QString& appFolder);

// The help text of `quillane-cli grade`.
QString GradeUsage();

// `quillane-cli grade FILES_OR_FOLDERS... [--csv OUT] [--html OUT] [--jobs N]`.
int RunGradeCommand(const QStringList& arguments);

}  // namespace quillane::cli
