#include "keyboard/ui/KeyboardPanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace vlx {

namespace {

constexpr int kWhiteWidth = 42;
constexpr int kBlackWidth = 26;

// The white key a key stands on (white keys) or follows (black keys).
int whitePosition(int index)
{
    int white = -1;
    for (int i = 0; i <= index; ++i)
        if (!KeyboardKeys()[size_t(i)].Black)
            ++white;
    return white;
}

}  // namespace

TKeyboardPanel::TKeyboardPanel(TVirtualKeys& keys, bool german, QWidget* parent)
    : QWidget(parent), m_keys(keys)
{
    setObjectName(QStringLiteral("Img_Background"));
    setFixedSize(11 * kWhiteWidth + 1, 190);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(11);
    for (int i = 0; i < kKeyboardKeys; ++i) {
        const TKeyboardKey& k = KeyboardKeys()[size_t(i)];
        auto* l = new QLabel(KeyLabel(i, german), this);
        l->setObjectName(QStringLiteral("L_Key") + QLatin1String(k.Letter));
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(k.Black ? QStringLiteral("color: rgb(230, 230, 230)") : QStringLiteral("color: rgb(60, 60, 60)"));
        // The key under the letter takes the click.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QRect r = KeyRect(i);
        l->setGeometry(r.x(), r.bottom() - 30, r.width(), 24);
    }
}

QRect TKeyboardPanel::KeyRect(int index) const
{
    if (index < 0 || index >= kKeyboardKeys)
        return {};
    const int w = whitePosition(index);
    if (KeyboardKeys()[size_t(index)].Black)
        return {(w + 1) * kWhiteWidth - kBlackWidth / 2, 0, kBlackWidth, height() * 6 / 10};
    return {w * kWhiteWidth, 0, kWhiteWidth, height() - 1};
}

int TKeyboardPanel::KeyAt(QPoint p) const
{
    for (int pass = 0; pass < 2; ++pass)  // black keys first: they lie on the white ones
        for (int i = 0; i < kKeyboardKeys; ++i)
            if (KeyboardKeys()[size_t(i)].Black == (pass == 0) && KeyRect(i).contains(p))
                return i;
    return -1;
}

void TKeyboardPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), QColor(40, 40, 44));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kKeyboardKeys; ++i) {
            const bool black = KeyboardKeys()[size_t(i)].Black;
            if (black != (pass == 1))
                continue;
            const QRect r = KeyRect(i);
            const bool on = m_keys.Pressed(i);
            const QColor face = black ? (on ? QColor(70, 130, 220) : QColor(25, 25, 28))
                                      : (on ? QColor(150, 195, 255) : QColor(246, 246, 240));
            p.setPen(QColor(20, 20, 20));
            p.setBrush(face);
            p.drawRect(r.adjusted(0, 0, -1, 0));
        }
    }
}

void TKeyboardPanel::mousePressEvent(QMouseEvent* e)
{
    if (m_down >= 0) {
        // Another button still held: its release ends the note it started.
        if (e->buttons() & ~e->button())
            return;
        // No button held: the earlier release never came here. Its note ends
        // now, and this press plays as any other.
        endMouseNote();
    }
    const int i = KeyAt(e->position().toPoint());
    if (i < 0)
        return;
    m_down = i;
    m_keys.PressKey(i, e->button() == Qt::RightButton || e->modifiers().testFlag(Qt::ControlModifier));
}

void TKeyboardPanel::mouseReleaseEvent(QMouseEvent*)
{
    endMouseNote();
}

void TKeyboardPanel::hideEvent(QHideEvent* e)
{
    // A hidden panel gets no mouse release: the note the mouse holds ends here.
    endMouseNote();
    QWidget::hideEvent(e);
}

void TKeyboardPanel::endMouseNote()
{
    if (m_down < 0)
        return;
    const int i = m_down;
    m_down = -1;
    m_keys.ReleaseKey(i);
}

}  // namespace vlx
