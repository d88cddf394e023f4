// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_map.h"

#include <QHash>

namespace quillane::app {

namespace {

using Kind = MenuEntry::Kind;

// The fields are kind, name, parent, caption, an empty shortcut and not checkable. An empty parent
// makes the menu a top-level one. Names and parents pass through fromLatin1, so they must be plain
// ASCII; captions are QStrings and can carry any text.
MenuEntry Menu(const char* name, const char* parent, const QString& caption) {
    return {Kind::Menu, QString::fromLatin1(name), QString::fromLatin1(parent), caption, {}, false};
}

// The shortcut text is stored as given. Some entries list two key sequences joined by "; ", such
// as "Ctrl+Shift+Z; Ctrl+Y" for redo. An omitted shortcut becomes an empty string.
MenuEntry Item(const char* name, const char* parent, const QString& caption,
               const char* shortcut = "", bool checkable = false) {
    return {Kind::Item, QString::fromLatin1(name),     QString::fromLatin1(parent),
            caption,    QString::fromLatin1(shortcut), checkable};
}

MenuEntry Check(const char* name, const char* parent, const QString& caption,
                const char* shortcut = "") {
    // A Check entry is an Item whose only difference is that it is checkable.
    return Item(name, parent, caption, shortcut, true);
}

MenuEntry Bar(const char* name, const char* parent) {
    // A separator has a name and a parent but no caption. The name lets it be hidden or shown like
    // any other entry; ApplyFrameInitialState hides mnuFileBar0, mnuFileBar3, mnuFileBar4 and
    // mnuSelectBar2 this way.
    return {Kind::Separator, QString::fromLatin1(name), QString::fromLatin1(parent), {}, {}, false};
}

std::vector<MenuEntry> BuildMenuEntries() {
    // Every parent named here is a Menu entry listed earlier, and each menu's children follow in
    // list order. The names are unique; the separator numbers are only keys, so the file menu goes
    // Bar0, Bar3, Bar4, Bar1, Bar2. The children of mnuSelectChoice are named "mnuSelectChoice"
    // plus a drop-down key, which MenuCommandOfNoteEntry depends on.
    return {
        Menu("mnuFile", "", QStringLiteral("ﾌｧｲﾙ(&F)")),
        Check("mnuFileView", "mnuFile", QStringLiteral("View Create Menu")),
        Bar("mnuFileBar0", "mnuFile"),
        Item("mnuFileNew", "mnuFile", QStringLiteral("新規(&N)"), "Ctrl+N"),
        Item("mnuFileOpen", "mnuFile", QStringLiteral("開く(&O)"), "Ctrl+O"),
        Item("mnuFileSave", "mnuFile", QStringLiteral("保存(&S)"), "Ctrl+S"),
        Item("mnuFileSaveAs", "mnuFile", QStringLiteral("名前を付けて保存(&A)...")),
        Item("mnuFileExportMusicXml", "mnuFile", QStringLiteral("MusicXMLに書き出す")),
        Item("mnuFileExportMidi", "mnuFile", QStringLiteral("MIDIファイルに書き出す")),
        Bar("mnuFileBar3", "mnuFile"),
        Item("mnuFileExercises", "mnuFile", QStringLiteral("Create Exercises(&E)..."), "Ctrl+E"),
        Item("mnuFileModify", "mnuFile", QStringLiteral("Modify Exercises(&M)..."), "Ctrl+M"),
        Item("mnuFileDetails", "mnuFile", QStringLiteral("Details of the file(&D)...")),
        Menu("mnuFileRobot", "mnuFile", QStringLiteral("Answer by PC(&R)...")),
        Item("mnuFileRobotCreate", "mnuFileRobot", QStringLiteral("Create(&C)")),
        Item("mnuFileRobotOpen", "mnuFileRobot", QStringLiteral("Open(&O)")),
        Item("mnuFileRobotExample", "mnuFileRobot", QStringLiteral("解答例")),
        Menu("mnuFileBmp", "mnuFile", QStringLiteral("Export BMP(&B)")),
        Item("mnuFileBmpNormal", "mnuFileBmp", QStringLiteral("Normal(&N)"), "Ctrl+B"),
        Item("mnuFileBmpTrim", "mnuFileBmp", QStringLiteral("Trim(&T)"), "Ctrl+T"),
        Item("mnuFilePdf", "mnuFile", QStringLiteral("PDFに書き出す(&D)...")),
        Item("mnuFileHandout", "mnuFile", QStringLiteral("課題プリント(&H)...")),
        Bar("mnuFileBar4", "mnuFile"),
        Menu("mnuFilePrint", "mnuFile", QStringLiteral("印刷(&P)")),
        Item("mnuFilePrintMain", "mnuFilePrint", QStringLiteral("ﾒｲﾝｳｨﾝﾄﾞｳ(&M)")),
        Item("mnuFilePrintBrowser", "mnuFilePrint", QStringLiteral("ZMRﾌﾞﾗｳｻﾞ(&B)")),
        Bar("mnuFileBar1", "mnuFile"),
        Item("mnuFileCorrect", "mnuFile", QStringLiteral("添削(&C)"), "F9"),
        Item("mnuFileNearest", "mnuFile", QStringLiteral("修正案")),
        Item("mnuFileNearestHint", "mnuFile", QStringLiteral("修正のヒント")),
        Bar("mnuFileBar2", "mnuFile"),
        Item("mnuFileExit", "mnuFile", QStringLiteral("終了(&X)")),

        Menu("mnuEdit", "", QStringLiteral("編集(&E)")),
        Item("mnuEditUndo", "mnuEdit", QStringLiteral("元に戻す(&U)"), "Ctrl+Z"),
        Item("mnuEditRedo", "mnuEdit", QStringLiteral("やり直し(&R)"), "Ctrl+Shift+Z; Ctrl+Y"),
        Bar("mnuEditBar0", "mnuEdit"),
        Item("mnuEditSharp", "mnuEdit", QStringLiteral("半音上げる(&S)..."), "Ctrl+F11"),
        Item("mnuEditFlat", "mnuEdit", QStringLiteral("半音下げる(&F)..."), "Ctrl+F12"),
        Bar("mnuEditBar1", "mnuEdit"),
        Item("mnuEditDelete", "mnuEdit", QStringLiteral("削除(&D)"), "Del"),
        Item("mnuEditReverse", "mnuEdit", QStringLiteral("上下反転(&R)"), "F12"),

        Menu("mnuSelect", "", QStringLiteral("選択(&S)")),
        Check("mnuSelectEdit", "mnuSelect", QStringLiteral("編集(&E)"), "F2"),
        Check("mnuSelectWrite", "mnuSelect", QStringLiteral("入力(&W)"), "F3"),
        Check("mnuSelectPiano", "mnuSelect", QStringLiteral("演奏(&P)"), "F4"),
        Bar("mnuSelectBar1", "mnuSelect"),
        Check("mnuSelectFreeNote", "mnuSelect", QStringLiteral("音符自由選択(&F)..."), "Shift+F11"),
        Check("mnuSelectReverse", "mnuSelect", QStringLiteral("上下反転(&R)"), "Shift+F12"),
        Bar("mnuSelectBar2", "mnuSelect"),
        Check("mnuSelectDot", "mnuSelect", QStringLiteral("付点(&D)"), "Ctrl+D"),
        Menu("mnuSelectChoice", "mnuSelect", QStringLiteral("音符選択(&C)")),
        Check("mnuSelectChoiceWhole", "mnuSelectChoice", QStringLiteral("全音符(&W)")),
        Check("mnuSelectChoiceHalf", "mnuSelectChoice", QStringLiteral("２分音符(&H)")),
        Check("mnuSelectChoiceQuarter", "mnuSelectChoice", QStringLiteral("４分音符(&Q)")),
        Check("mnuSelectChoiceEighth", "mnuSelectChoice", QStringLiteral("８分音符(&E)")),

        Menu("mnuPlay", "", QStringLiteral("演奏(&P)")),
        Item("mnuPlayPlay", "mnuPlay", QStringLiteral("再生(&P)")),
        Item("mnuPlayStop", "mnuPlay", QStringLiteral("停止(&S)")),
        Item("mnuPlayHead", "mnuPlay", QStringLiteral("頭出し(&H)")),
        Bar("mnuPlayBar1", "mnuPlay"),
        Check("mnuPlayAutoReturn", "mnuPlay", QStringLiteral("自動頭出し(&A)..."), "F8"),
        Check("mnuPlayRepeat", "mnuPlay", QStringLiteral("ﾘﾋﾟｰﾄ(&R)"), "Shift+F8"),

        Menu("mnuView", "", QStringLiteral("表示(&V)")),
        Menu("mnuViewToolbar", "mnuView", QStringLiteral("ﾂｰﾙﾊﾞｰ(&T)")),
        Check("mnuViewToolBarMain", "mnuViewToolbar", QStringLiteral("ﾒｲﾝｳｨﾝﾄﾞｳ(&M)")),
        Check("mnuViewToolbarBrowser", "mnuViewToolbar", QStringLiteral("ZMRﾌﾞﾗｳｻﾞ(&B)")),
        Check("mnuViewStatusbar", "mnuView", QStringLiteral("ｽﾃｰﾀｽﾊﾞｰ(&S)")),
        Bar("mnuViewBar1", "mnuView"),
        Check("mnuViewChordMember", "mnuView", QStringLiteral("構成音ｳｨﾝﾄﾞｳ(&M)")),
        Check("mnuViewNotePanel", "mnuView", QStringLiteral("音名表示ﾊﾟﾈﾙ(&N)")),
        Item("mnuViewChordSelect", "mnuView", QStringLiteral("和音入力ｳｲﾝﾄﾞｳ(&C)...")),
        Bar("mnuViewBarZoom", "mnuView"),
        Item("mnuViewZoomIn", "mnuView", QStringLiteral("拡大"), "Ctrl++; Ctrl+="),
        Item("mnuViewZoomOut", "mnuView", QStringLiteral("縮小"), "Ctrl+-"),
        Item("mnuViewZoomFull", "mnuView", QStringLiteral("100%"), "Ctrl+0"),
        Item("mnuViewZoomFit", "mnuView", QStringLiteral("幅に合わせる")),
        Bar("mnuViewBar2", "mnuView"),
        Menu("mnuViewZMRBrowser", "mnuView", QStringLiteral("ZMRﾌﾞﾗｳｻﾞ(&B)")),
        Item("mnuViewZMRBrowserAll", "mnuViewZMRBrowser", QStringLiteral("全画面表示(&A)")),
        Item("mnuViewZMRBrowserFlip", "mnuViewZMRBrowser", QStringLiteral("上下入替(&F)")),
        Check("mnuViewBrowsStart", "mnuView", QStringLiteral("起動時「はじめに」ﾍﾟｰｼﾞ(&R)")),
        Item("mnuViewRecord", "mnuView", QStringLiteral("学習記録(&L)")),
        Bar("mnuViewBar3", "mnuView"),
        Item("mnuViewOptions", "mnuView", QStringLiteral("ｵﾌﾟｼｮﾝ(&O)")),
        Bar("mnuViewBar4", "mnuView"),
        Item("mnuViewWebBrowser", "mnuView", QStringLiteral("Quillaneのﾎｰﾑﾍﾟｰｼﾞ(&W)...")),

        Menu("mnuHelp", "", QStringLiteral("ﾍﾙﾌﾟ(&H)")),
        Item("mnuHelpContents", "mnuHelp", QStringLiteral("目次(&C)")),
        Item("mnuHelpSearchForHelpOn", "mnuHelp", QStringLiteral("ｷｰﾜｰﾄﾞで検索(&S)")),
        Bar("mnuHelpBar1", "mnuHelp"),
        Item("mnuHelpHint", "mnuHelp", QStringLiteral("ﾋﾝﾄ(&H)")),
        Bar("mnuHelpBar2", "mnuHelp"),
        Item("mnuHelpAbout", "mnuHelp", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)")),
    };
}

ToolButtonEntry Tool(const char* key, ToolButtonEntry::Style style, const char* image,
                     const QString& tip) {
    // The image key can differ from the button key. "Note" shows "NoteH", and "Hint" shows
    // "HintA".
    return {QString::fromLatin1(key), style, QString::fromLatin1(image), tip};
}

ToolButtonEntry Separator(const char* key) {
    // A toolbar separator has no image and no tip. Its key, Separator1 to Separator11, only tells
    // it apart from the others.
    return {QString::fromLatin1(key), ToolButtonEntry::Style::Separator, {}, {}};
}

std::vector<ToolButtonEntry> BuildToolbar() {
    using S = ToolButtonEntry::Style;
    // Buttons keep this order. Group buttons are the three mode buttons whose menu items are the
    // checkable mnuSelectEdit, mnuSelectWrite and mnuSelectPiano. Every image named here is one of
    // ToolbarImageKeys.
    return {
        Tool("Open", S::Button, "Open", QStringLiteral("開く")),
        Tool("Save", S::Button, "Save", QStringLiteral("保存")),
        Separator("Separator1"),
        Tool("Print", S::Button, "Print", QStringLiteral("印刷")),
        Separator("Separator2"),
        Tool("Delete", S::Button, "Delete", QStringLiteral("削除")),
        Separator("Separator3"),
        Tool("Edit", S::Group, "Edit", QStringLiteral("編集")),
        Tool("Write", S::Group, "Write", QStringLiteral("音符入力")),
        Tool("Piano", S::Group, "Piano", QStringLiteral("演奏")),
        Separator("Separator4"),
        Tool("Check", S::Button, "Check", QStringLiteral("添削")),
        Separator("Separator5"),
        Tool("Choice", S::Check, "Choice", QStringLiteral("音符自由選択")),
        Tool("Reverse", S::Check, "Reverse", QStringLiteral("上下反転")),
        Tool("Dot", S::Check, "Dot", QStringLiteral("符点")),
        Tool("Note", S::DropDown, "NoteH", QStringLiteral("音符選択")),
        Separator("Separator6"),
        Tool("Sharp", S::Button, "Sharp", QStringLiteral("半音上げる")),
        Tool("Flat", S::Button, "Flat", QStringLiteral("半音下げる")),
        Separator("Separator7"),
        Tool("Hint", S::Button, "HintA", QStringLiteral("ﾋﾝﾄ")),
        Separator("Separator8"),
        Tool("RtnHead", S::Check, "RtnHead", QStringLiteral("戻る")),
        Tool("Repeat", S::Check, "Repeat", QStringLiteral("くり返し")),
        Separator("Separator9"),
        Tool("Play", S::Button, "Play", QStringLiteral("再生")),
        Tool("Stop", S::Button, "Stop", QStringLiteral("停止")),
        Tool("Head", S::Button, "Head", QStringLiteral("先頭")),
        Separator("Separator10"),
        Separator("Separator11"),
    };
}

}  // namespace

const std::vector<MenuEntry>& MenuEntries() {
    // The function-local static is built once, on the first call; C++ makes that first
    // initialisation safe across threads. The returned reference stays valid until the program
    // ends.
    static const std::vector<MenuEntry> entries = BuildMenuEntries();
    return entries;
}

const MenuEntry* FindMenuEntry(const QString& name) {
    // This is a linear search that returns the first match. Because names are unique, that is the
    // only match. An unknown name gives nullptr. The pointer points into the static list, so it
    // stays valid.
    for (const MenuEntry& entry : MenuEntries()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void ApplyFrameInitialState(core::CommandStateTable& commands) {
    // These commands start disabled. Nothing here enables them again; that is left to whoever
    // updates the table later. mnuFileExercises, mnuFileRobot, mnuFileDetails and mnuFileBmp are
    // both disabled here and hidden below.
    for (const char* name :
         {"mnuViewChordSelect", "mnuHelpHint", "mnuFileSave", "mnuFileSaveAs", "mnuFileDetails",
          "mnuFileExercises", "mnuFileRobot", "mnuFileCorrect", "mnuFileNearest",
          "mnuFileNearestHint", "mnuFileBmp", "mnuFilePrintMain", "mnuEditDelete", "mnuEditFlat",
          "mnuEditReverse", "mnuEditSharp", "mnuEditUndo", "mnuEditRedo", "mnuFileExportMusicXml",
          "mnuFileExportMidi"}) {
        commands.SetEnabled(QString::fromLatin1(name), false);
    }
    // The toolbar buttons that run the selection commands look as their menu items do
    // until a note is selected.
    for (const char* key : {"Delete", "Sharp", "Flat"}) {
        // The buttons are set through their own names in the table, given by ToolButton, alongside
        // the menu items mnuEditDelete, mnuEditSharp and mnuEditFlat disabled above.
        commands.SetEnabled(core::CommandStateTable::ToolButton(QString::fromLatin1(key)), false);
    }
    // The note-choice items show only with free note choice; the play menu only in the
    // play mode.
    for (const char* name : {"mnuSelectDot", "mnuSelectChoice", "mnuSelectBar2", "mnuPlay"}) {
        // mnuSelectBar2 is the separator just above the dot and note-choice items, so it is hidden
        // with them.
        commands.SetVisible(QString::fromLatin1(name), false);
    }
    // The authoring commands stay hidden until the author toggle shows them; the toggle
    // itself starts hidden, and with it the separator below it.
    for (const char* name :
         {"mnuFileNew", "mnuFileExercises", "mnuFileModify", "mnuFileDetails", "mnuFileRobot",
          "mnuFileBmp", "mnuFileBar3", "mnuFileBar4", "mnuFileView", "mnuFileBar0"}) {
        // mnuFileView is the author toggle and mnuFileBar0 is the separator right after it.
        // mnuFileBar3 and mnuFileBar4 sit next to the authoring items they separate.
        commands.SetVisible(QString::fromLatin1(name), false);
    }
    // "PDFに書き出す" follows Export BMP: hidden for students, enabled once a score is open.
    commands.SetEnabled(QStringLiteral("mnuFilePdf"), false);
    // Both states are set: the PDF item needs to be shown and enabled before it can be used.
    commands.SetVisible(QStringLiteral("mnuFilePdf"), false);
}

const std::vector<ToolButtonEntry>& ToolbarButtons() {
    // This is built once on the first call, like the menu list, and lives until the program ends.
    static const std::vector<ToolButtonEntry> buttons = BuildToolbar();
    return buttons;
}

const std::vector<DropDownEntry>& NoteDropDownEntries() {
    // The keys are the suffixes of the mnuSelectChoice items. For example, "Quarter" matches
    // mnuSelectChoiceQuarter, and the order is the same as in the menu.
    static const std::vector<DropDownEntry> entries = {
        {QStringLiteral("Whole"), QStringLiteral("全音符")},
        {QStringLiteral("Half"), QStringLiteral("２分音符")},
        {QStringLiteral("Quarter"), QStringLiteral("４分音符")},
        {QStringLiteral("Eighth"), QStringLiteral("８分音符")},
    };
    return entries;
}

const QStringList& ToolbarImageKeys() {
    // Every image named by BuildToolbar is in this list, including "NoteH" and "HintA", which
    // differ from their button keys.
    static const QStringList keys = {
        "New",     "Open",   "Save",   "Print",  "Cut",    "Copy",    "Paste",  "Delete",
        "Piano",   "Edit",   "Write",  "HintA",  "HintB",  "Sharp",   "Flat",   "Play",
        "Stop",    "Head",   "Pause",  "RW",     "FF",     "Reverse", "Choice", "Check",
        "Dot",     "NoteW",  "NoteH",  "NoteHr", "NoteQ",  "NoteQr",  "NoteE",  "NoteEr",
        "RtnHead", "Repeat", "Ahirub", "AhiruC", "AhiruD", "AhiruE",  "Ahiru",  "lt"};
    return keys;
}

namespace {
const QHash<QString, QString>& GlyphOfImageTable() {
    // Seven note images map to one-letter tags. The images ending in "r" take the upper-case
    // letter of their note, so "NoteQ" gives "q" and "NoteQr" gives "Q". Every value is unique, so
    // the reverse lookup in ImageOfGlyph has one answer for each tag.
    static const QHash<QString, QString> table = {{"NoteW", "w"}, {"NoteH", "h"},  {"NoteHr", "H"},
                                                  {"NoteQ", "q"}, {"NoteQr", "Q"}, {"NoteE", "e"},
                                                  {"NoteEr", "E"}};
    return table;
}
}  // namespace

QString GlyphTagOfImage(const QString& imageKey) {
    // QHash::value returns an empty string for a key not in the table. For example, "Play" gives
    // "".
    return GlyphOfImageTable().value(imageKey);
}

QString ImageOfGlyph(const QString& glyph) {
    const auto& table = GlyphOfImageTable();
    // This is a linear reverse search that is case-sensitive: "h" gives "NoteH" and "H" gives
    // "NoteHr". An unknown tag gives an empty string.
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it.value() == glyph) {
            return it.key();
        }
    }
    return {};
}

QString MenuCommandOfToolKey(const QString& key) {
    // A key without an entry, such as "Play", "Stop", "Head", "Note" or a separator key, gives an
    // empty string. A caller must treat that as no menu command.
    static const QHash<QString, QString> table = {
        {"Open", "mnuFileOpen"},         {"Save", "mnuFileSave"},
        {"Print", "mnuFilePrintMain"},   {"Delete", "mnuEditDelete"},
        {"Edit", "mnuSelectEdit"},       {"Write", "mnuSelectWrite"},
        {"Piano", "mnuSelectPiano"},     {"Check", "mnuFileCorrect"},
        {"Reverse", "mnuSelectReverse"}, {"Choice", "mnuSelectFreeNote"},
        {"Dot", "mnuSelectDot"},         {"RtnHead", "mnuPlayAutoReturn"},
        {"Repeat", "mnuPlayRepeat"},     {"Hint", "mnuHelpHint"},
        {"Sharp", "mnuEditSharp"},       {"Flat", "mnuEditFlat"}};
    return table.value(key);
}

QString MenuCommandOfNoteEntry(const QString& key) {
    for (const DropDownEntry& entry : NoteDropDownEntries()) {
        // The name is built only for a key in the drop-down list. For example, "Half" gives
        // "mnuSelectChoiceHalf", which is a Check entry in the menu list. Any other text gives an
        // empty string, so no name is formed for it.
        if (entry.key == key) {
            return QStringLiteral("mnuSelectChoice") + key;
        }
    }
    return {};
}

}  // namespace quillane::app
