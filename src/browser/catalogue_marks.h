// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace quillane::browser {

// What the catalogue shows beside one exercise: its mark and the number of attempts.
struct CatalogueMark {
    QString code;  // the classification code in the row's first cell, e.g. "L1-05"
    QString mark;  // "正解済 ✓" or "挑戦中"
    bool solved = false;
    int attempts = 0;
};

// A script for the page: in the window and every frame below it, each catalogue page (a body
// of class "catalogue") gets a column "記録" whose cells show, per exercise row, the mark and
// "<n>回" of the row's code, or nothing. Run again, it replaces what it wrote before. The
// script's value is the number of catalogue pages it marked.
QString CatalogueMarkScript(const std::vector<CatalogueMark>& marks);

}  // namespace quillane::browser
