#include "effects/ui/EffectEditorFrame.h"
#include "controls/ui/ActiveWindow.h"
#include "controls/ui/WindowBorder.h"

#include "controls/FormPlace.h"
#include "controls/ui/FormPlaceWindow.h"
#include "controls/ui/OwnedKeys.h"
#include "controls/ui/OwnedWindow.h"
#include "controls/ui/WindowOpenPlace.h"
#include "effects/ui/EffectEditorLook.h"
#include "effects/ui/EffectWindowTitle.h"
#include "keyboard/ui/VirtualKeysForm.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

namespace vlx {

EffectEditorFrame::EffectEditorFrame(QWidget* parent, FormPlace* place, std::function<bool(QKeyEvent*)> passKey)
    : QWidget(parent, kFixedToolBorder), m_place(place), m_passKey(std::move(passKey))
{
    setFocusPolicy(Qt::StrongFocus);
    // Esc and the arrows, with any modifier (Ctrl+Up and Ctrl+Down step the
    // effect type where the model has that).
    OwnKeys(*this, TOwnedKeyTable{{Qt::Key_Escape, {}, true},
                                  {Qt::Key_Left, {}, true},
                                  {Qt::Key_Right, {}, true},
                                  {Qt::Key_Up, {}, true},
                                  {Qt::Key_Down, {}, true}});
    // A tool window left open does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void EffectEditorFrame::moveToStart(bool centred, int left, int top, QWidget* anchor)
{
    // The stored place is the corner of the frame, as for every other window.
    FormPlace p;
    if (!centred) p.Left = left, p.Top = top;
    if (anchor || !IsNeverStored(p.Left)) PlaceWindowFrame(*this, WindowOpenPlace(*this, p, anchor));
    // Made before the song is read, the window gets the size of the song's
    // type only later: centred now, with its size of no type, it would open
    // too high or too low. It is centred again as it first opens.
    m_centreOnOpen = anchor && (IsNeverStored(p.Left) || IsNeverStored(p.Top));
    m_owner = anchor && anchor->window() != this ? anchor->window() : nullptr;
    // The main window owns its editors: they stay in front of it when it is
    // clicked, without being its children (the effect state keeps and frees
    // them).
    if (m_owner) OwnWindow(*this, *m_owner);
}

void EffectEditorFrame::setVisible(bool visible)
{
    if (visible && !m_opened) {
        m_opened = true;
        // Centred once, as it first opens; after that it stays where it is
        // (or where the user moves it), whatever size a later type gives it.
        // The frame is centred, title bar included.
        if (m_centreOnOpen && m_owner) CentreWindowFrame(*this, *m_owner);
    }
    QWidget::setVisible(visible);
}

void EffectEditorFrame::showOrHide(bool shown)
{
    if (shown) {
        ShowToWorkIn(*this);
    } else {
        hide();
    }
}

void EffectEditorFrame::buildTop(const QString& caption, bool pressable)
{
    m_topPanel = new QWidget(this);
    m_topPanel->setObjectName(QStringLiteral("Panel_Top"));
    m_topPanel->setGeometry(0, 0, editorlook::kWidth, editorlook::kTopHeight);
    editorlook::Paint(m_topPanel, editorlook::kPanelTop);
    m_captionLabel =
        editorlook::Label(m_topPanel, QStringLiteral("L_FormCaption"), 16, 12, 385, Qt::AlignHCenter, caption, 20);
    // A long model name ("Korg Pa1000 (Musikant) - Spuren EQ") takes a
    // smaller type rather than losing its ends.
    QFont font = m_captionLabel->font();
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(caption) > m_captionLabel->width())
        font.setPixelSize(font.pixelSize() - 1);
    m_captionLabel->setFont(font);
    if (pressable) m_captionLabel->setCursor(Qt::PointingHandCursor);
    m_captionLabel->installEventFilter(this);
}

bool EffectEditorFrame::captionPress(QObject* watched, QEvent* event)
{
    if (!m_captionLabel || watched != m_captionLabel || event->type() != QEvent::MouseButtonPress) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    CaptionPressed(me->button(), me->modifiers());
    return true;
}

bool EffectEditorFrame::passKey(QKeyEvent* e)
{
    if (m_passKey) return m_passKey(e);
    return ForwardAppKey(e);
}

bool EffectEditorFrame::event(QEvent* e)
{
    const bool used = QWidget::event(e);
    // The toolkit writes the title as it makes the native window and as the
    // title is set; the empty title goes over its fallback after either.
    if (e->type() == QEvent::WinIdChange || e->type() == QEvent::WindowTitleChange) KeepTitleBarEmpty(*this);
    return used;
}

void EffectEditorFrame::keyReleaseEvent(QKeyEvent* e)
{
    passKey(e);
    e->accept();
}

void EffectEditorFrame::storePlace()
{
    if (!m_place) return;
    const QPoint at = StoredFrameCorner(*this);
    m_place->Left = at.x();
    m_place->Top = at.y();
    m_place->Vis = isVisible();
}

void EffectEditorFrame::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    storePlace();
}

void EffectEditorFrame::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_place) m_place->ShownInRun = true;
    storePlace();
}

void EffectEditorFrame::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (m_place) m_place->Vis = false;
}

}  // namespace vlx
