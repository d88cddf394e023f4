#include "solver/candidate_file.h"

#include <QSaveFile>

#include "core/cp932.h"

namespace quillane::solver {

QByteArray CandidateCodeLine(const std::vector<int>& codes) {
    QByteArray line;
    for (size_t j = 1; j < codes.size(); ++j) {
        if (j > 1) {
            line += ',';
        }
        line += QByteArray::number(codes[j]);
    }
    line += "\r\n";
    return line;
}

QByteArray CandidateCaptionLine(const std::vector<int>& codes,
                                const core::ChordCatalogue& catalogue) {
    QByteArray line;
    for (size_t j = 1; j < codes.size(); ++j) {
        if (j > 1) {
            line += ',';
        }
        const core::Chord* chord = catalogue.FindByCode(codes[j]);
        const QString caption = chord ? chord->Caption : QString();
        line += '"';
        line += core::EncodeCp932(caption).value_or(caption.toLatin1());
        line += '"';
    }
    line += "\r\n";
    return line;
}

FileResult WriteCandidateFile(const QString& path, const SequenceGraph& graph,
                              const core::ChordCatalogue& catalogue,
                              const std::function<bool()>& keepGoing) {
    FileResult r;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = file.errorString();
        return r;
    }
    file.write(QByteArray::fromStdString(Digits(graph.Sequences())) + "\r\n");
    long long lines = 0;
    bool cancelled = false;
    auto pass = [&](bool captions) {
        return graph.Enumerate([&](const std::vector<int>& codes) {
            file.write(captions ? CandidateCaptionLine(codes, catalogue)
                                : CandidateCodeLine(codes));
            if (++lines % 4096 == 0 && keepGoing && !keepGoing()) {
                cancelled = true;
                return false;
            }
            return true;
        });
    };
    pass(false);
    if (!cancelled) {
        file.write("\r\n");
        pass(true);
    }
    if (cancelled) {
        file.cancelWriting();
        r.error = QStringLiteral("cancelled");
        return r;
    }
    if (!file.commit()) {
        r.error = file.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

CandidateFileReader::CandidateFileReader(const QString& path, int n,
                                         const correction::RuleCatalogue& rules)
    : m_file(path), m_n(n), m_rules(rules) {}

FileResult CandidateFileReader::Open() {
    FileResult r;
    if (!m_file.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString());
        return r;
    }
    const QByteArray first = m_file.readLine().trimmed();
    m_line = 1;
    bool digits = !first.isEmpty();
    for (char c : first) {
        digits = digits && c >= '0' && c <= '9';
    }
    if (!digits) {
        r.error = QStringLiteral("%1: 1 行目に候補の件数がありません。").arg(m_file.fileName());
        return r;
    }
    m_count = Count(first.toStdString());
    m_read = 0;
    r.ok = true;
    return r;
}

bool CandidateFileReader::Next(std::vector<int>& codes) {
    if (m_read >= m_count) {
        return false;
    }
    const QByteArray line = m_file.readLine();
    ++m_line;
    const QByteArray text = line.trimmed();
    if (line.isEmpty() || text.isEmpty()) {
        m_error = QStringLiteral("%1: 候補ファイルが途中で切れています（%2 件のうち %3 件）。")
                      .arg(m_file.fileName(), DigitsText(m_count), DigitsText(m_read));
        return false;
    }
    const QList<QByteArray> items = text.split(',');
    if (items.size() != m_n) {
        m_error = QStringLiteral("%1: %2 行目の和音の数が %3 ではありません。")
                      .arg(m_file.fileName())
                      .arg(m_line)
                      .arg(m_n);
        return false;
    }
    codes.assign(static_cast<size_t>(m_n) + 1, 0);
    for (int j = 0; j < m_n; ++j) {
        bool ok = false;
        const int code = items[j].trimmed().toInt(&ok);
        if (!ok || !m_rules.At(code).present) {
            m_error = QStringLiteral("%1: %2 行目の和音コード %3 は和音定義にありません。")
                          .arg(m_file.fileName())
                          .arg(m_line)
                          .arg(QString::fromLatin1(items[j].trimmed()));
            return false;
        }
        codes[static_cast<size_t>(j) + 1] = code;
    }
    ++m_read;
    return true;
}

FileResult CandidateFileReader::Check(const QString& path, int n,
                                      const correction::RuleCatalogue& rules) {
    CandidateFileReader reader(path, n, rules);
    FileResult r = reader.Open();
    if (!r.ok) {
        return r;
    }
    std::vector<int> codes;
    while (reader.Next(codes)) {
    }
    if (!reader.Error().isEmpty()) {
        r.ok = false;
        r.error = reader.Error();
    }
    return r;
}

}  // namespace quillane::solver
