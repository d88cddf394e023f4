// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chord-symbol tree is a score operation; the editor names it in its own namespace and
// shows the refusal of a typed symbol through its prompter.

#include "core/prompter.h"
#include "score/chord_tree.h"

namespace quillane::editor {

using score::BuildChordTree;
using score::ChordClickTimer;
using score::ChordCodeOfResult;
using score::ChordTreeNode;
using score::DegreeOfDigit;
using score::kChordTreeRootKey;
using score::PackChordResult;
using score::TranslateTypedSymbol;
using score::TypedSymbolLookUp;

// score::LookUpTypedSymbol, with a refusal shown through the prompter.
TypedSymbolLookUp LookUpTypedSymbol(const QString& typed, const std::vector<ChordTreeNode>& nodes,
                                    core::IPrompter& prompter);

}  // namespace quillane::editor
