// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/chord_catalogue.h"
#include "core/message_table.h"
#include "core/result.h"
#include "document/score.h"
#include "score/harmony_load.h"

namespace quillane::cli {

// The data files every command reads (the message table and the chord catalogue) and the
// harmony file loaded with them, as the program loads it, without a window.
struct DataFiles {
    core::MessageTable messages;
    core::ChordCatalogue catalogue;

    // Reads Message1.mgt from appFolder (ending in "/") and the chord catalogue from
    // cataloguePath, or from Chord2.crd in appFolder when it is empty. Fails with the text
    // naming the file that could not be read.
    core::Result<void, QString> Load(const QString& appFolder, const QString& cataloguePath = {});

    // Loads the harmony file (relative to the current folder or absolute) onto a fresh score:
    // read, checked, laid out and placed, or refused with the load error and its texts.
    core::Result<document::Score, score::LoadError> LoadHarmony(const QString& file) const;
};

}  // namespace quillane::cli
