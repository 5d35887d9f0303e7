/*
 * Builds the mixer's strip buttons, meters, transposition, velocity and popup controls and
 * connects them to the panel's handlers. The constructor first makes sure there is a player, then
 * builds the controls and wires the sliders the host supplies, and then subscribes to the song's
 * notifier, so that edits made elsewhere refresh the same displays. Keys and activation changes
 * arrive through a filter on the whole application, and a repeating timer steps the active strip's
 * velocity offset. The flags fFollowing and fShowing are raised while the code here refreshes a
 * strip or puts a controller slider back itself.
 */
#include "mixer/ui/MixerPanel.h"

#include "controls/ui/SliderFactory.h"
#include "mixer/MixerContext.h"
#include "mixer/PatchNameDisplay.h"
#include "mixer/AddChannelTrack.h"
#include "mixer/SoloMute.h"
#include "mixer/StripEdit.h"
#include "mixer/StripRouting.h"
#include "mixer/StripSelect.h"
#include "mixer/Transposition.h"
#include "mixer/VelocityEdit.h"
#include "mixer/VolumeScaling.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanelRows.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace vlx {

using mixerpanel::kPanelRows;
using mixerpanel::PanelRow;
using mixerpanel::two;

// Hands the application's key events and its changes of the active window
// to the mixer (and nothing else).
class TAppKeyFilter : public QObject {
public:
    explicit TAppKeyFilter(TMixerPanel& mixer) : fMixer(mixer) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        // The mixer's answer is the filter's result: true stops the key here, false lets it go on
        // to the watched object.
        case QEvent::KeyRelease: return fMixer.MainWindowKeyEvent(watched, static_cast<QKeyEvent*>(event));
        case QEvent::WindowActivate:
        // Activation changes are only observed. Returning false lets the windows handle them as
        // usual.
        case QEvent::ApplicationStateChange: fMixer.ActivationEvent(watched, event); return false;
        default: return false;
        }
    }

private:
    // A plain reference, so the filter must not outlive the panel. The panel owns it and takes it
    // off the application in its destructor.
    TMixerPanel& fMixer;
};

TMixerPanel::TMixerPanel(MixerContext& context, TMixerPanelHost host) : main(std::move(host)), ctx(context)
{
    setObjectName(QStringLiteral("MixerPanel"));
    // Whether the panel makes a player depends on the order of set-up: a player attached to the
    // context beforehand is used as it is.
    if (!ctx.Player) {
        // A player without ports keeps the pending values and offsets until
        // the program attaches its own.
        fOwnPlayer = std::make_unique<TMidiPlayer>(ctx.song, ctx.MidiRouting, nullptr);
        // The context holds a bare pointer while fOwnPlayer keeps the ownership, which is why the
        // destructor has to clear it.
        ctx.Player = fOwnPlayer.get();
    }
    // The controls come before the subscriptions below, whose handlers write to them.
    BuildControls();
    WireSliders();
    // A strip's channel can change under the mixer (the channel exchange).
    // Solos and mutes switched elsewhere (a sound browser, a drum editor)
    // light the strips' buttons too.
    connect(&ctx.doc.notifier(), &SongNotifier::channelStateChanged, this, [this](int s) {
        ShowStripChannel(s);
        ShowSoloAndMute();
        // A strip a tool brought into use (a drum split) shows its volume at once.
        if (ctx.song.MidiFileLoaded && !fFollowing) {
            // ShowStrip runs under this flag, so a channel notice that arrives while it works
            // still updates the channel and the lamps but does not start ShowStrip a second time.
            fFollowing = true;
            ShowStrip(s);
            fFollowing = false;
        }
    });
    // A strip shown under another name (its channel moved): every view that
    // names it (the hint, the overview's row, the effect editors' part
    // menus) reads it again.
    connect(&ctx.doc.notifier(), &SongNotifier::stripNameChanged, this, [this](int s) {
        // The overview window is asked for only when DisplayPatchName is not set; otherwise null
        // is passed in its place. Strip numbers outside 0..15 are ignored.
        if (ctx.song.MidiFileLoaded && s >= 0 && s < 16)
            showStripName(s, DisplayPatchName ? nullptr : ControllerForm());
    });
    // Whoever edited the song, the strips show it.
    connect(&ctx.doc.notifier(), &SongNotifier::tracksChanged, this, [this] { SongEdited(); });
    // The mixer's keys work wherever the focus is in the main window: the
    // application's key events are looked at before any control takes them.
    fAppKeys = std::make_unique<TAppKeyFilter>(*this);
    qApp->installEventFilter(fAppKeys.get());
    // The timer repeats until its handler or other code stops it; each tick is one step of
    // fVelocityDelta for the strip that is active at that moment.
    VelocityTimer.setSingleShot(false);
    connect(&VelocityTimer, &QTimer::timeout, this, [this] {
        const int a = ctx.mixer.ActiveMidiIndex;
        const int v = VelocityOffset(ctx, a);
        // Only the limit in the direction of travel ends the run: at +kMaxVelocityOffset a
        // positive delta stops, while a negative one still moves away from the limit.
        if ((fVelocityDelta < 0 && v <= -kMaxVelocityOffset) || (fVelocityDelta > 0 && v >= kMaxVelocityOffset) ||
            a < 0) {
            VelocityTimer.stop();
            return;
        }
        StepVelocityOffset(ctx, a, fVelocityDelta);
        ShowVelocity(a);
        // Whatever interval the timer was started with, the steps after the first follow every 100
        // ms. The first delay can therefore differ from the repeat rate.
        VelocityTimer.setInterval(100);
    });
}

