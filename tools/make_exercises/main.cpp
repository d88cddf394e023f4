// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the exercise library: graded given-bass and given-soprano exercises from the first
// root-position cadences to the double dominant, saved as harmony files in contents/ex, and
// the catalogue page contents/exercises.html that links to each of them.
//
// Each exercise is written as a progression of chord symbols, one per beat, the last chord
// filling the last measure. The bass line follows from the chords' bass tones, each placed
// nearest to the one before. A given soprano is chosen note by note from the tones the
// chord lets the upper voices sing, nearest to the note before, avoiding what the correction
// forbids between the outer voices (consecutive and hidden fifths and octaves, unresolved
// leading tones, sevenths and ninths, augmented steps) and ending on the tonic.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/chord_catalogue.h"
#include "core/pitch.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "score/accidentals.h"
#include "score/note_placement.h"
#include "score/staff_layout.h"
#include "exercise_loader.h"
#include "solver/search.h"

namespace {

using namespace quillane;

struct Level {
    int validChords;
    const char* name;  // the chord range as the new-score dialog names it
};

const Level kLevels[] = {{5, "基本形"}, {9, "第１転回形"},    {12, "第２転回形"},
                         {16, "V7"},    {18, "V7根音省略形"}, {22, "V9"},
                         {26, "II7"},   {40, "準固有和音"},   {56, "ドッペルドミナント"}};

struct ExerciseSpec {
    int level;  // index into kLevels
    int key;    // key signature -4..+4
    bool minor;
    bool bass;  // the bass is given, otherwise the soprano
    int beats;
    int beatUnit;
    const char* progression;  // chord symbols, one per beat
    const char* name;
    const char* advice;
};

// The library, in the order a student works through it.
std::vector<ExerciseSpec> Library() {
    return {
        // 基本形
        {0, 0, false, true, 2, 2, "I IV V VI IV V I", "ハ長調 基本形の連結",
         "共通音は同じ声部に保ち、他の声部はなるべく近くへ動かしましょう。"},
        {0, 1, false, true, 4, 4, "I IV V I VI II V I IV I II V I", "ト長調 ⅡとⅥを含む課題",
         "Ⅱ→Ⅴでは上３声をバスと反行させると連続５度・８度を避けられます。"},
        {0, -1, false, true, 3, 4, "I IV V VI II V I IV V I", "ヘ長調 ３拍子の基本形",
         "Ⅴ→Ⅵ（偽終止）では第３音を重複し、導音は主音へ進めます。"},
        {0, 0, true, true, 2, 2, "I IV V VI IV V I", "イ短調 基本形の連結",
         "短調のⅤの導音（嬰ト）には臨時記号が必要です。Ⅵ→Ⅴの増２度に注意しましょう。"},
        {0, -1, true, true, 2, 4, "I VI IV V I IV I V I", "ニ短調 基本形の課題",
         "Ⅳ→Ⅰ（変格終止）では共通音の主音を保ちます。"},
        {0, 0, false, false, 2, 2, "I IV V I II V I", "ハ長調 ソプラノ課題（基本形）",
         "まずソプラノの各音を含む和音を選び、バスの動きが自然になるように決めましょう。"},
        {0, 2, false, false, 2, 4, "I VI II V I IV II V I", "ニ長調 ソプラノ課題",
         "ソプラノが上がるところではバスを下げる（反行）と、並達５度・８度を避けやすくなります。"},
        {0, 1, true, false, 3, 4, "I IV V I VI IV I IV V I", "ホ短調 ソプラノ課題",
         "ソプラノの導音は必ず主音へ上げます。Ⅴでは導音を重複しないこと。"},
        {0, -2, false, true, 2, 4, "I IV V I VI II V I IV V I", "変ロ長調 ２拍子の課題",
         "バスが４度・５度跳躍するところでは、上３声はなるべく動かさずに済む配置を選びましょう。"},
        // 第１転回形
        {1, 1, false, true, 4, 4, "I Vf I IV IIf V VI IVf V If IV V I", "ト長調 第１転回形",
         "第１転回形のバス（第３音）は重複しません。Ⅴfのバスは導音なので、必ず主音へ進みます。"},
        {1, -3, false, true, 3, 4, "I If IIf V I Vf I IV V I", "変ホ長調 第１転回形",
         "Ⅱfはバスが下属音になり、Ⅴへの進行が滑らかです。"},
        {1, 2, true, true, 2, 2, "I IVf V VI IIf V I Vf I", "ロ短調 第１転回形",
         "短調のⅡfは減三和音の第１転回形です。バス（第３音）を重複してかまいません。"},
        {1, -2, true, true, 2, 4, "I Vf I IV V If IIf V I", "ト短調 第１転回形",
         "Ⅴf→Ⅰではバスの導音が半音上がって主音になります。上声に導音を重ねないこと。"},
        {1, 3, false, false, 2, 2, "I IV If IIf V VI IVf V I", "イ長調 ソプラノ課題（転回形）",
         "ソプラノとバスが同じ方向に跳躍しないよう、転回形でバスを順次進行させましょう。"},
        {1, -3, true, false, 3, 4, "I If IV V I VI IVf IIf V I", "ハ短調 ソプラノ課題（転回形）",
         "Ⅵ→Ⅳfはバスが順次に上がる連結です。短調のⅥは主音を含むことを利用しましょう。"},
        {1, -1, false, false, 2, 4, "I Vf I IV V I IIf V I V VI IV IIf V I",
         "ヘ長調 ８小節のソプラノ課題",
         "前半と後半で同じ形の終止を作り、まとまりのある旋律にしましょう。"},
        {1, 0, true, true, 4, 4,
         "I IV V I VI IIf V I If IV V VI IV IIf V I Vf I IVf V VI IV V I IV If IIf V I",
         "イ短調 ８小節の総合課題（転回形まで）",
         "長い課題では、４小節ごとの区切りで終止の形を確かめながら進めましょう。"},
        // 第２転回形
        {2, 0, false, true, 4, 4, "I IV Is V VI IV Is V I Vs If V I", "ハ長調 終止の四六",
         "Ⅰs（終止の四六）はバス（第５音）を重複し、次のⅤへは上３声が順次下がります。"},
        {2, 2, false, true, 3, 4, "I IVs I IIf Is V VI IIf V I", "ニ長調 保続の四六",
         "Ⅳs はバスを保ったまま上声が動く四六の和音です。前後をⅠではさみます。"},
        {2, 4, true, true, 2, 2, "I Vs If IV Is V VI IV IIf V I", "嬰ハ短調 経過の四六",
         "Ⅰ→Ⅴs→Ⅰfはバスが順次に進む経過の四六です。"},
        {2, -4, false, false, 2, 4, "I IV Is V VI IIf Is V I", "変イ長調 ソプラノ課題（四六）",
         "Ⅰs はⅤの前の拍の強い位置に置き、Ⅴへ解決させましょう。"},
        {2, 3, true, false, 2, 4, "I IVs I IV V I Vs If IIf V I", "嬰ヘ短調 ソプラノ課題（四六）",
         "四六の和音の第４音・第６音は、次の和音で順次下がるのが自然です。"},
        // V7
        {3, 0, false, true, 4, 4, "I IV V7 I VI II V7 I V7t If IV V7 I", "ハ長調 属七の和音",
         "Ⅴ7の第７音は２度下がり、導音は主音へ上がります。Ⅴ7tのバス（第７音）はⅠfへ下がります。"},
        {3, 4, false, true, 3, 4, "I V7f I VI IV V7s If IIf V7 I", "ホ長調 属七の転回形",
         "Ⅴ7sはⅠにもⅠfにも進めます。どの形でも第７音は下がります。"},
        {3, -2, true, true, 2, 2, "I IV V7 VI IIf V7t If V7 I", "ト短調 属七の和音",
         "短調のⅤ7→Ⅵでは、導音と第７音の解決の後、第３音を重複します。"},
        {3, -3, false, false, 2, 4, "I IV V7 VI IV IIf Is V7 I", "変ホ長調 ソプラノ課題（属七）",
         "ソプラノが第７音のときは、次の音で２度下がっているか確かめましょう。"},
        {3, 1, true, false, 3, 4, "I V7f I IV V7t If IIf V7 VI IV Is V7 I",
         "ホ短調 ソプラノ課題（属七）",
         "Ⅴ7fのバスは導音です。上声に導音を置かないように配置しましょう。"},
        {3, 0, false, true, 2, 2,
         "I IV V I VI II V I If IV V7 I IV IIf V VI IV Is V7 I Vf I IIf V I VI II V7 I V7 I",
         "ハ長調 16小節の総合課題（属七まで）",
         "学期のまとめです。終止の四六、偽終止、転回形を、それぞれの規則を確かめながら書きましょう"
         "。"},
        // V7根音省略形
        {4, -1, false, true, 2, 4, "I V7so If II V7fo I IIf V7 I", "ヘ長調 属七根音省略形",
         "根音省略形では第５音を重複できます。第７音の解決は根音のある形と同じです。"},
        {4, -4, true, true, 2, 2, "I V7fo I IV V7so If IIf V7 I", "ヘ短調 属七根音省略形",
         "短調の根音省略形は減三和音の響きです。導音は主音へ、第７音は下へ進めます。"},
        {4, 3, false, false, 3, 4, "I V7so If IV V7fo I IIf Is V7 I",
         "イ長調 ソプラノ課題（根音省略形）",
         "バスが上行してⅠfへ進むとき、上声は反行させると並達を避けられます。"},
        // V9
        {5, 0, false, true, 4, 4, "I IV V9 I VI II V9f I IV V9t If V7 I", "ハ長調 属九の和音",
         "Ⅴ9の第９音は２度下がります。Ⅴ9は最後の和音の直前やⅥの前には使いません。"},
        {5, -2, false, true, 3, 4, "I V9s If IV II V9 I IIf V7 I", "変ロ長調 属九の転回形",
         "Ⅴ9sは根音を省いた形です。第９音が第５音の上にくる配置に注意しましょう。"},
        {5, -3, true, true, 2, 2, "I IV V9 I IIf V9t If V7 I", "ハ短調 属九の和音",
         "短調の属九は短９度の響きです。第９音（変イ）は下がって第５音へ進みます。"},
        {5, 1, false, false, 2, 4, "I VI IV V9 I IIf Is V7 I", "ト長調 ソプラノ課題（属九）",
         "ソプラノの第９音はⅠの第５音へ解決させます。"},
        // II7
        {6, 2, false, true, 4, 4, "I VI II7 V I IV II7f V VI IV II7s V7 I", "ニ長調 Ⅱの七の和音",
         "Ⅱ7の第７音（主音）は次の和音で２度下がるか、保たれたまま属音上の和音の構成音になります"
         "。"},
        {6, -1, false, true, 3, 4, "I IV II7t V7f I VI II7 Is V7 I", "ヘ長調 Ⅱ7の転回形",
         "Ⅱ7tのバスは第７音です。Ⅴ7fへ２度下がって解決します。"},
        {6, 2, true, true, 2, 2, "I IV II7f V VI IV II7 V I", "ロ短調 Ⅱの七の和音",
         "短調のⅡ7は半減七の和音です。第５音の変化に臨時記号は不要です。"},
        {6, -2, false, false, 2, 4, "I VI II7 V I IV II7f V7 I IV I", "変ロ長調 ソプラノ課題（Ⅱ7）",
         "Ⅱ7f→Ⅴ7では、Ⅱ7の第７音（主音）を保つか２度下げて、Ⅴ7の構成音へつなぎます。"},
        // 準固有和音
        // The correction refuses every sharp and flat in C major, so the chromatic chords
        // stand in keys that write them.
        {7, 2, false, true, 4, 4, "I IV $II7 V I IV V $VI $IIf V7 I V I", "ニ長調 準固有和音",
         "準固有和音は同主短調から借りた和音です。変化した音は半音下がる方向に進めましょう。"},
        {7, 1, false, true, 3, 4, "I $IVs I $IV $IIf V $V9 I V7 I", "ト長調 準固有和音",
         "準固有和音では第６音が半音下がります（ト長調では変ホ）。変ホは次の和音で半音下がってニへ"
         "進みます。"},
        {7, -3, false, false, 2, 4, "I VI IV V I $VI IV V7 I", "変ホ長調 ソプラノ課題（準固有）",
         "ソプラノに変化音があるところが準固有和音の候補です。"},
        // ドッペルドミナント
        {8, 1, false, true, 4, 4, "I VI D V I IV D7 Is V I Df V7 I", "ト長調 ドッペルドミナント",
         "Dの第３音（嬰ハ）はⅤの導音です。半音上がって属音へ進みます。"},
        {8, 0, true, true, 3, 4, "I VI D7f V VI IV D9 Is V7 I", "イ短調 ドッペルドミナント",
         "イ短調のDはロ・嬰ニ・嬰ヘの和音です。嬰ニ（Ⅴの導音）は半音上がってホへ進みます。"},
        {8, -1, false, false, 2, 4, "I IV D7 V VI IIf Df V I", "ヘ長調 ソプラノ課題（D）",
         "ソプラノが半音上がる箇所はDの第３音が解決する場所かもしれません。"},
        {8, 2, false, true, 2, 2, "I IV D7s V7 I VI $D9 V I", "ニ長調 D7とD9",
         "$D9の第９音は短９度です。第７音・第９音はともに下がります。"},
        {8, -2, true, false, 2, 4, "I IV D7 V I VI D7t Vf I", "ト短調 ソプラノ課題（D7）",
         "D7tのバスは第７音で、Ⅴfへ２度下がります。"},
    };
}

// The beat value of a metre: its glyph (stem up for the soprano, down for the bass) and
// value code; and the value that fills a whole measure.
struct NoteShape {
    QString glyph;
    QString code;
};

NoteShape BeatShape(int beatUnit, bool bass) {
    if (beatUnit == 2) {
        return {bass ? "H" : "h", "2"};
    }
    return {bass ? "Q" : "q", "4"};
}

NoteShape MeasureShape(int beats, int beatUnit, bool bass) {
    if (beats * 4 / beatUnit == 4) {
        return {"w", "1"};
    }
    if (beats == 3 && beatUnit == 4) {
        return {bass ? "H" : "h", "1.5"};
    }
    return {bass ? "H" : "h", "2"};
}

int Mod12(int n) {
    return ((n % 12) + 12) % 12;
}

struct Step {
    const core::Chord* chord = nullptr;
    int code = 0;
};

// The degree pitch class of the chord's seventh and ninth, -1 when it has none.
int SeventhDegree(const core::Chord& c) {
    if (!c.Caption.contains('7') && !c.Caption.contains('9')) {
        return -1;
    }
    return c.Group == "V" ? 5 : c.Group == "II" ? 0 : -1;
}

int NinthDegree(const core::Chord& c) {
    if (!c.Caption.contains('9')) {
        return -1;
    }
    const std::vector<int> candidates =
        c.Group == "V" ? std::vector<int>{8, 9} : std::vector<int>{3, 4};
    for (int i = 0; i < c.noteCount; ++i) {
        if (std::find(candidates.begin(), candidates.end(), c.notes[i]) != candidates.end()) {
            return c.notes[i];
        }
    }
    return -1;
}

// The bass line with the smoothest motion: each chord's bass tone in the octave that, over
// the whole line, keeps the leaps smallest (no leap beyond a fifth where avoidable, never a
// tritone or a seventh), on the bass staff and drawn towards its middle.
std::vector<int> BassLine(const std::vector<Step>& steps, int tonic) {
    constexpr int kLow = 41;
    constexpr int kHigh = 59;
    const auto leapCost = [](int from, int to) {
        const int d = std::abs(to - from);
        if (d == 6 || d == 10 || d == 11 || d > 12) {
            return 1000;
        }
        return d > 7 ? 50 + d : d;
    };
    const size_t n = steps.size();
    std::vector<std::vector<int>> pitches(n);
    std::vector<std::vector<int>> cost(n);
    std::vector<std::vector<int>> from(n);
    for (size_t k = 0; k < n; ++k) {
        const int pc = Mod12(tonic + steps[k].chord->bass);
        for (int p = kLow; p <= kHigh; ++p) {
            if (Mod12(p) != pc) {
                continue;
            }
            const int centre = std::abs(p - 50) / 2;
            int best = k == 0 ? centre : 1 << 20;
            int bestFrom = -1;
            for (size_t j = 0; k > 0 && j < pitches[k - 1].size(); ++j) {
                const int c = cost[k - 1][j] + leapCost(pitches[k - 1][j], p) + centre;
                if (c < best) {
                    best = c;
                    bestFrom = static_cast<int>(j);
                }
            }
            pitches[k].push_back(p);
            cost[k].push_back(best);
            from[k].push_back(bestFrom);
        }
    }
    std::vector<int> line(n);
    size_t at = static_cast<size_t>(std::min_element(cost[n - 1].begin(), cost[n - 1].end()) -
                                    cost[n - 1].begin());
    for (size_t k = n; k-- > 0;) {
        line[k] = pitches[k][at];
        at = static_cast<size_t>(std::max(0, from[k][at]));
    }
    return line;
}

// The tones the soprano may sing on chord k after `previous` (-1 on the first chord),
// cheapest first: nearest to the note before, contrary to the bass, ending on the tonic.
std::vector<int> SopranoChoices(const std::vector<Step>& steps, const std::vector<int>& bass,
                                int tonic, bool minor, size_t k, int previous) {
    const core::Chord& c = *steps[k].chord;
    const bool last = k + 1 == steps.size();
    std::vector<std::pair<int, int>> choices;  // cost, pitch
    for (int p = 64; p <= 79; ++p) {
        const int degree = Mod12(p - tonic);
        bool member = false;
        for (int i = 0; i < c.noteCount; ++i) {
            member = member || c.notes[i] == degree;
        }
        // A given soprano ends on the tonic: the final chord has no fifth in the soprano.
        if (!member || (last && degree != 0)) {
            continue;
        }
        int cost = std::abs(p - 72) / 3;
        if (k > 0) {
            const core::Chord& prev = *steps[k - 1].chord;
            const int ps = previous;
            const int pb = bass[k - 1];
            const int ds = p - ps;
            const int db = bass[k] - pb;
            const int prevDegree = Mod12(ps - tonic);
            if (prevDegree == 11 && ds != 1) {
                continue;
            }
            if ((prevDegree == SeventhDegree(prev) || prevDegree == NinthDegree(prev)) &&
                ds != -1 && ds != -2) {
                continue;
            }
            const int before = Mod12(ps - pb);
            const int now = Mod12(p - bass[k]);
            if (ds != 0 && db != 0 &&
                ((before == 0 && now == 0) || ((before == 7 || before == 6) && now == 7))) {
                continue;
            }
            if (ds != 0 && db != 0 && std::abs(ds) > 2 && std::abs(ds + db) > std::abs(ds) &&
                (now == 0 || now == 7)) {
                continue;
            }
            if (std::abs(ds) == 6 || std::abs(ds) > 7) {
                continue;
            }
            if (minor && ((prevDegree == 8 && degree == 11) || (prevDegree == 11 && degree == 8))) {
                continue;
            }
            // From II to V (neither in first inversion) the upper voices all fall.
            if (prev.Group == "II" && c.Group == "V" && prev.Invert != "1" && c.Invert != "1" &&
                ds >= 0) {
                continue;
            }
            cost = std::abs(ds) * 2 + (ds != 0 && db != 0 && (ds > 0) == (db > 0) ? 1 : 0) +
                   (ds == 0 ? 3 : 0);
        } else {
            cost += degree == 0 ? 0 : 1;
        }
        choices.push_back({cost, p});
    }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> pitches;
    for (const auto& choice : choices) {
        pitches.push_back(choice.second);
    }
    return pitches;
}

// The soprano line: the cheapest tone at every chord, stepping back where the line cannot go
// on to the tonic at the end or where `answerable` refuses the whole line (up to kMaxRefused
// lines). Tones from which no line reaches the end are remembered, so the search stays small.
constexpr int kMaxRefused = 200;

std::optional<std::vector<int>> SopranoLine(
    const std::vector<Step>& steps, const std::vector<int>& bass, int tonic, bool minor,
    const std::function<bool(const std::vector<int>&)>& answerable) {
    std::vector<std::vector<bool>> dead(steps.size(), std::vector<bool>(128, false));
    std::vector<int> line;
    int refused = 0;
    bool reachedEnd = false;
    const std::function<bool(size_t)> extend = [&](size_t k) {
        if (k == steps.size()) {
            reachedEnd = true;
            return answerable(line) || ++refused >= kMaxRefused;
        }
        const int previous = k == 0 ? -1 : line.back();
        for (int p : SopranoChoices(steps, bass, tonic, minor, k, previous)) {
            if (dead[k][static_cast<size_t>(p)]) {
                continue;
            }
            line.push_back(p);
            const bool reachedBefore = std::exchange(reachedEnd, false);
            if (extend(k + 1)) {
                return true;
            }
            line.pop_back();
            // A refused whole line says nothing about the tone alone.
            dead[k][static_cast<size_t>(p)] = !reachedEnd;
            reachedEnd = reachedEnd || reachedBefore;
        }
        return false;
    };
    if (!extend(0) || refused >= kMaxRefused) {
        return std::nullopt;
    }
    return line;
}

struct Written {
    QString file;
    QString code;
    QString name;
    int level = 0;
    QString key;
    QString metre;
    int measures = 0;
    bool bass = true;
    QString answers;  // the number of correct answers, digits grouped by thousands
};

// A count as the catalogue shows it: 1234567 as "1,234,567".
QString GroupedDigits(const std::string& digits) {
    QString grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += u',';
        }
        grouped += QChar::fromLatin1(digits[i]);
    }
    return grouped;
}

