#include "sounds/ui/PatchesForm.h"

#include "core/SongDocument.h"
#include "sounds/ui/GmOrderedPatches.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace vlx {

namespace {

// A label that reports double-clicks and released mouse buttons.
class RowLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> DoubleClicked;
    std::function<void(Qt::MouseButton, QPoint)> Released;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (DoubleClicked) DoubleClicked();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (Released) Released(e->button(), e->globalPosition().toPoint());
    }
};

constexpr int kRowPitch = 16;

bool german(const SoundWindowEnv& env) { return env.German && env.German(); }

}  // namespace

TPatchesForm::TPatchesForm(SoundWindowEnv& env, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_env(env), m_browsers(env)
{
    setObjectName(QStringLiteral("TPatchesForm"));
    setWindowTitle(QStringLiteral("Patches"));
    setFixedSize(280, 294);
    for (int s = 0; s < 16; ++s) {
        auto* ch = new QLabel(QString::number(s + 1), this);
        ch->setObjectName(QStringLiteral("L_MidiChannel%1").arg(s, 2, 10, QLatin1Char('0')));
        ch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ch->setGeometry(8, 16 + kRowPitch * s, 24, kRowPitch);
        L_MidiChannel[size_t(s)] = ch;
        auto* name = new RowLabel(QStringLiteral("Piano"), this);
        name->setObjectName(QStringLiteral("L_Patch%1").arg(s, 2, 10, QLatin1Char('0')));
        name->setGeometry(44, 16 + kRowPitch * s, 228, kRowPitch);
        name->setCursor(Qt::PointingHandCursor);
        name->DoubleClicked = [this, s] { L_Patch00DblClick(s); };
        name->Released = [this, s](Qt::MouseButton b, QPoint p) { L_Patch00MouseUp(s, b, p); };
        L_Patch[size_t(s)] = name;
    }
    PopupMenu_InsertPatch = new QMenu(this);
    PopupMenu_InsertPatch->setObjectName(QStringLiteral("PopupMenu_InsertPatch"));
    QAction* item = PopupMenu_InsertPatch->addAction(InsertPatchMenuText(german(env)));
    item->setObjectName(QStringLiteral("PM_InsertPatch"));
    connect(item, &QAction::triggered, this, &TPatchesForm::PM_InsertPatchClick);

    if (m_env.Doc) {
        SongNotifier& n = m_env.Doc->notifier();
        connect(&n, &SongNotifier::songReplaced, this, [this] {
            m_browsers.DisplayedMidiIndex = -1;
            for (TGmOrderedPatches* w : m_windows)
                if (w) w->hide();
            RefreshRows();
        });
        connect(&n, &SongNotifier::tracksChanged, this, [this] { RefreshRows(); });
        connect(&n, &SongNotifier::channelStateChanged, this, [this](int strip) {
            RefreshRows();
            // The mixer's solo buttons change the strip a browser shows: its Solo box follows.
            const int shown = m_browsers.DisplayedMidiIndex;
            if (shown < 0 || shown != strip || !m_env.Doc) return;
            TGmOrderedPatches* w = browserWindow(m_browsers.InstrumentValue);
            if (!w || !w->isVisible()) return;
            w->browser().SoloTick = m_env.Doc->song().MidiData[size_t(shown)].Solo;
            w->ShowState();
        });
    }
    RefreshRows();
}

TPatchesForm::~TPatchesForm()
{
    // The browser windows use the browsers this window owns: they go first.
    for (TGmOrderedPatches*& w : m_windows) {
        if (!w) continue;
        w->OnClosed = nullptr;
        delete w;
        w = nullptr;
    }
}

void TPatchesForm::RefreshRows()
{
    const Song* song = m_env.Doc ? &m_env.Doc->song() : nullptr;
    for (int s = 0; s < 16; ++s) {
        const bool active = song && song->MidiFileLoaded && song->MidiData[size_t(s)].Active;
        const int channel = m_env.Output ? m_env.Output->StripChannel(s) : s;
        QLabel* ch = L_MidiChannel[size_t(s)];
        ch->setText(QString::number(channel + 1));
        ch->setStyleSheet(channel != s ? QStringLiteral("color: #00FFFF;") : QString());
        QLabel* name = L_Patch[size_t(s)];
        QString text;
        if (active && song->MidiData[size_t(s)].Patch >= 0 && m_env.StripName) text = m_env.StripName(s);
        // A label shows "&" only when it is doubled.
        const int amp = int(text.indexOf(QLatin1Char('&')));
        if (amp >= 0) text.insert(amp, QLatin1Char('&'));
        name->setText(text);
        name->setEnabled(active);
    }
}

TGmOrderedPatches* TPatchesForm::browserWindow(int code) const { return m_windows[size_t(GmBrowserCode(code))]; }

TGmOrderedPatches* TPatchesForm::ensureBrowserWindow(int code)
{
    const int c = GmBrowserCode(code);
    if (m_windows[size_t(c)]) return m_windows[size_t(c)];
    TSoundBrowser* b = m_browsers.browserFor(c);
    if (!b) return nullptr;
    auto* w = new TGmOrderedPatches(*b, german(m_env), this);
    w->OnClosed = [this] { m_browsers.DisplayedMidiIndex = -1; };
    w->ForwardKey = [this](QKeyEvent* e, bool press) {
        if (m_env.ForwardKey) m_env.ForwardKey(e, press);
    };
    w->OnSaveToRevoicer = [this, w] {
        if (!m_env.SaveToRevoicer) return;
        NameQuerySettings names;
        names.GermanLanguage = german(m_env);
        names.AutoProgChange = m_env.AutoProgChange && m_env.AutoProgChange();
        m_env.SaveToRevoicer(w->browser().ChoiceAsRule(names));
    };
    m_windows[size_t(c)] = w;
    return w;
}

void TPatchesForm::DisplayInstrumentPatches(int strip, bool show)
{
    if (strip < 0 || strip > 15) return;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    // The window exists before its opener runs: a route chosen after the
    // song was opened gets its browser now.
    TGmOrderedPatches* w = ensureBrowserWindow(code);
    QString message;
    m_browsers.Prepare(strip, show, &message);
    if (w) w->ShowState();
    if (show && !message.isEmpty() && m_env.ShowMessage) m_env.ShowMessage(message);
    if (show) UpdateInstrumentPatches();
}

void TPatchesForm::UpdateInstrumentPatches()
{
    const int shown = GmBrowserCode(m_browsers.InstrumentValue);
    for (int c = 0; c < 106; ++c) {
        TGmOrderedPatches* w = m_windows[size_t(c)];
        if (!w) continue;
        if (c == shown) {
            w->show();
            w->raise();
            w->activateWindow();
        } else if (w->isVisible()) {
            // Hiding another browser must not end the strip shown now.
            const int keep = m_browsers.DisplayedMidiIndex;
            w->hide();
            m_browsers.DisplayedMidiIndex = keep;
        }
    }
}

void TPatchesForm::L_Patch00DblClick(int strip) { OpenStripBrowser(strip); }

void TPatchesForm::OpenStripBrowser(int strip)
{
    if (!m_env.Doc || strip < 0 || strip > 15) return;
    const Song& song = m_env.Doc->song();
    if (!song.MidiFileLoaded) return;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    if (!d.Active || d.Patch < 0) return;
    const int mainCode = m_env.MainCode ? m_env.MainCode() : 0;
    const int shown = m_browsers.DisplayedMidiIndex;
    if (CancelsBeforeOpen(mainCode)) {
        if (strip == shown) return;
        if (shown >= 0) {
            // The strip shown so far gets back the sound it had when its browser opened.
            TGmOrderedPatches* w = browserWindow(m_env.StripCode ? m_env.StripCode(shown) : 0);
            if (w && w->isVisible()) w->Btn_CancelClick();
        }
    }
    m_browsers.DisplayedMidiIndex = strip;
    DisplayInstrumentPatches(strip, true);
}

void TPatchesForm::L_Patch00MouseUp(int strip, Qt::MouseButton button, const QPoint& globalPos)
{
    if (!m_env.Doc || button != Qt::RightButton || strip < 0 || strip > 15) return;
    const Song& song = m_env.Doc->song();
    if (!song.MidiFileLoaded) return;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    if (!d.Active || d.PatchEvent) return;
    InsertPatchMidiIndex = strip;
    PopupMenu_InsertPatch->popup(globalPos);
}

void TPatchesForm::PM_InsertPatchClick()
{
    const int s = InsertPatchMidiIndex;
    if (s < 0 || s > 15) return;
    if (m_env.AskYesNo && !m_env.AskYesNo(InsertPatchQuestion(german(m_env), s))) return;
    if (m_env.InsertPatch) m_env.InsertPatch(s, kInsertPatchPosition);
    RefreshRows();
}

void TPatchesForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (m_env.ForwardKey) m_env.ForwardKey(e, true);
}

void TPatchesForm::keyReleaseEvent(QKeyEvent* e)
{
    if (m_env.ForwardKey) m_env.ForwardKey(e, false);
}

void TPatchesForm::HideBrowsers()
{
    for (TGmOrderedPatches* w : m_windows)
        if (w) w->hide();
}

void TPatchesForm::ShowSaveToRevoicer(bool on)
{
    const int code = m_env.MainCode ? m_env.MainCode() : 0;
    if (code <= 0 || code > 105) return;  // the General MIDI browser has no such button
    TGmOrderedPatches* w = m_windows[size_t(GmBrowserCode(code))];
    if (!w || !w->isVisible()) return;
    w->browser().SaveToRevoicerVisible = on && w->browser().View != BrowserView::Kits;
    w->ShowState();
}

void TPatchesForm::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (OnClosed) OnClosed();
}

}  // namespace vlx
