// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

namespace quillane::app::view {

// The splash window frmSplash: the program's title picture and lblVersion
// "Quillane Version <major>.<minor>.<revision>".
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(const QString& musicFontFamily, QWidget* parent = nullptr);

    static QString VersionText();

    // Shows the window, paints it at once and starts the clock of the minimum showing time.
    void ShowAndPaint();
    // Waits, with the event loop running, until the window has been shown for minimumMs.
    void WaitShown(int minimumMs = 2000);
    qint64 ShownMs() const { return m_shown.isValid() ? m_shown.elapsed() : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_musicFamily;
    QLabel* m_version = nullptr;
    QElapsedTimer m_shown;
};

}  // namespace quillane::app::view
