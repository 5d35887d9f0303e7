#include "app/ui/ScreenFit.h"

#include "app/ui/MainForm.h"
#include "controls/FormPlace.h"
#include "controls/ui/WindowOpenPlace.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vlx {

namespace {

// The main window's title band with the program's name, above the display.
constexpr int kTitleBand = 62;
// A title bar and border of the usual window managers, before the real one is known.
const QMargins kUsualFrame(2, 32, 2, 4);

const QString kClient = QStringLiteral("ScaledLayout");
const QString kViewport = QStringLiteral("ClientViewport");

QRect freeArea(const QWidget& w, const QRect& frame)
{
    QScreen* s = QGuiApplication::screenAt(frame.center());
    if (!s) s = w.screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

bool fitted(const QWidget& w)
{
    if (!w.isWindow()) return false;
    switch (w.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        return true;
    }
}

// Where a fit put the corner of a window's frame before the window manager
// had framed the window.
const char* const kFittedFrameAt = "vlxFittedFrameAt";

bool frameKnown(const QWidget& w)
{
    const QWindow* h = w.windowHandle();
    return w.windowFlags().testFlag(Qt::FramelessWindowHint) || !h || !h->frameMargins().isNull();
}

// Puts the frame's corner at `at`, whatever the window's own idea of its
// frame is: a move's point is its own area's corner until it knows one.
void placeFrame(QWidget& w, const QPoint& at)
{
    const QPoint by = at - WindowFrameCorner(w);
    if (!by.isNull()) w.move(w.pos() + by);
}

// Moves the frame's corner to `at`. Until the window manager has framed a
// shown window, the window system places the window's own area at a move's
// point, so that its frame would end up its border and title bar left of and
// above the fitted place (and that place is what the window stores); the
// corner is kept and put in place again once the frame is there.
void moveFrameTo(QWidget& w, const QPoint& at)
{
    w.move(at);
    w.setProperty(kFittedFrameAt, frameKnown(w) ? QVariant() : QVariant(at));
}

// The window manager has framed the window since a fit moved it: the frame
// goes where the fit meant it to.
void finishFit(QWidget& w)
{
    const QVariant at = w.property(kFittedFrameAt);
    if (!at.isValid() || !frameKnown(w)) return;
    w.setProperty(kFittedFrameAt, QVariant());
    placeFrame(w, at.toPoint());
}

class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(TMainForm& main) : QObject(&main), m_main(main) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (e->spontaneous() && w->isWindow() &&
            (e->type() == QEvent::Paint || e->type() == QEvent::Move || e->type() == QEvent::WindowActivate))
            finishFit(*w);
        // A shown window that grows (a page with more rows chosen) moves up
        // and in, so that its bottom edge stays on the screen.
        if (e->type() == QEvent::Resize && w != &m_main && w->isVisible() && fitted(*w)) {
            KeepWindowOnScreen(*w);
            return false;
        }
        if (e->type() != QEvent::Show || e->spontaneous()) return false;
        if (w == &m_main) FitMainWindowIntoScreen(m_main);
        else if (fitted(*w)) FitWindowIntoScreen(*w);
        return false;
    }

private:
    TMainForm& m_main;
};

}  // namespace

QMargins WindowFrameMargins(const QWidget& w)
{
    if (w.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    // The window system's own frame is known once the window was shown; a
    // smaller one than usual (or none yet) counts as the usual one, so that a
    // window fitted once is not pushed under a title bar of another size later.
    const QRect f = w.frameGeometry(), g = w.geometry();
    const QMargins own(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    return QMargins(std::max(own.left(), kUsualFrame.left()), std::max(own.top(), kUsualFrame.top()),
                    std::max(own.right(), kUsualFrame.right()), std::max(own.bottom(), kUsualFrame.bottom()));
}

void FitWindowIntoScreen(QWidget& w)
{
    const QMargins frame = WindowFrameMargins(w);
    const QRect area = freeArea(w, QRect(w.pos(), w.size().grownBy(frame)));
    if (area.isEmpty()) return;
    QSize size = w.size();
    if (w.minimumSize() != w.maximumSize()) {
        const QSize fit = FitWindowSize(size, w.minimumSizeHint().expandedTo(w.minimumSize()), frame, area);
        if (fit != size) {
            w.resize(fit);
            size = w.size();
        }
    }
    const QPoint at = FitFramePosition(w.pos(), size, frame, area);
    if (at != w.pos()) moveFrameTo(w, at);
}

void KeepWindowOnScreen(QWidget& w)
{
    const QMargins frame = WindowFrameMargins(w);
    const QRect area = freeArea(w, QRect(w.pos(), w.size().grownBy(frame)));
    if (area.isEmpty()) return;
    const QPoint at = FitFramePosition(w.pos(), w.size(), frame, area);
    if (at != w.pos()) moveFrameTo(w, at);
}

int MainWindowBandCut(const TMainForm& main)
{
    const QWidget* client = main.findChild<QWidget*>(kClient);
    return client && client->parentWidget() && client->parentWidget()->objectName() == kViewport ? -client->y() : 0;
}

void FitMainWindowIntoScreen(TMainForm& main)
{
    auto* client = main.findChild<QWidget*>(kClient);
    if (!client) return FitWindowIntoScreen(main);
    const QMargins frame = WindowFrameMargins(main);
    const QRect area = freeArea(main, QRect(main.pos(), main.size().grownBy(frame)));
    if (area.isEmpty()) return;
    const int menu = main.menuBar() ? main.menuBar()->sizeHint().height() : 0;
    const int needed = frame.top() + frame.bottom() + menu + client->height();
    const int cut = std::clamp(needed - area.height(), 0, kTitleBand);
    if (cut != MainWindowBandCut(main)) {
        // The client keeps its layout; a viewport of the window's central
        // place shows it from below the part of its title band that is cut.
        QWidget* viewport = client->parentWidget();
        if (!viewport || viewport->objectName() != kViewport) {
            main.takeCentralWidget();
            viewport = new QWidget;
            viewport->setObjectName(kViewport);
            client->setParent(viewport);
            main.setCentralWidget(viewport);
            viewport->show();
        }
        viewport->setFixedSize(client->width(), client->height() - cut);
        client->move(0, -cut);
        client->show();
        main.adjustSize();
    }
    FitWindowIntoScreen(main);
}

void InstallScreenFitting(TMainForm& main) { qApp->installEventFilter(new ScreenFitter(main)); }

}  // namespace vlx
