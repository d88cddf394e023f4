// SPDX-License-Identifier: GPL-3.0-or-later
// Running a program (quillane-cli, pdftoppm, sox, ...) from a test and keeping what it said.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace quillane::testing {

struct ProcessRun {
    int status = -1;  // the exit code; -1 when it crashed or did not finish in time
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `args` in `folder` ("" for the test's own), waiting at most `ms`.
inline ProcessRun Execute(const QString& program, const QStringList& args,
                          const QString& folder = QString(), int ms = 60000) {
    QProcess p;
    if (!folder.isEmpty()) {
        p.setWorkingDirectory(folder);
    }
    p.start(program, args);
    ProcessRun run;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

}  // namespace quillane::testing
