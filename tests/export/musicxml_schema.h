// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Validation of MusicXML files against the MusicXML 4.0 schema with xmllint, the reader a
// receiving program's import would apply.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

namespace quillane::testing {

// What xmllint says against the file at `path`; empty when it validates. A missing schema or
// xmllint is a complaint too, naming what is missing.
inline std::string MusicXmlSchemaFaultsOfFile(const QString& path) {
    const QString schema = QStringLiteral(QUILLANE_MUSICXML_SCHEMA);
    if (!QFile::exists(schema)) {
        return "MusicXML schema not found at " + schema.toStdString() +
               " (set QUILLANE_MUSICXML_SCHEMA_DIR to its folder)";
    }
    QProcess lint;
    lint.start(QStringLiteral(QUILLANE_XMLLINT),
               {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                schema, path});
    if (!lint.waitForFinished(60000)) {
        lint.kill();
        return "xmllint did not finish: " + lint.errorString().toStdString();
    }
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0) {
        return {};
    }
    return "xmllint (status " + std::to_string(lint.exitCode()) +
           "): " + QString::fromUtf8(lint.readAllStandardError()).toStdString();
}

// The same for MusicXML held in memory.
inline std::string MusicXmlSchemaFaults(const QByteArray& xml) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("score.musicxml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
        return "cannot write " + path.toStdString();
    }
    file.close();
    return MusicXmlSchemaFaultsOfFile(path);
}

}  // namespace quillane::testing
