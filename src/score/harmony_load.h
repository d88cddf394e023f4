// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/message_table.h"
#include "core/result.h"
#include "document/harmony_file.h"
#include "document/score.h"

namespace quillane::score {

// Numbers of the load errors (the number a refused file is reported with).
enum LoadErrorCode : int {
    kLoadLayoutRefused = -1,   // the staves cannot take the score
    kLoadNotHarmonyFile = 1,   // the file does not start as a harmony file
    kLoadOldFormat = 2,        // a file of the old format (it would need converting)
    kLoadChordFileTooOld = 3,  // the exercise needs more chord kinds than the catalogue has
    kLoadMissing = 4,          // no file under the name
    kLoadBadFormat = 321,      // a damaged file: a record, a value or a note that cannot be read
};

// Why a harmony file was not loaded.
struct LoadError {
    int code = 0;
    // What the reader or the checks found, for a damaged file the text naming the file and
    // the fault ("<message 58>\n<path>: <why>"); empty for the errors that have a message of
    // their own.
    QString detail;
    // The texts the program shows for it when the file is opened, in order, to a user who
    // declines converting an old file.
    QStringList texts;
};

// What a load needs beside the file: the message table (for the texts of a refusal) and the
// number of chord definitions in the catalogue (an exercise may use at most half of them).
struct LoadContext {
    const core::MessageTable* messages = nullptr;
    int chordDefinitionCount = 0;
};

// Reads the harmony file at path, checks it, lays out the staves, places every note, chord
// box and sign on a fresh score and checks that every note reads the pitch it was stored
// with. Returns the placed score, or the error (with its texts) and nothing half-loaded: no
// window, no prompt, nothing of the caller's score is touched.
core::Result<document::Score, LoadError> LoadHarmonyScore(const QString& path,
                                                          const LoadContext& context);
// The same for the bytes of a harmony file; name stands for the file in the texts.
core::Result<document::Score, LoadError> LoadHarmonyScoreFromBytes(const QByteArray& bytes,
                                                                   const QString& name,
                                                                   const LoadContext& context);

// The harmony file Save writes for the score now (the selection cleared, the element
// collection rebuilt, the save count as it stands), made from a copy: the score itself and
// its selection are untouched.
document::HarmonyFile SavedImage(const document::Score& score);

}  // namespace quillane::score
