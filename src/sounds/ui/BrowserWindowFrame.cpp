/*
 * Builds the controls that the browser windows share and carries their events to the BrowserFrame,
 * which is held by reference. Solo and list clicks run the browser's handler first and then the
 * derived window's ShowState, so the controls follow the browser's state. Events of filtered
 * controls pass eventFilter in a fixed order: first-note button, windowEvent, then keys. OK,
 * Cancel and the close box all end in hideEvent, which reports OnClosed.
 */
#include "sounds/ui/BrowserWindowFrame.h"

#include "core/Lang.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/ui/BrowserListFill.h"
#include "sounds/ui/BrowserWindowKeys.h"

#include <utility>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace vlx {

BrowserWindowFrame::BrowserWindowFrame(BrowserFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_frame(frame)
{
}

QCheckBox* BrowserWindowFrame::makeSolo(const QRect& r, bool handCursor)
{
    CB_Solo = new QCheckBox(QStringLiteral("Solo"), this);
    CB_Solo->setObjectName(QStringLiteral("CB_Solo"));
    CB_Solo->setGeometry(r);
    if (handCursor) CB_Solo->setCursor(Qt::PointingHandCursor);
    // clicked comes from the user and not from setChecked, so ShowState can set the box without
    // soloing again.
    connect(CB_Solo, &QCheckBox::clicked, this, [this] {
        m_frame.CB_SoloMouseDown();
        ShowState();
    });
    return CB_Solo;
}

QPushButton* BrowserWindowFrame::makeSaveToRevoicer(bool german, const QRect& r)
{
    Btn_SaveToRevoicer = new QPushButton(tr2(german, "in Revoicer speichern", "save to Revoicer"), this);
    Btn_SaveToRevoicer->setObjectName(QStringLiteral("Btn_SaveToRevoicer"));
    Btn_SaveToRevoicer->setGeometry(r);
    Btn_SaveToRevoicer->setVisible(false);
    connect(Btn_SaveToRevoicer, &QPushButton::clicked, this, [this] {
        // The callback is looked up at the click, so it may be set after the button was built.
        if (OnSaveToRevoicer) OnSaveToRevoicer();
    });
    return Btn_SaveToRevoicer;
}

QPushButton* BrowserWindowFrame::makeFirstNote(const QRect& r, bool clickOnly)
{
    Btn_GoToFirstNote = new QPushButton(QStringLiteral("< >"), this);
    Btn_GoToFirstNote->setObjectName(QStringLiteral("Btn_GoToFirstNote"));
    Btn_GoToFirstNote->setGeometry(r);
    Btn_GoToFirstNote->setFocusPolicy(Qt::NoFocus);
    // clicked answers to the left mouse button alone; the right button's step to the next note
    // needs the raw press from the event filter.
    if (clickOnly) connect(Btn_GoToFirstNote, &QPushButton::clicked, this, [this] { m_frame.GoToFirstNote(); });
    else Btn_GoToFirstNote->installEventFilter(this);
    return Btn_GoToFirstNote;
}

QPushButton* BrowserWindowFrame::makeOk(const QRect& r)
{
    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(r);
    connect(Btn_OK, &QPushButton::clicked, this, &BrowserWindowFrame::Btn_OKClick);
    return Btn_OK;
}

QPushButton* BrowserWindowFrame::makeCancel(bool german, const QRect& r)
{
    Btn_Cancel = new QPushButton(tr2(german, "Abbrechen", "Cancel"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(r);
    connect(Btn_Cancel, &QPushButton::clicked, this, &BrowserWindowFrame::Btn_CancelClick);
    return Btn_Cancel;
}

QListWidget* BrowserWindowFrame::newList(const char* name)
{
    auto* l = new QListWidget(this);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QListWidget* BrowserWindowFrame::makeList(const char* name, const QRect& r)
{
    QListWidget* l = newList(name);
    l->setGeometry(r);
    l->installEventFilter(this);
    return l;
}

void BrowserWindowFrame::onClick(QListWidget* list, const std::function<void(int)>& handler)
{
    // The handler is captured by copy, as the caller's function object may be gone by the time of
    // a click.
    connect(list, &QListWidget::itemClicked, this, [this, list, handler](QListWidgetItem*) {
        if (m_showing) return;
        handler(list->currentRow());
        ShowState();
    });
}

void BrowserWindowFrame::fillList(QListWidget* list, const QStringList& items, int row)
{
    FillBrowserList(list, items, row);
}

void BrowserWindowFrame::FocusOk()
{
    // This branch needs makeOk to have run, since Btn_OK is used without a test.
    if (m_frame.Policy.OkFocusedAtOpening) {
        Btn_OK->setFocus(Qt::OtherFocusReason);
        return;
    }
    // No control focused: the window itself has the keys (Enter, Esc and
    // the virtual keyboard's), and a Space presses no button.
    setFocus(Qt::OtherFocusReason);
}

void BrowserWindowFrame::Btn_OKClick()
{
    // The window hides first, so OnClosed runs before the browser takes the choice. Cancel works
    // the other way round: the browser cancels while the window is still shown.
    hide();
    m_frame.Btn_OKClick();
}

void BrowserWindowFrame::Btn_CancelClick()
{
    m_frame.Btn_CancelClick();
    hide();
}

bool BrowserWindowFrame::windowEvent(QObject*, QEvent*) { return false; }

bool BrowserWindowFrame::eventFilter(QObject* o, QEvent* e)
{
    if (firstNoteButtonPress(Btn_GoToFirstNote, o, e, m_frame)) return true;
    if (windowEvent(o, e)) return true;
    // Keys sent to the window itself are left to keyPressEvent and keyReleaseEvent.
    if (o != this && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease))
        return controlKey(o, static_cast<QKeyEvent*>(e));
    return QWidget::eventFilter(o, e);
}

// Escape cancels and Enter confirms (unless the set ignores it); every other
// key goes to the virtual keyboard first; true when it was used up there.
bool BrowserWindowFrame::previewKey(QKeyEvent* e)
{
    // Both clicks are virtual, so Enter and Escape run a derived window's version just as the
    // buttons do.
    return browserWindowKey(
        e, enterIgnored(), [this] { Btn_OKClick(); }, [this] { Btn_CancelClick(); }, ForwardKey);
}

// The window's own keys (no control has the focus), and those a control
// left after the filter had them.
void BrowserWindowFrame::keyPressEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void BrowserWindowFrame::keyReleaseEvent(QKeyEvent* e) { m_keys.WindowKey(e); }

void BrowserWindowFrame::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // m_placed is set only once MainWindowRect exists, so a window shown earlier without it is
    // still centred at a later showing.
    if (MainWindowRect && !std::exchange(m_placed, true)) centreOnMainWindow();
}

void BrowserWindowFrame::centreOnMainWindow()
{
    QRect around = MainWindowRect ? MainWindowRect() : QRect();
    if (!around.isValid() && QGuiApplication::primaryScreen())
        around = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame's outer size counts, title bar included, since move places the outer corner. A
    // frame of 500 by 400 over a main window of 1000 by 800 at 0, 0 lands at 250, 200.
    QRect frame = frameGeometry();
    frame.moveCenter(around.center());
    move(frame.topLeft());
}

void BrowserWindowFrame::closeEvent(QCloseEvent* e)
{
    // A close of a window already hidden must not cancel again. Btn_CancelClick hides the window,
    // yet CloseBoxEnded still follows.
    if (isVisible()) {
        if (m_frame.CloseBoxCancels()) Btn_CancelClick();
        m_frame.CloseBoxEnded();
    }
    QWidget::closeEvent(e);
}

void BrowserWindowFrame::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (OnClosed) OnClosed();
}

}  // namespace vlx