// The exact number of correct answers of a written exercise, loaded as the program loads it;
// empty with a reason in `error` when it cannot be counted.
QString CountAnswers(const QString& path, const QString& appFolder, QString& error) {
    cli::LoadedExercise ex;
    cli::CommandOutput failure;
    if (!cli::LoadExerciseForCommand(path, {}, appFolder, ex, failure)) {
        error = QString::fromUtf8(failure.out).trimmed();
        return {};
    }
    solver::Solver solver(*ex.rules, ex.exercise);
    const solver::Count& answers = solver.TotalAnswers();
    if (answers == 0) {
        error = QStringLiteral("no correct answer");
        return {};
    }
    return GroupedDigits(solver::Digits(answers));
}

QString ClassificationCode(const ExerciseSpec& x, int number) {
    return QStringLiteral("L%1-%2").arg(x.level + 1).arg(number, 2, 10, QLatin1Char('0'));
}

// Writes the exercise with the given line (bass or soprano) to `path`.
bool WriteExerciseFile(const ExerciseSpec& x, int number, const std::vector<Step>& steps,
                       const std::vector<int>& given, int measures,
                       const core::ChordCatalogue& catalogue, const QString& path,
                       QTextStream& out) {
    const int tonic = core::TonicPitchClass(x.key, x.minor);
    document::Score score;
    document::ExerciseRecord& r = score.Exercise;
    r.MeasureCount = static_cast<int16_t>(measures);
    r.BeatsPerMeasure = static_cast<int16_t>(x.beats);
    r.BeatUnit = static_cast<int16_t>(x.beatUnit);
    r.ValidChordCount = static_cast<int16_t>(kLevels[x.level].validChords);
    r.KeySignature = static_cast<int16_t>(x.key);
    r.Minor = x.minor ? -1 : 0;
    r.BassExercise = x.bass ? -1 : 0;
    r.ExerciseText =
        x.bass ? QStringLiteral("与えられたバスに上３声を書き、和音記号を付けなさい。")
               : QStringLiteral("与えられたソプラノに下３声を書き、和音記号を付けなさい。");
    r.Advice = QString::fromUtf8(x.advice);
    r.ClassificationCode = ClassificationCode(x, number);
    r.HomePageAddress = QStringLiteral("0100zmrtop.html");

    quillane::score::PlacementState state;
    if (!quillane::score::DrawStaves(score, quillane::score::DrawStavesInput{})) {
        out << path << ": the staves cannot be laid out\n";
        return false;
    }
    quillane::score::NotePlacement notes(score, state);
    quillane::score::AccidentalPlacement accidentals(notes, &catalogue);
    for (size_t k = 0; k < steps.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        const bool last = k + 1 == steps.size();
        const NoteShape shape =
            last ? MeasureShape(x.beats, x.beatUnit, x.bass) : BeatShape(x.beatUnit, x.bass);
        // Tones of the key are spelled by the key signature; altered tones (the minor's
        // leading tone, borrowed and double-dominant tones) by the chord's members.
        const int degree = Mod12(given[k] - tonic);
        const std::vector<int> scale = x.minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10}
                                               : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
        const bool diatonic = std::find(scale.begin(), scale.end(), degree) != scale.end();
        const QString chord =
            diatonic ? QString() : QStringLiteral("%1").arg(steps[k].code, 4, 10, QLatin1Char('0'));
        const int index = accidentals.PlaceNoteByPitch(given[k], slot, x.bass, shape.glyph,
                                                       QStringLiteral("L") + shape.code,
                                                       document::kMainCanvas, 0, 0, chord).index;
        const int settled = notes.SettleNote(index, document::kMainCanvas);
        if (settled != quillane::score::kSettled || document::PitchOfNote(score, index) != given[k]) {
            out << path << ": the note " << given[k] << " (" << steps[k].chord->Caption
                << ") in slot " << slot << " cannot be placed: " << settled << ", reads "
                << document::PitchOfNote(score, index) << "\n";
            return false;
        }
        const int box = score.Chords.Add();
        document::Element* element = score.Chords.Find(box);
        element->Left = document::ChordBoxLeftOfSlot(slot);
        element->Top = document::kNewChordBoxTop;
        element->Caption = QStringLiteral("Click");
        element->Tag.clear();
        element->LinkItem = QStringLiteral("0");
    }
    r.ExerciseName = QString::fromUtf8(x.name);
    document::AddcolnClass(score);

    document::HarmonyFile file;
    file.Exercise = score.Exercise;
    file.Elements = score.ElementCollection;
    const auto result = document::WriteHarmonyFile(path, file);
    if (!result) {
        out << path << ": " << result.error().text << "\n";
        return false;
    }
    return true;
}

