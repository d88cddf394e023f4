// SPDX-License-Identifier: GPL-3.0-or-later
// The item reader and the two tables read with it, the messages ("Message1.mgt") and the
// hints ("Hint.mgt"): any file gives a table, every number asked for gives a text.

#include <QString>

#include "core/cp932.h"
#include "core/item_reader.h"
#include "core/message_table.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillane;
    const QString text = core::DecodeCp932(fuzz::Bytes(data, size));

    core::ItemReader reader(text);
    QString item;
    int items = 0;
    int line = reader.Line();
    while (reader.Next(item)) {
        ++items;
        QUILLANE_FUZZ_CHECK(reader.Line() >= line);
        line = reader.Line();
    }
    QUILLANE_FUZZ_CHECK(reader.AtEnd());
    QUILLANE_FUZZ_CHECK(core::ItemReader::ReadAll(text).size() == items);

    core::MessageTable table;
    table.LoadFromText(text);
    QUILLANE_FUZZ_CHECK(table.Count() < items || (items == 0 && table.Count() == 0));
    for (const int n : {-1, 0, 1, 2, 58, 116, table.Count(), table.Count() + 1}) {
        QUILLANE_FUZZ_CHECK(table.Has(n) == (n >= 1 && n <= table.Count()));
        QUILLANE_FUZZ_CHECK(table.Has(n) || !table.Text(n).isEmpty());
    }
    return 0;
}
