// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/chord_tree.h"

namespace quillane::editor {

// Delegates to score::LookUpTypedSymbol and, only when no symbol was found, shows the lookup's
// refusal through the prompter before returning the same result.
TypedSymbolLookUp LookUpTypedSymbol(const QString& typed, const std::vector<ChordTreeNode>& nodes,
                                    core::IPrompter& prompter) {
    TypedSymbolLookUp result = score::LookUpTypedSymbol(typed, nodes);
    if (!result.Found()) {
        prompter.Show(result.refusal);
    }
    return result;
}

}  // namespace quillane::editor