bool Write(const ExerciseSpec& x, int number, const core::ChordCatalogue& catalogue,
           const QString& folder, QTextStream& out, std::vector<Written>& written) {
    const QString id = QStringLiteral("q%1").arg(number, 2, 10, QLatin1Char('0'));
    const QStringList symbols = QString::fromUtf8(x.progression).split(' ', Qt::SkipEmptyParts);
    if ((symbols.size() - 1) % x.beats != 0) {
        out << id << ": " << symbols.size() << " chords do not fill whole measures\n";
        return false;
    }
    const int measures = static_cast<int>(symbols.size() - 1) / x.beats + 1;
    std::vector<Step> steps;
    for (const QString& symbol : symbols) {
        const core::Chord* found = nullptr;
        for (int code = 1; code <= kLevels[x.level].validChords && !found; ++code) {
            const core::Chord* c = catalogue.FindByCode(code + (x.minor ? 1000 : 0));
            if (c != nullptr && c->Caption == symbol) {
                found = c;
                steps.push_back({c, code + (x.minor ? 1000 : 0)});
            }
        }
        if (!found) {
            out << id << ": " << symbol << " is not offered at this level\n";
            return false;
        }
    }
    const int tonic = core::TonicPitchClass(x.key, x.minor);
    const std::vector<int> bass = BassLine(steps, tonic);
    const QString path = QDir(folder).filePath(id + QStringLiteral(".hm"));
    const QString appFolder = QDir::cleanPath(folder + QStringLiteral("/../..")) + u'/';
    QString answers;
    QString error;
    bool failed = false;
    // Writes the exercise with a given line and counts its answers; false when it has none.
    const auto answerable = [&](const std::vector<int>& given) {
        if (!WriteExerciseFile(x, number, steps, given, measures, catalogue, path, out)) {
            failed = true;
            return true;  // no other line helps
        }
        answers = CountAnswers(path, appFolder, error);
        return !answers.isEmpty();
    };
    if (x.bass) {
        answerable(bass);
    } else if (!SopranoLine(steps, bass, tonic, x.minor, answerable) && !failed) {
        out << id << ": no soprano line fits the progression with a correct answer\n";
        return false;
    }
    if (failed) {
        return false;
    }
    if (answers.isEmpty()) {
        out << path << ": " << error << "\n";
        return false;
    }
    written.push_back({id + ".hm", ClassificationCode(x, number), QString::fromUtf8(x.name),
                       x.level, core::KeyDisplayName(core::KeyText(x.key, x.minor), 2),
                       QStringLiteral("%1/%2").arg(x.beats).arg(x.beatUnit), measures, x.bass,
                       answers});
    out << path << ": " << answers << " answers\n";
    return true;
}

