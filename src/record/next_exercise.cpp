// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/next_exercise.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "document/harmony_file.h"

namespace quillane::record {

namespace {

using correction::FaultFamily;

// The chord ranges of the new-score dialog at which a kind of chord first appears.
constexpr int kSeventhsRange = 16;
constexpr int kChromaticRange = 40;
constexpr int kDoubleDominantRange = 56;

// Built once on first use and then shared. The pattern is anchored at both ends, so "L3-12"
// matches while "L3-12a" does not.
const QRegularExpression& CodePattern() {
    static const QRegularExpression pattern(QStringLiteral("^L(\\d+)-(\\d+)$"));
    return pattern;
}

// The place of a family in the correction's order of importance; unknown keys after all.
int Importance(const QString& key) {
    // The enum's numeric value is the rank, so the order in which the families are declared is
    // their order of importance.
    const std::optional<FaultFamily> family = correction::FamilyOfKey(key);
    return family ? static_cast<int>(*family) : correction::kFaultFamilyCount;
}

}  // namespace

// The code is trimmed before matching, and toInt reads the digits, so " L03-7" gives level 3;
// "Lx-1" gives 0.
int LevelOfCode(const QString& code) {
    const QRegularExpressionMatch match = CodePattern().match(code.trimmed());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

int NumberOfCode(const QString& code) {
    const QRegularExpressionMatch match = CodePattern().match(code.trimmed());
    return match.hasMatch() ? match.captured(2).toInt() : 0;
}

// The folder path is joined to "contents/ex" without a separator in between. The entries are
// listed by file name, and the stable sort below keeps that order among exercises that share a
// level and a number.
std::vector<LibraryExercise> ReadExerciseLibrary(const QString& appFolder) {
    std::vector<LibraryExercise> library;
    const QDir folder(appFolder + QStringLiteral("contents/ex"));
    const QStringList files =
        folder.entryList({QStringLiteral("*.hm")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const auto read = document::ReadHarmonyFile(folder.filePath(name));
        // A file that cannot be read is skipped.
        if (!read) {
            continue;
        }
        const document::ExerciseRecord& e = read->Exercise;
        LibraryExercise x;
        x.code = e.ClassificationCode.trimmed();
        x.level = LevelOfCode(x.code);
        // A code without the L<level>-<number> form gives level 0, and so does "L0-3", so both are
        // left out of the library.
        if (x.level == 0) {
            continue;
        }
        x.number = NumberOfCode(x.code);
        x.name = e.ExerciseName;
        // Kept relative to the application folder, not as the folder's full path.
        x.file = QStringLiteral("contents/ex/") + name;
        x.chordRange = e.ValidChordCount;
        x.minor = e.IsMinor();
        x.bassGiven = e.IsBassExercise();
        library.push_back(std::move(x));
    }
    std::stable_sort(library.begin(), library.end(),
                     [](const LibraryExercise& a, const LibraryExercise& b) {
                         return std::pair(a.level, a.number) < std::pair(b.level, b.number);
                     });
    return library;
}

// Families without a case below return true, so every exercise counts for them.
bool ExercisesFamily(const LibraryExercise& x, FaultFamily family) {
    switch (family) {
        case FaultFamily::Augmented:
            // For example, a major exercise with chord range 39 does not exercise this family; one
            // with range 40 does.
            return x.minor || x.chordRange >= kChromaticRange;
        case FaultFamily::Resolution:
            return x.minor || x.chordRange >= kSeventhsRange;
        case FaultFamily::LeadingTone:
            return x.minor || x.chordRange >= kDoubleDominantRange;
        case FaultFamily::Omission:
            return x.chordRange >= kSeventhsRange;
        case FaultFamily::Members:
            return x.minor || x.chordRange >= kChromaticRange;
        case FaultFamily::BassLeap:
            // Only the given voice matters here: the mode and the range play no part.
            return !x.bassGiven;
        default:
            return true;
    }
}

// Counts every fault of every attempt, whether it was solved or not. QHash iterates in no fixed
// order, so the sort needs a full tie-break: the count descending, then importance, then the key
// text. For example, {"x":5, "fifth":3, "octave":3} puts "x" first, then whichever of the other
// two ranks higher.
std::vector<std::pair<QString, int>> FaultsPerFamily(const std::vector<Attempt>& attempts) {
    QHash<QString, int> counts;
    for (const Attempt& a : attempts) {
        for (const RecordedFault& f : a.faults) {
            ++counts[f.family];
        }
    }
    std::vector<std::pair<QString, int>> families;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        families.emplace_back(it.key(), it.value());
    }
    std::sort(families.begin(), families.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        const int ia = Importance(a.first);
        const int ib = Importance(b.first);
        return ia != ib ? ia < ib : a.first < b.first;
    });
    return families;
}

// ReadExerciseLibrary has already trimmed exercise.code, so only the attempt's code is trimmed
// here.
bool IsSolved(const LibraryExercise& exercise, const std::vector<Attempt>& attempts) {
    return std::any_of(attempts.begin(), attempts.end(), [&](const Attempt& a) {
        return a.solved && a.code.trimmed() == exercise.code;
    });
}

std::optional<LibraryExercise> NextExercise(const std::vector<LibraryExercise>& library,
                                            const std::vector<Attempt>& attempts) {
    // The codes that have at least one solved attempt. Unsolved attempts at the same code do not
    // take a code back out.
    QSet<QString> solved;
    for (const Attempt& a : attempts) {
        if (a.solved) {
            solved.insert(a.code.trimmed());
        }
    }
    std::vector<const LibraryExercise*> open;
    for (const LibraryExercise& x : library) {
        if (!solved.contains(x.code)) {
            open.push_back(&x);
        }
    }
    // An empty library, or one whose exercises are all solved, gives nothing.
    if (open.empty()) {
        return std::nullopt;
    }
    // open is not empty here, so dereferencing min_element is valid.
    const int level = (*std::min_element(open.begin(), open.end(), [](auto* a, auto* b) {
                          return a->level < b->level;
                      }))->level;
    std::vector<const LibraryExercise*> candidates;
    for (const LibraryExercise* x : open) {
        if (x->level == level) {
            candidates.push_back(x);
        }
    }
    // Only the single most-failed family is considered. If its key is unknown, or no candidate
    // exercises it, the first candidate in library order is taken. For example, if every level-1
    // candidate is major with range 8 and "augmented" leads the count, the first candidate is
    // chosen.
    const auto families = FaultsPerFamily(attempts);
    if (!families.empty()) {
        if (const auto family = correction::FamilyOfKey(families.front().first)) {
            for (const LibraryExercise* x : candidates) {
                if (ExercisesFamily(*x, *family)) {
                    return *x;
                }
            }
        }
    }
    return *candidates.front();
}

// Each family maps to one page, and several families share a page.
QString CommentaryPage(FaultFamily family) {
    switch (family) {
        case FaultFamily::Progression:
        case FaultFamily::Descent:
            return QStringLiteral("progression.html");
        case FaultFamily::Range:
        case FaultFamily::Spacing:
            return QStringLiteral("ranges.html");
        case FaultFamily::Resolution:
        case FaultFamily::Augmented:
        case FaultFamily::BassLeap:
        case FaultFamily::InnerLeap:
            return QStringLiteral("resolution.html");
        case FaultFamily::Omission:
            return QStringLiteral("omission.html");
        case FaultFamily::Unison:
        case FaultFamily::Octave:
        case FaultFamily::Fifth:
        case FaultFamily::SimilarUnison:
        case FaultFamily::HiddenOctave:
        case FaultFamily::HiddenFifth:
            return QStringLiteral("parallels.html");
        case FaultFamily::Bass:
        case FaultFamily::Members:
        case FaultFamily::LeadingTone:
        case FaultFamily::DeceptiveDoubling:
            return QStringLiteral("members.html");
    }
    // Reached only by a value that none of the cases names.
    return QStringLiteral("members.html");
}

}  // namespace quillane::record
