// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/harmony_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/cp932.h"
#include "core/file_read.h"

namespace quillane::document {

namespace {

const QString kSignature = QStringLiteral("Velmarine");

// Sequential little-endian reader that never reads past the end: the first shortfall sets
// the failure text and every later read returns zero.
class RecordReader {
public:
    // Holds a reference, so the byte array must outlive the reader.
    explicit RecordReader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool Failed() const { return !m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    qsizetype Position() const { return m_pos; }
    qsizetype Remaining() const { return m_bytes.size() - m_pos; }
    void SetContext(const QString& context) { m_context = context; }

    // Low byte first: bytes 0x34 0x12 give 0x1234. After a failure both bytes stay 0.
    int16_t Int16() {
        uint8_t b[2] = {0, 0};
        Take(b, 2);
        return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    }
    int32_t Int32() {
        uint8_t b[4] = {0, 0, 0, 0};
        Take(b, 4);
        const uint32_t v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                           (static_cast<uint32_t>(b[2]) << 16) |
                           (static_cast<uint32_t>(b[3]) << 24);
        return static_cast<int32_t>(v);
    }
    float Float32() {
        // The 32 bits are reinterpreted as an IEEE float unchanged, so NaN and infinity can come
        // through. CheckElement rejects them for elements.
        const uint32_t bits = static_cast<uint32_t>(Int32());
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    QString String() {
        // The length is read as unsigned, so 0..65535 bytes. A length past the end fails without
        // moving the position.
        const auto count = static_cast<uint16_t>(Int16());
        if (Failed()) {
            return {};
        }
        if (count > Remaining()) {
            Fail(QStringLiteral("文字列の長さ (%1 バイト) がファイルの終わりを越えています")
                     .arg(count));
            return {};
        }
        const QByteArray text = m_bytes.mid(m_pos, count);
        m_pos += count;
        return core::DecodeCp932(text);
    }

private:
    void Take(uint8_t* out, int n) {
        if (Failed()) {
            return;
        }
        // The first shortfall fails, and every later Take then returns at once, leaving its output
        // at the caller's zeros.
        if (Remaining() < n) {
            Fail(QStringLiteral("ファイルが途中で切れています"));
            return;
        }
        std::memcpy(out, m_bytes.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
    }
    void Fail(const QString& what) {
        // Each error names the part being read, set by SetContext. Only the first failure is
        // recorded, because String and Take return early once Failed.
        m_error = m_context.isEmpty() ? what : m_context + QStringLiteral(": ") + what;
    }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    QString m_error;
    QString m_context;
};

// Mirrors RecordReader, little-endian, so every field written here is read back by the matching
// call there.
class RecordWriter {
public:
    void Int16(int16_t v) {
        const auto u = static_cast<uint16_t>(v);
        m_bytes.append(static_cast<char>(u & 0xFF));
        m_bytes.append(static_cast<char>(u >> 8));
    }
    void Int32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) {
            m_bytes.append(static_cast<char>((u >> shift) & 0xFF));
        }
    }
    void Float32(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Int32(static_cast<int32_t>(bits));
    }
    void String(const QString& text) {
        const std::optional<QByteArray> encoded = core::EncodeCp932(text);
        // Text that cannot be encoded, or is longer than 65535 bytes, is written as an empty
        // string so the record layout stays aligned. Only the first such text is kept as the
        // error.
        if (!encoded || encoded->size() > 0xFFFF) {
            if (m_error.isEmpty()) {
                m_error = QStringLiteral("保存できない文字を含む文字列があります: ") + text;
            }
            Int16(0);
            return;
        }
        Int16(static_cast<int16_t>(static_cast<uint16_t>(encoded->size())));
        m_bytes.append(*encoded);
    }
    const QByteArray& Bytes() const { return m_bytes; }
    const QString& Error() const { return m_error; }

private:
    QByteArray m_bytes;
    QString m_error;
};

// The field order here is the file layout and must match WriteExercise exactly. Reads go on after
// a failure returning zeros, and the caller checks once at the end.
void ReadExercise(RecordReader& r, ExerciseRecord& x) {
    x.MeasureCount = r.Int16();
    x.ValidChordCount = r.Int16();
    x.Advice = r.String();
    x.ExerciseName = r.String();
    x.ExerciseText = r.String();
    x.HalfCadenceCount = r.Int16();
    x.SaveCount = r.Int16();
    x.EssentialChordCount = r.Int16();
    x.BassExercise = r.Int16();
    x.PracticeExercise = r.Int16();
    x.Minor = r.Int16();
    x.KeySignature = r.Int16();
    x.MailAddress = r.String();
    x.HomePageAddress = r.String();
    x.Unused15 = r.Int16();
    x.HalfCadences = r.String();
    x.Unused17 = r.String();
    x.ClassificationCode = r.String();
    x.BeatsPerMeasure = r.Int16();
    x.BeatUnit = r.Int16();
}

void WriteExercise(RecordWriter& w, const ExerciseRecord& x) {
    w.Int16(x.MeasureCount);
    w.Int16(x.ValidChordCount);
    w.String(x.Advice);
    w.String(x.ExerciseName);
    w.String(x.ExerciseText);
    w.Int16(x.HalfCadenceCount);
    w.Int16(x.SaveCount);
    w.Int16(x.EssentialChordCount);
    w.Int16(x.BassExercise);
    w.Int16(x.PracticeExercise);
    w.Int16(x.Minor);
    w.Int16(x.KeySignature);
    w.String(x.MailAddress);
    w.String(x.HomePageAddress);
    w.Int16(x.Unused15);
    w.String(x.HalfCadences);
    w.String(x.Unused17);
    w.String(x.ClassificationCode);
    w.Int16(x.BeatsPerMeasure);
    w.Int16(x.BeatUnit);
}

Element ReadElement(RecordReader& r) {
    Element e;
    e.AbsNoteNum = r.Int16();
    e.AbsTime = r.Int16();
    e.Alignment = r.Int16();
    e.Appearance = r.Int16();
    e.BackColor = r.Int32();
    e.BackStyle = r.Int16();
    e.BorderStyle = r.Int16();
    e.Caption = r.String();
    e.ExtInteger1 = r.Int16();
    e.ExtInteger2 = r.Int16();
    e.ExtString1 = r.String();
    e.ExtString2 = r.String();
    e.FontName = r.String();
    e.FontSize = r.Int16();
    e.ForeColor = r.Int32();
    e.Height = r.Float32();
    e.iCaption = r.Int16();
    e.Index = r.Int16();
    e.LabelType = r.Int16();
    e.Left = r.Float32();
    e.LinkItem = r.String();
    e.StdNoteNum = r.Int16();
    e.Tag = r.String();
    e.Top = r.Float32();
    e.Visible = r.Int16();
    e.Width = r.Float32();
    return e;
}

void WriteElement(RecordWriter& w, const Element& e) {
    w.Int16(e.AbsNoteNum);
    w.Int16(e.AbsTime);
    w.Int16(e.Alignment);
    w.Int16(e.Appearance);
    w.Int32(e.BackColor);
    w.Int16(e.BackStyle);
    w.Int16(e.BorderStyle);
    w.String(e.Caption);
    // Both integers and both strings in this group are always written as 0 and empty, so whatever
    // the element holds in the Ext fields is not saved.
    w.Int16(0);
    w.Int16(0);
    w.String(QString());
    w.String(QString());
    w.String(e.FontName);
    w.Int16(e.FontSize);
    w.Int32(e.ForeColor);
    w.Float32(e.Height);
    w.Int16(e.iCaption);
    w.Int16(e.Index);
    w.Int16(e.LabelType);
    w.Float32(e.Left);
    w.String(e.LinkItem);
    w.Int16(e.StdNoteNum);
    w.String(e.Tag);
    w.Float32(e.Top);
    w.Int16(e.Visible);
    w.Float32(e.Width);
}

// The longest staff that 16-bit layout arithmetic can draw: 50 * slots + 80 <= 32767.
constexpr int kMaxSlots = (32767 - 80) / 50;

// Returns the text of the first failing check, or an empty string when every check passes.
// BeatsPerMeasure is checked before SlotCount is used.
QString CheckExercise(const ExerciseRecord& x) {
    if (x.MeasureCount < 0) {
        return QStringLiteral("小節数が負の値です (%1)").arg(x.MeasureCount);
    }
    if (x.KeySignature < -7 || x.KeySignature > 7) {
        return QStringLiteral("調号の値が -7 から 7 の範囲外です (%1)").arg(x.KeySignature);
    }
    if (x.BeatsPerMeasure < 1) {
        return QStringLiteral("拍子の分子が不正です (%1)").arg(x.BeatsPerMeasure);
    }
    if (x.BeatUnit != 1 && x.BeatUnit != 2 && x.BeatUnit != 4 && x.BeatUnit != 8) {
        return QStringLiteral("拍子の分母が 1, 2, 4, 8 のいずれでもありません (%1)")
            .arg(x.BeatUnit);
    }
    if (x.SlotCount() > kMaxSlots) {
        return QStringLiteral("小節数 × 拍数が大きすぎます (%1)").arg(x.SlotCount());
    }
    if (x.ValidChordCount < 0) {
        return QStringLiteral("有効和音数が負の値です (%1)").arg(x.ValidChordCount);
    }
    return {};
}

bool Finite(float v) {
    return std::isfinite(v);
}

// Notes and chord boxes are placed again from their time slot, staff and Top; a value far
// outside the canvas cannot come from this program and would place glyphs nowhere.
QString CheckElement(const Element& e, const ExerciseRecord& x, int number) {
    // number is the 1-based count of element records, as used in every message.
    const QString where = QStringLiteral("要素 %1: ").arg(number);
    if (e.LabelType < kNoteElement || e.LabelType > kChordBox) {
        return where + QStringLiteral("種類が不正です (%1)").arg(e.LabelType);
    }
    if (!Finite(e.Left) || !Finite(e.Top) || !Finite(e.Width) || !Finite(e.Height)) {
        return where + QStringLiteral("位置が数値ではありません");
    }
    if (e.LabelType == kScoreSymbol) {
        // Symbols are checked only for kind and for finite position.
        return {};  // symbols are rebuilt from their notes, never read back
    }
    // AbsTime may run from 0 to SlotCount + 1, leaving room for the slots before the first beat
    // and after the last.
    const int lastSlot = x.SlotCount() + 1;
    if (e.AbsTime < 0 || e.AbsTime > lastSlot || e.Top < -500 || e.Top > 750 || e.Height < 0 ||
        e.Height > 500) {
        return where + QStringLiteral("位置が楽譜の範囲を大きく外れています (拍 %1, 上端 %2)")
                           .arg(e.AbsTime)
                           .arg(static_cast<double>(e.Top));
    }
    if (e.LabelType == kNoteElement) {
        // StdNoteNum must be within the MIDI note range 0..127.
        if (e.StdNoteNum < 0 || e.StdNoteNum > 127) {
            return where + QStringLiteral("音高が不正です (%1)").arg(e.StdNoteNum);
        }
        if (!IsValidNoteTag(e.Tag)) {
            return where + QStringLiteral("音符のタグが不正です (%1)").arg(e.Tag);
        }
    } else if (!IsValidChordTag(e.Tag)) {
        return where + QStringLiteral("和音ボックスのタグが不正です (%1)").arg(e.Tag);
    }
    return {};
}

bool IsMarker(QChar c) {
    // Only ASCII letters count; isLetter alone would also accept letters of other scripts.
    return c.isLetter() && c.unicode() < 128;
}

}  // namespace

// An empty tag is accepted. Otherwise an ASCII letter must be followed by digits and dots that
// parse as a number in (0, 8]. For example, "a1.5" passes, while "a0", "a9" and "a." fail.
bool IsValidNoteTag(const QString& tag) {
    if (tag.isEmpty()) {
        return true;
    }
    if (tag.size() < 2 || !IsMarker(tag[0])) {
        return false;
    }
    const QString code = tag.mid(1);
    for (QChar c : code) {
        if (!c.isDigit() && c != QLatin1Char('.')) {
            return false;
        }
    }
    bool ok = false;
    const double v = code.toDouble(&ok);
    return ok && v > 0 && v <= 8;
}

// An empty tag is accepted. Otherwise an ASCII letter must be followed by one to four ASCII
// digits. For example, "c12" passes and "c12345" fails on length.
bool IsValidChordTag(const QString& tag) {
    if (tag.isEmpty()) {
        return true;
    }
    if (tag.size() < 2 || tag.size() > 5 || !IsMarker(tag[0])) {
        return false;
    }
    for (qsizetype i = 1; i < tag.size(); ++i) {
        if (!tag[i].isDigit() || tag[i].unicode() >= 128) {
            return false;
        }
    }
    return true;
}

// Reads in this order: signature, version, exercise record and its checks, then element records
// until fewer than 2 bytes remain. The first problem ends the decode with a status and text, and
// no partial file is returned.
core::Result<HarmonyFile, HarmonyReadError> DecodeHarmonyFile(const QByteArray& bytes) {
    HarmonyFile file;
    RecordReader r(bytes);
    using Status = HarmonyReadError::Status;
    auto fail = [](Status status, const QString& text) {
        return core::Fail(HarmonyReadError{status, text});
    };

    r.SetContext(QStringLiteral("ヘッダー"));
    file.Header.Signature = r.String();
    // A signature cut short is reported as a bad signature, not as truncation.
    if (r.Failed() || file.Header.Signature != kSignature) {
        return fail(Status::BadSignature, QStringLiteral("和声ファイルではありません"));
    }
    file.Header.FileVersion = r.Int16();
    if (r.Failed()) {
        return fail(Status::Truncated, r.Error());
    }
    // The version must be positive; no upper bound is checked.
    if (file.Header.FileVersion <= 0) {
        return fail(Status::OldVersion, QStringLiteral("古い形式のファイルです"));
    }

    r.SetContext(QStringLiteral("課題レコード"));
    ReadExercise(r, file.Exercise);
    if (r.Failed()) {
        return fail(Status::Truncated, r.Error());
    }
    if (QString bad = CheckExercise(file.Exercise); !bad.isEmpty()) {
        return fail(Status::BadValue, QStringLiteral("課題レコード: ") + bad);
    }

    // The most elements of each kind a score of this length can hold: four voices on the main
    // and on the answer canvas in every slot (with room to spare for the slots before the first
    // and after the last beat), one chord box per slot and canvas, and an accidental and a dot
    // per note. More records than that are refused as soon as they are met, before they are
    // stored or placed: placing is linear in the notes already placed.
    const qsizetype slotCount = file.Exercise.SlotCount() + 2;
    // Limits are indexed by LabelType: notes, symbols (two per note), and chord boxes (two per
    // slot). For example, SlotCount 16 gives 18 slots and at most 36 chord boxes.
    const std::array<qsizetype, 3> limits = {slotCount * kMaxNotesPerSlot,
                                             slotCount * 2 * kMaxNotesPerSlot, slotCount * 2};
    std::array<qsizetype, 3> counts = {0, 0, 0};
    int number = 0;
    // A lone trailing byte cannot start a record and is left unread without an error.
    while (r.Remaining() >= 2) {
        ++number;
        r.SetContext(QStringLiteral("要素 %1").arg(number));
        Element e = ReadElement(r);
        if (r.Failed()) {
            return fail(Status::Truncated, r.Error());
        }
        if (QString bad = CheckElement(e, file.Exercise, number); !bad.isEmpty()) {
            return fail(Status::BadValue, bad);
        }
        // CheckElement has already limited LabelType to 0..2, so it indexes both arrays within
        // range.
        const auto kind = static_cast<size_t>(e.LabelType);
        if (++counts[kind] > limits[kind]) {
            return fail(Status::BadValue,
                        QStringLiteral("要素 %1: %2 拍の楽譜に入りきらない数の要素があります")
                            .arg(number)
                            .arg(file.Exercise.SlotCount()));
        }
        file.Elements.push_back(std::move(e));
    }
    return file;
}

core::Result<HarmonyFile, HarmonyReadError> ReadHarmonyFile(const QString& path) {
    // The file is refused by ReadRegularFile when it is larger than kMaxHarmonyFileBytes. Only a
    // missing file keeps its own status; every other read failure becomes Unreadable.
    const auto file = core::ReadRegularFile(path, kMaxHarmonyFileBytes);
    if (!file) {
        return core::Fail(
            HarmonyReadError{file.error().status == core::FileReadError::Status::Missing
                                 ? HarmonyReadError::Status::Missing
                                 : HarmonyReadError::Status::Unreadable,
                             file.error().text});
    }
    return DecodeHarmonyFile(*file);
}

core::Result<QByteArray, HarmonyWriteError> EncodeHarmonyFile(const HarmonyFile& file) {
    // Writes the header, the exercise record and the elements in stored order. Any string error
    // discards the whole output, so no partial bytes are returned.
    RecordWriter w;
    w.String(file.Header.Signature);
    w.Int16(file.Header.FileVersion);
    WriteExercise(w, file.Exercise);
    for (const Element& e : file.Elements) {
        WriteElement(w, e);
    }
    if (!w.Error().isEmpty()) {
        return core::Fail(HarmonyWriteError{HarmonyWriteError::Status::Unencodable, w.Error()});
    }
    return w.Bytes();
}

core::Result<void, HarmonyWriteError> WriteHarmonyFile(const QString& path,
                                                       const HarmonyFile& file) {
    const auto bytes = EncodeHarmonyFile(file);
    if (!bytes) {
        return core::Fail(bytes.error());
    }
    using Status = HarmonyWriteError::Status;
    // A folder, FIFO or device under the chosen name is never replaced by the answer.
    const QFileInfo target(path);
    // A folder is reported with EISDIR; any other non-file target is reported with errno 0.
    if (target.exists() && !target.isFile()) {
        return core::Fail(HarmonyWriteError{
            Status::AccessError,
            (target.isDir() ? QStringLiteral("保存先はフォルダーです: ")
                            : QStringLiteral("保存先は通常のファイルではありません: ")) +
                path,
            target.isDir() ? EISDIR : 0});
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // before commit leaves the old file as it was.
    QSaveFile out(path);
    // flush() before commit(): a write that fails while the buffer is emptied (a full disk)
    // must cancel the save, and commit() alone would rename the short file over the target.
    // Each step keeps the errno of its failing call, which is the reason the user is told.
    int systemError = 0;
    // Because || short-circuits, no step after the first failure runs, and systemError holds that
    // step's errno.
    const auto failed = [&](bool ok) {
        if (!ok) {
            systemError = errno;
        }
        return !ok;
    };
    // Cleared so that a step failing without setting errno is not reported with an older errno.
    errno = 0;
    if (failed(out.open(QIODevice::WriteOnly)) || failed(out.write(*bytes) == bytes->size()) ||
        failed(out.flush()) || failed(out.commit())) {
        // The error text is read before cancelWriting, which discards the temporary file.
        const QString text = out.errorString();
        out.cancelWriting();
        return core::Fail(HarmonyWriteError{Status::AccessError, text, systemError});
    }
    return {};
}

}  // namespace quillane::document
