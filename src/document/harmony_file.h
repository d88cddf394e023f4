// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/result.h"
#include "document/element.h"
#include "document/records.h"

namespace quillane::document {

// Contents of a harmony file: the header record, the exercise record and the element
// records in file order (notes, score symbols, chord boxes).
struct HarmonyFile {
    HeaderRecord Header;
    ExerciseRecord Exercise;
    std::vector<Element> Elements;
};

// Why a harmony file was not read. Nothing of a refused file is kept: it must not reach the
// score.
struct HarmonyReadError {
    enum class Status {
        Missing,       // the file does not exist
        Unreadable,    // the file exists but cannot be opened or read
        BadSignature,  // the first string is not "Velmarine"
        OldVersion,    // FileVersion <= 0
        Truncated,     // a record or a string runs past the end of the file
        BadValue,      // a field holds a value no score can have
    };
    Status status = Status::Unreadable;
    QString text;  // names the problem (Japanese, for the user)
};

// Why a harmony file was not encoded or written.
struct HarmonyWriteError {
    enum class Status {
        Unencodable,  // a text cannot be written in code page 932 or is too long
        AccessError,  // the folder or file cannot be written (error 75 of the save report)
    };
    Status status = Status::AccessError;
    QString text;
    // The errno of the system call that failed (AccessError), 0 when the refusal is the
    // writer's own (the target is a FIFO or a device, say).
    int systemError = 0;
};

// Decodes the bytes of a harmony file. Element records are read while at least two bytes
// remain; a trailing single byte is ignored. Refuses (never crashes on) a file too short for
// its records, a string whose byte count runs past the end, a truncated final element record
// and absurd values: a negative measure count, a score too long to lay out, a key signature
// outside -7..7, beats per measure below 1, a beat unit other than 1, 2, 4, 8, a kind other
// than note, score symbol or chord box, a note or chord box placed far outside the canvas,
// and note or chord-box tags that are not a marker letter followed by a value or chord code.
// Also refuses more element records than the score's length can hold (kMaxNotesPerSlot notes
// per time slot, twice that many score symbols, two chord boxes per slot), as soon as the
// first record too many is read.
core::Result<HarmonyFile, HarmonyReadError> DecodeHarmonyFile(const QByteArray& bytes);

// Note records a harmony file may hold per time slot: four voices on the main canvas and four
// on the answer canvas.
inline constexpr int kMaxNotesPerSlot = 8;

// The largest harmony file read. The longest score the staves can lay out, with every voice
// written on both canvases, takes well under a megabyte; a larger file is refused from its
// size before it is read.
inline constexpr qint64 kMaxHarmonyFileBytes = 16 * 1024 * 1024;

// Reads and decodes a harmony file from disk. A folder, a FIFO or a device under the name is
// Unreadable (never waited on), as is a file larger than kMaxHarmonyFileBytes.
core::Result<HarmonyFile, HarmonyReadError> ReadHarmonyFile(const QString& path);

// Encodes a harmony file. The unused element fields are written as 0 and "". Fails with
// Unencodable when a text has characters outside code page 932 or more than 65535 bytes.
core::Result<QByteArray, HarmonyWriteError> EncodeHarmonyFile(const HarmonyFile& file);

// Encodes and writes a harmony file through a temporary file in the target's folder that is
// renamed over the target, so a failed save leaves the previous file as it was and no partial
// file behind. A folder, FIFO or device under the name is refused (AccessError), never replaced.
core::Result<void, HarmonyWriteError> WriteHarmonyFile(const QString& path,
                                                       const HarmonyFile& file);

// True when a note tag is "" (a note placed without checks) or a marker letter followed by a
// positive decimal value code ("U4", "L1.5").
bool IsValidNoteTag(const QString& tag);
// True when a chord-box tag is "" or a marker letter followed by a chord code of digits.
bool IsValidChordTag(const QString& tag);

}  // namespace quillane::document
