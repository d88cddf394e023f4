// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QHash>
#include <vector>

#include "core/prompter.h"
#include "editor/chord_tree.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillane::editor::view {

// The chord-symbol dialog ("和音入力ダイアログ"): a text box for a typed symbol (digits stand
// for degrees), the tree of the symbols the exercise offers, OK and "ｷｬﾝｾﾙ". OK, Enter or a
// quick double click on a chord node confirms; an empty or unknown symbol is reported and
// the dialog stays open. Result() is the packed answer, empty unless confirmed.
class ChordDialog : public QDialog {
    Q_OBJECT
public:
    // digit: the degree digit a key handed over ("1", "2", "4", "5", "6"), or empty.
    ChordDialog(int validChordCount, bool minor, core::IPrompter& prompter,
                const QString& digit = QString(), QWidget* parent = nullptr);

    QString Result() const { return m_result; }
    QString TypedText() const;
    QTreeWidget* Tree() const { return m_tree; }

public slots:
    void Confirm();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NodeClicked(QTreeWidgetItem* item);
    void NodeDoubleClicked(QTreeWidgetItem* item);
    static double Now();

    core::IPrompter& m_prompter;
    std::vector<ChordTreeNode> m_nodes;
    QLineEdit* m_input = nullptr;
    QTreeWidget* m_tree = nullptr;
    QString m_digit;
    QString m_result;
    ChordClickTimer m_clicks;
};

}  // namespace quillane::editor::view
