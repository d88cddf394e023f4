// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/view/handout_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/chord_catalogue.h"
#include "print/export_flow.h"
#include "render/handout.h"

namespace quillane::print::view {

namespace {

// The open exercise's row carries no path.
constexpr int kPathRole = Qt::UserRole;
// File types offered when adding an exercise: the .hm pattern first, then an all-files pattern.
const QString kHarmonyFilter = QStringLiteral("和声ファイル (*.hm)|*.hm|すべてのファイル|*.*");

}  // namespace

HandoutDialog::HandoutDialog(const QString& openExerciseName, document::IFileDialogs& dialogs,
                             QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_hasOpen(!openExerciseName.isEmpty()) {
    setWindowTitle(QStringLiteral("課題プリント"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("印刷する課題:"), this));
    m_exercises = new QListWidget(this);
    // ExtendedSelection lets RemoveSelected take away several file rows at once.
    m_exercises->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_exercises);
    if (m_hasOpen) {
        // The open exercise's row is the only checkable one and the only one without kPathRole
        // data; Choice tells it apart from file rows by that empty path.
        auto* open = new QListWidgetItem(
            QStringLiteral("開いている課題 (%1)").arg(openExerciseName), m_exercises);
        open->setFlags(open->flags() | Qt::ItemIsUserCheckable);
        open->setCheckState(Qt::Checked);
    }
    auto* listButtons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("ファイルを追加..."), this);
    m_remove = new QPushButton(QStringLiteral("外す"), this);
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_remove);
    listButtons->addStretch();
    layout->addLayout(listButtons);

    auto* form = new QFormLayout;
    m_size = new QComboBox(this);
    m_size->addItem(QStringLiteral("小"), static_cast<int>(StaffSize::Small));
    m_size->addItem(QStringLiteral("中"), static_cast<int>(StaffSize::Medium));
    m_size->addItem(QStringLiteral("大"), static_cast<int>(StaffSize::Large));
    // Index 1 is the middle size, the one preset when the dialog opens.
    m_size->setCurrentIndex(1);
    form->addRow(QStringLiteral("五線の大きさ:"), m_size);
    layout->addLayout(form);
    m_nameLine = new QCheckBox(QStringLiteral("氏名・日付の欄"), this);
    m_answers = new QCheckBox(QStringLiteral("解答を入れる"), this);
    layout->addWidget(m_nameLine);
    layout->addWidget(m_answers);

    auto* buttons = new QDialogButtonBox(this);
    m_write = buttons->addButton(QStringLiteral("PDFに書き出す..."), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(m_add, &QPushButton::clicked, this, [this] { AddFile(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    // itemChanged follows the open row's tick; AddFile and RemoveSelected refresh the button
    // themselves after changing the list.
    connect(m_exercises, &QListWidget::itemChanged, this, [this] { UpdateWriteButton(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sets the starting state: enabled when a ticked open row exists, disabled when there is
    // neither an open exercise nor any file.
    UpdateWriteButton();
}

HandoutChoice HandoutDialog::Choice() const {
    HandoutChoice choice;
    // Rows are read top to bottom, so files reach the handout in the order the list shows them.
    for (int i = 0; i < m_exercises->count(); ++i) {
        const QListWidgetItem* item = m_exercises->item(i);
        const QString path = item->data(kPathRole).toString();
        if (path.isEmpty()) {
            // Only the pathless row sets openExercise, so with no open row it stays false;
            // unticking the row drops the exercise but keeps the row.
            choice.openExercise = item->checkState() == Qt::Checked;
        } else {
            choice.files << path;
        }
    }
    // currentData is the StaffSize value stored as an int by addItem, cast back to the enum.
    choice.options.staffSize = static_cast<StaffSize>(m_size->currentData().toInt());
    choice.options.nameLine = m_nameLine->isChecked();
    choice.options.answers = m_answers->isChecked();
    return choice;
}

void HandoutDialog::AddFile() {
    document::FileDialogRequest request;
    request.Title = QStringLiteral("課題を追加");
    request.Folder = m_lastFolder;
    request.Filter = kHarmonyFilter;
    const std::optional<QString> chosen = m_dialogs.OpenFileName(request);
    // A cancelled dialog (nullopt) and an empty name both leave the list and m_lastFolder
    // unchanged.
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    // The whole chosen path is stored and handed as Folder to the next AddFile request.
    m_lastFolder = *chosen;
    // The row shows only the file name, while kPathRole and the tooltip hold the full path;
    // nothing compares paths, so adding one file twice gives two rows.
    auto* item = new QListWidgetItem(QFileInfo(*chosen).fileName(), m_exercises);
    item->setData(kPathRole, *chosen);
    item->setToolTip(*chosen);
    UpdateWriteButton();
}

void HandoutDialog::RemoveSelected() {
    // selectedItems returns a list built before the loop, so deleting rows inside it does not
    // disturb the iteration; the open row is skipped and can only be unticked.
    for (QListWidgetItem* item : m_exercises->selectedItems()) {
        if (!item->data(kPathRole).toString().isEmpty()) {
            delete item;
        }
    }
    UpdateWriteButton();
}

void HandoutDialog::UpdateWriteButton() {
    // Going through Choice makes the rule exactly what would be written: a ticked open exercise or
    // at least one file.
    const HandoutChoice choice = Choice();
    m_write->setEnabled(choice.openExercise || !choice.files.isEmpty());
}

bool WriteChosenHandout(const HandoutChoice& choice, const HandoutJob& job, const QString& path,
                        core::IPrompter& prompter) {
    std::vector<render::HandoutSource> sources;
    // Both the ticked row and a score are needed; without a score the open exercise is skipped
    // silently and the files still go on. It goes first, ahead of the files.
    if (choice.openExercise && job.open != nullptr) {
        sources.push_back({render::ExerciseOnly(*job.open), job.openName});
    }
    // A load failure is shown as a warning and returns false before any sheet is prepared or any
    // file written.
    auto files = render::LoadHandoutSources(choice.files, job.context);
    if (!files) {
        prompter.Show(files.error(), core::IPrompter::Icon::Warning);
        return false;
    }
    for (render::HandoutSource& source : *files) {
        sources.push_back(std::move(source));
    }
    const auto entries =
        render::PrepareHandout(sources, choice.options, *job.catalogue, job.musicFamily);
    if (!entries) {
        prompter.Show(entries.error(), core::IPrompter::Icon::Warning);
        return false;
    }
    // Only this step writes to path, so both earlier failures leave the file system untouched.
    const auto written = render::WriteHandoutPdf(path, *entries, choice.options);
    if (!written) {
        prompter.Show(written.error(), core::IPrompter::Icon::Warning);
        return false;
    }
    return true;
}

void RunHandoutCommand(const HandoutJob& job, document::DocumentState& doc,
                       document::IFileDialogs& dialogs, core::IPrompter& prompter,
                       QWidget* parent) {
    // An empty name when there is no open score gives a dialog without the open row.
    HandoutDialog dialog(job.open != nullptr ? job.openName : QString(), dialogs, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    document::FileDialogRequest request;
    request.FileName = QStringLiteral("課題プリント.pdf");
    request.Folder = doc.LastSaveFolder;
    request.Filter = kPdfFilter;
    request.OverwritePrompt = true;
    const std::optional<QString> path = dialogs.SaveFileName(request);
    if (!path || path->isEmpty()) {
        return;
    }
    // The folder is remembered before writing, so a later failed write still keeps the chosen
    // location.
    doc.LastSaveFolder = *path;
    // The write runs on this thread, so the wait cursor covers it; the result is dropped because
    // every failure has already been shown through the prompter.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WriteChosenHandout(dialog.Choice(), job, *path, prompter);
    QApplication::restoreOverrideCursor();
}

}  // namespace quillane::print::view
