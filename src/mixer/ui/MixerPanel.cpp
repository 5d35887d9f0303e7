#include "mixer/ui/MixerPanel.h"

#include "controls/ui/SliderFactory.h"
#include "mixer/MixerContext.h"
#include "mixer/PatchNameDisplay.h"
#include "core/Lang.h"
#include "mixer/AddChannelTrack.h"
#include "mixer/SoloMute.h"
#include "mixer/StripEdit.h"
#include "mixer/StripRouting.h"
#include "mixer/StripSelect.h"
#include "mixer/Transposition.h"
#include "mixer/VelocityEdit.h"
#include "mixer/VolumeScaling.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace vlx {

namespace {

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The controller panel's rows: slider name and controller number.
struct PanelRow {
    const char* Slider;
    int Controller;
};
constexpr PanelRow kPanelRows[] = {
    {"TB_Panorama", 10},     {"TB_Expression", 11},   {"TB_Reverb", 91},       {"TB_Chorus", 93},
    {"TB_Controller71", 71}, {"TB_Controller72", 72}, {"TB_Controller73", 73}, {"TB_Controller74", 74},
    {"TB_Controller94", 94},
};

QString noSongMessage(bool de)
{
    return tr2(de, QStringLiteral("Bitte öffnen Sie ein Midifile."), QStringLiteral("Please open a midi file."));
}

}  // namespace

// Hands the application's key events to the mixer (and nothing else).
class TAppKeyFilter : public QObject {
public:
    explicit TAppKeyFilter(TMixerPanel& mixer) : fMixer(mixer) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        return fMixer.MainWindowKeyEvent(watched, static_cast<QKeyEvent*>(event));
    }

private:
    TMixerPanel& fMixer;
};

TMixerPanel::TMixerPanel(MixerContext& context, TMixerPanelHost host) : main(std::move(host)), ctx(context)
{
    setObjectName(QStringLiteral("MixerPanel"));
    if (!ctx.Player) {
        // A player without ports keeps the pending values and offsets until
        // the program attaches its own.
        fOwnPlayer = std::make_unique<TMidiPlayer>(ctx.song, ctx.MidiRouting, nullptr);
        ctx.Player = fOwnPlayer.get();
    }
    BuildControls();
    WireSliders();
    // A strip's channel can change under the mixer (the channel exchange).
    // Solos and mutes switched elsewhere (a sound browser, a drum editor)
    // light the strips' buttons too.
    connect(&ctx.doc.notifier(), &SongNotifier::channelStateChanged, this, [this](int s) {
        ShowStripChannel(s);
        ShowSoloAndMute();
    });
    // The mixer's keys work wherever the focus is in the main window: the
    // application's key events are looked at before any control takes them.
    fAppKeys = std::make_unique<TAppKeyFilter>(*this);
    qApp->installEventFilter(fAppKeys.get());
    VelocityTimer.setSingleShot(false);
    connect(&VelocityTimer, &QTimer::timeout, this, [this] {
        const int a = ctx.mixer.ActiveMidiIndex;
        const int v = VelocityOffset(ctx, a);
        if ((fVelocityDelta < 0 && v <= -kMaxVelocityOffset) || (fVelocityDelta > 0 && v >= kMaxVelocityOffset) ||
            a < 0) {
            VelocityTimer.stop();
            return;
        }
        StepVelocityOffset(ctx, a, fVelocityDelta);
        ShowVelocity(a);
        VelocityTimer.setInterval(100);
    });
}

TMixerPanel::~TMixerPanel()
{
    qApp->removeEventFilter(fAppKeys.get());
    if (fOwnPlayer && ctx.Player == fOwnPlayer.get())
        ctx.Player = nullptr;
}

TMidiPlayer* TMixerPanel::player() const { return ctx.Player; }

// ---------------------------------------------------------------------------
// Building

