/*
 * Lays out the keyboard window at fixed positions and turns keys, clicks and the velocity box into
 * calls on Keys. A key event, from this window or through ForwardAppKey, becomes a TAppKey that
 * Shortcuts looks up. Changes come back through Keys.Changed, on which showState refreshes the
 * octave number and the painted keys. Closing only hides the window, so forwarded keys still find
 * it through gInstance.
 */
#include "keyboard/ui/VirtualKeysForm.h"

#include "keyboard/ui/KeyboardPanel.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace vlx {

namespace {
// Set as the constructor's last step and cleared by the destructor, so ForwardAppKey finds either
// a fully built window or null.
TVirtualKeysForm* gInstance = nullptr;

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& r,
              Qt::Alignment align = Qt::AlignCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setAlignment(align);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);  // the window keeps the keys
    return b;
}
}  // namespace

TVirtualKeysForm* TVirtualKeysForm::Instance() { return gInstance; }

TVirtualKeysForm::TVirtualKeysForm(int velocity, bool german, std::function<void(int)> storeVelocity,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      m_storeVelocity(std::move(storeVelocity))
{
    setObjectName(QStringLiteral("VirtualKeysForm"));
    setWindowTitle(QStringLiteral("Virtual Keyboard"));
    setFixedSize(482, 290);
    setFocusPolicy(Qt::StrongFocus);
    Shortcuts.German = german;

    Img_Background = new TKeyboardPanel(Keys, german, this);
    Img_Background->move(10, 10);

    const int y = 216;
    L_OctaveCaption = label(this, "L_OctaveCaption", QStringLiteral("Octave"), QRect(10, y, 120, 18));
    Btn_OctaveMinus = button(this, "Btn_OctaveMinus", QStringLiteral("-"), QRect(10, y + 22, 36, 32));
    L_Octave = label(this, "L_Octave", QStringLiteral("0"), QRect(48, y + 22, 44, 32));
    QFont big = L_Octave->font();
    big.setPointSize(14);
    big.setBold(true);
    L_Octave->setFont(big);
    Btn_OctavePlus = button(this, "Btn_OctavePlus", QStringLiteral("+"), QRect(94, y + 22, 36, 32));

    L_Reset = label(this, "L_Reset", QStringLiteral("Reset"), QRect(200, y, 80, 18));
    Btn_Reset = button(this, "Btn_Reset", QStringLiteral("X"), QRect(222, y + 22, 36, 32));

    L_Velocity = label(this, "L_Velocity", QStringLiteral("Velocity"), QRect(352, y, 120, 18));
    E_Velocity = new QSpinBox(this);
    E_Velocity->setObjectName(QStringLiteral("E_Velocity"));
    E_Velocity->setRange(1, 127);
    E_Velocity->setGeometry(372, y + 22, 80, 32);
    E_Velocity->setFocusPolicy(Qt::NoFocus);
    // Set before valueChanged is connected, so loading the stored velocity does not write it back.
    // A stored 0 becomes 1 and a stored 200 becomes 127; Keys then takes the limited value from
    // the box.
    E_Velocity->setValue(std::clamp(velocity, 1, 127));
    Keys.Velocity = E_Velocity->value();

    connect(Btn_OctaveMinus, &QPushButton::clicked, this, &TVirtualKeysForm::Btn_OctaveMinusClick);
    connect(Btn_OctavePlus, &QPushButton::clicked, this, &TVirtualKeysForm::Btn_OctavePlusClick);
    connect(Btn_Reset, &QPushButton::clicked, this, &TVirtualKeysForm::Btn_ResetClick);
    connect(E_Velocity, &QSpinBox::valueChanged, this, [this](int v) {
        Keys.Velocity = v;
        if (m_storeVelocity && v >= 0 && v <= 127)
            m_storeVelocity(v);
    });
    // Assigned once L_Octave and Img_Background exist, because showState uses both without a null
    // check.
    Keys.Changed = [this] { showState(); };
    Shortcuts.Bind(AppCommand::CloseKeyboard, [this] { close(); });
    gInstance = this;
}

TVirtualKeysForm::~TVirtualKeysForm()
{
    // If a later form has taken over the pointer, destroying this one leaves that entry alone.
    if (gInstance == this)
        gInstance = nullptr;
}

void TVirtualKeysForm::showState()
{
    L_Octave->setText(QString::number(Keys.PlayOctave));
    // Only requests a repaint; the panel asks Keys for each key's pressed state when it paints.
    Img_Background->update();
}

void TVirtualKeysForm::SetTarget(int strip, int channel)
{
    Keys.SetTarget(strip, channel);
}

// Repeats of a held key are passed on here as further presses; only FormKeyUp filters them.
bool TVirtualKeysForm::FormKeyDown(QKeyEvent* e) { return Shortcuts.KeyDown(AppKeyOf(e)); }

bool TVirtualKeysForm::FormKeyUp(QKeyEvent* e)
{
    // The platform repeats a held key as release and press pairs: the key is still down.
    if (e->isAutoRepeat())
        return false;
    return Shortcuts.KeyUp(AppKeyOf(e));
}

void TVirtualKeysForm::keyPressEvent(QKeyEvent* e)
{
    FormKeyDown(e);
    // Accepted even if no shortcut used the key, so Qt offers it to no other widget.
    e->accept();
}

void TVirtualKeysForm::keyReleaseEvent(QKeyEvent* e)
{
    FormKeyUp(e);
    e->accept();
}

void TVirtualKeysForm::closeEvent(QCloseEvent* e)
{
    // The title bar's button and the CloseKeyboard shortcut both end here, so Tag is cleared for
    // either.
    Tag = 0;
    hide();
    e->ignore();  // kept with its octave, target and sounding notes
}

TAppKey AppKeyOf(const QKeyEvent* e)
{
    TAppKey k;
    k.Key = e->key();
    k.Text = e->text();
    const Qt::KeyboardModifiers m = e->modifiers();
    k.Shift = m.testFlag(Qt::ShiftModifier);
    k.Ctrl = m.testFlag(Qt::ControlModifier);
    k.Alt = m.testFlag(Qt::AltModifier);
    k.Keypad = m.testFlag(Qt::KeypadModifier);
    // The scan code belongs to the physical key and stays the same when Shift changes Key and
    // Text; it is 0 where the platform supplies none.
    k.Native = e->nativeScanCode();
    return k;
}

bool ForwardAppKey(QKeyEvent* e)
{
    TVirtualKeysForm* f = TVirtualKeysForm::Instance();
    if (!f || !e)
        return false;
    // Any event type other than KeyRelease is handled as a press.
    const bool used = e->type() == QEvent::KeyRelease ? f->FormKeyUp(e) : f->FormKeyDown(e);
    if (used)
        e->accept();
    // For an unused key the event's accepted flag is left as it came, and the caller decides what
    // follows.
    return used;
}

}  // namespace vlx
