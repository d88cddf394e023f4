// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QHash>
#include <array>

#include "core/command_state.h"

class QLabel;

namespace quillane::editor::view {

// The indicator strip `fraIndicator` above the score: the three position counters
// `lblIndicator(0..2)` (measure, beat, eighth of the beat) and the lamps `lblLed1(0..2)`
// (editing modes) and `lblLed2(0..4)` (free note choice, reversed stems, dot, automatic
// return, repeat). The lamps mirror the command table entries of the same names: checked is
// lit, and the visible flag shows or hides the lamp. The table must outlive the strip.
class IndicatorStrip : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 23;

    explicit IndicatorStrip(core::CommandStateTable& commands, QWidget* parent = nullptr);
    ~IndicatorStrip() override;

    QLabel* Counter(int index) const;
    // A lamp by its control name ("lblLed1(0)" .. "lblLed2(4)"), null for any other name.
    QLabel* Lamp(const QString& name) const;
    static QColor LitColour();
    static QColor UnlitColour();

public slots:
    void SetCounters(int measure, int beat, int phase);
    // The counters are shown only in the play mode.
    void SetCountersVisible(bool visible);

private:
    void Mirror(const QString& name, const core::CommandState& state);

    core::CommandStateTable& m_commands;
    int m_listener = 0;
    std::array<QLabel*, 3> m_counters{};
    QHash<QString, QLabel*> m_lamps;
};

}  // namespace quillane::editor::view