void TMixerPanel::BuildControls()
{
    QWidget* sliders = main.Panel_Sliders;
    for (int n = 0; n < 16; ++n) {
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
        QLabel* ch = main.Window->findChild<QLabel*>(QStringLiteral("L_MidiChannel") + two(n));
        if (ch) {
            ch->installEventFilter(this);
            ch->setCursor(Qt::PointingHandCursor);
        }
        L_MidiChannel[size_t(n)] = ch;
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
        for (TStripButton* b : {TransposePlus[size_t(n)], TransposeMinus[size_t(n)]})
            connect(b, &TStripButton::mouseUp, this,
                    [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers) { TransposeMouseUp(s->Tag()); });
        connect(Vol1Gauge[size_t(n)], &TLevelMeter::mouseDown, this, [this](TLevelMeter* m, Qt::MouseButton button) {
            if (button == Qt::LeftButton && ctx.song.MidiFileLoaded)
                SetMidiChannel(m->Tag());
        });
    }
    auto* rec = new QLabel(QStringLiteral("REC"), sliders);
    rec->setObjectName(QStringLiteral("L_Rec"));
    rec->setGeometry(27, 383, 40, 18);
    L_MuteLeft = new TClickLabel(sliders, QStringLiteral("L_MuteLeft"), QRect(27, 91, 40, 18), QStringLiteral("MUTE"));
    connect(L_MuteLeft, &TClickLabel::mouseDown, this, [this](TClickLabel* l, Qt::MouseButton, Qt::KeyboardModifiers) {
        // The skin toggle; the panels keep the look they have.
        l->setProperty("Tag", l->property("Tag").toInt() == 0 ? 1 : 0);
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
    L3_ActiveMidiIndex = main.Window->findChild<QLabel*>(QStringLiteral("L3_ActiveMidiIndex"));
    L3_ActiveInstrument = new QLabel(sliders);
    L3_ActiveInstrument->setObjectName(QStringLiteral("L3_ActiveInstrument"));
    L3_ActiveInstrument->setGeometry(780, 40, 225, 20);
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
    for (TStripButton* b : {Transpose_Minus, Transpose_Null, Transpose_Plus})
        connect(b, &TStripButton::mouseDown, this,
                [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers) { SongTransposeClick(s->Tag()); });
    auto* itPanel = new QWidget(display);
    itPanel->setObjectName(QStringLiteral("Panel_ITModes"));
    itPanel->setGeometry(490, 91, 154, 41);
    itPanel->setVisible(ctx.settings.IntelligentTranspose);
    for (int m = 1; m <= 4; ++m) {
        IT_Mode[size_t(m - 1)] =
            new TStripButton(itPanel, QStringLiteral("IT_Mode%1").arg(m), QRect(1 + 41 * (m - 1) + (m > 2 ? 1 : 0), 13, 27, 27),
                             QStringLiteral("Button off"), m, QString::number(m));
        connect(IT_Mode[size_t(m - 1)], &TStripButton::mouseDown, this,
                [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers) { ITModeClick(s->Tag()); });
    }

    // The velocity row's offset field and the velocity editor.
    E_Velocity = new QLineEdit(main.Panel_Velocities);
    E_Velocity->setObjectName(QStringLiteral("E_Velocity"));
    E_Velocity->setGeometry(0, 0, 31, 16);
    E_Velocity->setAlignment(Qt::AlignCenter);
    E_Velocity->hide();
    E_Velocity->installEventFilter(this);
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
    if (TRangeSlider* rs = main.Sliders->VelocityRangeSlider) {
        connect(rs, &TRangeSlider::OnMinChange, this, [this] { VelocityRangeChanged(true); });
        connect(rs, &TRangeSlider::OnMaxChange, this, [this] { VelocityRangeChanged(false); });
        connect(rs, &TSkinnedSlider::OnMouseWheel, this,
                [this, rs](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool* handled) {
                    if (delta < 0 && rs->MaxValue() < 127) {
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
    for (int c = 0; c < 16; ++c) {
        if (c == 9)
            continue;  // the drum channel is never a target
        QAction* a = PopupMenu_Channels->addAction(QString::number(c + 1));
        a->setObjectName(QStringLiteral("PM_MidiChannel") + two(c));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, c] { ChannelItemClick(c); });
        PM_MidiChannel[size_t(c)] = a;
    }
    MidiOuts = new QMenu(main.Window);
    MidiOuts->setObjectName(QStringLiteral("MidiOuts"));
    for (const char* name : {"PMRM_Exchange", "PMRM_Mix"})
        if (QAction* a = main.Window->findChild<QAction*>(QLatin1String(name))) {
            const int mode = QLatin1String(name) == QLatin1String("PMRM_Mix") ? 1 : 0;
            connect(a, &QAction::triggered, this, [this, mode] { RecModeClick(mode); });
        }
}

void TMixerPanel::WireSliders()
{
    TMainSliders& s = *main.Sliders;
    for (int n = 0; n < 16; ++n) {
        TCustomTrackBar* tb = s.TB_Volume[size_t(n)];
        connect(tb, &TSkinnedSlider::OnMouseDown, this,
                [this, n](TSkinnedSlider*, Qt::MouseButton b, Qt::KeyboardModifiers, qreal, qreal) { VolumeMouseDown(n, b); });
        connect(tb, &TSkinnedSlider::OnMouseUp, this, [this, tb](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) {
            if (!ctx.song.MidiFileLoaded)
                tb->setValue(100);
        });
    }
    connect(s.TB_MasterVol, &TSkinnedSlider::OnMouseDown, this,
            [this](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) { MasterVolMouseDown(); });
    connect(s.TB_MasterVol, &TSkinnedSlider::OnMouseUp, this,
            [this](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) { MasterVolMouseUp(); });
    for (const PanelRow& r : kPanelRows) {
        TCustomTrackBar* tb = main.Window->findChild<TCustomTrackBar*>(QLatin1String(r.Slider));
        if (!tb)
            continue;
        const int c = r.Controller;
        connect(tb, &TSkinnedSlider::OnMouseUp, this, [this, tb, c](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) {
            if (!ctx.song.MidiFileLoaded) {
                fShowing = true;
                tb->setValue(ControllerDefault(c));
                fShowing = false;
            }
        });
        if (QLabel* l = (*main.ControllerValueLabels)[tb->objectName()])
            l->installEventFilter(this);
    }
}

TControllerForm* TMixerPanel::ControllerForm()
{
    auto* f = qobject_cast<TControllerForm*>(main.ControllerWindow(true));
    if (f && !f->OnActiveStripEdited)
        f->OnActiveStripEdited = [this](int c, int v) { ShowControllerValue(c, v); };
    return f;
}

// ---------------------------------------------------------------------------
// Showing

int TMixerPanel::ControllerOfSlider(const TCustomTrackBar* tb) const
{
    if (!tb)
        return -1;
    for (const PanelRow& r : kPanelRows)
        if (tb->objectName() == QLatin1String(r.Slider))
            return r.Controller;
    return -1;
}

TCustomTrackBar* TMixerPanel::SliderOfController(int c) const
{
    for (const PanelRow& r : kPanelRows)
        if (r.Controller == c)
            return main.Window->findChild<TCustomTrackBar*>(QLatin1String(r.Slider));
    return nullptr;
}

void TMixerPanel::ShowControllerValue(int c, int v)
{
    TCustomTrackBar* tb = SliderOfController(c);
    if (!tb)
        return;
    fShowing = true;
    tb->setValue(v);
    fShowing = false;
    if (QLabel* l = (*main.ControllerValueLabels)[tb->objectName()])
        l->setText(QString::number(ControllerShownValue(c, v)));
}

void TMixerPanel::ShowVolume(int s, int v)
{
    if (s < 0 || s > 15)
        return;
    fShowing = true;
    main.Sliders->TB_Volume[size_t(s)]->setValue(v);
    fShowing = false;
    main.L_VolumeValue[size_t(s)]->setText(QString::number(v));
}

void TMixerPanel::ShowControllerPanel(int s)
{
    for (const PanelRow& r : kPanelRows)
        ShowControllerValue(r.Controller, ControllerPanelValue(ctx, s, r.Controller));
}

void TMixerPanel::ShowVelocity(int s)
{
    if (s >= 0 && s < 16)
        main.L_Velocity[size_t(s)]->setText(QString::number(VelocityOffset(ctx, s)));
}

void TMixerPanel::ShowStripNames()
{
    if (DisplayPatchName) {
        for (int s = 0; s < 16; ++s)
            DisplayPatchName(s);
        return;
    }
    TControllerForm* overview = ControllerForm();
    for (int s = 0; s < 16; ++s) {
        const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
        ShowStripName(s, d.Active && d.Patch != -1 ? DoubleFirstAmpersand(StripSoundName(ctx, s)) : QString());
        if (overview)
            overview->SetRowName(s, StripRowName(ctx, s));
    }
}

void TMixerPanel::ShowStripName(int s, const QString& hint)
{
    if (s < 0 || s > 15)
        return;
    // The turned label, the tooltips and the volume slider's hover hint show
    // their text as it stands: they get the single "&".
    const QString name = SingleFirstAmpersand(hint);
    L_StripName[size_t(s)]->setText(name);
    for (QWidget* w : std::initializer_list<QWidget*>{Btn_Mute[size_t(s)], Btn_Solo[size_t(s)], Vol1Gauge[size_t(s)]})
        w->setToolTip(name);
    main.Sliders->TB_Volume[size_t(s)]->setTagString(name);
}

void TMixerPanel::UpdateMuteButtons()
{
    for (int s = 0; s < 16; ++s)
        Btn_Mute[size_t(s)]->setState(ctx.song.MidiData[size_t(s)].Mute ? QStringLiteral("LED red") : QStringLiteral("LED off"));
}

void TMixerPanel::UpdateSoloButtons(int s)
{
    if (s < 0 || s > 15)
        return;
    Btn_Solo[size_t(s)]->setState(ctx.song.MidiData[size_t(s)].Solo ? QStringLiteral("LED orange") : QStringLiteral("LED off"));
}

void TMixerPanel::DisplayVolume(int s, int level)
{
    if (s >= 0 && s < 16)
        Vol1Gauge[size_t(s)]->setValue(level);
}

void TMixerPanel::ShowTransposeButtons()
{
    const MixerState& m = ctx.mixer;
    for (int s = 0; s < 16; ++s) {
        TransposeMinus[size_t(s)]->setState(m.ManualTransposeArray[size_t(s)] == -1 ? QStringLiteral("TransposeMinusOn")
                                                                                    : QStringLiteral("TransposeMinusOff"));
        TransposePlus[size_t(s)]->setState(m.ManualTransposeArray[size_t(s)] == 1 ? QStringLiteral("TransposePlusOn")
                                                                                  : QStringLiteral("TransposePlusOff"));
    }
    const int t = m.SongTranspose;
    TransposeDisplay->setText(QString::number(t));
    Transpose_Minus->setState(t < 0 ? QStringLiteral("Button on") : QStringLiteral("Button off"));
    Transpose_Plus->setState(t > 0 ? QStringLiteral("Button on") : QStringLiteral("Button off"));
    for (int i = 0; i < 4; ++i)
        IT_Mode[size_t(i)]->setState(t != 0 && ctx.settings.IntelligentTransp_M == i + 1 ? QStringLiteral("Button on")
                                                                                          : QStringLiteral("Button off"));
}

void TMixerPanel::ShowSong()
{
    const OpenSongResult& r = ctx.LastLoad;
    const int first = MixerAfterLoad(ctx);
    fShowing = true;
    for (int s = 0; s < 16; ++s) {
        const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
        TCustomTrackBar* tb = main.Sliders->TB_Volume[size_t(s)];
        uint8_t v;
        bool hasEvent;
        {
            // The player thread writes the current values while it plays.
            SongLock lock(ctx.song);
            v = d.CtrlArray[7].CtrlValue;
            hasEvent = d.CtrlArray[7].CtrlEvent != nullptr;
        }
        tb->setEnabled(d.Active && hasEvent);
        tb->setValue(int(int8_t(v)));
        main.L_VolumeValue[size_t(s)]->setText(d.Active ? QString::number(tb->Value()) : QString());
        main.L_Velocity[size_t(s)]->setProperty("TagString", r.VelocityTags[size_t(s)]);
        main.L_Velocity[size_t(s)]->setText(QStringLiteral("0"));
        Btn_Mute[size_t(s)]->setEnabled(true);
        if (L_MidiChannel[size_t(s)]) {
            L_MidiChannel[size_t(s)]->setText(QString::number((d.MidiChannel & 15) + 1));
            L_MidiChannel[size_t(s)]->setStyleSheet(QString());
        }
        L_MChannel[size_t(s)]->setText(QString::number(s + 1));
        UpdateSoloButtons(s);
        Btn_Rec[size_t(s)]->setState(d.Rec ? QStringLiteral("LED red") : QStringLiteral("LED off"));
        Vol1Gauge[size_t(s)]->setValue(0);
    }
    fShowing = false;
    UpdateMuteButtons();
    ShowTransposeButtons();
    ResetVelocityEditor();
    main.VelocityEditor->hide();
    ShowStripNames();
    if (first >= 0)
        SetMidiChannel(first);
    if (TControllerForm* f = ControllerForm())
        f->ShowController();
}

void TMixerPanel::SetMidiChannel(int s)
{
    if (s < 0 || s > 15 || !ctx.song.MidiData[size_t(s)].Active)
        return;
    const int previous = ctx.mixer.ActiveMidiIndex;
    const bool changed = vlx::SetMidiChannel(ctx, s);
    if (OnStripEdited)
        OnStripEdited(s);  // the virtual keyboard plays on the edited strip, also when it was active
    if (!changed)
        return;  // the active strip already
    if (previous >= 0 && previous < 16)
        main.Sliders->TB_Volume[size_t(previous)]->setTrackBitmap(QStringLiteral("TBV_bgrDarker"));
    const int c = ctx.mixer.ActiveMidiChannel;
    L_MidiRouting->setText(RoutingLabelText(ctx, s));
    L_MidiRouting->setToolTip(RoutingLabelHint(ctx, s));
    const bool routing = ctx.settings.MultiMidi && ctx.MidiRouting.size() > 1;
    Panel_MidiRouting->setVisible(routing);
    L3_ActiveInstrument->setVisible(!routing);
    L3_ActiveInstrument->setText(RoutingLabelText(ctx, s));
    if (L3_ActiveMidiIndex)
        L3_ActiveMidiIndex->setText(ActiveChannelCaption(ctx.german(), c));
    main.Panel_Controllers->setFixedHeight(ControllerPanelHeight(StripRouteCode(ctx, s), ctx.settings.AutoSysex));
    main.Sliders->TB_Volume[size_t(s)]->setTrackBitmap(QStringLiteral("TBV_bgrGray"));
    ShowControllerPanel(s);
    L_MidiChannelBig->setText(QString::number(c + 1));
    for (int n = 0; n < 16; ++n) {
        L_MChannel[size_t(n)]->hide();
        if (QLabel* l = L_MidiChannel[size_t(n)]) {
            const bool redirected = (ctx.song.MidiData[size_t(n)].MidiChannel & 15) != n;
            l->setStyleSheet(redirected ? QStringLiteral("color: #FF0000;") : QString());
        }
    }
    L_MChannel[size_t(s)]->show();
}

void TMixerPanel::ShowStripChannel(int s)
{
    if (s < 0 || s > 15)
        return;
    const int c = ctx.song.MidiData[size_t(s)].MidiChannel & 15;
    if (QLabel* l = L_MidiChannel[size_t(s)]) {
        l->setText(QString::number(c + 1));
        l->setStyleSheet(c != s ? QStringLiteral("color: #FF0000;") : QString());
    }
    if (s != ctx.mixer.ActiveMidiIndex)
        return;
    L_MidiChannelBig->setText(QString::number(ctx.mixer.ActiveMidiChannel + 1));
    if (L3_ActiveMidiIndex)
        L3_ActiveMidiIndex->setText(ActiveChannelCaption(ctx.german(), ctx.mixer.ActiveMidiChannel));
}

void TMixerPanel::SetVolumeValue(int s, int v)
{
    main.Sliders->TB_Volume[size_t(s)]->setValue(v);
}

// ---------------------------------------------------------------------------
// Sliders

bool TMixerPanel::SliderChanged(TCustomTrackBar* sender)
{
    if (!sender)
        return false;
    TMainSliders& sl = *main.Sliders;
    if (sender == sl.TB_MasterVol) {
        if (fShowing || !ctx.song.MidiFileLoaded)
            return true;
        ApplyScaled(ScaledVolumes(ctx.mixer, sender->Value()));
        return true;
    }
    for (int s = 0; s < 16; ++s)
        if (sender == sl.TB_Volume[size_t(s)]) {
            if (fShowing)
                return true;
            const TStripEditResult r = StripControllerEdit(ctx, s, 7, sender->Value(), TEditSource::VolumeSlider);
            if (r.Applied)
                main.L_VolumeValue[size_t(s)]->setText(QString::number(sender->Value()));
            return true;
        }
    const int c = ControllerOfSlider(sender);
    if (c < 0)
        return false;
    if (fShowing)
        return true;
    const int s = ctx.mixer.ActiveMidiIndex;
    const TStripEditResult r = StripControllerEdit(ctx, s, c, sender->Value(), TEditSource::ControllerSlider);
    if (!r.Applied)
        return true;
    if (QLabel* l = (*main.ControllerValueLabels)[sender->objectName()])
        l->setText(QString::number(ControllerShownValue(c, sender->Value())));
    if (r.HasEvent) {
        QWidget* w = main.ControllerWindow(false);
        auto* f = qobject_cast<TControllerForm*>(w);
        if (f && f->isVisible() && f->ControllerIndex() == c)
            f->ShowRowValue(s, sender->Value());
    }
    return true;
}

void TMixerPanel::ApplyScaled(const std::array<int, 16>& volumes)
{
    for (int s = 0; s < 16; ++s)
        if (volumes[size_t(s)] >= 0)
            SetVolumeValue(s, volumes[size_t(s)]);
}

void TMixerPanel::VolumeMouseDown(int s, Qt::MouseButton button)
{
    if (!ctx.song.MidiFileLoaded)
        return;
    SetMidiChannel(s);
    // The right button opens the sound browser of the strip's model (with the sound window).
    if (button == Qt::RightButton && OpenStripBrowser)
        OpenStripBrowser(s);
}

void TMixerPanel::MasterVolMouseDown()
{
    if (!ctx.song.MidiFileLoaded)
        return;
    TakeVolumeSnapshot(ctx.song, ctx.mixer);
    main.Sliders->TB_MasterVol->setTag(ctx.mixer.MasterVolumeMaxIdx);
}

void TMixerPanel::MasterVolMouseUp()
{
    fShowing = true;
    main.Sliders->TB_MasterVol->setValue(0);
    fShowing = false;
}

// ---------------------------------------------------------------------------
// Mute, solo, transposition

void TMixerPanel::MuteMouseDown(int s, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(ctx.german()));
        return;
    }
    if (!ctx.song.MidiData[size_t(s)].Active)
        return;
    if (button == Qt::RightButton) {
        if (DeleteStrip) DeleteStrip(s);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (!ctrl)
        SetMidiChannel(s);
    MuteClick(ctx, s, ctrl);
    UpdateMuteButtons();
}

void TMixerPanel::SoloMouseDown(int s, Qt::KeyboardModifiers shift)
{
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(ctx.german()));
        return;
    }
    if (!ctx.song.MidiData[size_t(s)].Active)
        return;
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (!ctrl)
        SetMidiChannel(s);
    if (ctrl || !SoloThroughBrowser || !SoloThroughBrowser(s))
        SoloClick(ctx, s, ctrl);
    ShowSoloAndMute();
}

void TMixerPanel::ShowSoloAndMute()
{
    const bool any = AnySolo(ctx);
    for (int n = 0; n < 16; ++n) {
        Btn_Mute[size_t(n)]->setEnabled(!any);
        UpdateSoloButtons(n);
    }
    UpdateMuteButtons();
}

void TMixerPanel::RecMouseDown(int s, Qt::MouseButton button)
{
    const bool de = ctx.german();
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(de));
        return;
    }
    if (ctx.settings.MidiInputName.isEmpty()) {
        const bool noPorts = !ctx.Player || ctx.Player->MidiInDeviceListElm == 0;
        main.ShowMessage(
            noPorts ? tr2(de, QStringLiteral("Sie haben kein MIDI-Interface mit Eingänge für Aufnahmen."),
                          QStringLiteral("You have no MIDI interface with inputs for the recording."))
                    : tr2(de, QStringLiteral("Bitte wählen Sie in den Einstellungen über welchem MIDI Anschluß aufgenommen werden soll."),
                          QStringLiteral("In the settigns please select the MIDI input to be used for recording.")));
        return;
    }
    if (!ctx.song.MidiData[size_t(s)].Active) {
        if (button != Qt::LeftButton)
            return;
        if (!main.AskYesNo(tr2(de, QStringLiteral("Dieser Midikanal ist zZ. nicht belegt.\rSoll dieser aktiviert und für MIDI-Aufnahme eingeschaltet?"),
                                       QStringLiteral("This midi channel is not in use.\rShould it be activated and turned on for MIDI recording?"))))
            return;
        const TAddTrackResult r = AddChannelTrack(ctx, s);
        if (!r.Ok) {
            if (!r.Message.isEmpty())
                main.ShowMessage(r.Message);
            return;
        }
        ShowStripNames();
        main.L_VolumeValue[size_t(s)]->setText(QStringLiteral("100"));
        main.Sliders->TB_Volume[size_t(s)]->setEnabled(true);
        SetVolumeValue(s, 100);
    }
    if (button != Qt::LeftButton)
        return;  // the record-transpose menu comes with the recording
    SetMidiChannel(s);
    const TRecArm arm = ToggleRecordArm(ctx, s);
    if (OnRecArm)
        OnRecArm(s, arm.Channel, arm.Armed);
    for (int n = 0; n < 16; ++n)
        Btn_Rec[size_t(n)]->setState(ctx.song.MidiData[size_t(n)].Rec ? QStringLiteral("LED red") : QStringLiteral("LED off"));
}

