// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress_recorder.h"

#include <QFileInfo>
#include <algorithm>

#include "correction/fault_list.h"

namespace quillane::app {

ProgressRecorder::ProgressRecorder(DocumentSession& session, Clock now)
    : m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {
    // The program starts with a score open: until another is opened, that is the opening.
    Opened();
    connect(&session, &DocumentSession::ScoreReplaced, this, &ProgressRecorder::Opened);
    connect(&session, &DocumentSession::ScoreRestored, this, &ProgressRecorder::Opened);
    connect(&session, &DocumentSession::ExerciseChanged, this, &ProgressRecorder::Opened);
}

void ProgressRecorder::Opened() {
    m_opened = m_now();
}

double ProgressRecorder::MinutesOpenAt(const QDateTime& time) const {
    // A negative span (the opening lies after `time`) counts as zero. For example, 90000 ms gives
    // 1.5 minutes.
    return std::max<qint64>(0, m_opened.msecsTo(time)) / 60000.0;
}

record::Attempt ProgressRecorder::AttemptOf(const document::Score& score, const QString& file,
                                            const correction::CheckOutcome& checked,
                                            const correction::ChordTables& tables,
                                            const core::MessageTable& messages) const {
    record::Attempt attempt;
    // The time is converted to UTC in case a supplied clock returns local time.
    attempt.time = m_now().toUTC();
    attempt.code = score.Exercise.ClassificationCode;
    // The exercise id is the file name without its last suffix. For example, "dir/ex1.v2.hm" gives
    // "ex1.v2". A score with no file gets an empty id.
    attempt.exerciseId = file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
    attempt.file = file;
    const correction::Verdict& verdict = checked.verdict;
    // The first headline code is recorded, or 0 when the verdict has no headline.
    attempt.headline = verdict.headline.empty() ? 0 : verdict.headline.front();
    attempt.headlineText = verdict.HeadlineText(messages);
    attempt.solved = verdict.congratulation;
    // The minutes are measured to the same instant stored in attempt.time, so the two agree.
    attempt.minutes = MinutesOpenAt(attempt.time);
    // Each listed fault becomes one recorded fault, keeping its family key, measure, beat and
    // voices.
    for (const correction::Fault& fault :
         correction::ListFaults(checked.findings, score, tables, messages)) {
        attempt.faults.push_back(
            {correction::FamilyKey(fault.family), fault.measure, fault.beat, fault.voices});
    }
    return attempt;
}

}  // namespace quillane::app
