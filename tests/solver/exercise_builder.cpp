#include "exercise_builder.h"

#include <gtest/gtest.h>

#include "correction/verdict.h"

namespace quillane::solver::testing {

namespace ct = correction::testing;

document::Score BuildExercise(const ExerciseOutline& outline) {
    document::Score score;
    auto& ex = score.Exercise;
    ex.MeasureCount = static_cast<int16_t>(outline.given.size());
    ex.BeatsPerMeasure = 1;
    ex.BeatUnit = 4;
    ex.KeySignature = static_cast<int16_t>(outline.key);
    ex.Minor = outline.minor ? -1 : 0;
    ex.BassExercise = outline.bassGiven ? -1 : 0;
    ex.PracticeExercise = outline.practice ? -1 : 0;
    ex.ValidChordCount = static_cast<int16_t>(outline.vocabulary);
    ex.HalfCadences = outline.halfCadences;
    ex.ClassificationCode = outline.id;
    ex.ExerciseName = QStringLiteral("test");
    score.Keys.Rebuild(outline.key);
    for (size_t k = 0; k < outline.given.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        ct::PlaceNote(score, slot, outline.given[k], !outline.bassGiven, QStringLiteral("4"), u'L');
        ct::PlaceChordBox(score, slot, 0);
    }
    return score;
}

GeneratorExercise Exercise(const ExerciseOutline& outline) {
    const ExerciseResult r = ExerciseOfScore(BuildExercise(outline));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return r.exercise;
}

std::vector<AnswerChain> AllAnswers(Solver& solver) {
    std::vector<AnswerChain> out;
    solver.Sequences().Enumerate([&](const std::vector<int>& codes) {
        const ChainSearch search(solver, codes);
        search.Enumerate([&](const std::vector<int>& chain) {
            AnswerChain a;
            a.codes = codes;
            a.voicings.assign(codes.size(), Voicing{});
            for (size_t j = 1; j < codes.size(); ++j) {
                a.voicings[j] =
                    search.VoicingsAt(static_cast<int>(j))[static_cast<size_t>(chain[j])];
            }
            out.push_back(std::move(a));
            return true;
        });
        return true;
    });
    return out;
}

bool PassesCorrection(const ExerciseOutline& outline, const AnswerChain& answer, std::string* why) {
    ct::Answer a(outline.key, outline.minor);
    a.Vocabulary(outline.vocabulary).HalfCadences(outline.halfCadences);
    if (outline.practice) {
        a.Practice();
    }
    if (!outline.bassGiven) {
        a.SopranoGiven();
    }
    for (size_t j = 1; j < answer.codes.size(); ++j) {
        const Voicing& v = answer.voicings[j];
        a.Chord(answer.codes[j], v[0], v[1], v[2], v[3]);
    }
    const correction::CheckResult r = a.Check();
    if (!r.ok()) {
        *why = r.failure.toStdString();
        return false;
    }
    const correction::Verdict verdict = correction::ChooseVerdict(r.findings, outline.bassGiven);
    if (!verdict.congratulation && why) {
        *why = "headline " + std::to_string(verdict.headline.empty() ? 0 : verdict.headline[0]);
        for (const auto& [name, refs] : a.NonEmpty(r.findings)) {
            *why += " " + name;
        }
    }
    return verdict.congratulation;
}

}  // namespace quillane::solver::testing
