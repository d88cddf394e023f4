// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise_loader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace quillane::cli {

namespace {

// CR LF is replaced first so each becomes one LF; any remaining lone CR then becomes LF.
QString ForTerminal(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

CommandOutput JsonError(int status, const QString& text) {
    return {status,
            QJsonDocument(QJsonObject{{QStringLiteral("error"), ForTerminal(text)}})
                .toJson(QJsonDocument::Indented),
            {}};
}

// Serialises a one-element array and cuts off the brackets, which leaves the quoted and escaped
// string. For example, the text ab gives "ab" with its quotes.
QByteArray JsonString(const QString& text) {
    const QByteArray doc = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return doc.mid(1, doc.size() - 2);
}

bool LoadExerciseForCommand(const QString& file, const QString& catalogueOption,
                            const QString& appFolder, LoadedExercise& out, CommandOutput& failure) {
    // out is itself a DataFiles, so its message table and catalogue are loaded in place. The rule
    // catalogue is then built from that catalogue.
    if (const auto loaded = out.Load(appFolder, catalogueOption); !loaded) {
        failure = JsonError(kExitUsage, loaded.error());
        return false;
    }
    out.rules = std::make_unique<correction::RuleCatalogue>(out.catalogue);

    out.path = QFileInfo(file).absoluteFilePath();
    auto load = out.LoadHarmony(out.path);
    if (!load) {
        // A refused file gives kExitRefused with the same JSON shape as check's refusal, its texts
        // joined with LF.
        failure = {kExitRefused,
                   QJsonDocument(QJsonObject{
                                     {QStringLiteral("error"),
                                      ForTerminal(load.error().texts.join(u'\n'))},
                                     {QStringLiteral("load_error"), load.error().code}})
                       .toJson(QJsonDocument::Indented),
                   {}};
        return false;
    }
    out.score = std::move(*load);
    // A score that loads but yields no exercise ends with kExitRunFailure and the solver's error
    // text.
    const solver::ExerciseResult ex = solver::ExerciseOfScore(out.score);
    if (!ex.ok) {
        failure = JsonError(kExitRunFailure, ex.error);
        return false;
    }
    out.exercise = ex.exercise;
    return true;
}

}  // namespace quillane::cli
