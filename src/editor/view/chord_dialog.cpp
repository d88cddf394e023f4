// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/chord_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>

namespace quillane::editor::view {

namespace {
// Dialog geometry is given in twips; 15 twips make a pixel.
constexpr int Px(int twips) {
    return twips / 15;
}
constexpr int kKeyRole = Qt::UserRole;
}  // namespace

ChordDialog::ChordDialog(int validChordCount, bool minor, core::IPrompter& prompter,
                         const QString& digit, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_digit(digit) {
    setWindowTitle(QStringLiteral("和音入力ダイアログ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Px(3900), Px(3060));
    setModal(true);

    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("txtInputbox"));
    m_input->setGeometry(0, Px(120), Px(1575), Px(270));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeChord"));
    m_tree->setGeometry(0, Px(480), Px(3015), Px(2535));
    m_tree->setHeaderHidden(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    ok->setGeometry(Px(3060), Px(120), Px(780), Px(345));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(Px(3060), Px(540), Px(780), Px(345));

    m_nodes = BuildChordTree(validChordCount, minor);
    QHash<QString, QTreeWidgetItem*> items;
    for (const ChordTreeNode& node : m_nodes) {
        QTreeWidgetItem* parentItem = items.value(node.parentKey, nullptr);
        auto* item =
            parentItem != nullptr ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
        item->setText(0, node.caption);
        item->setData(0, kKeyRole, node.key);
        items.insert(node.key, item);
    }
    if (QTreeWidgetItem* root = items.value(QString::fromLatin1(kChordTreeRootKey))) {
        root->setExpanded(true);
    }

    connect(ok, &QPushButton::clicked, this, &ChordDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { NodeClicked(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { NodeDoubleClicked(item); });
}

QString ChordDialog::TypedText() const {
    return m_input->text();
}

double ChordDialog::Now() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void ChordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_input->setFocus();
}

void ChordDialog::setVisible(bool visible) {
    // QDialog gives the text box its focus as if reached by Tab, which selects the whole
    // text; the degree of the digit key must instead stand with the caret after it, so that
    // the keys typed next ("f", "7") are appended to it. Hence the text is set only once the
    // dialog has shown itself and handed out the focus.
    QDialog::setVisible(visible);
    if (visible && !m_digit.isEmpty()) {
        m_input->setText(DegreeOfDigit(m_digit));
        m_input->deselect();
        m_input->end(false);
        m_digit.clear();
    }
}

void ChordDialog::NodeClicked(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const QString key = item->data(0, kKeyRole).toString();
    if (key != QLatin1String(kChordTreeRootKey)) {
        m_input->setText(item->text(0));
    }
    m_clicks.NodeClicked(key, Now());
}

void ChordDialog::NodeDoubleClicked(QTreeWidgetItem* item) {
    if (item == nullptr || !item->data(0, kKeyRole).toString().startsWith(QLatin1Char('c'))) {
        return;  // a group only opens or closes
    }
    if (m_clicks.ConfirmsChord(Now())) {
        Confirm();
    }
}

void ChordDialog::Confirm() {
    const TypedSymbolLookUp found = LookUpTypedSymbol(m_input->text(), m_nodes, m_prompter);
    if (!found.Found()) {
        return;
    }
    m_input->setText(found.translated);
    m_result = PackChordResult(found.key);
    accept();
}

}  // namespace quillane::editor::view