TMixerPanel::~TMixerPanel()
{
    // The filter comes off before the members are destroyed, as a key event during the teardown
    // would otherwise be handed to a panel that is partly gone.
    qApp->removeEventFilter(fAppKeys.get());
    // Cleared only while the context still points to the panel's own player, which is about to be
    // destroyed. A player attached since then stays in place.
    if (fOwnPlayer && ctx.Player == fOwnPlayer.get())
        ctx.Player = nullptr;
}

// Read from the context on each call and not kept, because the program can attach another player
// after the panel was built.
TMidiPlayer* TMixerPanel::player() const { return ctx.Player; }

// ---------------------------------------------------------------------------
// Building

void TMixerPanel::BuildControls()
{
    QWidget* sliders = main.Panel_Sliders;
    for (int n = 0; n < 16; ++n) {
        // Strips are 37 pixels apart: strip 0 starts at x 73 and strip 15 at 73 + 37 * 15 = 628.
        // The other offsets within a strip are relative to this x.
        const int x = 73 + 37 * n;
        TransposePlus[size_t(n)] = new TStripButton(sliders, QStringLiteral("TransposePlus") + two(n),
                                                    QRect(x + 4, 2, 23, 11), QStringLiteral("TransposePlusOff"), n);
        TransposeMinus[size_t(n)] = new TStripButton(sliders, QStringLiteral("TransposeMinus") + two(n),
                                                     QRect(x + 4, 14, 23, 11), QStringLiteral("TransposeMinusOff"), n);
        L_StripName[size_t(n)] = new TTurnedLabel(sliders, QStringLiteral("L_StripName") + two(n), QRect(x - 2, 27, 16, 64));
        Vol1Gauge[size_t(n)] = new TLevelMeter(sliders, QStringLiteral("Vol1Gauge") + two(n), QRect(x + 16, 27, 14, 64), n);
        QLabel* marker = new QLabel(QString::number(n + 1));
        marker->setObjectName(QStringLiteral("L_MChannel") + two(n));
        QFont small = marker->font();
        small.setPointSize(6);
        marker->setFont(small);
        marker->setStyleSheet(QStringLiteral("color: #00FFFF;"));
        Vol1Gauge[size_t(n)]->setMarker(marker);  // in the meter's top band, above the segments
        marker->hide();
        L_MChannel[size_t(n)] = marker;
        Btn_Mute[size_t(n)] = new TStripButton(sliders, QStringLiteral("Btn_Mute") + two(n), QRect(x, 93, 14, 14),
                                               QStringLiteral("LED off"), n);
        Btn_Solo[size_t(n)] = new TStripButton(sliders, QStringLiteral("Btn_Solo") + two(n), QRect(x + 16, 93, 14, 14),
                                               QStringLiteral("LED off"), n);
        Btn_Rec[size_t(n)] = new TStripButton(sliders, QStringLiteral("Btn_Rec") + two(n), QRect(x + 8, 385, 14, 14),
                                              QStringLiteral("LED off"), n);
        // This label belongs to the main window and is looked up by its object name. When the
        // window has none, the array entry is null, so code that uses L_MidiChannel must check it.
        QLabel* ch = main.Window->findChild<QLabel*>(QStringLiteral("L_MidiChannel") + two(n));
        if (ch) {
            ch->installEventFilter(this);
            ch->setCursor(Qt::PointingHandCursor);
        }
        L_MidiChannel[size_t(n)] = ch;
        // The panel's own eventFilter sees the events of these labels. They are used without a
        // null check, so the host must have filled both arrays for all 16 strips before the panel
        // is constructed.
        main.L_VolumeValue[size_t(n)]->installEventFilter(this);
        main.L_Velocity[size_t(n)]->installEventFilter(this);
        main.L_Velocity[size_t(n)]->setText(QStringLiteral("0"));

        connect(Btn_Mute[size_t(n)], &TStripButton::mouseDown, this,
                [this](TStripButton* b, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
                    MuteMouseDown(b->Tag(), button, shift);
                });
        connect(Btn_Solo[size_t(n)], &TStripButton::mouseDown, this,
                [this](TStripButton* b, Qt::MouseButton, Qt::KeyboardModifiers shift) { SoloMouseDown(b->Tag(), shift); });
        connect(Btn_Rec[size_t(n)], &TStripButton::mouseDown, this,
                [this](TStripButton* b, Qt::MouseButton button, Qt::KeyboardModifiers) { RecMouseDown(b->Tag(), button); });
        connect(TransposePlus[size_t(n)], &TStripButton::mouseDown, this,
                [this](TStripButton* b, Qt::MouseButton, Qt::KeyboardModifiers) { TransposeMouseDown(b->Tag(), +1); });
        connect(TransposeMinus[size_t(n)], &TStripButton::mouseDown, this,
                [this](TStripButton* b, Qt::MouseButton, Qt::KeyboardModifiers) { TransposeMouseDown(b->Tag(), -1); });
        // Both directions share one release handler: the press passes +1 or -1, while the release
        // needs no more than the strip.
        for (TStripButton* b : {TransposePlus[size_t(n)], TransposeMinus[size_t(n)]})
            connect(b, &TStripButton::mouseUp, this,
                    [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers) { TransposeMouseUp(s->Tag()); });
        connect(Vol1Gauge[size_t(n)], &TLevelMeter::mouseDown, this, [this](TLevelMeter* m, Qt::MouseButton button) {
            // Only the left button selects a strip, and only with a song loaded.
            if (button == Qt::LeftButton && ctx.song.MidiFileLoaded)
                SetMidiChannel(m->Tag());
        });
        connect(Vol1Gauge[size_t(n)], &TLevelMeter::doubleClicked, this,
                [this](TLevelMeter* m) { MeterDblClick(m->Tag()); });
    }
    L_Rec = new QLabel(QStringLiteral("REC"), sliders);
    L_Rec->setObjectName(QStringLiteral("L_Rec"));
    L_Rec->setGeometry(27, 383, 40, 18);
    ShowRecLamp(false);
    // At the record row's right end, on the line of the REC lamp it lights.
    L_OctaveRight = new TClickLabel(sliders, QStringLiteral("L_OctaveRight"), QRect(73 + 37 * 16, 383, 60, 18),
                                    QStringLiteral("OCTAVE"));
    // Press and release are reported separately, true and then false, so the receiver can treat
    // the label as a held key.
    connect(L_OctaveRight, &TClickLabel::mouseDown, this, [this](TClickLabel*, Qt::MouseButton, Qt::KeyboardModifiers) {
        if (OnOctaveRight) OnOctaveRight(true);
    });
    connect(L_OctaveRight, &TClickLabel::mouseUp, this, [this](TClickLabel*, Qt::MouseButton, Qt::KeyboardModifiers) {
        if (OnOctaveRight) OnOctaveRight(false);
    });
    L_MuteLeft = new TClickLabel(sliders, QStringLiteral("L_MuteLeft"), QRect(27, 91, 40, 18), QStringLiteral("MUTE"));
    connect(L_MuteLeft, &TClickLabel::mouseDown, this, [this](TClickLabel* l, Qt::MouseButton, Qt::KeyboardModifiers) {
        // The look toggle: the standard look, and back to the program's own.
        const bool standard = l->property("Tag").toInt() == 0;
        // The tag holds the current look: at 0 a click asks for the standard look and stores 1, at
        // 1 it asks for the program's own and stores 0.
        if (SwitchPanelLook) SwitchPanelLook(standard);
        l->setProperty("Tag", standard ? 1 : 0);
    });

    // The active strip's displays.
    L_MidiChannelBig = new QLabel(QStringLiteral("1"), main.DisplayPanel);
    L_MidiChannelBig->setObjectName(QStringLiteral("L_MidiChannel"));
    L_MidiChannelBig->setGeometry(560, 50, 80, 34);
    QFont big = L_MidiChannelBig->font();
    big.setPointSize(22);
    big.setBold(true);
    L_MidiChannelBig->setFont(big);
    L_MidiChannelBig->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* chCaption = new QLabel(QStringLiteral("Channel"), main.DisplayPanel);
    chCaption->setObjectName(QStringLiteral("L_Channel"));
    chCaption->setGeometry(560, 36, 80, 16);
    chCaption->setAlignment(Qt::AlignRight);
    // Taken from the main window by name, not created here, so it is null when the window has no
    // such label.
    L3_ActiveMidiIndex = main.Window->findChild<QLabel*>(QStringLiteral("L3_ActiveMidiIndex"));
    L3_ActiveInstrument = new QLabel(sliders);
    L3_ActiveInstrument->setObjectName(QStringLiteral("L3_ActiveInstrument"));
    L3_ActiveInstrument->setGeometry(780, 40, 225, 20);
    // Occupies the same place as L3_ActiveInstrument (x 780, 225 wide). Being created later it
    // lies on top and would cover the instrument name, so it starts hidden.
    Panel_MidiRouting = new QFrame(sliders);
    Panel_MidiRouting->setObjectName(QStringLiteral("Panel_MidiRouting"));
    Panel_MidiRouting->setFrameShape(QFrame::Box);
    Panel_MidiRouting->setGeometry(780, 38, 225, 24);
    L_MidiRouting = new TClickLabel(Panel_MidiRouting, QStringLiteral("L_MidiRouting"), QRect(4, 2, 217, 20));
    L_MidiRouting->setCursor(Qt::PointingHandCursor);
    connect(L_MidiRouting, &TClickLabel::mouseDown, this,
            [this](TClickLabel*, Qt::MouseButton, Qt::KeyboardModifiers shift) { RoutingBoxMouseDown(shift); });
    Panel_MidiRouting->hide();
    L_ControllerOverview = new TClickLabel(sliders, QStringLiteral("L_ControllerOverview"), QRect(780, 18, 100, 18),
                                           QStringLiteral("Controller"));
    L_ControllerOverview->setCursor(Qt::PointingHandCursor);
    L_ControllerOverview->setProperty("Tag", 0);
    connect(L_ControllerOverview, &TClickLabel::mouseDown, this,
            [this](TClickLabel*, Qt::MouseButton, Qt::KeyboardModifiers) { ControllerOverviewClick(); });

    // Song transposition.
    QWidget* display = main.DisplayPanel;
    auto* tcap = new QLabel(QStringLiteral("Transpose"), display);
    tcap->setObjectName(QStringLiteral("L_Transpose"));
    tcap->setGeometry(370, 78, 80, 18);
    TransposeDisplay = new QLabel(QStringLiteral("0"), display);
    TransposeDisplay->setObjectName(QStringLiteral("Transpose"));
    TransposeDisplay->setGeometry(440, 72, 41, 28);
    QFont tf = TransposeDisplay->font();
    tf.setPointSize(17);
    TransposeDisplay->setFont(tf);
    TransposeDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Transpose_Minus = new TStripButton(display, QStringLiteral("Transpose_Minus"), QRect(370, 104, 27, 27),
                                       QStringLiteral("Button off"), -1, QStringLiteral("-"));
    Transpose_Null = new TStripButton(display, QStringLiteral("Transpose_Null"), QRect(412, 104, 27, 27),
                                      QStringLiteral("Button off"), 0, QStringLiteral("0"));
    Transpose_Plus = new TStripButton(display, QStringLiteral("Transpose_Plus"), QRect(454, 104, 27, 27),
                                      QStringLiteral("Button off"), 1, QStringLiteral("+"));
    // The tags -1, 0 and 1 given above tell the common handler which of the three buttons was
    // pressed.
    for (TStripButton* b : {Transpose_Minus, Transpose_Null, Transpose_Plus})
        connect(b, &TStripButton::mouseDown, this,
                [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers) { SongTransposeClick(s->Tag()); });
    auto* itPanel = new QWidget(display);
    itPanel->setObjectName(QStringLiteral("Panel_ITModes"));
    itPanel->setGeometry(490, 91, 154, 41);
    // The setting is read here while building; it decides whether the panel with the four mode
    // buttons starts out visible.
    itPanel->setVisible(ctx.settings.IntelligentTranspose);
    for (int m = 1; m <= 4; ++m) {
        // Modes count from 1 and the array from 0. The extra pixel from mode 3 on gives x 1, 42,
        // 84 and 125, so the last button ends at 125 + 27 = 152 inside the panel's 154.
        IT_Mode[size_t(m - 1)] =
            new TStripButton(itPanel, QStringLiteral("IT_Mode%1").arg(m), QRect(1 + 41 * (m - 1) + (m > 2 ? 1 : 0), 13, 27, 27),
                             QStringLiteral("Button off"), m, QString::number(m));
        connect(IT_Mode[size_t(m - 1)], &TStripButton::mouseDown, this,
                [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers) { ITModeClick(s->Tag()); });
    }

    // The reset button: pitch bend centre, sounds and notes off on every strip.
    Btn_Reset = new TStripButton(display, QStringLiteral("Btn_Reset"), QRect(370, 148, 24, 24),
                                 QStringLiteral("LED off"), 0);
    auto* resetCaption = new QLabel(QStringLiteral("Reset"), display);
    resetCaption->setObjectName(QStringLiteral("L_Reset"));
    resetCaption->setGeometry(398, 152, 60, 16);
    connect(Btn_Reset, &TStripButton::mouseDown, this, [this](TStripButton*, Qt::MouseButton button, Qt::KeyboardModifiers) {
        if (button == Qt::LeftButton) ResetButtonClick();
    });

    // The velocity row's offset field and the velocity editor.
    E_Velocity = new QLineEdit(main.Panel_Velocities);
    E_Velocity->setObjectName(QStringLiteral("E_Velocity"));
    E_Velocity->setGeometry(0, 0, 31, 16);
    E_Velocity->setAlignment(Qt::AlignCenter);
    E_Velocity->hide();
    E_Velocity->installEventFilter(this);
    // textEdited reports the user's typing but not setText, so putting the old text back does not
    // call this handler again. fVelocityEditBackup always holds the last text accepted here, and a
    // refused entry falls back to it.
    connect(E_Velocity, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text == fVelocityEditBackup)
            return;
        if (VelocityTextAcceptable(text))
            fVelocityEditBackup = text;
        else
            E_Velocity->setText(fVelocityEditBackup);
    });
    QWidget* ve = main.VelocityEditor;
    L_VelocityNewMin = new QLabel(ve);
    L_VelocityNewMin->setObjectName(QStringLiteral("L_VelocityNewMin"));
    L_VelocityNewMin->setGeometry(13, 2, 30, 16);
    L_VelocityNewMax = new QLabel(ve);
    L_VelocityNewMax->setObjectName(QStringLiteral("L_VelocityNewMax"));
    L_VelocityNewMax->setGeometry(56, 2, 30, 16);
    // The two arrays run in parallel, and their order fixes the meaning of Sh_Velocity: 0 is the
    // minimum, 1 the mean, 2 the maximum. All three marks start at the same position.
    const char* marks[] = {"Sh_VelocityOrgMin", "Sh_VelocityOrgMean", "Sh_VelocityOrgMax"};
    const char* colours[] = {"#2040FF", "#A020C0", "#FF2020"};
    for (int i = 0; i < 3; ++i) {
        auto* f = new QFrame(ve);
        f->setObjectName(QLatin1String(marks[i]));
        f->setGeometry(40, 44, 3, 10);
        f->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(colours[i])));
        Sh_Velocity[size_t(i)] = f;
    }
    auto* chl = new QLabel(QStringLiteral("Ch"), ve);
    chl->setObjectName(QStringLiteral("L_VelocityEditorCh"));
    chl->setGeometry(2, 22, 18, 16);
    L_VelocityEditorMidiCh = new QLabel(ve);
    L_VelocityEditorMidiCh->setObjectName(QStringLiteral("L_VelocityEditorMidiCh"));
    L_VelocityEditorMidiCh->setGeometry(2, 38, 22, 16);
    auto* ok = new TClickLabel(ve, QStringLiteral("Btn_CloseVelocityEditor"), QRect(340, 20, 40, 22), QStringLiteral("OK"));
    ok->setAlignment(Qt::AlignCenter);
    ok->setFrameShape(QFrame::Box);
    connect(ok, &TClickLabel::mouseUp, this, [this](TClickLabel*, Qt::MouseButton, Qt::KeyboardModifiers) {
        CloseVelocityEditor();
    });
    // Without a range slider the whole block is passed over and the rest of the editor is still
    // built.
    if (TRangeSlider* rs = main.Sliders->VelocityRangeSlider) {
        connect(rs, &TRangeSlider::OnMinChange, this, [this] { VelocityRangeChanged(true); });
        connect(rs, &TRangeSlider::OnMaxChange, this, [this] { VelocityRangeChanged(false); });
        connect(rs, &TSkinnedSlider::OnMouseWheel, this,
                [this, rs](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool* handled) {
                    // The wheel shifts the whole range by one and keeps its width: 40..100 becomes
                    // 41..101. It stops once the leading end is at 127 or 1, so the range is not
                    // squeezed against the limit. The wheel event counts as handled even then.
                    if (delta < 0 && rs->MaxValue() < 127) {
                        // The leading end moves first, here the maximum and the minimum on the way
                        // down. With 60..60 the other order would pass through 61..60, a minimum
                        // above its maximum.
                        rs->setMaxValue(rs->MaxValue() + 1);
                        rs->setMinValue(rs->MinValue() + 1);
                    } else if (delta >= 0 && rs->MinValue() > 1) {
                        rs->setMinValue(rs->MinValue() - 1);
                        rs->setMaxValue(rs->MaxValue() - 1);
                    }
                    if (handled)
                        *handled = true;
                });
    }

    // Popups.
    PopupMenu_Channels = new QMenu(main.Window);
    PopupMenu_Channels->setObjectName(QStringLiteral("PopupMenu_Channels"));
    // The array is indexed by channel, not by position in the menu, so slot 9 is not filled here
    // and the entry for channel 11 is at index 10, although it is the tenth in the menu.
    for (int c = 0; c < 16; ++c) {
        if (c == 9)
            continue;  // the drum channel is never a target
        QAction* a = PopupMenu_Channels->addAction(QString::number(c + 1));
        a->setObjectName(QStringLiteral("PM_MidiChannel") + two(c));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, c] { ChannelItemClick(c); });
        PM_MidiChannel[size_t(c)] = a;
    }
    PopupMenu_RecTranspose = new QMenu(main.Window);
    PopupMenu_RecTranspose->setObjectName(QStringLiteral("PopupMenu_RecTranspose"));
    MidiOuts = new QMenu(main.Window);
    MidiOuts->setObjectName(QStringLiteral("MidiOuts"));
    // Both actions belong to the main window, and one that is missing is passed over. Exchange is
    // mode 0 and Mix is mode 1.
    for (const char* name : {"PMRM_Exchange", "PMRM_Mix"})
        if (QAction* a = main.Window->findChild<QAction*>(QLatin1String(name))) {
            const int mode = QLatin1String(name) == QLatin1String("PMRM_Mix") ? 1 : 0;
            connect(a, &QAction::triggered, this, [this, mode] { RecModeClick(mode); });
        }
}

