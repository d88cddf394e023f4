// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

#include "app/document_session.h"
#include "core/message_table.h"
#include "correction/chord_tables.h"
#include "correction/correction.h"
#include "document/score.h"
#include "record/attempt.h"

namespace quillane::app {

// Turns every correction whose checks ran into an attempt of the student's record: when it
// ran, the exercise, the headline, every fault, and the minutes since the exercise was
// opened. The opening is when the session last announced a replaced or restored score or a
// new exercise.
class ProgressRecorder : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // now: the current time (UTC); tests give their own clock.
    explicit ProgressRecorder(DocumentSession& session, Clock now = {});

    // The attempt of a correction whose checks ran (checked.ok) over `score`, opened from
    // `file`.
    record::Attempt AttemptOf(const document::Score& score, const QString& file,
                              const correction::CheckOutcome& checked,
                              const correction::ChordTables& tables,
                              const core::MessageTable& messages) const;

    // Minutes since the exercise was opened, at `time`.
    double MinutesOpenAt(const QDateTime& time) const;

private:
    void Opened();

    Clock m_now;
    QDateTime m_opened;
};

}  // namespace quillane::app
