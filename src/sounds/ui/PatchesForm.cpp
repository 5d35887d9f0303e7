#include "sounds/ui/PatchesForm.h"

#include "core/EffectModelTable.h"
#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "effects/EffectEditorParts.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/SoundSetData.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/SoundBrowserForm.h"
#include "sounds/ui/GmStructureForm.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/RolandGrouped.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>

#include <utility>

namespace vlx {

namespace {

// A label that reports double-clicks, pressed and released mouse buttons.
class RowLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> DoubleClicked;
    std::function<void(Qt::MouseButton, QPoint)> Released;
    std::function<void()> Pressed;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (Pressed) Pressed();
        QLabel::mousePressEvent(e);
    }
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
constexpr int kChannelWidth = 14;  // "16" right-aligned


template <class Window>
void hideAllWindows(const std::array<Window*, 106>& windows)
{
    for (Window* w : windows)
        if (w) w->hide();
}

// The windows go without telling the form they closed.
template <class Window>
void deleteWindows(std::array<Window*, 106>& windows)
{
    for (Window*& w : windows) {
        if (!w) continue;
        w->OnClosed = nullptr;
        delete w;
        w = nullptr;
    }
}

}  // namespace

TPatchesForm::TPatchesForm(SoundWindowEnv& env, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_env(env), m_browsers(env)
{
    setObjectName(QStringLiteral("TPatchesForm"));
    setWindowTitle(QStringLiteral("Patches"));
    setFixedSize(280, 294);
    // The dark skin the switch and label colours are chosen for.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(48, 50, 56));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 122, 128));
    setPalette(dark);
    setAutoFillBackground(true);
    for (int s = 0; s < 16; ++s) {
        auto* ch = new QLabel(QString::number(s + 1), this);
        ch->setObjectName(QStringLiteral("L_MidiChannel%1").arg(s, 2, 10, QLatin1Char('0')));
        ch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ch->setGeometry(22, 16 + kRowPitch * s, kChannelWidth, kRowPitch);
        L_MidiChannel[size_t(s)] = ch;
        auto* name = new RowLabel(QStringLiteral("Piano"), this);
        name->setObjectName(QStringLiteral("L_Patch%1").arg(s, 2, 10, QLatin1Char('0')));
        name->setGeometry(48, 16 + kRowPitch * s, 224, kRowPitch);
        name->setCursor(Qt::PointingHandCursor);
        name->DoubleClicked = [this, s] { L_Patch00DblClick(s); };
        name->Released = [this, s](Qt::MouseButton b, QPoint p) { L_Patch00MouseUp(s, b, p); };
        L_Patch[size_t(s)] = name;

        const int y = 16 + kRowPitch * s;
        auto* sw = new RowLabel(this);
        sw->setObjectName(QStringLiteral("MotifInsert%1").arg(s, 2, 10, QLatin1Char('0')));
        sw->setGeometry(36, y, 10, 15);
        sw->setCursor(Qt::PointingHandCursor);
        sw->setAutoFillBackground(true);
        sw->Pressed = [this, s] { MotifInsert00MouseDown(s); };
        sw->hide();
        MotifInsert[size_t(s)] = sw;
        struct L {
            std::array<QLabel*, 16>* list;
            const char* name;
            const char* text;
            int x, w;
        } labels[] = {{&L_MotifInsertA, "L_MotifInsertA", "A", 50, 12},
                      {&L_MotifInsertConnect, "L_MotifInsertConnect", "->", 62, 22},
                      {&L_MotifInsertB, "L_MotifInsertB", "B", 84, 12}};
        for (const L& l : labels) {
            auto* lab = new RowLabel(QLatin1String(l.text), this);
            lab->setObjectName(QLatin1String(l.name) + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')));
            lab->setGeometry(l.x, y, l.w, kRowPitch);
            lab->setAlignment(Qt::AlignCenter);
            lab->setCursor(Qt::PointingHandCursor);
            if (l.list == &L_MotifInsertA) lab->Pressed = [this, s] { L_MotifInsertAB00MouseDown(s, false); };
            else if (l.list == &L_MotifInsertB) lab->Pressed = [this, s] { L_MotifInsertAB00MouseDown(s, true); };
            else lab->Pressed = [this, s] { L_MotifInsertConnect00MouseDown(s); };
            lab->hide();
            (*l.list)[size_t(s)] = lab;
        }
    }
    PopupMenu_InsertPatch = new QMenu(this);
    PopupMenu_InsertPatch->setObjectName(QStringLiteral("PopupMenu_InsertPatch"));
    QAction* item = PopupMenu_InsertPatch->addAction(InsertPatchMenuText(german()));
    item->setObjectName(QStringLiteral("PM_InsertPatch"));
    connect(item, &QAction::triggered, this, &TPatchesForm::PM_InsertPatchClick);

    if (m_env.Doc) {
        SongNotifier& n = m_env.Doc->notifier();
        connect(&n, &SongNotifier::songReplaced, this, [this] {
            m_browsers.DisplayedMidiIndex = -1;
            hideAllWindows(m_windows);
            m_rowsStale = false;
            RefreshRows();
            ShowMotifControls();
        });
        connect(&n, &SongNotifier::tracksChanged, this, [this] {
            // A browser that writes its choice at once changes the song with
            // every click. Asking every strip's name then, mid-choice, could
            // let the sound converter rewrite other strips' programs; the
            // rows wait for OK or Cancel.
            const int shown = m_browsers.DisplayedMidiIndex;
            const BrowserWindowFrame* w = shown >= 0 ? windowOf(m_browsers.InstrumentValue) : nullptr;
            if (w && w->isVisible()) {
                m_rowsStale = true;
                return;
            }
            RefreshRows();
        });
        connect(&n, &SongNotifier::channelStateChanged, this, [this](int strip) {
            // Only the strip's own row: asking the other strips' names again
            // could let the sound converter rewrite their programs.
            RefreshRow(strip);
            // The mixer's solo buttons change the strip a browser shows: its Solo box follows.
            const int shown = m_browsers.DisplayedMidiIndex;
            if (shown < 0 || shown != strip || !m_env.Doc) return;
            BrowserWindowFrame* w = windowOf(m_browsers.InstrumentValue);
            if (!w || !w->isVisible()) return;
            w->frame().SoloTick = m_env.Doc->song().MidiData[size_t(shown)].Solo;
            w->ShowState();
        });
    }
    RefreshRows();
}

TPatchesForm::~TPatchesForm()
{
    // The Yamaha browser windows keep their height for the next start.
    for (BrowserWindowFrame* w : m_windows)
        if (auto* g = qobject_cast<TGroupedBrowserForm*>(w)) g->StoreHeight();
    // The browser windows use the browsers this window owns: they go first.
    deleteWindows(m_windows);
}

void TPatchesForm::RefreshRows()
{
    for (int s = 0; s < 16; ++s) RefreshRow(s);
}

void TPatchesForm::RefreshRow(int s)
{
    if (s < 0 || s > 15) return;
    const Song* song = m_env.Doc ? &m_env.Doc->song() : nullptr;
    const bool active = song && song->MidiFileLoaded && song->MidiData[size_t(s)].Active;
    const int channel = m_env.Output ? m_env.Output->StripChannel(s) : s;
    QLabel* ch = L_MidiChannel[size_t(s)];
    ch->setText(QString::number(channel + 1));
    QLabel* name = L_Patch[size_t(s)];
    // The mixer's active strip stands out in yellow; a strip on another
    // channel than its own shows its channel in aqua.
    const bool current = m_env.ActiveStrip && m_env.ActiveStrip() == s;
    const QString yellow = QStringLiteral("color: #FFFF00;");
    const bool redirected = channel != s && (!m_env.StripRedirectColour || m_env.StripRedirectColour(s));
    ch->setStyleSheet(current ? yellow : redirected ? QStringLiteral("color: #00FFFF;") : QString());
    name->setStyleSheet(current ? yellow : QString());
    QString text;
    if (active && song->MidiData[size_t(s)].Patch >= 0 && m_env.StripName) text = m_env.StripName(s);
    name->setText(text);  // a plain label: the sound's own "&" as it is
    name->setEnabled(active);
}

bool TPatchesForm::ChannelSoloThroughBrowser(int channel)
{
    TSoundBrowser* b = m_browsers.channelSoloBrowser(channel);
    if (!b) return false;
    b->CB_SoloMouseDown();
    for (BrowserWindowFrame* w : m_windows)
        if (w && &w->frame() == b) w->ShowState();
    return true;
}

void TPatchesForm::L_Patch00DblClick(int strip) { OpenStripBrowser(strip); }

void TPatchesForm::OpenStripBrowser(int strip, bool fromVolumeSlider)
{
    if (!m_env.Doc || strip < 0 || strip > 15) return;
    const Song& song = m_env.Doc->song();
    if (!song.MidiFileLoaded) return;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    if (!d.Active || d.Patch < 0) return;
    const int mainCode = m_env.MainCode ? m_env.MainCode() : 0;
    const int shown = m_browsers.DisplayedMidiIndex;
    if (fromVolumeSlider ? VolumeSliderCancelsBrowser(mainCode) : BrowserCancelsBeforeOpen(mainCode)) {
        if (strip == shown) return;
        if (shown >= 0) {
            // The strip shown so far in the main output's browser gets back
            // the sound it had when that browser opened; a browser of
            // another route keeps its strip's choice.
            if (BrowserWindowFrame* w = windowOf(mainCode); w && w->isVisible()) w->Btn_CancelClick();
        }
    }
    // Asked again for the strip its browser shows: the visit goes on, so
    // that Cancel still gives back the song the browser opened on.
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    const BrowserWindowFrame* open = windowOf(code);
    ShowStripBrowser(strip, strip == shown && open && open->isVisible());
}

void TPatchesForm::ShowStripBrowser(int strip, bool continuesVisit)
{
    if (strip < 0 || strip > 15) return;
    m_browsers.DisplayedMidiIndex = strip;
    DisplayInstrumentPatches(strip, true, continuesVisit);
}

void TPatchesForm::CancelBrowserOf(int code)
{
    if (BrowserWindowFrame* w = windowOf(code); w && w->isVisible()) w->Btn_CancelClick();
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

void TPatchesForm::SetPatchRow(int strip, const QString& text)
{
    if (strip >= 0 && strip < 16) L_Patch[size_t(strip)]->setText(text);
}

void TPatchesForm::PM_InsertPatchClick()
{
    const int s = InsertPatchMidiIndex;
    if (s < 0 || s > 15) return;
    if (m_env.AskYesNo && !m_env.AskYesNo(InsertPatchQuestion(german(), s))) return;
    if (m_env.InsertPatch) m_env.InsertPatch(s, kInsertPatchPosition);
    RefreshRow(s);
}

namespace {

QString colourCss(uint32_t argb, bool fill)
{
    const QColor c = QColor::fromRgba(argb);
    return (fill ? QStringLiteral("background-color: %1;") : QStringLiteral("color: %1;")).arg(c.name());
}

}  // namespace

MotifClickGate TPatchesForm::motifGate(int row) const
{
    MotifClickGate g;
    const Song* song = m_env.Doc ? &m_env.Doc->song() : nullptr;
    g.SongLoaded = song && song->MidiFileLoaded;
    g.MotifEditing = Motif.MotifEditing && Motif.MotifEditing();
    g.StripActive = song && row >= 0 && row < 16 && song->MidiData[size_t(row)].Active;
    return g;
}

void TPatchesForm::ShowMotifControls()
{
    const int code = Motif.MainCode ? Motif.MainCode() : 0;
    const EffectModelDesc* model = EffectModel(code);
    const bool switches = Motif.Sysex && Motif.AutoSysex && Motif.AutoSysex() && HasMotifEffectTrack(code);
    const bool editing = Motif.MotifEditing && Motif.MotifEditing();
    const bool labels = switches && model->Motif && editing;
    // Each row reads switch, labels, channel, name: the switch and its labels
    // stand left of the channel number, the names start where the left column
    // ends. The window widens with Motif effect editing only, the switches
    // alone fit.
    setFixedSize(switches && editing ? 310 : 280, 294);
    const int switchX = labels ? 17 : 13;
    const int channelX = labels ? 94 : (switches ? 34 : 22);
    // The Motif-Rack ES (Motif settings without the XS/XF insertion pair)
    // starts its names at the left column's edge unless editing.
    const bool rackES = model && model->Switch == EffectFamilySwitch::Motif && !model->Motif;
    const int nameX = labels ? 119 : (switches && (editing || !rackES) ? 60 : 48);
    for (int s = 0; s < 16; ++s) {
        const int y = L_Patch[size_t(s)]->y();
        MotifInsert[size_t(s)]->setVisible(switches);
        if (switches) MotifInsert[size_t(s)]->move(switchX, MotifInsert[size_t(s)]->y());
        int x = switchX + 14;
        for (QLabel* l : {L_MotifInsertA[size_t(s)], L_MotifInsertConnect[size_t(s)], L_MotifInsertB[size_t(s)]}) {
            l->setVisible(labels);
            l->move(x, l->y());
            x += l->width();
        }
        L_MidiChannel[size_t(s)]->setGeometry(channelX, y, kChannelWidth, kRowPitch);
        L_Patch[size_t(s)]->setGeometry(nameX, y, width() - nameX - 8, kRowPitch);
        if (switches) paintMotifRow(s);
    }
}

void TPatchesForm::paintMotifRow(int row)
{
    if (!Motif.Sysex) return;
    MotifInsertState* rack = Motif.Rack ? Motif.Rack() : nullptr;
    const MotifRowLook look =
        MotifRowLookFor(*Motif.Sysex, row, rack ? &rack->Inserts : nullptr, rack ? &rack->Connection : nullptr);
    MotifInsert[size_t(row)]->setStyleSheet(colourCss(look.Fill, true));
    L_MotifInsertA[size_t(row)]->setStyleSheet(colourCss(look.A, false));
    L_MotifInsertConnect[size_t(row)]->setStyleSheet(colourCss(look.Connect, false));
    L_MotifInsertB[size_t(row)]->setStyleSheet(colourCss(look.B, false));
    if (!look.ConnectText.isEmpty()) L_MotifInsertConnect[size_t(row)]->setText(look.ConnectText);
}

void TPatchesForm::ShowMotifMarks(const std::array<MotifPartMarks, 16>& marks)
{
    for (size_t p = 0; p < marks.size(); ++p) {
        QLabel* a = L_MotifInsertA[p];
        QLabel* b = L_MotifInsertB[p];
        QLabel* c = L_MotifInsertConnect[p];
        if (!a || !b || !c) continue;
        const MotifPartMarks& m = marks[p];
        a->setStyleSheet(colourCss(m.ColourA, false));
        a->setToolTip(m.TagA);
        b->setStyleSheet(colourCss(m.ColourB, false));
        b->setToolTip(m.TagB);
        c->setStyleSheet(colourCss(m.ConnectionColour, false));
        c->setText(m.Connection);
    }
}

void TPatchesForm::MotifInsert00MouseDown(int row)
{
    if (!Motif.Sysex || !m_env.Doc || row < 0 || row > 15) return;
    const MotifSwitchChange c = ToggleMotifInsert(*m_env.Doc, *Motif.Sysex, row, Motif.Send);
    if (c == MotifSwitchChange::Refused) return;
    // A part switched off closes its insertion editors.
    if (c == MotifSwitchChange::SwitchedOff && Motif.Rack && Motif.Rack() && Motif.MotifEditing &&
        Motif.MotifEditing() && Motif.InsertEditor)
        for (int ab = 0; ab < 2; ++ab)
            if (IEffectWindow* w = Motif.InsertEditor(2 * row + ab)) w->SetShown(false);
    paintMotifRow(row);
}

void TPatchesForm::L_MotifInsertAB00MouseDown(int row, bool b)
{
    if (!Motif.Sysex || !MotifLabelClickAllowed(*Motif.Sysex, row, motifGate(row))) return;
    if (!Motif.Rack || !Motif.Rack() || !Motif.InsertEditor) return;
    IEffectWindow* w = Motif.InsertEditor(2 * row + (b ? 1 : 0));
    if (!w) return;
    if (auto* f = dynamic_cast<IEffectParameterFocus*>(w)) f->SetActiveParameter(1);
    w->SetShown(!w->IsShown());
}

void TPatchesForm::L_MotifInsertConnect00MouseDown(int row)
{
    if (!Motif.Sysex || !m_env.Doc) return;
    MotifInsertState* rack = Motif.Rack ? Motif.Rack() : nullptr;
    if (!rack) return;
    if (StepMotifInsertConnection(*m_env.Doc, *Motif.Sysex, row, motifGate(row), rack->Inserts, rack->Connection))
        paintMotifRow(row);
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
    for (BrowserWindowFrame* w : m_windows)
        if (w) w->hide();
}

void TPatchesForm::ShowSaveToRevoicer(bool on)
{
    const int code = m_env.MainCode ? m_env.MainCode() : 0;
    if (IsGeneralMidiSet(code)) return;  // the General MIDI browser has no such button
    if (TGroupedBrowserForm* kw = groupedWindow(code)) {
        if (!kw->isVisible()) return;
        kw->browser().SaveToRevoicerVisible = on && kw->browser().Policy.HasSaveToRevoicer && !kw->browser().View.KitMode;
        kw->ShowState();
        return;
    }
    if (TSoundBrowserForm* sw = setWindow(code)) {
        if (!sw->isVisible()) return;
        // The launcher shows the button exactly when the kit list is hidden.
        // A refused bank may leave the kits of the last opening on screen, or
        // hide them under a kit-view mode, so the lists shown decide.
        sw->browser().SaveToRevoicerVisible =
            on && sw->browser().Policy.HasSaveToRevoicer && !ShownLists(sw->browser().View).Kits;
        sw->ShowState();
        return;
    }
    // The banked GM sets and the Sound Canvas sets share one window kind.
    TGmStructureForm* gw = structureWindow(code);
    if (!gw) gw = canvasWindow(code);
    if (gw) {
        if (!gw->isVisible()) return;
        gw->browser().SaveToRevoicerVisible = on && gw->browser().Policy.HasSaveToRevoicer &&
                                              gw->browser().View.Shown != GmStructureView::Mode::Kits;
        gw->ShowState();
        return;
    }
    TGmOrderedPatches* w = browserWindow(code);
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