bool WriteCatalogue(const QString& path, const std::vector<Written>& exercises) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QTextStream html(&file);
    html << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>課題一覧</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n"
            "<base target=\"Exercises\">\n</head>\n<body class=\"catalogue\">\n"
            "<h1>課題一覧</h1>\n"
            "<p>課題名をクリックすると、楽譜ウィンドウに課題が開きます。"
            "上から順に、使える和音が少しずつ増えていきます。"
            "「正解の数」は、規則に反しない答え（和音記号と３声の書き方の組み合わせ）が"
            "いくつあるかを示します。</p>\n";
    int level = -1;
    for (const Written& w : exercises) {
        if (w.level != level) {
            if (level >= 0) {
                html << "</table>\n";
            }
            level = w.level;
            html << "<h2>レベル" << level + 1 << "：" << QString::fromUtf8(kLevels[level].name)
                 << "</h2>\n<table>\n<tr><th>番号</th><th>課題</th><th>調</th><th>拍子</th>"
                    "<th>小節</th><th>与えられた声部</th><th>正解の数</th></tr>\n";
        }
        html << "<tr><td>" << w.code << "</td><td><a href=\"hmopen/contents/ex/" << w.file << "\">"
             << w.name.toHtmlEscaped() << "</a></td><td>" << w.key << "</td><td>" << w.metre
             << "</td><td>" << w.measures << "</td><td>" << (w.bass ? "バス" : "ソプラノ")
             << "</td><td class=\"count\">" << w.answers << "</td></tr>\n";
    }
    html << "</table>\n<p class=\"note\">最初の練習には、起動時に開く４つの課題"
            "（st01〜st04）も使えます。</p>\n</body>\n</html>\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2) {
        out << "usage: make_exercises <data folder>\n";
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    core::ChordCatalogue catalogue;
    if (!catalogue.Load(QDir(data).filePath("Chord2.crd"))) {
        out << "Chord2.crd cannot be read\n";
        return 1;
    }
    const QString folder = QDir(data).filePath("contents/ex");
    QDir().mkpath(folder);
    bool ok = true;
    std::vector<Written> written;
    int number = 0;
    for (const ExerciseSpec& x : Library()) {
        ok = Write(x, ++number, catalogue, folder, out, written) && ok;
    }
    ok = ok && WriteCatalogue(QDir(data).filePath("contents/exercises.html"), written);
    return ok ? 0 : 1;
}
