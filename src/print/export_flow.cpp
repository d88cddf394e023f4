// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/export_flow.h"

namespace quillane::print {

std::optional<QString> AskExportPath(document::DocumentState& doc,
                                     const QString& classificationCode, const QString& filter,
                                     document::IFileDialogs& dialogs) {
    document::FileDialogRequest request;
    // The proposed name comes from the file path alone; a score never saved gets the
    // classification code or "score".
    request.FileName = ProposedExportName(doc.CurrentFilePath, classificationCode);
    request.Folder = doc.LastSaveFolder;
    request.Filter = filter;
    request.OverwritePrompt = true;
    std::optional<QString> chosen = dialogs.SaveFileName(request);
    // An empty path counts as a cancel. LastSaveFolder receives the whole chosen path, file name
    // included.
    if (chosen && !chosen->isEmpty()) {
        doc.LastSaveFolder = *chosen;
        return chosen;
    }
    return std::nullopt;
}

PackedPicture PackPicture(const PictureView& picture, bool trimmed, IProgressStrip& progress) {
    // The lambda holds progress by reference, so bar must not outlive this call; the scan and the
    // packing each fill the strip again from 0 to 1.
    const ProgressFn bar = [&progress](double share) { progress.SetShare(share); };
    // Untrimmed, every row from height - 1 down to 0 is packed; height 0 gives a Count of 0 and no
    // bytes.
    RowRange rows{picture.height - 1, 0};
    if (trimmed) {
        progress.SetText(QStringLiteral("上下マージン検査中"));
        rows = FindTrimRows(picture, bar);
    }
    progress.SetText(QStringLiteral("BMP変換中"));
    // rows.Count() becomes the BMP height, the number of rows PackRows wrote.
    return PackedPicture{picture.width, rows.Count(), PackRows(picture, rows, bar)};
}

ExportOutcome SaveBitmap(const PackedPicture& picture, document::DocumentState& doc,
                         const QString& classificationCode, document::IFileDialogs& dialogs,
                         core::IPrompter& prompter, QString* written) {
    const std::optional<QString> path =
        AskExportPath(doc, classificationCode, kBitmapFilter, dialogs);
    if (!path) {
        return ExportOutcome::Cancelled;
    }
    // The BMP header is built only after a path was chosen, from the width and row count kept in
    // the packed picture.
    const auto saved =
        WriteFileReplacing(*path, BmpFile(picture.width, picture.rows, picture.packed));
    if (!saved) {
        // On failure or cancel `written` is not touched.
        prompter.Show(saved.error());
        return ExportOutcome::Failed;
    }
    if (written != nullptr) {
        *written = *path;
    }
    return ExportOutcome::Written;
}

ExportOutcome ExportBitmap(const PictureView& picture, bool trimmed, document::DocumentState& doc,
                           const QString& classificationCode, document::IFileDialogs& dialogs,
                           core::IPrompter& prompter, IProgressStrip& progress, QString* written) {
    progress.Show();
    progress.SetShare(0);
    const PackedPicture packed = PackPicture(picture, trimmed, progress);
    // The packing finishes and the strip is hidden with its text cleared before the save dialog
    // opens, so a cancelled dialog still pays for the whole packing.
    progress.Hide();
    progress.SetText(QString());
    return SaveBitmap(packed, doc, classificationCode, dialogs, prompter, written);
}

}  // namespace quillane::print