void TMixerPanel::TransposeMouseDown(int s, int dir)
{
    if (!ctx.song.MidiFileLoaded || !ctx.song.MidiData[size_t(s)].Active)
        return;
    SetMidiChannel(s);
    (dir < 0 ? TransposeMinus : TransposePlus)[size_t(s)]->setState(dir < 0 ? QStringLiteral("TransposeMinusOn")
                                                                            : QStringLiteral("TransposePlusOn"));
    StripOctaveStep(ctx, s, dir);
}

void TMixerPanel::TransposeMouseUp(int s)
{
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(ctx.german()));
        return;
    }
    if (ctx.song.MidiData[size_t(s)].Active)
        ShowTransposeButtons();
}

void TMixerPanel::SongTransposeClick(int dir)
{
    if (!SongTransposeStep(ctx, dir))
        return;
    ShowTransposeButtons();
    if (OnSongTransposed)
        OnSongTransposed();
}

void TMixerPanel::ITModeClick(int mode)
{
    if (SetTransposeMode(ctx, mode))
        ShowTransposeButtons();
}

// ---------------------------------------------------------------------------
// Velocity row and editor

void TMixerPanel::ResetVelocityEditor()
{
    ctx.mixer.VelocityEditorStrip = -1;
    if (TRangeSlider* rs = main.Sliders->VelocityRangeSlider) {
        rs->setMinValue(1);
        rs->setMaxValue(127);
    }
}

