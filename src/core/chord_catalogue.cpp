// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/chord_catalogue.h"

#include "core/item_reader.h"
#include "core/text_file.h"

namespace quillane::core {

// The message names the missing key, and the key is also kept in the field for callers.
ChordLookupError::ChordLookupError(const QString& k)
    : std::runtime_error(QStringLiteral("和音コード %1 は和音定義ファイルにありません。")
                             .arg(k)
                             .toStdString()),
      key(k) {}

UnknownChordGroupError::UnknownChordGroupError(const QString& k)
    : std::runtime_error(
          QStringLiteral("和音コード %1 の和音の種類が不明です。").arg(k).toStdString()),
      key(k) {}

namespace {

// The comparison is exact, so "i" or " I" reads as Unknown.
ChordGroup GroupOfText(const QString& text) {
    if (text == u"I") return ChordGroup::I;
    if (text == u"II") return ChordGroup::II;
    if (text == u"IV") return ChordGroup::IV;
    if (text == u"V") return ChordGroup::V;
    if (text == u"VI") return ChordGroup::VI;
    return ChordGroup::Unknown;
}

// Reads an optional small number field; empty reads as `empty`.
bool ReadSmall(const QString& text, int low, int high, int empty, int8_t& out) {
    // Blank or whitespace-only text takes the default. Other text must be a whole number within
    // low..high: ReadSmall(" 7 ", 0, 9, 0, out) stores 7, while "10" fails.
    if (text.trimmed().isEmpty()) {
        out = static_cast<int8_t>(empty);
        return true;
    }
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high) {
        return false;
    }
    out = static_cast<int8_t>(v);
    return true;
}

}  // namespace

// Pads to four digits with zeros: 13 gives "0013" and 1004 gives "1004".
QString ChordCatalogue::KeyOf(int code) { return QStringLiteral("%1").arg(code, 4, 10, QChar(u'0')); }

bool ChordCatalogue::Add(const std::array<QString, 14>& f, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    // The duplicate test uses the raw Index text, so "13" and "0013" are different keys here even
    // though both give code 13.
    if (m_byIndex.contains(f[0])) {
        return fail(QStringLiteral("和音コード %1 が二度定義されています。").arg(f[0]));
    }
    Chord c;
    c.Index = f[0];
    c.Caption = f[1];
    c.Group = f[2];
    c.Invert = f[3];
    c.Assign = f[4];
    c.Root = f[5];
    c.Bass = f[6];
    c.Note1 = f[7];
    c.Note2 = f[8];
    c.Note3 = f[9];
    c.Note4 = f[10];
    c.ChordNameChild = f[11];
    c.ChordNameExtra = f[12];
    c.ChordNameMother = f[13];

    bool ok = false;
    c.code = c.Index.toInt(&ok);
    if (!ok) {
        return fail(QStringLiteral("和音コード \"%1\" は数字ではありません。").arg(c.Index));
    }
    // The code must fit the 10000-slot table, so only 0..9999 pass.
    if (c.code < 0 || c.code >= static_cast<int>(m_byCode.size())) {
        return fail(QStringLiteral("和音コード %1 は 0 から %2 の範囲にありません。")
                        .arg(c.Index)
                        .arg(m_byCode.size() - 1));
    }
    c.group = GroupOfText(c.Group);
    // Blank numeric fields read as 0. The text fields keep the file's strings either way.
    if (!ReadSmall(c.Invert, 0, 3, 0, c.invert) || !ReadSmall(c.Assign, 0, 9, 0, c.assign) ||
        !ReadSmall(c.Root, 0, 11, 0, c.root) || !ReadSmall(c.Bass, 0, 11, 0, c.bass)) {
        return fail(QStringLiteral("和音コード %1 の数値の項目が正しくありません。").arg(c.Index));
    }
    // Blank notes are skipped and the rest are packed in order. Note1 "0", Note2 "" and Note3 "7"
    // give notes {0, 7} with noteCount 2.
    for (const QString* note : {&c.Note1, &c.Note2, &c.Note3, &c.Note4}) {
        if (note->trimmed().isEmpty()) {
            continue;
        }
        int8_t pc = 0;
        if (!ReadSmall(*note, 0, 11, 0, pc)) {
            return fail(
                QStringLiteral("和音コード %1 の構成音の項目が正しくありません。").arg(c.Index));
        }
        c.notes[static_cast<size_t>(c.noteCount++)] = pc;
    }
    // Every check has passed by this point, so a refused definition leaves nothing in any of the
    // three tables.
    m_byIndex.insert(c.Index, static_cast<int>(m_chords.size()));
    // The first definition with a given code keeps the slot. A later Index such as "13" after
    // "0013" is stored, but FindByCode still finds the first. Positions are stored plus one, so 0
    // can mean absent.
    if (m_byCode[static_cast<size_t>(c.code)] == 0) {
        m_byCode[static_cast<size_t>(c.code)] = static_cast<int32_t>(m_chords.size() + 1);
    }
    m_chords.push_back(std::move(c));
    return true;
}

