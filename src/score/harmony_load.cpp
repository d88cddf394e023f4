// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/harmony_load.h"

#include <QFileInfo>

#include "core/message_ids.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "score/accidentals.h"
#include "score/note_placement.h"
#include "score/staff_layout.h"
#include "score/unreadable_notes.h"

namespace quillane::score {

namespace {

// Looks a message up by number; without a message table every text is empty, so a refusal still
// carries its texts, only blank.
QString Message(const LoadContext& context, int number) {
    return context.messages ? context.messages->Text(number) : QString();
}

// Each known code gets its own message texts and leaves detail empty, except the layout refusal,
// where detail and the one text are both the layout's reason. Any other code, kLoadBadFormat among
// them, joins the not-a-harmony-file message, the path and the reason into detail, which is then
// also the only text.
LoadError Error(const LoadContext& context, int code, const QString& path, const QString& why) {
    LoadError error;
    error.code = code;
    switch (code) {
        case kLoadNotHarmonyFile:
            error.texts << Message(context, core::msg::kNotAHarmonyFile);
            break;
        case kLoadOldFormat:
            // Two texts, in the order shown: the question about converting, then the text for a
            // user who declines it.
            error.texts << Message(context, core::msg::kOldFormatQuestion)
                        << Message(context, core::msg::kOldFormatDeclined);
            break;
        case kLoadChordFileTooOld:
            error.texts << Message(context, core::msg::kChordFileTooOld);
            break;
        case kLoadMissing:
            error.texts << path + QStringLiteral("が見つかりません｡");
            break;
        case kLoadLayoutRefused:
            error.detail = why;
            error.texts << why;
            break;
        default:
            error.detail = Message(context, core::msg::kNotAHarmonyFile) + QStringLiteral("\n") +
                           path + QStringLiteral(": ") + why;
            error.texts << error.detail;
            break;
    }
    return error;
}

// The checks run in this order: read status, catalogue size, staff layout, then placing and the
// pitch check. All of them work on a local Score, so any refusal leaves the caller's score as it
// was.
core::Result<document::Score, LoadError> PlaceFile(
    const core::Result<document::HarmonyFile, document::HarmonyReadError>& read,
    const QString& path, const LoadContext& context) {
    if (!read) {
        const document::HarmonyReadError& failure = read.error();
        switch (failure.status) {
            case document::HarmonyReadError::Status::Missing:
                return core::Fail(Error(context, kLoadMissing, path, QString()));
            case document::HarmonyReadError::Status::BadSignature:
                return core::Fail(Error(context, kLoadNotHarmonyFile, path, failure.text));
            case document::HarmonyReadError::Status::OldVersion:
                return core::Fail(Error(context, kLoadOldFormat, path, failure.text));
            // Every other read status is reported as a damaged file, with the reader's text as the
            // reason.
            default:
                return core::Fail(Error(context, kLoadBadFormat, path, failure.text));
        }
    }
    // Dividing by 2.0 keeps the odd half. With 113 definitions the limit is 56.5, so 56 chord
    // kinds load and 57 are refused.
    if (context.chordDefinitionCount / 2.0 < read->Exercise.ValidChordCount) {
        return core::Fail(Error(context, kLoadChordFileTooOld, path, QString()));
    }

    document::Score score;
    score.Header = read->Header;
    score.Exercise = read->Exercise;
    // The staves are drawn while the score holds only header and exercise, because DrawStaves
    // unloads the score's elements and adds furniture. The stored elements are copied in only
    // after the layout is accepted.
    const auto layout = DrawStaves(score, DrawStavesInput{});
    if (!layout) {
        return core::Fail(Error(context, kLoadLayoutRefused, path, layout.error().text));
    }
    score.ElementCollection = read->Elements;
    // A fresh PlacementState, so nothing left over from another score's lifts or partners affects
    // where the stored notes land.
    PlacementState state;
    NotePlacement notes(score, state);
    AccidentalPlacement accidentals(notes);
    const StoredPlacement placed = accidentals.PlaceStoredElements();
    // A note stored where the staff cannot read its pitch (above A5, say) would be shown,
    // played, corrected and saved as another pitch: such a file is damaged.
    const std::vector<UnreadableNote> unreadable = UnreadableNotesOf(score, placed.unspelled);
    // Only the first unreadable note is described in the refusal, with the key signature passed so
    // its spelling fits the key.
    if (!unreadable.empty()) {
        return core::Fail(
            Error(context, kLoadBadFormat, path,
                  DescribeUnreadableNote(unreadable.front(), score.Exercise.KeySignature)));
    }
    return score;
}

}  // namespace

core::Result<document::Score, LoadError> LoadHarmonyScore(const QString& path,
                                                          const LoadContext& context) {
    // A missing path is refused before reading; the reader's own Missing status maps to the same
    // error.
    if (!QFileInfo::exists(path)) {
        return core::Fail(Error(context, kLoadMissing, path, QString()));
    }
    return PlaceFile(document::ReadHarmonyFile(path), path, context);
}

core::Result<document::Score, LoadError> LoadHarmonyScoreFromBytes(const QByteArray& bytes,
                                                                   const QString& name,
                                                                   const LoadContext& context) {
    // name only appears in error texts; no file is touched.
    return PlaceFile(document::DecodeHarmonyFile(bytes), name, context);
}

document::HarmonyFile SavedImage(const document::Score& score) {
    // The same steps as Save before it writes: every note black, every chord box back to the
    // template's colour, then the collection rebuilt from the live elements.
    document::Score copy = score;
    for (int i : copy.Notes.Indices()) {
        document::Element* note = copy.Notes.Find(i);
        // Notes on the chord-member canvas keep their colour; only notes on the score canvases are
        // reset.
        if (note->Canvas() != document::kChordMemberCanvas) {
            note->ForeColor = document::kColourBlack;
        }
    }
    for (int i : copy.Chords.Indices()) {
        document::Element* chord = copy.Chords.Find(i);
        if (chord->Canvas() != document::kChordMemberCanvas) {
            chord->BackColor = copy.Chords.Template().BackColor;
        }
    }
    document::AddcolnClass(copy);
    document::HarmonyFile file;
    file.Exercise = copy.Exercise;
    // The rebuilt collection is moved out of the copy, which is discarded on return.
    file.Elements = std::move(copy.ElementCollection);
    return file;
}

}  // namespace quillane::score