void TMixerPanel::VelocityMouseDown(int s, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (!ctx.song.MidiFileLoaded)
        return;
    const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
    if (shift.testFlag(Qt::ControlModifier)) {
        ResetVelocityEditor();
        if (!d.Active || d.DrumPart != 0) {
            main.VelocityEditor->hide();
            return;
        }
        const TNotesVelocity& nv = ctx.mixer.NotesVelocities[size_t(s)];
        if (TRangeSlider* rs = main.Sliders->VelocityRangeSlider) {
            rs->setMinValue(float(nv.NewMin));
            rs->setMaxValue(float(nv.NewMax));
        }
        const TVelocityMarks m = VelocityMarks(ctx, s);
        Sh_Velocity[0]->move(m.MinX, Sh_Velocity[0]->y());
        Sh_Velocity[1]->move(m.MeanX, Sh_Velocity[1]->y());
        Sh_Velocity[2]->move(m.MaxX, Sh_Velocity[2]->y());
        Sh_Velocity[1]->setVisible(m.MeanVisible);
        L_VelocityEditorMidiCh->setText(QString::number(s + 1));
        main.VelocityEditor->move(main.Panel_Velocities->x() + main.L_Velocity[size_t(s)]->x() - 6, main.VelocityEditor->y());
        ctx.mixer.VelocityEditorStrip = s;
        main.VelocityEditor->show();
        main.VelocityEditor->raise();
        return;
    }
    if (!d.Active)
        return;
    SetMidiChannel(s);
    fVelocityDelta = button == Qt::RightButton ? +1 : -1;
    VelocityTimer.start(700);
}

