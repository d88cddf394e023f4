// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction/verdict.h"

#include <algorithm>

namespace quillane::correction {

namespace {

// Zero elements and repeats are skipped, so the red lists hold each element once, in the order
// first seen.
void AddOnce(std::vector<int16_t>& to, int16_t element) {
    if (element != 0 && std::find(to.begin(), to.end(), element) == to.end()) {
        to.push_back(element);
    }
}

void AddAll(std::vector<int16_t>& to, const std::vector<int16_t>& from) {
    for (int16_t e : from) {
        AddOnce(to, e);
    }
}

// Messages are separated by a lone carriage return; an empty list yields an empty string.
QString Joined(const core::MessageTable& messages, const std::vector<int>& numbers) {
    QString text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += u'\r';
        }
        text += messages.Text(numbers[i]);
    }
    return text;
}

}  // namespace

std::vector<int> ProgressionRuleMessages(int rule) {
    // Rule 16 has a two-part text. Every other rule maps to 63 + rule, so rule 3 gives 66.
    if (rule == 16) {
        return {79, 80};
    }
    return {63 + rule};
}

QString Verdict::HeadlineText(const core::MessageTable& messages) const {
    return Joined(messages, headline);
}

QString Verdict::ExplanationText(const core::MessageTable& messages) const {
    if (!progression) {
        return Joined(messages, explanation);
    }
    QString text;
    // For progression faults each message opens its own line with a leading "\r". Message 80, the
    // second half of rule 16, starts with "\r\n" instead.
    for (int n : explanation) {
        text += n == 80 ? QStringLiteral("\r\n") : QStringLiteral("\r");
        text += messages.Text(n);
    }
    return text;
}

QStringList Verdict::ListTexts(const core::MessageTable& messages) const {
    QStringList lines;
    for (int n : list) {
        lines << messages.Text(n);
    }
    return lines;
}

Verdict ChooseVerdict(const Findings& f, bool bassExercise) {
    Verdict v;
    // Fills the headline, explanation and red notes for a single family and returns a copy, which
    // ends the choice there.
    auto simple = [&v](int headline, int explanation, const std::vector<int16_t>& notes) {
        v.headline = {headline};
        v.explanation = {explanation};
        AddAll(v.redNotes, notes);
        return v;
    };

    // Families are tried in a fixed order and the first non-empty one decides. Later families are
    // not shown even when they have findings.
    if (!f.BassFindings.empty()) {
        v.headline = {bassExercise ? 7 : 6};
        v.explanation = {8};
        // Findings come in pairs of note and box, and an unpaired last entry is ignored. In a bass
        // exercise only the boxes are marked.
        for (size_t i = 0; i + 1 < f.BassFindings.size(); i += 2) {
            AddOnce(v.redBoxes, f.BassFindings[i + 1]);
            if (!bassExercise) {
                AddOnce(v.redNotes, f.BassFindings[i]);
            }
        }
        return v;
    }
    // Each progression record adds its rule's messages and marks both of its chord boxes. A
    // prevBox of 0 is skipped by AddOnce.
    if (!f.ProgressionFindings.empty()) {
        v.headline = {9, 10};
        v.progression = true;
        for (const ProgressionFinding& p : f.ProgressionFindings) {
            for (int n : ProgressionRuleMessages(p.rule)) {
                v.explanation.push_back(n);
            }
            AddOnce(v.redBoxes, p.prevBox);
            AddOnce(v.redBoxes, p.box);
        }
        return v;
    }
    if (!f.MemberFindings.empty())
        return simple(11, 12, f.MemberFindings);
    if (!f.RangeFindings.empty())
        return simple(13, 14, f.RangeFindings);
    if (!f.ResolutionFindings.empty())
        return simple(15, 16, f.ResolutionFindings);
    if (!f.LeadingToneFindings.empty())
        return simple(17, 18, f.LeadingToneFindings);
    if (!f.SpacingFindings.empty())
        return simple(19, 20, f.SpacingFindings);
    if (!f.OmissionFindings.empty())
        return simple(21, 22, f.OmissionFindings);

    // Unlike the other families, these six are gathered together. Each non-empty list adds its
    // warning line and its notes, and all of them are shown under one headline.
    const std::pair<const std::vector<int16_t>*, int> warnings[] = {
        {&f.UnisonFindings, 33},        {&f.OctaveFindings, 34},       {&f.FifthFindings, 35},
        {&f.SimilarUnisonFindings, 36}, {&f.HiddenOctaveFindings, 37}, {&f.HiddenFifthFindings, 38},
    };
    for (const auto& [list, message] : warnings) {
        if (!list->empty()) {
            v.list.push_back(message);
            AddAll(v.redNotes, *list);
        }
    }
    if (!v.list.empty()) {
        v.headline = {25};
        v.explanation = {26, 27};
        return v;
    }
    if (!f.AugmentedFindings.empty()) {
        v.headline = {28};
        v.explanation = {29, 30};
        AddAll(v.redNotes, f.AugmentedFindings);
        return v;
    }
    if (!f.DeceptiveDoublingFindings.empty())
        return simple(23, 24, f.DeceptiveDoublingFindings);
    if (!f.DescentFindings.empty())
        return simple(110, 111, f.DescentFindings);
    if (!f.BassLeapFindings.empty())
        return simple(107, 32, f.BassLeapFindings);
    if (!f.InnerLeapFindings.empty())
        return simple(31, 32, f.InnerLeapFindings);
    // This line is reached only when every finding list is empty, the same case in which
    // Findings::Empty is true.
    v.headline = {39};
    v.explanation = {112};
    v.congratulation = true;
    return v;
}

}  // namespace quillane::correction
