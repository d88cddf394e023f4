// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/command_state.h"

namespace quillane::app {

// One entry of the frame window's menu bar: a menu (top level or submenu), a command item
// or a separator. Entries are listed in display order; `parent` names the menu holding the
// entry ("" for the menus of the menu bar).
struct MenuEntry {
    enum class Kind { Menu, Item, Separator };
    Kind kind = Kind::Item;
    QString name;      // "mnuFileSave"
    QString parent;    // "mnuFile"
    QString caption;   // with the "&" accelerator marker
    QString shortcut;  // QKeySequence text ("Ctrl+S", "F9", "Del"; several joined by "; "), ""
                       // for none
    bool checkable = false;
};

// The menu bar of the frame window, in display order.
const std::vector<MenuEntry>& MenuEntries();
// The entry with that name, or null.
const MenuEntry* FindMenuEntry(const QString& name);

// Sets the command states the frame window starts with: the commands that need a score
// disabled, the note-choice items and the authoring commands hidden, the play menu hidden.
void ApplyFrameInitialState(core::CommandStateTable& commands);

// One button of the score window's toolbar.
struct ToolButtonEntry {
    enum class Style { Button, Check, Group, DropDown, Separator };
    QString key;
    Style style = Style::Button;
    QString image;  // key in the image list, "" for separators
    QString toolTip;
};

// The toolbar buttons in display order (31 entries, separators included).
const std::vector<ToolButtonEntry>& ToolbarButtons();

// The entries of the "Note" drop-down: key and text.
struct DropDownEntry {
    QString key;
    QString text;
};
const std::vector<DropDownEntry>& NoteDropDownEntries();

// The keys of the toolbar image list in order (40 images).
const QStringList& ToolbarImageKeys();

// The note glyph an image stands for ("NoteQr" -> "Q"), "" for the images that carry none.
QString GlyphTagOfImage(const QString& imageKey);
// The note image whose tag is the glyph ("Q" -> "NoteQr"), "" for any other text.
QString ImageOfGlyph(const QString& glyph);

// The menu command a toolbar button runs ("Save" -> "mnuFileSave"); "" for the keys that
// go to BarAction instead ("Play", "Stop", "Head", "Note") and for unknown keys.
QString MenuCommandOfToolKey(const QString& key);
// The note-value command of a "Note" drop-down entry ("Half" -> "mnuSelectChoiceHalf").
QString MenuCommandOfNoteEntry(const QString& key);

}  // namespace quillane::app