void TMixerPanel::VelocityMouseUp() { VelocityTimer.stop(); }

void TMixerPanel::VelocityWheel(int s, int delta)
{
    if (!ctx.song.MidiFileLoaded)
        return;
    StepVelocityOffset(ctx, s, delta < 0 ? -1 : +1);
    ShowVelocity(s);
}

void TMixerPanel::VelocityDblClick(int s)
{
    if (!ctx.song.MidiFileLoaded || !ctx.song.MidiData[size_t(s)].Active)
        return;
    VelocityTimer.stop();
    if (fActiveVelocityField != 0 && !fVelocityEditOnEntry.isEmpty()) {
        fEverythingOK = true;
        const int other = fActiveVelocityField - 1;
        SetVelocityOffset(ctx, other, VelocityOffsetFromEntry(fVelocityEditOnEntry, VelocityOffset(ctx, other)));
        main.L_Velocity[size_t(other)]->setText(fVelocityEditOnEntry);
    }
    fActiveVelocityField = s + 1;
    SetMidiChannel(s);
    fVelocityEditBackup = fVelocityEditOnEntry = QString::number(VelocityOffset(ctx, s));
    E_Velocity->move(37 * s, 0);
    E_Velocity->setProperty("Tag", s);
    E_Velocity->setText(fVelocityEditOnEntry);
    E_Velocity->selectAll();
    E_Velocity->show();
    E_Velocity->setFocus();
}

