// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/answer_browser.h"

#include "core/message_ids.h"

#include <QFileInfo>

#include "correction/extraction.h"
#include "document/coordinates.h"
#include "solver/answer_writer.h"

namespace quillane::solver {

namespace {
constexpr float kAnswerChordBoxTop = 220;
}

AnswerBrowser::AnswerBrowser(score::NotePlacement& placement,
                             const core::ChordCatalogue& catalogue,
                             const core::MessageTable& messages, core::IPrompter& prompter,
                             document::IFileDialogs& dialogs, IAnswerBar& bar,
                             bool& playTablesReady)
    : m_placement(placement),
      m_catalogue(catalogue),
      m_messages(messages),
      m_prompter(prompter),
      m_dialogs(dialogs),
      m_bar(bar),
      m_playTablesReady(playTablesReady) {}

bool AnswerBrowser::OpenCommand() {
    const document::Score& score = m_placement.GetScore();
    if (score.Exercise.ClassificationCode.isEmpty()) {
        m_prompter.Show(m_messages.Text(core::msg::kNoExerciseOpen));
        return false;
    }
    m_bar.SelectAnswerCanvas();
    document::FileDialogRequest request;
    request.Title = QStringLiteral("Open");
    request.Folder = m_openedFolder.isEmpty() ? m_folder : m_openedFolder;
    request.Filter = QStringLiteral("自動連結ファイル (*.asn)|*.asn");
    const std::optional<QString> path = m_dialogs.OpenFileName(request);
    if (!path) {
        return false;
    }
    return OpenFile(*path);
}

bool AnswerBrowser::OpenFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        m_prompter.Show(path + m_messages.Text(core::msg::kFileNotFound), core::IPrompter::Icon::Warning);
        return false;
    }
    auto file = ReadAnswerFile(path);
    if (!file) {
        m_prompter.Show(file.error(), core::IPrompter::Icon::Warning);
        return false;
    }
    m_openedFolder = QFileInfo(path).absolutePath();
    return Present(std::move(*file));
}

bool AnswerBrowser::Present(AnswerTable file) {
    // The answers must fit the exercise on the main canvas.
    const correction::ExtractionResult given =
        correction::ExtractChords(m_placement.GetScore(), correction::ExtractMode::Generate);
    if (given.failed || given.tables.N() != file.chords) {
        m_prompter.Show(
            QStringLiteral("この解答ファイルの和音の数 (%1) は課題と合いません。").arg(file.chords),
            core::IPrompter::Icon::Warning);
        return false;
    }
    const size_t voice = m_placement.GetScore().Exercise.IsBassExercise() ? 1 : 4;
    m_givenNotes.assign(1, 0);
    m_slots.assign(1, 0);
    for (int k = 1; k <= file.chords; ++k) {
        m_givenNotes.push_back(given.tables.ChordElements[static_cast<size_t>(k)][voice]);
        m_slots.push_back(given.tables.ChordSlots[static_cast<size_t>(k)]);
    }
    m_file = std::move(file);
    m_bar.ShowAnswerPane(false);
    m_bar.ShowBar(true);
    m_bar.SetNote(QString());
    CopyChordBoxes();
    m_bar.SetTotal(m_file.answers);
    m_bar.SetMaximum(m_file.answers);
    m_current = 0;
    m_bar.SetNumberText(QStringLiteral("1"));
    if (m_current != 1) {
        ShowNext(1);
    }
    return true;
}

void AnswerBrowser::CopyChordBoxes() {
    document::Score& score = m_placement.GetScore();
    for (int i : score.Chords.Indices()) {
        if (score.Chords.Find(i)->Canvas() == document::kAnswerCanvas) {
            score.Chords.Remove(i);
        }
    }
    int highest = 0;
    for (int i : score.Chords.Indices()) {
        highest = std::max(highest, i);
    }
    m_base = highest;
    // One copy per chord, in chord order, so that base + c is the box of chord c.
    for (size_t c = 1; c < m_slots.size(); ++c) {
        const int index = score.Chords.Add();
        document::Element* box = score.Chords.Find(index);
        if (!box) {
            break;
        }
        if (c == 1) {
            m_base = index - 1;
        }
        box->Left = document::ChordBoxLeftOfSlot(m_slots[c]);
        box->Top = kAnswerChordBoxTop;
        box->LinkItem = QString::number(document::kAnswerCanvas);
        box->Visible = -1;
    }
}

