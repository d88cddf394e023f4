// SPDX-License-Identifier: GPL-3.0-or-later
// Uniform sampling of answers, and the answer-generator commands of quillane-cli end to end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "exercise_builder.h"
#include "solver/answer_file.h"
#include "solver/search.h"

namespace quillane::solver::testing {
namespace {

namespace ct = correction::testing;

TEST(Sample, ReachesEveryAnswerUniformly) {
    // C - A - F - G - C with nine chords: answers of three sequences.
    ExerciseOutline outline = Given({48, 45, 53, 55, 48});
    outline.vocabulary = 9;
    Solver solver(ct::Rules(), Exercise(outline));
    const std::vector<AnswerChain> all = AllAnswers(solver);
    // The enumeration and the solver's own count must agree before draws are compared against the
    // enumeration.
    ASSERT_EQ(Count(static_cast<long>(all.size())), solver.TotalAnswers());
    std::map<std::vector<int16_t>, int> index;
    // Joins each chord's code and four voicing notes from chord 1 on into one key, so distinct
    // answers get distinct keys.
    auto key = [](const AnswerChain& a) {
        std::vector<int16_t> k;
        for (size_t j = 1; j < a.codes.size(); ++j) {
            k.push_back(static_cast<int16_t>(a.codes[j]));
            k.insert(k.end(), a.voicings[j].begin(), a.voicings[j].end());
        }
        return k;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        index[key(all[i])] = static_cast<int>(i);
    }
    const int perAnswer = 60;
    // Sixty expected draws per answer, so the total grows with the number of answers.
    const int draws = perAnswer * static_cast<int>(all.size());
    std::vector<int> seen(all.size(), 0);
    gmp_randclass random(gmp_randinit_mt);
    // A fixed seed makes the statistic the same on each run.
    random.seed(20261213UL);
    for (int d = 0; d < draws; ++d) {
        AnswerChain a;
        ASSERT_TRUE(solver.Sample(random, a));
        const auto it = index.find(key(a));
        // Every draw must be one of the enumerated answers.
        ASSERT_NE(it, index.end()) << "a drawn answer is not among the enumerated ones";
        ++seen[static_cast<size_t>(it->second)];
    }
    double chi = 0;
    for (int s : seen) {
        // Each answer must be drawn at least once.
        EXPECT_GT(s, 0);
        // Pearson's chi-square against the uniform expectation of 60 draws per answer.
        chi += (s - perAnswer) * (s - perAnswer) / static_cast<double>(perAnswer);
    }
    // Degrees of freedom k - 1; the normal approximation's bound at p = 0.001.
    const double dof = static_cast<double>(all.size() - 1);
    // Chi-square with k − 1 degrees of freedom has mean k − 1 and variance 2(k − 1). For 100
    // answers the bound is 99 + 3.1·√198 ≈ 142.6.
    EXPECT_LT(chi, dof + 3.1 * std::sqrt(2 * dof)) << "chi-square " << chi << " over " << dof;
}

TEST(Sample, NothingToDrawWithoutAnswers) {
    ExerciseOutline outline = Given({72, 71, 72, 67});
    outline.bassGiven = false;
    Solver solver(ct::Rules(), Exercise(outline));
    gmp_randclass random(gmp_randinit_mt);
    AnswerChain a;
    // With no answer to draw, Sample reports failure.
    EXPECT_FALSE(solver.Sample(random, a));
}

#ifdef QUILLANE_CLI
struct CliRun {
    // Stays −1 when the process did not finish in time.
    int status = -1;
    QByteArray out;
};

CliRun Cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUILLANE_CLI), args);
    // Allows two minutes at most. A run still going is killed and reported with status −1 and no
    // output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        return {};
    }
    return {p.exitCode(), p.readAllStandardOutput()};
}

QJsonObject Json(const QByteArray& bytes) {
    // Output that is not a JSON object gives an empty object, so the field checks on it fail.
    return QJsonDocument::fromJson(bytes).object();
}

const QString kData = QStringLiteral(QUILLANE_APP_DATA_DIR "/");