void TMixerPanel::VelocityKey(int key)
{
    const int s = E_Velocity->property("Tag").toInt();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        fActiveVelocityField = 0;
        fEverythingOK = true;
        E_Velocity->hide();
        if (!E_Velocity->text().isEmpty()) {
            SetVelocityOffset(ctx, s, VelocityOffsetFromText(E_Velocity->text()));
            ShowVelocity(s);
        }
    } else if (key == Qt::Key_Escape) {
        fActiveVelocityField = 0;
        fEverythingOK = true;  // nothing is stored, and nothing restored
        E_Velocity->hide();
    }
}

void TMixerPanel::VelocityExit()
{
    if (!E_Velocity->isVisible() && fEverythingOK) {
        fEverythingOK = false;
        return;
    }
    E_Velocity->hide();
    if (fEverythingOK) {
        fEverythingOK = false;
        return;
    }
    const int s = E_Velocity->property("Tag").toInt();
    SetVelocityOffset(ctx, s, VelocityOffsetFromEntry(fVelocityEditOnEntry, VelocityOffset(ctx, s)));
    main.L_Velocity[size_t(s)]->setText(fVelocityEditOnEntry);
    fActiveVelocityField = 0;
}

void TMixerPanel::VelocityRangeChanged(bool lower)
{
    TRangeSlider* rs = main.Sliders->VelocityRangeSlider;
    if (!rs)
        return;
    const int lo = int(std::trunc(rs->MinValue()));
    const int hi = int(std::trunc(rs->MaxValue()));
    const int s = ctx.mixer.VelocityEditorStrip;
    if (s >= 0 && s < 16)
        SetVelocityRange(ctx, s, lower ? lo : -1, lower ? -1 : hi, ctx.Player ? ctx.Player->RandomVelocity : nullptr);
    L_VelocityNewMin->setText(QString::number(lo));
    L_VelocityNewMax->setText(QString::number(hi));
    L_VelocityNewMin->move(int(std::trunc(lo * 2.03)) + 13, L_VelocityNewMin->y());
    L_VelocityNewMax->move(int(std::trunc(hi * 2.03)) + 56, L_VelocityNewMax->y());
}

