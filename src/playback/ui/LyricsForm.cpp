#include "playback/ui/LyricsForm.h"
#include "controls/ui/ActiveWindow.h"

#include "controls/ui/OwnedKeys.h"
#include "playback/LyricsKaraoke.h"
#include "playback/ui/LyricsMemo.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vlx {

TLyricsForm::TLyricsForm(LyricsContext context, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), ctx(std::move(context))
{
    setObjectName(QStringLiteral("TLyricsForm"));
    setWindowTitle(QStringLiteral("Lyrics"));
    // Esc closes and C copies the lyrics, whatever the modifier.
    OwnKeys(*this, TOwnedKeyTable{{Qt::Key_Escape, {}, true}, {Qt::Key_C, {}, true}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MyMemo = new TLyricsMemo(this);
    MyMemo->setObjectName(QStringLiteral("MyMemo"));
    // Its context menu has no items.
    MyMemo->setContextMenuPolicy(Qt::NoContextMenu);
    MyMemo->viewport()->installEventFilter(this);
    MyMemo->installEventFilter(this);
    layout->addWidget(MyMemo);
    setMinimumSize(kLyricsFormMinWidth, kLyricsFormMinHeight);
    resize(640, 480);

    // A stored size below the smallest is raised, a size never stored too:
    // a stored place then opens the window at least that large.
    FormPlace& p = place();
    p.Height = std::max(p.Height, kLyricsFormMinHeight - 1);
    p.Width = std::max(p.Width, kLyricsFormMinWidth - 1);
    NextLineDelayCompensation = 60;
    ApplyFont();
}

FormPlace& TLyricsForm::place()
{
    // Without a stored place the window keeps one of its own for the run.
    return ctx.WindowPlace ? ctx.WindowPlace() : m_ownPlace;
}

void TLyricsForm::ApplyFont()
{
    QFont f(ctx.settings.LyricsFontName);
    f.setPointSize(std::max(1, int(ctx.settings.LyricsFontSize)));
    f.setStyleHint(QFont::Monospace);
    MyMemo->setFont(f);
    MyMemo->SetSelectionColours(QColor(0, 0, 0), QColor(QRgb(0xFF000000u | (uint32_t(ctx.settings.LyricsFontColor) & 0xFFFFFFu))));
}

void TLyricsForm::ShowAtStoredPlace(const QRect& mainFrame)
{
    const FormPlace& p = place();
    if (!IsNeverStored(p.Left) && !IsNeverStored(p.Top)) resize(p.Width, p.Height);
    move(FormOpenPosition(p, size(), mainFrame));
    ShowToWorkIn(*this);
}

void TLyricsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_C) {
        if (QClipboard* cb = QGuiApplication::clipboard())
            cb->setText(LyricsClipboardText(MyMemo->toPlainText().split(QLatin1Char('\n'))));
        return;
    }
    if (OtherKey) OtherKey(event);
}

bool TLyricsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == MyMemo) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == MyMemo->viewport()) {
        // A click in the lyrics gives the focus back to the main window.
        if (QWidget* main = parentWidget()) GiveKeysTo(*main);
    }
    return QWidget::eventFilter(watched, event);
}

void TLyricsForm::closeEvent(QCloseEvent* event)
{
    FormPlace& p = place();
    p.Height = height();
    p.Left = x();
    p.Top = y();
    p.Width = width();
    event->accept();
    if (OnClosed) OnClosed();
}

}  // namespace vlx
