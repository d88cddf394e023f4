// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::document {

// State kept with the open harmony file for the whole run (the file's records live in the
// Score).
struct DocumentState {
    QString CurrentFilePath;  // the harmony file shown; "" for none
    QString LastSaveFolder;   // the path of the last save that wrote its file
    QString LastOpenPath;     // the path of the last file the open dialog loaded
    bool DirtyFlag = false;   // the score changed since it was loaded or saved
    // A load failure left for the deferred report: 0 none, 1 bad signature, 2 old file
    // version, 3 chord catalogue too small, 4 file not found, any other value the number of
    // an unexpected error, whose text is kept in DeferredLoadText.
    int DeferredLoadError = 0;
    QString DeferredLoadText;
    bool DialogAccepted = false;  // the last dialog was closed with OK, or a load succeeded
    int Tempo = 0;                // beats per minute set by the last load, for playback
};

// Folder name of saved answers inside the user's documents folder.
inline const QString kAnswerFolderName = QStringLiteral("解答済課題");

// The starting folder of the answer save dialog: documentsFolder + "/解答済課題", created when
// missing. Returns the path even when it cannot be created (the dialog then starts in the
// nearest existing folder).
QString AnswerFolder(const QString& documentsFolder);

// The name part of a path (after the last "/").
QString NamePart(const QString& path);

// A classification code beginning with "st" marks a start exercise.
inline bool IsStartExercise(const QString& classificationCode) {
    return classificationCode.startsWith(QStringLiteral("st"));
}

}  // namespace quillane::document