// Connects the sliders made by the host. main.Sliders is dereferenced at once, so it must be set
// before the panel is constructed.
void TMixerPanel::WireSliders()
{
    TMainSliders& s = *main.Sliders;
    for (int n = 0; n < 16; ++n) {
        TCustomTrackBar* tb = s.TB_Volume[size_t(n)];
        connect(tb, &TSkinnedSlider::OnMouseDown, this,
                [this, n](TSkinnedSlider*, Qt::MouseButton b, Qt::KeyboardModifiers, qreal, qreal) { VolumeMouseDown(n, b); });
        connect(tb, &TSkinnedSlider::OnMouseUp, this, [this, tb](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) {
            // Without a song a volume slider can still be dragged, but it jumps back to 100 when
            // the button is released.
            if (!ctx.song.MidiFileLoaded)
                tb->setValue(100);
        });
    }
    connect(s.TB_MasterVol, &TSkinnedSlider::OnMouseDown, this,
            [this](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) { MasterVolMouseDown(); });
    connect(s.TB_MasterVol, &TSkinnedSlider::OnMouseUp, this,
            [this](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) { MasterVolMouseUp(); });
    for (const PanelRow& r : kPanelRows) {
        // The table names its sliders by object name, and a row whose slider is not in the window
        // is passed over.
        TCustomTrackBar* tb = main.Window->findChild<TCustomTrackBar*>(QLatin1String(r.Slider));
        if (!tb)
            continue;
        const int c = r.Controller;
        connect(tb, &TSkinnedSlider::OnMouseUp, this, [this, tb, c](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) {
            if (!ctx.song.MidiFileLoaded) {
                // The slider goes back to its controller's default when no song is loaded. The
                // flag marks this move as display only, and it must drop again right after, or
                // later moves by the user would count as display too.
                fShowing = true;
                tb->setValue(ControllerDefault(c));
                fShowing = false;
            }
        });
        if (QLabel* l = (*main.ControllerValueLabels)[tb->objectName()])
            l->installEventFilter(this);
    }
}

// Fetches the overview window from the host and connects it to the panel on the first fetch. The
// result is null when the host gives no window or one of another type, so callers must check it. A
// callback already set is kept, which makes repeated calls harmless.
TControllerForm* TMixerPanel::ControllerForm()
{
    auto* f = qobject_cast<TControllerForm*>(main.ControllerWindow(true));
    if (f && !f->OnActiveStripEdited)
        // The active strip's row moves the panel's slider of that controller:
        // when it changes, the panel stores, sends or keeps the value by its
        // own rule, so a message that goes out goes out once more.
        f->OnActiveStripEdited = [this](int c, int v) {
            // A controller without a slider on the panel is skipped here; the row's own edit in
            // the overview still goes ahead.
            if (TCustomTrackBar* tb = SliderOfController(c))
                tb->setValue(v);
        };
    return f;
}

}  // namespace vlx