void AnswerBrowser::ShowNext(int n) {
    if (n < 1 || n > m_file.answers) {
        return;
    }
    m_bar.SelectAnswerCanvas();
    document::Score& score = m_placement.GetScore();
    // Remove the answer shown before, with its signs.
    for (int i : score.Notes.Indices()) {
        if (score.Notes.Find(i)->Canvas() != document::kAnswerCanvas) {
            continue;
        }
        const QString tag = QString::number(i);
        for (int s : score.Symbols.Indices()) {
            if (score.Symbols.Find(s)->Tag == tag) {
                score.Symbols.Remove(s);
            }
        }
        score.Notes.Remove(i);
    }
    const auto& answer = m_file.table[static_cast<size_t>(n)];
    std::vector<ChordToWrite> chords;
    for (int c = 1; c <= m_file.chords; ++c) {
        const auto& row = answer[static_cast<size_t>(c)];
        const QString key = core::ChordCatalogue::KeyOf(row[0]);
        if (document::Element* box = score.Chords.Find(m_base + c)) {
            box->Tag = QStringLiteral("L") + key;
            const core::Chord* chord = m_catalogue.FindByCode(row[0]);
            box->Caption = chord ? chord->Caption : QString();
        }
        const document::Element* given = score.Notes.Find(m_givenNotes[static_cast<size_t>(c)]);
        ChordToWrite w;
        w.slot = m_slots[static_cast<size_t>(c)];
        w.givenNote = m_givenNotes[static_cast<size_t>(c)];
        w.glyph = given ? given->Caption : QStringLiteral("q");
        w.valueCode = given ? given->Tag.mid(1) : QStringLiteral("4");
        for (size_t v = 1; v <= 4; ++v) {
            w.pitches[v] = row[v];
        }
        chords.push_back(w);
    }
    const WrittenAnswer written =
        WriteAnswerOnCanvas(m_placement, document::kAnswerCanvas, score.Exercise.IsBassExercise(),
                            chords, QStringLiteral("L"));
    if (!written.ok) {
        m_prompter.Show(QStringLiteral("解答 %1 を楽譜に書けません。").arg(n) + written.error,
                        core::IPrompter::Icon::Warning);
    }
    m_current = n;
    m_bar.ShowAnswerPane(true);
    m_playTablesReady = false;
    m_placement.NotifyChanged();
}

void AnswerBrowser::Close() {
    document::Score& score = m_placement.GetScore();
    for (int i : score.Symbols.Indices()) {
        if (score.Symbols.Find(i)->Canvas() == document::kAnswerCanvas) {
            score.Symbols.Remove(i);
        }
    }
    for (int i : score.Notes.Indices()) {
        if (score.Notes.Find(i)->Canvas() == document::kAnswerCanvas) {
            score.Notes.Remove(i);
        }
    }
    for (int i : score.Chords.Indices()) {
        if (score.Chords.Find(i)->Canvas() == document::kAnswerCanvas) {
            score.Chords.Remove(i);
        }
    }
    m_file = {};
    m_current = 0;
    m_base = 0;
    m_givenNotes.assign(1, 0);
    m_slots.assign(1, 0);
    m_bar.ShowAnswerPane(false);
    m_bar.ShowBar(false);
    m_bar.SelectMainCanvas();
    m_playTablesReady = false;
    m_placement.NotifyChanged();
}

void AnswerBrowser::NumberTextChanged(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > m_file.answers) {
        return;
    }
    ShowNext(n);
}

void AnswerBrowser::UpDownChanged(int value) {
    m_bar.SetNumberText(QString::number(value));
    if (m_current != value) {
        NumberTextChanged(QString::number(value));
    }
}

}  // namespace quillane::solver
