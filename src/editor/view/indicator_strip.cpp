// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/view/indicator_strip.h"

#include <QLabel>

#include "render/score_glyphs.h"

namespace quillane::editor::view {

namespace {

// Shows the editing lamps and the play-position counters above the score, and keeps the lamps in
// step with the command table. The constructor places every lamp and counter at fixed coordinates
// and paints each lamp from the table's current state. It then registers a listener that calls
// Mirror on each later change, and the destructor removes that listener by its id. The counters
// change only through SetCounters and SetCountersVisible, and they start hidden.
constexpr int32_t kLit = 0x00FFC8;
constexpr int32_t kUnlit = 0x007800;
constexpr int kLampWidth = 20;
constexpr int kLampHeight = 11;

// The new Window colour is visible only because each label has autoFillBackground turned on.
void Paint(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
}

}  // namespace

IndicatorStrip::IndicatorStrip(core::CommandStateTable& commands, QWidget* parent)
    : QFrame(parent), m_commands(commands) {
    setFixedHeight(kHeight);
    setMinimumWidth(650);

    // Mode lamps at 121, 144, 167; option lamps at 229, 252, 275, where the lamps of automatic
    // return and repeat (shown in the play mode) share the places of the first two.
    const int lampTop = (kHeight - kLampHeight) / 2;
    // Each lamp is 20 by 11 pixels. lampTop is (23 - 11) / 2 = 6, which centres it vertically in
    // the strip.
    const auto addLamp = [&](const QString& name, int x) {
        auto* lamp = new QLabel(this);
        lamp->setFrameShape(QFrame::Box);
        lamp->setAutoFillBackground(true);
        lamp->setGeometry(x, lampTop, kLampWidth, kLampHeight);
        Paint(lamp, UnlitColour());
        m_lamps.insert(name, lamp);
    };
    for (int i = 0; i < 3; ++i) {
        addLamp(QStringLiteral("lblLed1(%1)").arg(i), 121 + 23 * i);
    }
    // Lamps 3 and 4 sit exactly on lamps 0 and 1. Which of the pair is seen depends on the visible
    // flags that Mirror applies from the table.
    const std::array<int, 5> optionX{229, 252, 275, 229, 252};
    for (int i = 0; i < 5; ++i) {
        addLamp(QStringLiteral("lblLed2(%1)").arg(i), optionX[static_cast<size_t>(i)]);
    }

    // The three counter boxes sit at the right edge, ending at x = 638, which fits inside the
    // minimum width of 650.
    const std::array<QRect, 3> counterRects{QRect(584, 3, 22, 17), QRect(608, 3, 14, 17),
                                            QRect(624, 3, 14, 17)};
    for (int i = 0; i < 3; ++i) {
        auto* counter = new QLabel(this);
        counter->setFrameShape(QFrame::Box);
        counter->setAutoFillBackground(true);
        counter->setAlignment(Qt::AlignCenter);
        counter->setGeometry(counterRects[static_cast<size_t>(i)]);
        QFont font = counter->font();
        font.setPixelSize(11);
        counter->setFont(font);
        Paint(counter, Qt::white);
        counter->hide();
        m_counters[static_cast<size_t>(i)] = counter;
    }

    // The first mirroring happens before the listener exists. Without it, lamps would stay unlit
    // until their table entry next changed.
    for (auto it = m_lamps.cbegin(); it != m_lamps.cend(); ++it) {
        Mirror(it.key(), m_commands.Get(it.key()));
    }
    m_listener = m_commands.AddListener(
        [this](const QString& name, const core::CommandState& state) { Mirror(name, state); });
}

IndicatorStrip::~IndicatorStrip() {
    m_commands.RemoveListener(m_listener);
}

// An index outside 0..2 returns null rather than reading past the array.
QLabel* IndicatorStrip::Counter(int index) const {
    return index >= 0 && index < 3 ? m_counters[static_cast<size_t>(index)] : nullptr;
}

QLabel* IndicatorStrip::Lamp(const QString& name) const {
    return m_lamps.value(name, nullptr);
}

QColor IndicatorStrip::LitColour() {
    return render::ColourOfValue(kLit);
}
QColor IndicatorStrip::UnlitColour() {
    return render::ColourOfValue(kUnlit);
}

// There is no range check. The three labels always exist because the constructor creates all of
// them.
void IndicatorStrip::SetCounters(int measure, int beat, int phase) {
    m_counters[0]->setText(QString::number(measure));
    m_counters[1]->setText(QString::number(beat));
    m_counters[2]->setText(QString::number(phase));
}

void IndicatorStrip::SetCountersVisible(bool visible) {
    for (QLabel* counter : m_counters) {
        counter->setVisible(visible);
    }
}

// Table entries that have no lamp of the same name are ignored. A checked entry is lit, an
// unchecked one unlit, and the visible flag shows or hides the lamp.
void IndicatorStrip::Mirror(const QString& name, const core::CommandState& state) {
    QLabel* lamp = m_lamps.value(name, nullptr);
    if (lamp == nullptr) {
        return;
    }
    Paint(lamp, state.checked ? LitColour() : UnlitColour());
    lamp->setVisible(state.visible);
}

}  // namespace quillane::editor::view
