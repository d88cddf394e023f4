// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/catalogue_marks.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quillane::browser {

namespace {

// Reaches the frames' documents from the top window (the pages are local files that may
// read each other); a frame that cannot be read is passed over.
const char kMarkScript[] = R"JS(
(function (marks) {
  function documentsOf(w, out) {
    try { if (w.document) { out.push(w.document); } } catch (e) { return out; }
    for (var i = 0; i < w.frames.length; ++i) { documentsOf(w.frames[i], out); }
    return out;
  }
  var marked = 0;
  documentsOf(window, []).forEach(function (d) {
    if (!d.body || !d.body.classList.contains('catalogue')) { return; }
    ++marked;
    var rows = d.querySelectorAll('table tr');
    for (var i = 0; i < rows.length; ++i) {
      var row = rows[i];
      var cell = row.querySelector('.quillane-record');
      if (row.querySelector('th')) {
        if (!cell) {
          cell = d.createElement('th');
          cell.className = 'quillane-record';
          cell.textContent = '記録';
          row.appendChild(cell);
        }
        continue;
      }
      var first = row.querySelector('td');
      if (!first) { continue; }
      if (!cell) {
        cell = d.createElement('td');
        cell.className = 'quillane-record';
        cell.style.whiteSpace = 'nowrap';
        row.appendChild(cell);
      }
      while (cell.firstChild) { cell.removeChild(cell.firstChild); }
      var m = marks[first.textContent.trim()];
      if (!m) { continue; }
      var mark = d.createElement('span');
      mark.className = 'mark ' + (m.solved ? 'solved' : 'attempted');
      mark.textContent = m.mark;
      mark.style.fontWeight = 'bold';
      mark.style.color = m.solved ? '#1a7f37' : '#b35900';
      var count = d.createElement('span');
      count.className = 'attempts';
      count.textContent = m.attempts + '回';
      cell.appendChild(mark);
      cell.appendChild(d.createTextNode(' '));
      cell.appendChild(count);
    }
  });
  return marked;
})
)JS";

}  // namespace

// The marks are gathered into one object keyed by classification code. The script text is a
// function expression that is called with that object as its only argument.
QString CatalogueMarkScript(const std::vector<CatalogueMark>& marks) {
    QJsonObject byCode;
    for (const CatalogueMark& m : marks) {
        // If two marks share a code, insert replaces the first, so the last one in the vector
        // wins.
        byCode.insert(m.code, QJsonObject{{QStringLiteral("mark"), m.mark},
                                          {QStringLiteral("solved"), m.solved},
                                          {QStringLiteral("attempts"), m.attempts}});
    }
    // trimmed drops the raw string's surrounding line breaks so that the call parentheses follow
    // the function directly. The JSON writer escapes quotes inside codes and marks. For one mark
    // with code "A", mark "x", solved and 2 attempts, the script ends with
    // ({"A":{"attempts":2,"mark":"x","solved":true}}); because QJsonObject orders its keys.
    return QString::fromUtf8(kMarkScript).trimmed() + QLatin1Char('(') +
           QString::fromUtf8(QJsonDocument(byCode).toJson(QJsonDocument::Compact)) +
           QStringLiteral(");");
}

}  // namespace quillane::browser
