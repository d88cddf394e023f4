// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "core/prompter.h"
#include "document/document_state.h"
#include "document/file_ports.h"
#include "print/bmp_writer.h"

namespace quillane::print {

// The progress strip of the preview window: a cyan bar growing over the strip and a text.
class IProgressStrip {
public:
    virtual ~IProgressStrip() = default;
    virtual void Show() = 0;
    virtual void SetText(const QString& text) = 0;
    // Filled share of the strip, 0..1.
    virtual void SetShare(double share) = 0;
    virtual void Hide() = 0;
};

enum class ExportOutcome { Written, Cancelled, Failed };

inline const QString kBitmapFilter =
    QStringLiteral("ビットマップ (*.bmp)|*.bmp|すべてのファイル|*.*");
inline const QString kPdfFilter = QStringLiteral("PDF (*.pdf)|*.pdf|すべてのファイル|*.*");

// Asks for the file of an export in the save dialog: the proposed name from the current
// harmony file (ProposedExportName), starting in LastSaveFolder, which the chosen path
// becomes. Nothing when the user cancelled.
std::optional<QString> AskExportPath(document::DocumentState& doc,
                                     const QString& classificationCode, const QString& filter,
                                     document::IFileDialogs& dialogs);

// The bitmap export of a page picture: for the trimmed bitmap the margin scan
// ("上下マージン検査中"), then the packing ("BMP変換中") with the progress strip, then the save
// dialog and the file. A cancelled dialog writes nothing and reports nothing; a failed write shows
// the failure's description and leaves any previous file as it was. `written` receives the path.
// The page's rows as the bitmap stores them: the margin scan (trimmed) and the packing, with
// the strip's texts and filled shares. Computation only, so it may run on any thread.
struct PackedPicture {
    int width = 0;
    int rows = 0;
    QByteArray packed;
};
PackedPicture PackPicture(const PictureView& picture, bool trimmed, IProgressStrip& progress);

// The second half of the export: the save dialog and the file, as ExportBitmap does them.
ExportOutcome SaveBitmap(const PackedPicture& picture, document::DocumentState& doc,
                         const QString& classificationCode, document::IFileDialogs& dialogs,
                         core::IPrompter& prompter, QString* written = nullptr);

ExportOutcome ExportBitmap(const PictureView& picture, bool trimmed, document::DocumentState& doc,
                           const QString& classificationCode, document::IFileDialogs& dialogs,
                           core::IPrompter& prompter, IProgressStrip& progress,
                           QString* written = nullptr);

}  // namespace quillane::print
