// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/element.h"

namespace quillane::document {

int Element::Canvas() const {
    bool ok = false;
    const int v = LinkItem.toInt(&ok);
    // An empty or non-numeric LinkItem fails toInt and gives -1.
    return ok ? v : -1;
}

ElementList::ElementList(Element templ) {
    // Whatever the given element holds, the template always sits at index 0 and is invisible.
    templ.Index = 0;
    templ.Visible = 0;
    m_items.emplace_back(std::move(templ));
}

int ElementList::HighestIndex() const {
    // Scans down from the top and stops before the template. It returns 0 when only the template
    // exists.
    for (int i = static_cast<int>(m_items.size()) - 1; i > 0; --i) {
        if (m_items[static_cast<size_t>(i)]) {
            return i;
        }
    }
    return 0;
}

int ElementList::Add() {
    Element e = Template();
    // The copy keeps the template's Index of 0, so Insert gives it the next free index above the
    // highest.
    e.Visible = -1;
    return Insert(std::move(e));
}

int ElementList::Insert(Element element) {
    int index = element.Index;
    // For example, with elements 1, 2 and 5, an element with Index 2 is stored at 6.
    if (index <= 0 || Exists(index)) {
        index = HighestIndex() + 1;
    }
    // Index is 16-bit, so anything above 32767 is refused and nothing is stored.
    if (index > 32767) {
        return 0;
    }
    element.Index = static_cast<int16_t>(index);
    // Growing the vector leaves empty slots between the old end and the new index.
    if (static_cast<int>(m_items.size()) <= index) {
        m_items.resize(static_cast<size_t>(index) + 1);
    }
    m_items[static_cast<size_t>(index)] = std::move(element);
    return index;
}

void ElementList::Remove(int index) {
    // The template (index 0) and out-of-range indices are never removed.
    if (index <= 0 || index >= static_cast<int>(m_items.size())) {
        return;
    }
    m_items[static_cast<size_t>(index)].reset();
    // Trailing gaps are trimmed so that the next new element reuses the lowest free index
    // above the highest existing one.
    while (m_items.size() > 1 && !m_items.back()) {
        m_items.pop_back();
    }
}

void ElementList::Clear() { m_items.resize(1); }

Element* ElementList::Find(int index) {
    if (index <= 0 || index >= static_cast<int>(m_items.size())) {
        return nullptr;
    }
    auto& slot = m_items[static_cast<size_t>(index)];
    return slot ? &*slot : nullptr;
}

const Element* ElementList::Find(int index) const {
    // Delegates to the non-const Find, which only reads.
    return const_cast<ElementList*>(this)->Find(index);
}

std::vector<int> ElementList::Indices() const {
    std::vector<int> out;
    for (size_t i = 1; i < m_items.size(); ++i) {
        if (m_items[i]) {
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

// Built from Indices, so it costs a full scan of the list.
int ElementList::Size() const { return static_cast<int>(Indices().size()); }

Element NoteTemplate() {
    Element e;
    e.Width = 25;
    e.Height = 68;
    e.Caption = QStringLiteral("h");
    e.Alignment = 2;
    e.BackStyle = 0;
    e.FontName = QStringLiteral("dizar2");
    e.FontSize = 26;
    e.LabelType = kNoteElement;
    e.LinkItem = QStringLiteral("0");
    return e;
}

Element SymbolTemplate() {
    // Same size, font and canvas as a note; only the caption and the kind differ.
    Element e = NoteTemplate();
    e.Caption = QStringLiteral("$");
    e.LabelType = kScoreSymbol;
    return e;
}

Element ChordBoxTemplate() {
    Element e;
    e.Width = 45;
    e.Height = 17;
    e.Alignment = 2;
    e.BorderStyle = 1;
    e.BackStyle = 1;
    e.BackColor = kChordBoxBackColour;
    e.ForeColor = kColourBlack;
    e.FontName = QStringLiteral("MS UI Gothic");
    e.FontSize = 9;
    e.LabelType = kChordBox;
    e.LinkItem = QStringLiteral("0");
    e.Top = kNewChordBoxTop;
    return e;
}

}  // namespace quillane::document