void TMixerPanel::CloseVelocityEditor()
{
    main.VelocityEditor->hide();
    ctx.mixer.VelocityEditorStrip = -1;
}

// ---------------------------------------------------------------------------
// Popups

void TMixerPanel::ChannelLabelClick(int s)
{
    ChannelPopup = ChannelPopupFor(ctx, s);
    if (!ChannelPopup.Open)
        return;
    for (int c = 0; c < 16; ++c)
        if (QAction* a = PM_MidiChannel[size_t(c)])
            a->setChecked(c == ChannelPopup.Checked);
    PopupMenu_Channels->setProperty("Tag", ChannelPopup.Tag);
    if (QLabel* l = L_MidiChannel[size_t(s)])
        PopupMenu_Channels->popup(l->mapToGlobal(QPoint(0, l->height() + 2)));
}

void TMixerPanel::ChannelItemClick(int target)
{
    // The clicked item has its check mark toggled by the menu; the choice is judged by the popup's state.
    ChannelItemChosen(ChannelPopup, target, RedirectMidiChannel);
    for (int c = 0; c < 16; ++c)
        if (QAction* a = PM_MidiChannel[size_t(c)])
            a->setChecked(c == ChannelPopup.Checked);
}

void TMixerPanel::RoutingBoxMouseDown(Qt::KeyboardModifiers shift)
{
    if (!RoutingPopupAvailable(ctx))
        return;
    if (ctx.Player && ctx.Player->State == stPlaying) {
        main.ShowMessage(tr2(ctx.german(), QStringLiteral("Bitte halten Sie die Wiedergabe an."),
                                     QStringLiteral("Not allowed during playback.")));
        return;
    }
    if (Panel_MidiRouting->property("Tag").toInt() != 0)
        return;
    Panel_MidiRouting->setProperty("Tag", 1);
    SetAllMidiOuts = shift.testFlag(Qt::ControlModifier);
    MidiOuts->clear();
    QAction* title = MidiOuts->addAction(RoutingPopupTitle(ctx.german(), ctx.mixer.ActiveMidiChannel));
    title->setObjectName(QStringLiteral("MidiOuts_MI01"));
    title->setEnabled(false);
    int i = 2;
    for (const TRouteItem& item : RoutingPopupItems(ctx)) {
        QAction* a = MidiOuts->addAction(item.Text);
        a->setObjectName(QStringLiteral("MidiOuts_MI") + two(i++));
        a->setCheckable(true);
        a->setChecked(item.Checked);
        a->setProperty("TagString", QString::number(item.Delay));
        const int r = item.Route;
        connect(a, &QAction::triggered, this, [this, r] { RouteItemClick(r); });
    }
    MidiOuts->popup(Panel_MidiRouting->mapToGlobal(QPoint(4, Panel_MidiRouting->height() + 1)));
    Panel_MidiRouting->setProperty("Tag", 0);
}

void TMixerPanel::RouteItemClick(int route)
{
    if (!ChooseRoute(ctx, route, SetAllMidiOuts))
        return;
    const int a = ctx.mixer.ActiveMidiIndex;
    ShowStripNames();
    L_MidiRouting->setText(RoutingLabelText(ctx, a));
    L_MidiRouting->setToolTip(RoutingLabelHint(ctx, a));
    if (main.RouteChosen)
        main.RouteChosen();
    main.Panel_Controllers->setFixedHeight(ControllerPanelHeight(StripRouteCode(ctx, a), ctx.settings.AutoSysex));
}