TEST(SolverCli, CountEqualsTheAnswersConnectWrites) {
    QTemporaryDir dir;
    // For each exercise: count its answers, write its candidate sequences, connect them into
    // answer files, then compare the totals.
    for (const char* name : {"st01", "st02", "st03", "st04"}) {
        const QString ex = kData + QString::fromLatin1(name) + QStringLiteral(".hm");
        const CliRun count = Cli({QStringLiteral("count"), ex});
        ASSERT_EQ(count.status, 0) << count.out.toStdString();
        const QString asc = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".asc"));
        const CliRun cands = Cli({QStringLiteral("candidates"), ex, QStringLiteral("-o"), asc});
        ASSERT_EQ(cands.status, 0) << cands.out.toStdString();
        const QString out = dir.filePath(QString::fromLatin1(name));
        const CliRun conn = Cli({QStringLiteral("connect"), ex, asc, QStringLiteral("-o"), out});
        ASSERT_EQ(conn.status, 0) << conn.out.toStdString();
        long long inFiles = 0;
        for (const QJsonValue& f : Json(conn.out)[QStringLiteral("files")].toArray()) {
            const auto r = ReadAnswerFile(f.toString());
            ASSERT_TRUE(r) << r.error().toStdString();
            // Sums the answers stored in every file that connect reports.
            inFiles += r->answers;
        }
        const QJsonObject counted = Json(count.out);
        EXPECT_GT(inFiles, 0) << name;
        // The count command and the written files must agree, and so must the sequence counts of
        // count and candidates.
        EXPECT_EQ(counted[QStringLiteral("answers")].toInteger(), inFiles) << name;
        EXPECT_EQ(counted[QStringLiteral("sequences")],
                  Json(cands.out)[QStringLiteral("sequences")]);
        EXPECT_EQ(Json(conn.out)[QStringLiteral("answers")].toInteger(), inFiles);
    }
}

TEST(SolverCli, SampledAnswersPassTheCheck) {
    QTemporaryDir dir;
    for (const char* name : {"st02", "st04"}) {
        const QString ex = kData + QString::fromLatin1(name) + QStringLiteral(".hm");
        // Six samples with seed 7, written into the temporary folder.
        const CliRun run =
            Cli({QStringLiteral("sample"), ex, QStringLiteral("-n"), QStringLiteral("6"),
                 QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("-o"), dir.path()});
        ASSERT_EQ(run.status, 0) << run.out.toStdString();
        const QJsonArray files = Json(run.out)[QStringLiteral("files")].toArray();
        ASSERT_EQ(files.size(), 6);
        // Sample files are named after the exercise, with a four-digit number starting at 0001.
        EXPECT_TRUE(
            files[0].toString().endsWith(QString::fromLatin1(name) + QStringLiteral("-0001.hm")));
        for (const QJsonValue& f : files) {
            // The CLI itself checks each sampled file, and the headline must be exactly [39].
            const CliRun check = Cli({QStringLiteral("check"), f.toString()});
            ASSERT_EQ(check.status, 0) << check.out.toStdString();
            const QJsonObject verdict = Json(check.out)[QStringLiteral("verdict")].toObject();
            EXPECT_EQ(verdict[QStringLiteral("headline")].toArray(), QJsonArray{39})
                << f.toString().toStdString() << "\n"
                << check.out.toStdString();
        }
    }
}

TEST(SolverCli, BadInputWritesNothing) {
    QTemporaryDir dir;
    const QString st02 = kData + QStringLiteral("st02.hm");
    const QString st04 = kData + QStringLiteral("st04.hm");
    const QString asc = dir.filePath(QStringLiteral("st04.asc"));
    ASSERT_EQ(Cli({QStringLiteral("candidates"), st04, QStringLiteral("-o"), asc}).status, 0);
    // Sequences of seven chords do not fit a ten-chord exercise.
    const QString out = dir.filePath(QStringLiteral("out"));
    const CliRun wrong = Cli({QStringLiteral("connect"), st02, asc, QStringLiteral("-o"), out});
    // Connect must fail, report an error object and leave the output folder without files.
    EXPECT_NE(wrong.status, 0);
    EXPECT_TRUE(Json(wrong.out).contains(QStringLiteral("error"))) << wrong.out.toStdString();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    // A missing exercise file is an error reported as a JSON error object.
    const CliRun missing = Cli({QStringLiteral("count"), dir.filePath(QStringLiteral("none.hm"))});
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(Json(missing.out).contains(QStringLiteral("error")));
    const CliRun usage = Cli({QStringLiteral("sample"), st04, QStringLiteral("-n"),
                              QStringLiteral("x"), QStringLiteral("-o"), out});
    // A non-numeric -n is a usage error with exit status 2.
    EXPECT_EQ(usage.status, 2);
}

TEST(SolverCli, ConnectLimitStopsEarly) {
    QTemporaryDir dir;
    const QString st02 = kData + QStringLiteral("st02.hm");
    const QString asc = dir.filePath(QStringLiteral("st02.asc"));
    ASSERT_EQ(Cli({QStringLiteral("candidates"), st02, QStringLiteral("-o"), asc}).status, 0);
    // With --limit 1000, connect reports exactly 1000 answers, so st02 has at least that many.
    const CliRun run = Cli({QStringLiteral("connect"), st02, asc, QStringLiteral("-o"),
                            dir.filePath(QStringLiteral("out")), QStringLiteral("--limit"),
                            QStringLiteral("1000")});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(Json(run.out)[QStringLiteral("answers")].toInteger(), 1000);
}
#endif

}  // namespace
}  // namespace quillane::solver::testing
