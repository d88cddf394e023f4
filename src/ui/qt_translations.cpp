// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quillane::ui {

bool InstallQtJapaneseTranslations(QCoreApplication& application) {
    // "qt_ja" gathers the catalogues of the Qt modules (qtbase_ja and the others).
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qt_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace quillane::ui