void TMixerPanel::ControllerOverviewClick()
{
    if (!ctx.song.MidiFileLoaded)
        return;
    TControllerForm* f = ControllerForm();
    if (!f)
        return;
    if (L_ControllerOverview->property("Tag").toInt() == 1) {
        L_ControllerOverview->setProperty("Tag", 0);
        f->hide();
    } else {
        L_ControllerOverview->setProperty("Tag", 1);
        f->show();
        f->raise();
    }
}

void TMixerPanel::RecModeClick(int mode)
{
    SetRecMidiMode(ctx, mode);
    if (QAction* a = main.Window->findChild<QAction*>(QStringLiteral("PMRM_Exchange")))
        a->setChecked(mode == 0);
    if (QAction* a = main.Window->findChild<QAction*>(QStringLiteral("PMRM_Mix")))
        a->setChecked(mode != 0);
}

// ---------------------------------------------------------------------------
// Keys and label shortcuts

bool TMixerPanel::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    const bool loaded = ctx.song.MidiFileLoaded;
    MixerState& m = ctx.mixer;
    switch (key) {
    case Qt::Key_Shift:
        ShiftKeyPressed = true;
        if (OnKeyState)
            OnKeyState();
        return false;
    case Qt::Key_Alt:
        AltKeyPressed = true;
        return false;
    case Qt::Key_Control:
        CtrlKeyPressed = true;
        if (OnKeyState)
            OnKeyState();
        if (loaded)
            TakeVolumeSnapshot(ctx.song, m);
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!loaded)
            return false;
        const int next = NextActiveStrip(ctx.song, m.ActiveMidiIndex, key == Qt::Key_Left ? -1 : +1);
        if (next >= 0)
            SetMidiChannel(next);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!loaded)
            return false;
        const int dir = key == Qt::Key_Up ? +1 : -1;
        if (shift.testFlag(Qt::ControlModifier)) {
            ApplyScaled(KeyboardScaleStep(ctx.song, m, dir));
            return true;
        }
        m.SliderSnapshotTag = 0;
        const int a = m.ActiveMidiIndex;
        if (a < 0 || a > 15)
            return true;
        TCustomTrackBar* tb = main.Sliders->TB_Volume[size_t(a)];
        const int v = tb->Value() + dir;
        if (v >= 0 && v <= 127)
            tb->setValue(v);
        return true;
    }
    default: return false;
    }
}

void TMixerPanel::KeyUp(int key)
{
    switch (key) {
    case Qt::Key_Shift: ShiftKeyPressed = false; break;
    case Qt::Key_Control: CtrlKeyPressed = false; break;
    case Qt::Key_Alt: AltKeyPressed = false; return;
    default: return;
    }
    if (OnKeyState)
        OnKeyState();
}

namespace {
// A field the user types into keeps its own arrow keys.
bool isTypingField(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}
}  // namespace

bool TMixerPanel::TakesMainWindowKeys(QObject* receiver) const
{
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || w->window() != main.Window || isTypingField(w))
        return false;
    // A key the focused field did not use goes on to its parents: still the field's.
    const QWidget* focus = QApplication::focusWidget();
    return !(focus && focus->window() == main.Window && isTypingField(focus));
}

bool TMixerPanel::MainWindowKeyEvent(QObject* receiver, QKeyEvent* k)
{
    // A key not used goes on to the control's parents and is seen again
    // here: what the handlers do for it is the same each time.
    if (!TakesMainWindowKeys(receiver))
        return false;
    if (k->type() == QEvent::KeyRelease) {
        if (!k->isAutoRepeat())
            KeyUp(k->key());
        return false;
    }
    return KeyDown(k->key(), k->modifiers());
}

bool TMixerPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == E_Velocity) {
        if (t == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                VelocityKey(key);
                return true;
            }
        } else if (t == QEvent::FocusOut) {
            VelocityExit();
        }
        return false;
    }
    for (int s = 0; s < 16; ++s) {
        if (watched == main.L_Velocity[size_t(s)]) {
            if (t == QEvent::MouseButtonPress) {
                auto* e = static_cast<QMouseEvent*>(event);
                VelocityMouseDown(s, e->button(), e->modifiers());
            } else if (t == QEvent::MouseButtonRelease) {
                VelocityMouseUp();
            } else if (t == QEvent::MouseButtonDblClick) {
                VelocityDblClick(s);
            } else if (t == QEvent::Wheel) {
                VelocityWheel(s, static_cast<QWheelEvent*>(event)->angleDelta().y());
                return true;
            }
            return false;
        }
        if (watched == main.L_VolumeValue[size_t(s)] && t == QEvent::MouseButtonDblClick) {
            main.Sliders->TB_Volume[size_t(s)]->setValue(100);
            return true;
        }
        if (watched == L_MidiChannel[size_t(s)] && t == QEvent::MouseButtonPress) {
            ChannelLabelClick(s);
            return true;
        }
    }
    if (t == QEvent::MouseButtonDblClick)
        for (const PanelRow& r : kPanelRows)
            if (TCustomTrackBar* tb = main.Window->findChild<TCustomTrackBar*>(QLatin1String(r.Slider));
                tb && watched == (*main.ControllerValueLabels)[tb->objectName()]) {
                tb->setValue(ControllerDefault(r.Controller));
                return true;
            }
    return QObject::eventFilter(watched, event);
}

}  // namespace vlx
