// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the user sees is Japanese. The program's windows are walked, widget by widget
// and action by action, and each visible text is compared with the few English texts the
// program's design itself prescribes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "app/shell.h"
#include "app/startup.h"
#include "app/view/options_feature.h"
#include "app/view/shell_windows.h"
#include "app/view/splash_window.h"
#include "browser/view/print_windows.h"
#include "editor/author_login.h"
#include "editor/view/chord_dialog.h"
#include "editor/view/exercise_dialog.h"
#include "editor/view/login_dialog.h"
#include "editor/view/new_score_dialog.h"
#include "fakes.h"
#include "playback/recording_midi_output.h"
#include "render/score_glyphs.h"
#include "running_program.h"
#include "ui/qt_translations.h"

namespace quillane::app::view {
namespace {

using app::testing::App;

// The English texts the design quotes as they are: menu items of the author tools, the
// options tab, the buttons of the new-score, exercise, chord-member and answer windows, the
// play lamp and the tooltips of the play button, the content pages' frames and the OK
// button. Compared without their mnemonics and ellipses ("Answer by PC(&R)..." is
// "Answer by PC").
const QStringList& AllowedEnglishTexts() {
    static const QStringList texts = {
        "Answer by PC", "Create Exercises", "Modify Exercises", "Details of the file", "Create",
        "Open", "Export BMP", "Normal", "Trim", "View Create Menu", "Language", "Major", "Minor",
        "Add", "File", "ON AIR", "OK", "x", "Play", "Pause", "Comment", "Exercises",
        // The chord-member window's choice: whole chord, soprano, alto, tenor, bass.
        "W", "S", "A", "T", "B"};
    return texts;
}

// Names that stand in Japanese texts as they are: the product, the formats and the version
// field ("MIDI出力デバイス", "BMP変換", "Quillaneのﾎｰﾑﾍﾟｰｼﾞ", "BPM= 120", "ZMRﾌﾞﾗｳｻﾞ",
// "頭に４桁のVersion No.を入れること").
const QStringList& AllowedNames() {
    static const QStringList names = {"Quillane", "MusicXML", "MIDI", "PDF",
                                      "BMP",      "BPM",      "ZMR",  "Version No."};
    return names;
}

// What the user wrote or chose rather than the program's words: the open file's path and
// name, the exercise's code and name. Set by the test.
QStringList& DataTexts() {
    static QStringList texts;
    return texts;
}

QString WithoutMnemonic(QString text) {
    // "(&F)" in captions; Qt's tooltips and icon texts made of them read "(F)".
    static const QRegularExpression mnemonic(QStringLiteral("\\(&?[A-Za-z0-9]\\)"));
    text.remove(mnemonic);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.trimmed();
    while (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

bool IsJapaneseOrAllowed(const QString& shown) {
    QString text = WithoutMnemonic(shown);
    static const QRegularExpression version(
        QStringLiteral("^Quillane Version \\d+\\.\\d+\\.\\d+$"));
    if (text.isEmpty() || AllowedEnglishTexts().contains(text) || version.match(text).hasMatch()) {
        return true;
    }
    for (const QString& data : DataTexts()) {
        if (!data.isEmpty()) {
            text.remove(data);
        }
    }
    // Paths of folders and files (the file dialogs' folder list, a window's caption).
    static const QRegularExpression path(QStringLiteral("/[^\\s\\]\"]*"));
    text.remove(path);
    for (const QString& name : AllowedNames()) {
        text.remove(name);
    }
    // File name patterns of the file dialogs' filters ("和声ファイル (*.hm)").
    static const QRegularExpression pattern(QStringLiteral("\\*\\.[A-Za-z0-9]+"));
    text.remove(pattern);
    // The notation's own letters: chord symbols ("V7根音省略形", "$IIf") and key names
    // ("a :", "Dm", "fis").
    static const QRegularExpression symbol(
        QStringLiteral("(?<![A-Za-z])[A-Ha-h](is|es|s|#|b)?m?(?![A-Za-z0-9])|"
                       "(?<![A-Za-z$])\\$?(VI|IV|V|II|I|D)(7|9)?[fst]?o?(?![A-Za-z])"));
    text.remove(symbol);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return !text.contains(latin);
}

// The texts of one widget the user can read, each with where it stands.
void CollectWidget(QWidget* w, QStringList& faults) {
    const QString where =
        QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    const auto check = [&](const QString& what, const QString& text) {
        if (!IsJapaneseOrAllowed(text)) {
            faults << where + u' ' + what + QStringLiteral(": \"") + text + u'"';
        }
    };
    if (w->isWindow()) {
        check(QStringLiteral("title"), w->windowTitle());
    }
    check(QStringLiteral("tooltip"), w->toolTip());
    check(QStringLiteral("status tip"), w->statusTip());
    check(QStringLiteral("what's this"), w->whatsThis());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        check(QStringLiteral("text"), b->text());
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        check(QStringLiteral("text"), Qt::mightBeRichText(l->text())
                                          ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                          : l->text());
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        check(QStringLiteral("title"), g->title());
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        check(QStringLiteral("placeholder"), e->placeholderText());
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) {
            check(QStringLiteral("item"), c->itemText(i));
        }
    }
    if (auto* t = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < t->count(); ++i) {
            check(QStringLiteral("tab"), t->tabText(i));
            check(QStringLiteral("tab tooltip"), t->tabToolTip(i));
        }
    }
    if (auto* m = qobject_cast<QMenu*>(w)) {
        check(QStringLiteral("title"), m->title());
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i) {
            check(QStringLiteral("item"), list->item(i)->text());
        }
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            check(QStringLiteral("item"), (*it)->text(0));
        }
    }
    // Column headings of lists and tables (the file dialog's "名前", "サイズ", ...).
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            check(QStringLiteral("heading"),
                  view->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
    for (QAction* a : w->actions()) {
        if (a->isSeparator()) {
            continue;
        }
        const QString name = QStringLiteral("action ") + a->objectName();
        check(name + QStringLiteral(" text"), a->text());
        check(name + QStringLiteral(" tooltip"), a->toolTip());
        check(name + QStringLiteral(" status tip"), a->statusTip());
        check(name + QStringLiteral(" icon text"), a->iconText());
    }
}

