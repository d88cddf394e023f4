// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace quillane::record {

// One fault of a recorded correction: its rule family (the correction's family key, e.g.
// "fifth") and where it shows.
struct RecordedFault {
    QString family;
    int measure = 0;
    int beat = 0;
    std::vector<int> voices;  // 1 bass .. 4 soprano, from the top
    bool operator==(const RecordedFault&) const = default;
};

// One correction as the student's record keeps it.
struct Attempt {
    qint64 id = 0;           // row number in the record; 0 before it is stored
    QDateTime time;          // when the correction ran (UTC)
    QString code;            // the exercise's classification code, e.g. "L1-05"
    QString exerciseId;      // the exercise ID
    QString file;            // the harmony file's path as it was opened
    int headline = 0;        // the first headline message number; 39 for a correct answer
    QString headlineText;    // that headline as shown
    bool solved = false;     // the correction found nothing
    double minutes = 0;      // minutes since the exercise was opened
    std::vector<RecordedFault> faults;  // in the order the correction listed them
    bool operator==(const Attempt&) const = default;
};

// Where the program's parts read the record from: the progress store, or a fixed list in
// tests.
class IAttemptSource {
public:
    virtual ~IAttemptSource() = default;
    // Every recorded attempt, oldest first.
    virtual std::vector<Attempt> Attempts() const = 0;
};

}  // namespace quillane::record