Result<void, ChordLoadError> ChordCatalogue::Load(const QString& path) {
    const Result<QString, FileReadError> file = ReadCp932TextFile(path);
    if (!file) {
        if (file.error().status == FileReadError::Status::Missing) {
            return Fail(ChordLoadError{ChordLoadError::Status::Missing, path});
        }
        return Fail(
            ChordLoadError{ChordLoadError::Status::Unreadable,
                           QStringLiteral("%1 を読めません。%2").arg(path, file.error().text)});
    }
    // Error texts name only the part after the last '/'. With no slash, lastIndexOf gives -1 and
    // the whole path is kept.
    const int slash = static_cast<int>(path.lastIndexOf(u'/'));
    return LoadFromText(*file, path.mid(slash + 1));
}

Result<void, ChordLoadError> ChordCatalogue::LoadFromText(const QString& text,
                                                          const QString& fileName) {
    // All three tables are emptied first. A failed load therefore keeps the definitions read
    // before the failure and nothing from any earlier load.
    m_chords.clear();
    m_byIndex.clear();
    m_byCode.fill(0);
    ItemReader reader(text);
    QString item;
    bool ok = false;
    // The first item is the count. The comma expression parses it to set ok and then tests ok, and
    // a negative count is refused.
    if (!reader.Next(item) || (item.trimmed().toInt(&ok), !ok) || item.trimmed().toInt() < 0) {
        return Fail(
            ChordLoadError{ChordLoadError::Status::BadItem,
                           QStringLiteral("%1: 先頭の和音定義の数が読めません。").arg(fileName)});
    }
    const int count = item.trimmed().toInt();
    // Fourteen items take at least thirteen separators: a count the rest of the text cannot
    // hold is refused before any definition is read.
    if (count > (text.size() - reader.Position()) / 13) {
        return Fail(
            ChordLoadError{ChordLoadError::Status::BadItem,
                           QStringLiteral("%1: 和音定義の数 %2 がファイルの大きさに見合いません。")
                               .arg(fileName)
                               .arg(count)});
    }
    for (int n = 1; n <= count; ++n) {
        std::array<QString, 14> fields;
        for (int i = 0; i < 14; ++i) {
            if (!reader.Next(fields[static_cast<size_t>(i)])) {
                return Fail(
                    ChordLoadError{ChordLoadError::Status::BadItem,
                                   QStringLiteral("%1: %2 番目の和音定義が途中で終わっています。")
                                       .arg(fileName)
                                       .arg(n)});
            }
        }
        QString why;
        if (!Add(fields, &why)) {
            // Add tests for a duplicate before anything else and stores nothing on failure. An
            // Index already present here therefore means the duplicate test was the one that
            // failed.
            const bool duplicate = m_byIndex.contains(fields[0]);
            return Fail(ChordLoadError{duplicate ? ChordLoadError::Status::DuplicateIndex
                                                 : ChordLoadError::Status::BadItem,
                                       QStringLiteral("%1: %2 番目の和音定義 (%3): %4")
                                           .arg(fileName)
                                           .arg(n)
                                           .arg(fields[0], why)});
        }
    }
    return {};
}

const Chord& ChordCatalogue::Get(const QString& key) const {
    const auto it = m_byIndex.constFind(key);
    if (it == m_byIndex.constEnd()) {
        // An absent key is an exception, not a null. Callers that may miss use FindByCode or
        // IsBeing first.
        throw ChordLookupError(key);
    }
    return m_chords[static_cast<size_t>(*it)];
}

const Chord* ChordCatalogue::FindByCode(int code) const {
    if (code < 0 || code >= static_cast<int>(m_byCode.size())) {
        return nullptr;
    }
    const int pos = m_byCode[static_cast<size_t>(code)];
    // The table holds position + 1, so 0 means the code has no definition.
    return pos == 0 ? nullptr : &m_chords[static_cast<size_t>(pos - 1)];
}

// For group V: d 7 gives 1, 11 gives 3, 2 gives 5, 5 gives 7, and 8 or 9 give 9. Any other d gives
// 0.
int ChordCatalogue::ToneFunctionOfGroup(int d, ChordGroup group) {
    switch (group) {
        case ChordGroup::I:
            if (d == 0) return 1;
            if (d == 3 || d == 4) return 3;
            if (d == 6 || d == 7) return 5;
            return 0;
        case ChordGroup::II:
            if (d == 2) return 1;
            if (d == 5) return 3;
            if (d == 8 || d == 9) return 5;
            if (d == 0) return 7;
            if (d == 3 || d == 4) return 9;
            return 0;
        case ChordGroup::IV:
            if (d == 5) return 1;
            if (d == 8 || d == 9) return 3;
            if (d == 0) return 5;
            if (d == 3 || d == 4) return 7;
            return 0;
        case ChordGroup::V:
            if (d == 7) return 1;
            if (d == 11) return 3;
            if (d == 2) return 5;
            if (d == 5) return 7;
            if (d == 8 || d == 9) return 9;
            return 0;
        case ChordGroup::VI:
            if (d == 8 || d == 9) return 1;
            if (d == 0) return 3;
            if (d == 3 || d == 4) return 5;
            return 0;
        case ChordGroup::Unknown:
            break;
    }
    return 0;
}

int ChordCatalogue::ToneFunction(int d, int code) const {
    // The code becomes its four-digit key and is looked up by Index text. A definition stored
    // under "13" is therefore not found for code 13, which throws ChordLookupError.
    const QString key = KeyOf(code);
    const Chord& chord = Get(key);
    if (chord.group == ChordGroup::Unknown) {
        throw UnknownChordGroupError(key);
    }
    return ToneFunctionOfGroup(d, chord.group);
}

}  // namespace quillane::core
