// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/score_export_command.h"

#include <QFileInfo>

#include "document/document_state.h"

namespace quillane::exporter {

// The proposed name is the shown file's name with the format's extension, or else the exercise's
// classification code. When both are empty, the dialog proposes no name. The folder is
// context.LastFolder when it is set and not empty, and otherwise the answer folder under
// DocumentsFolder.
std::optional<QString> ChooseExportPath(ExportFormat format, const document::Score& score,
                                        document::IFileDialogs& dialogs,
                                        const ExportCommandContext& context) {
    const bool xml = format == ExportFormat::MusicXml;
    const QString extension = xml ? QStringLiteral("musicxml") : QStringLiteral("mid");
    // completeBaseName drops only the last suffix, so "a.b.txt" gives "a.b". An empty
    // CurrentFilePath gives an empty name.
    QString name = QFileInfo(context.CurrentFilePath).completeBaseName();
    if (name.isEmpty()) {
        name = score.Exercise.ClassificationCode;
    }
    document::FileDialogRequest request;
    request.Title =
        xml ? QStringLiteral("MusicXMLに書き出す") : QStringLiteral("MIDIファイルに書き出す");
    request.FileName = name.isEmpty() ? QString() : name + QStringLiteral(".") + extension;
    request.Folder = context.LastFolder && !context.LastFolder->isEmpty()
                         ? *context.LastFolder
                         : document::AnswerFolder(context.DocumentsFolder);
    request.Filter = xml ? QStringLiteral("MusicXML (*.musicxml)|*.musicxml")
                         : QStringLiteral("MIDI (*.mid)|*.mid");
    request.OverwritePrompt = true;
    const std::optional<QString> chosen = dialogs.SaveFileName(request);
    // An empty path counts as a cancel too; either way LastFolder keeps its old value.
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    // context is const but LastFolder is a pointer, so this writes the caller's string. It holds
    // the whole chosen path, which the next dialog is given as its folder.
    if (context.LastFolder) {
        *context.LastFolder = *chosen;
    }
    return chosen;
}

bool RunExportCommand(ExportFormat format, const document::Score& score,
                      const core::ChordCatalogue* catalogue, int beatsPerMinute,
                      document::IFileDialogs& dialogs, core::IPrompter& prompter,
                      const ExportCommandContext& context) {
    const std::optional<QString> chosen = ChooseExportPath(format, score, dialogs, context);
    if (!chosen) {
        return false;
    }
    // ExportScore picks the format from the chosen path's extension, so `format` only shapes the
    // dialog.
    const ExportResult result = ExportScore(score, catalogue, beatsPerMinute, *chosen);
    if (!result.has_value()) {
        prompter.Show(result.error(), core::IPrompter::Icon::Warning);
        return false;
    }
    return true;
}

void ExportWorker::Start(document::Score score, const core::ChordCatalogue* catalogue,
                         int beatsPerMinute, QString path,
                         std::function<void(const ExportResult&)> done) {
    // The job owns the moved score and path, so the caller may edit its score meanwhile. catalogue
    // is only a pointer and must outlive the job.
    m_job.Start(
        [score = std::move(score), catalogue, beatsPerMinute, path = std::move(path)] {
            return ExportScore(score, catalogue, beatsPerMinute, path);
        },
        std::move(done));
}

}  // namespace quillane::exporter
