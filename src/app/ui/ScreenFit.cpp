#include "app/ui/ScreenFit.h"

#include "app/ui/MainForm.h"
#include "controls/FormPlace.h"
#include "controls/ui/ActiveWindow.h"
#include "controls/ui/FormPlaceWindow.h"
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

bool fitted(const QWidget& w) { return IsFramedWindow(w) && w.windowType() != Qt::SubWindow; }

class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(TMainForm& main) : QObject(&main), m_main(main) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The window system puts a window on the screen, framed, as it
        // exposes its native window; the widget hears of it only once it is
        // painted, if at all.
        if (e->type() == QEvent::Expose) {
            auto* handle = qobject_cast<QWindow*>(o);
            QWidget* w = handle && handle->handle() ? QWidget::find(handle->winId()) : nullptr;
            if (w && w->isWindow() && w->windowHandle() == handle) FollowWindowFrame(*w, *e);
            return false;
        }
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        // A dialog opening centred gets its place before anything follows it.
        CentreDialogAtOpening(*w, *e);
        // Then the window's frame: a window being shown is put on the
        // screen by the window system only after its show event, and a
        // placement or a fit made before the window system framed the window
        // puts the frame where it was meant to go, once it is there.
        FollowWindowFrame(*w, *e);
        // A shown window that grows (a page with more rows chosen) moves up
        // and in, so that its bottom edge stays on the screen.
        if (e->type() == QEvent::Resize && w != &m_main && w->isVisible() && fitted(*w)) KeepWindowOnScreen(*w);
        if (e->type() == QEvent::Show && !e->spontaneous()) {
            if (w == &m_main) FitMainWindowIntoScreen(m_main);
            else if (fitted(*w)) FitWindowIntoScreen(*w);
        }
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
    const QPoint corner = StoredFrameCorner(w);
    const QRect area = freeArea(w, QRect(corner, w.size().grownBy(frame)));
    if (area.isEmpty()) return;
    QSize size = w.size();
    if (w.minimumSize() != w.maximumSize()) {
        const QSize fit = FitWindowSize(size, w.minimumSizeHint().expandedTo(w.minimumSize()), frame, area);
        if (fit != size) {
            w.resize(fit);
            size = w.size();
        }
    }
    const QPoint at = FitFramePosition(corner, size, frame, area);
    if (at != corner) PlaceWindowFrame(w, at);
}

void KeepWindowOnScreen(QWidget& w)
{
    const QMargins frame = WindowFrameMargins(w);
    const QPoint corner = StoredFrameCorner(w);
    const QRect area = freeArea(w, QRect(corner, w.size().grownBy(frame)));
    if (area.isEmpty()) return;
    const QPoint at = FitFramePosition(corner, w.size(), frame, area);
    if (at != corner) PlaceWindowFrame(w, at);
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
