// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "cli_command.h"
#include "data_files.h"
#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "correction/rule_chords.h"
#include "document/score.h"
#include "solver/exercise.h"

namespace quillane::cli {

// An exercise loaded for the answer-generator commands, with the data files it needs.
struct LoadedExercise : DataFiles {
    std::unique_ptr<correction::RuleCatalogue> rules;
    document::Score score;
    solver::GeneratorExercise exercise;
    QString path;  // absolute path of the harmony file
};

// Loads the data files and the harmony file as `check` does and reads its exercise. On
// failure returns false with `failure` holding the exit status and the JSON error
// ({"error": text}, with "load_error" for a refused file).
bool LoadExerciseForCommand(const QString& file, const QString& catalogueOption,
                            const QString& appFolder, LoadedExercise& out, CommandOutput& failure);

// {"error": text} with a status.
CommandOutput JsonError(int status, const QString& text);

// A JSON string literal.
QByteArray JsonString(const QString& text);

}  // namespace quillane::cli
