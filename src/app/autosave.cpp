// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/autosave.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace quillane::app {

namespace {

// This key is read and written in the INI file at UserSettingsPath, not in the application's
// default settings store.
const QString kIntervalKey = QStringLiteral("recovery/autosaveSeconds");

QString UserSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Quillane.conf");
}

}  // namespace

int AutosaveIntervalSeconds() {
    const QSettings settings(UserSettingsPath(), QSettings::IniFormat);
    bool ok = false;
    // If the stored value does not convert to an integer, the result is the default. An integer is
    // clamped to 0..kMaxAutosaveSeconds, so 5000 reads as 3600 and -5 reads as 0.
    const int seconds = settings.value(kIntervalKey, kDefaultAutosaveSeconds).toInt(&ok);
    return ok ? std::clamp(seconds, 0, kMaxAutosaveSeconds) : kDefaultAutosaveSeconds;
}

void SetAutosaveIntervalSeconds(int seconds) {
    QSettings settings(UserSettingsPath(), QSettings::IniFormat);
    // The value is clamped on the way in as well, so the file never holds a value outside 0..3600
    // through this call.
    settings.setValue(kIntervalKey, std::clamp(seconds, 0, kMaxAutosaveSeconds));
}

Autosave::Autosave(RecoveryStore& store, RecoveryWriter& writer, Sources sources)
    : m_store(store), m_writer(writer), m_sources(std::move(sources)) {}

void Autosave::Tick() {
    // Without a claimed store, no copy is posted or removed.
    if (!m_store.Claimed()) {
        return;
    }
    // While the score has unsaved changes, every tick posts a fresh copy. Once the score is clean,
    // one removal is posted. ScoreSettled then clears m_copyPosted, so later clean ticks post
    // nothing.
    if (Unsaved()) {
        m_writer.PostCopy(m_store.OwnHarmonyPath(), m_sources.Snapshot(), m_sources.Info());
        m_copyPosted = true;
    } else if (m_copyPosted) {
        ScoreSettled();
    }
}

void Autosave::WriteNow() {
    if (!m_store.Claimed()) {
        return;
    }
    if (Unsaved()) {
        m_writer.PostCopy(m_store.OwnHarmonyPath(), m_sources.Snapshot(), m_sources.Info());
        m_copyPosted = true;
    } else {
        // A removal is posted here even when no copy was posted before.
        m_writer.PostRemove(m_store.OwnHarmonyPath());
        m_copyPosted = false;
    }
    // Flush is what makes this call wait: everything posted so far, including the copy or removal
    // above, is on disk when it returns.
    m_writer.Flush();
}

void Autosave::ScoreSettled() {
    if (!m_store.Claimed()) {
        return;
    }
    m_writer.PostRemove(m_store.OwnHarmonyPath());
    m_copyPosted = false;
}

void Autosave::Finish() {
    WriteNow();
}

bool Autosave::CommitSession(bool interactionAllowed) {
    // The copy first: the session may end the program while the question is still open.
    WriteNow();
    // Without interaction, without a SaveCheck, or with a clean score, the first WriteNow is the
    // only step and the result is true.
    if (interactionAllowed && m_sources.SaveCheck && Unsaved()) {
        if (!m_sources.SaveCheck()) {
            // The user cancelled the question. The copy from the first WriteNow stays on disk.
            return false;
        }
        WriteNow();  // saved or declined: the copy goes
    }
    return true;
}

}  // namespace quillane::app