// Every text of a window and of everything in it, shown or not yet shown.
QStringList Faults(QWidget* window) {
    QStringList faults;
    CollectWidget(window, faults);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        CollectWidget(child, faults);
    }
    faults.removeDuplicates();
    return faults;
}

// Runs `open`, which shows a modal window, walks that window and closes it.
QStringList FaultsOfModal(const std::function<void()>& open, QString* title = nullptr) {
    QStringList faults;
    bool walked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || walked) {
            return;
        }
        walked = true;
        faults = Faults(modal);
        if (title) {
            *title = modal->windowTitle();
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    poll.start();
    open();
    poll.stop();
    if (!walked) {
        faults << QStringLiteral("no window opened");
    }
    return faults;
}

// The device the program sounds into, recorded; a base, so that it exists before the rig.
struct RecordingDevice {
    playback::RecordingMidiOutput device;
};

class JapaneseTexts : public ::testing::Test,
                      protected RecordingDevice,
                      protected testing::ProgramRig {
protected:
    JapaneseTexts() : ProgramRig(device) {}
    void SetUp() override {
        ui::InstallQtJapaneseTranslations(App());
        ASSERT_TRUE(Start());
        const QString path = QStringLiteral(QUILLANE_TEST_DATA_DIR "/cli/a_minor_faults.hm");
        state.session.LoadHarmonyFile(path);
        ASSERT_EQ(state.document.CurrentFilePath, path);
        // Longest first, so that a name holding another is taken whole.
        DataTexts() = {QFileInfo(path).completeBaseName(), state.score.Exercise.ClassificationCode,
                       state.score.Exercise.ExerciseName};
        std::sort(DataTexts().begin(), DataTexts().end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        prompter.boxes.clear();
    }
    void Trigger(const char* command) {
        QAction* action = windows->Frame()->Action(QString::fromLatin1(command));
        ASSERT_NE(action, nullptr) << command;
        action->setEnabled(true);
        action->trigger();
    }
};

TEST_F(JapaneseTexts, EveryWindowSpeaksJapaneseButForTheQuotedEnglishTexts) {
    // The windows that stay open: the frame with its menus, the score window, the browser
    // and the side panels; the author tools, the correction, the preview and the help.
    Trigger("mnuFileView");
    Trigger("mnuFileCorrect");
    Trigger("mnuFilePrintMain");
    Trigger("mnuHelpContents");
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(window) == nullptr) {
            const QStringList faults = Faults(window);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }

    // The modal windows the commands open: the file dialogs and the program's own boxes.
    for (const char* command :
         {"mnuFileOpen", "mnuFileSaveAs", "mnuFileExportMusicXml", "mnuFileExportMidi",
          "mnuFilePdf", "mnuViewOptions", "mnuHelpAbout"}) {
        const QStringList faults = FaultsOfModal([&] { Trigger(command); });
        EXPECT_TRUE(faults.isEmpty()) << command << ":\n" << faults.join(u'\n').toStdString();
    }

    // The dialogs of the author and of the chord symbols, and the splash.
    document::ExerciseRecord exercise = state.score.Exercise;
    QTemporaryDir passwords;
    const editor::AuthorPasswordStore store(passwords.path());
    editor::view::ChordDialog chords(56, false, prompter);
    editor::view::NewScoreDialog newScore(exercise, 56, prompter);
    editor::view::ExerciseDialog exerciseDialog(exercise, prompter);
    editor::view::LoginDialog login(store, state.messages, prompter);
    browser::view::SelectDialog select;
    OptionsDialog options(KeyNameLanguage::German, state.messages);
    AboutDialog about(state.shell.AppFolder);
    SplashWindow splash(QString{});
    for (QWidget* window : std::initializer_list<QWidget*>{
             &chords, &newScore, &exerciseDialog, &login, &select, &options, &about, &splash}) {
        const QStringList faults = Faults(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

TEST_F(JapaneseTexts, SplashAndVersionBoxNameTheProgramQuillane) {
    const QString expected = QStringLiteral("Quillane Version " QUILLANE_VERSION);
    SplashWindow splash(QString{});
    AboutDialog about(state.shell.AppFolder);
    for (QWidget* window : std::initializer_list<QWidget*>{&splash, &about}) {
        QStringList texts;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(expected)) << texts.join(u'|').toStdString();
        EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("ZMR")));
    }
}

}  // namespace
}  // namespace quillane::app::view
