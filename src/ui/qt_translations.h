// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace quillane::ui {

// Makes Qt's own texts Japanese like the rest of the program: the buttons of message boxes
// (はい, いいえ, キャンセル), the file dialogs' titles, column heads and buttons, and the
// context menus of text boxes. Loads Qt's Japanese catalogue from Qt's translations folder
// and installs it on the application. Returns false, leaving Qt's English texts, when the
// catalogue is not installed (Debian's qt6-translations-l10n provides it).
bool InstallQtJapaneseTranslations(QCoreApplication& application);

}  // namespace quillane::ui
