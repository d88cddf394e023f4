// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_files.h"

#include <QFileInfo>

#include "core/message_ids.h"

namespace quillane::cli {

core::Result<void, QString> DataFiles::Load(const QString& appFolder,
                                            const QString& cataloguePath) {
    // An empty application folder fails here with the message-file error before any catalogue is
    // tried, even when --catalogue names one.
    if (appFolder.isEmpty() || messages.Load(appFolder + QStringLiteral("Message1.mgt")) !=
                                   core::MessageTable::LoadStatus::Ok) {
        return core::Fail(
            QStringLiteral("Message1.mgt not found in the application folder %1").arg(appFolder));
    }
    // An explicit catalogue path is used as given; otherwise Chord2.crd in the application folder
    // is used.
    const QString path =
        cataloguePath.isEmpty() ? appFolder + QStringLiteral("Chord2.crd") : cataloguePath;
    const auto loaded = catalogue.Load(path);
    if (loaded) {
        return {};
    }
    // A missing catalogue is reported with the message table's text, loaded just above, followed
    // by the path. Other errors use their description, or the bare path when the description is
    // empty.
    if (loaded.error().status == core::ChordLoadError::Status::Missing) {
        return core::Fail(messages.Text(core::msg::kChordFileMissing) + QStringLiteral(" (") +
                          path + QStringLiteral(")"));
    }
    return core::Fail(loaded.error().description.isEmpty() ? path : loaded.error().description);
}

core::Result<document::Score, score::LoadError> DataFiles::LoadHarmony(const QString& file) const {
    // The loader gets the message table and the catalogue's chord count, so Load must have
    // succeeded before this is called.
    score::LoadContext context;
    context.messages = &messages;
    context.chordDefinitionCount = catalogue.Count();
    return score::LoadHarmonyScore(QFileInfo(file).absoluteFilePath(), context);
}

}  // namespace quillane::cli
