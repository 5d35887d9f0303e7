#include "app/ui/EffectPanel.h"

#include "effects/ui/EffectWindowSetup.h"
#include "app/AppContext.h"
#include "app/ui/EditMenu.h"
#include "app/ui/KeyForwarding.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "effects/EffectFollow.h"
#include "mixer/EffectButtons.h"
#include "mixer/ui/EffectButtonClicks.h"
#include "mixer/GsDelaySliders.h"
#include "mixer/PatchNameDisplay.h"
#include "mixer/ui/PatchNameEffects.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "playback/Routes.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/PatchesForm.h"

#include <QDialog>

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QMouseEvent>

namespace vlx {

namespace {

const QString kOn = QStringLiteral("Button on");
const QString kOff = QStringLiteral("Button off");

// The buttons stand 30 pixels apart, so that six columns fit right of the
// lyrics and editor buttons.
constexpr int kColumnX[] = {2, 32, 62, 92, 122, 152};
constexpr int kPanelX = 840;
constexpr int kPanelWidth = 184;

int MainCode(const AppContext& ctx)
{
    return ctx.MidiRouting.empty() ? 0 : int(ctx.MidiRouting[0].InstrumValue);
}

EffectButtonSettings ButtonSettings(const AppContext& ctx)
{
    const Settings& s = ctx.settings;
    EffectButtonSettings b;
    b.SongLoaded = ctx.song.MidiFileLoaded;
    b.AutoSysex = s.AutoSysex;
    // The master EQ and vocal harmony as the last song open took them: their
    // windows exist exactly then.
    b.UseYamahaMasterEQ = ctx.effectFlags.UseYamahaMasterEQ;
    b.MotifMasterEQFX = s.MotifMasterEQFX;
    b.UseYamahaVocalHarmony = ctx.effectFlags.UseYamahaVocalHarmony;
    b.YamahaDSPsEnabled = s.YamahaDSPsEnabled;
    b.MotifDSPsEnabled = s.MotifDSPsEnabled;
    b.KorgDSPsEnabled = s.KorgDSPsEnabled;
    b.RolandIntegra7OutputAssign = s.RolandIntegra7OutputAssign;
    b.German = s.GermanLanguage;
    return b;
}

}  // namespace

TEffectPanel::TEffectPanel(AppContext& c, TMainForm& m) : QObject(&m), ctx(c), main(m)
{
    setObjectName(QStringLiteral("EffectPanel"));
    QWidget* client = main.centralWidget();

    // The Sounds button sits beside the editors' buttons.
    QWidget* buttons = main.EditMenu ? main.EditMenu->Panel_Buttons : client;
    Btn_Sounds = new TStripButton(buttons, QStringLiteral("Btn_Sounds"), QRect(72, 0, 27, 27), kOff, 0,
                                  QStringLiteral("S"));
    Btn_Sounds->setToolTip(ctx.german() ? QStringLiteral("Sounds") : QStringLiteral("Sounds"));
    connect(Btn_Sounds, &TStripButton::mouseUp, this, [this](TStripButton*, Qt::MouseButton b, Qt::KeyboardModifiers) {
        if (b == Qt::LeftButton) Btn_SoundsClick();
    });

    // The Yamaha panel: reverb and chorus, blocks 1 to 7, master EQ, vocal harmony and vocal effect.
    Panel_YamahaDSPs = new QWidget(client);
    Panel_YamahaDSPs->setObjectName(QStringLiteral("Panel_YamahaDSPs"));
    Panel_YamahaDSPs->setGeometry(kPanelX, 60, kPanelWidth, 80);
    struct YB {
        const char* name;
        int tag, column, row;
    } yb[] = {{"Btn_YamahaReverb", kYamahaReverbTag, 0, 0}, {"Btn_YamahaChorus", kYamahaChorusTag, 0, 1},
              {"Btn_YamahaDSP1", 1, 1, 0}, {"Btn_YamahaDSP2", 2, 1, 1}, {"Btn_YamahaDSP3", 3, 2, 0},
              {"Btn_YamahaDSP4", 4, 2, 1}, {"Btn_YamahaDSP5", 5, 3, 0}, {"Btn_YamahaDSP6", 6, 3, 1},
              {"Btn_YamahaDSP7", 7, 4, 0}, {"Btn_YamahaMasterEQ", kYamahaMasterEqTag, 4, 1},
              {"Btn_YamahaVocalHarmony", -1, 5, 0}, {"Btn_YamahaVocalEffect", -2, 5, 1}};
    for (size_t i = 0; i < std::size(yb); ++i) {
        const YB& d = yb[i];
        const QString text = d.tag == -1 ? QStringLiteral("VH") : d.tag == -2 ? QStringLiteral("VE") : QString();
        auto* b = new TStripButton(Panel_YamahaDSPs, QLatin1String(d.name),
                                   QRect(kColumnX[d.column], d.row == 0 ? 14 : 51, 27, 27), kOff, d.tag, text);
        connect(b, &TStripButton::mouseUp, this, [this](TStripButton* s, Qt::MouseButton btn, Qt::KeyboardModifiers) {
            if (btn != Qt::LeftButton) return;
            if (s->Tag() < 0) Btn_YamahaVocalClick(s->Tag() == -2);
            else Btn_YamahaDSP1Click(s->Tag());
        });
        YamahaButtons[i] = b;
    }

    // The Genos panel: sixteen blocks, then reverb, chorus, variation, master EQ, VH and VE.
    Panel_GenosDSPs = new QWidget(client);
    Panel_GenosDSPs->setObjectName(QStringLiteral("Panel_GenosDSPs"));
    Panel_GenosDSPs->setGeometry(kPanelX, 5, kPanelWidth, 150);
    for (int n = 1; n <= 16; ++n) {
        const int row = (n - 1) / 6;
        auto* b = new TStripButton(Panel_GenosDSPs, QStringLiteral("Btn_GenosDSP%1").arg(n),
                                   QRect(kColumnX[(n - 1) % 6], row == 0 ? 14 : row == 1 ? 51 : 85, 27, 27), kOff, n,
                                   QString::number(n));
        connect(b, &TStripButton::mouseDown, this, [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers k) {
            Btn_GenosMouseDown(GenosButton::Dsp, s->Tag(), k.testFlag(Qt::AltModifier));
        });
        GenosButtons[size_t(n - 1)] = b;
    }
    struct GB {
        const char* name;
        const char* text;
        GenosButton button;
    } gb[] = {{"Btn_GenosReverb", "R", GenosButton::Reverb},        {"Btn_GenosChorus", "C", GenosButton::Chorus},
              {"Btn_GenosVariation", "Va", GenosButton::Variation}, {"Btn_GenosMasterEQ", "Eq", GenosButton::MasterEQ},
              {"Btn_GenosVocalHarmony", "VH", GenosButton::VocalHarmony},
              {"Btn_GenosVocalEffect", "VE", GenosButton::VocalEffect}};
    for (size_t i = 0; i < std::size(gb); ++i) {
        auto* b = new TStripButton(Panel_GenosDSPs, QLatin1String(gb[i].name), QRect(kColumnX[i], 120, 27, 27), kOff,
                                   int(gb[i].button), QLatin1String(gb[i].text));
        connect(b, &TStripButton::mouseDown, this, [this](TStripButton* s, Qt::MouseButton, Qt::KeyboardModifiers k) {
            Btn_GenosMouseDown(GenosButton(s->Tag()), 0, k.testFlag(Qt::AltModifier));
        });
        GenosButtons[16 + i] = b;
    }

    // The main window's "Equalizer" label: the effect-window set-up shows or
    // hides it on song open; a click here opens the model's part EQ.
    L_TrackEqualizer = main.L_TrackEqualizer;

    // The GS delay sliders write and send their messages; without a song a
    // slider goes back to its start on release, and a double-click on a value
    // label puts its slider back to the song's value (the feedback to 80).
    for (const bool time : {true, false}) {
        TCustomTrackBar* slider = time ? main.Sliders.TB_DelayTimeSysex : main.Sliders.TB_DelayFeedbackSysex;
        if (!slider) continue;
        connect(slider, &TCustomTrackBar::OnChange, this,
                [this, time](TCustomTrackBar* s) { delaySliderMoved(time, s->Value()); });
        connect(slider, &TSkinnedSlider::OnMouseUp, this,
                [this, slider](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) {
                    if (!ctx.song.MidiFileLoaded) slider->setValue(kGsDelaySnapBack);
                });
        const auto it = main.ControllerValueLabels.find(slider->objectName());
        if (it != main.ControllerValueLabels.end()) {
            it->second->installEventFilter(this);
            fDelayLabels[time ? 0 : 1] = it->second;
        }
    }

    // Names follow the song: all strips after a load, one strip when its sound or channel changes.
    connect(&main, &TMainForm::songOpened, this, [this](bool loaded) {
        connectStartupWindows();
        ArrangePanels();
        showDelaySliders();
        fLaterBanksModels = {StripModelsNow(ctx.mixerContext), {}};
        for (int s = 0; s < 16; ++s) DisplayPatchName(s);
        // The sound window open at the last exit opens again with the first song.
        if (loaded && !fFirstSongShown) {
            fFirstSongShown = true;
            if (ctx.settings.formPlace(QStringLiteral("PatchForm")).Vis && Btn_Sounds->State() != kOn)
                Btn_SoundsClick();
        }
    });
    connect(&ctx.doc.notifier(), &SongNotifier::channelStateChanged, this, [this](int s) { DisplayPatchName(s); });
    if (main.Mixer)
        main.Mixer->DisplayPatchName = [this](int s) { DisplayPatchName(s); };
    // The return to the song's start and the sounds the player sends: the
    // names, and the open browser's content for its strip when the strip's
    // sound is not the one the browser opened with.
    if (main.Transport)
        main.Transport->SoundWindowStrip = [this] {
            // Only a sound the open browser is trying keeps its strip's bank
            // and program out of a seek; a browser that chose nothing leaves
            // the strip to the rules of every other strip.
            TPatchesForm* sounds = qobject_cast<TPatchesForm*>(main.window(QStringLiteral("TPatchesForm")));
            if (!sounds) return -1;
            const int s = sounds->DisplayedMidiIndex();
            return s >= 0 && sounds->browsers().VisitChoseSound(s) ? s : -1;
        };
    if (main.Transport)
        main.Transport->OnPatchShown = [this](int s, bool refill) {
            DisplayPatchName(s);
            TPatchesForm* sounds = qobject_cast<TPatchesForm*>(main.window(QStringLiteral("TPatchesForm")));
            if (refill && sounds && sounds->DisplayedMidiIndex() == s && sounds->browsers().RefillsAfterProgramChange(s))
                sounds->DisplayInstrumentPatches(s, false);
        };
    // A strip's new output names its sound from that output's set.
    ctx.mixerContext.RoutesChanged = [this, before = ctx.mixerContext.RoutesChanged] {
        if (before) before();
        PrepareLaterBanksForNewModels(ctx.mixerContext, fLaterBanksModels, main.Prompts.ShowMessage);
        for (int s = 0; s < 16; ++s) DisplayPatchName(s);
    };
    // Windows made at start-up: the settings window's OK renames the strips and
    // places the panels; the overview and the lyrics pass on their unused keys.
    QTimer::singleShot(0, this, [this] { connectStartupWindows(); });
    ArrangePanels();
}

void TEffectPanel::connectStartupWindows()
{
    if (auto* options = qobject_cast<QDialog*>(main.window(QStringLiteral("TOptionsForm"))))
        if (!options->property("vlxEffectPanel").toBool()) {
            options->setProperty("vlxEffectPanel", true);
            connect(options, &QDialog::accepted, this, [this] {
                ArrangePanels();
                ReadRouteSoundLists(ctx, main.Prompts.ShowMessage);
                PrepareLaterBanksForNewModels(ctx.mixerContext, fLaterBanksModels, main.Prompts.ShowMessage);
                for (int s = 0; s < 16; ++s) DisplayPatchName(s);
            });
        }
    ForwardUnusedKeys(main.window(QStringLiteral("TControllerForm")),
                      {Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right});
    if (auto* lyrics = qobject_cast<TLyricsForm*>(main.window(QStringLiteral("TLyricsForm")))) {
        if (!lyrics->OtherKey) lyrics->OtherKey = [](QKeyEvent* e) { ForwardAppKey(e); };
        ForwardUnusedKeys(lyrics, {Qt::Key_Escape, Qt::Key_C}, false);
    }
}

TPatchesForm* TEffectPanel::soundWindow() const
{
    return qobject_cast<TPatchesForm*>(main.ensureWindow(QStringLiteral("TPatchesForm")));
}

void TEffectPanel::Btn_SoundsClick()
{
    if (!ctx.song.MidiFileLoaded) return;
    TPatchesForm* w = soundWindow();
    if (!w) return;
    w->OnClosed = [this] { Btn_Sounds->setState(kOff); };
    if (Btn_Sounds->State() == kOn) {
        Btn_Sounds->setState(kOff);
        w->close();
        return;
    }
    Btn_Sounds->setState(kOn);
    // In front, but the keys stay where they are: the window has none of its
    // own (it hands every key to the program's keyboard), and the main
    // window's strip keys go on working.
    w->show();
    w->raise();
}

void TEffectPanel::DisplayPatchName(int strip)
{
    if (strip < 0 || strip > 15) return;
    const TMidiChannelData& d = ctx.song.MidiData[size_t(strip)];
    PatchNameEffectState st;
    st.MainCode = MainCode(ctx);
    st.ActiveStrip = ctx.mixer.ActiveMidiIndex;
    st.AutoSysex = ctx.settings.AutoSysex;
    st.YamahaDSPsEnabled = ctx.settings.YamahaDSPsEnabled;
    PatchNameViews views;
    if (main.Mixer) {
        views.StripHint = [this](int s, const QString& hint) { main.Mixer->ShowStripName(s, hint); };
        if (TControllerForm* overview = main.Mixer->ControllerForm())
            views.OverviewRow = [overview](int s, const QString& row) { overview->SetRowName(s, row); };
    }
    if (auto* sounds = qobject_cast<TPatchesForm*>(main.window(QStringLiteral("TPatchesForm"))))
        views.SoundWindowRow = [sounds](int s, const QString& name) { sounds->SetPatchRow(s, SingleFirstAmpersand(name)); };
    views.EffectEditors = [this, st](int s, const PatchNameTexts& t) {
        if (ctx.effectWindows) ShowPartNameInEffects(*ctx.effectWindows, st, s, t);
    };
    const int channel = ctx.live.Channel(strip);
    // A song taken off (a model change) leaves its channels in memory: no sound shows.
    vlx::DisplayPatchName(strip, channel, ctx.song.MidiFileLoaded && d.Active && d.Patch >= 0,
                          [this, strip] { return StripSoundName(ctx.mixerContext, strip); }, views);
}

void TEffectPanel::ArrangePanels()
{
    const Settings& s = ctx.settings;
    const int code = MainCode(ctx);
    const EffectPanelLayout l = EffectPanelFor(code, s.AutoSysex, s.YamahaDSPsEnabled, s.MotifDSPsEnabled);
    // Controller 94 is the variation send on the Yamaha XG models, the delay send elsewhere.
    const QString cc94 = IsXGFamilyCode(code) ? QStringLiteral("Variation") : QStringLiteral("Delay");
    if (auto* label = main.findChild<QLabel*>(QStringLiteral("Ctrl94"))) label->setToolTip(cc94);
    if (main.Sliders.TB_Controller94) main.Sliders.TB_Controller94->setTagString(cc94);
    const bool yamaha = l.kind == EffectPanelLayout::YamahaDSPs || l.kind == EffectPanelLayout::MotifDSPs;
    Panel_YamahaDSPs->setVisible(yamaha);
    if (yamaha) {
        // The model's panel is three to six columns wide (114, 156, 198 or 240 in its own measure).
        const int columns = std::clamp((l.YamahaWidth + 12) / 42, 1, 6);
        Panel_YamahaDSPs->setGeometry(kPanelX, l.YamahaY, kPanelWidth, l.YamahaHeight);
        // Without a DSP 5 button the model has no blocks 5 to 7 either: its
        // master EQ button takes the place of 6, the vocal buttons that of 7
        // and the master EQ.
        const int shift = l.Dsp5Hidden ? 1 : 0;
        for (TStripButton* b : YamahaButtons) {
            const int tag = b->Tag();
            if (tag == kYamahaMasterEqTag) b->move(kColumnX[4 - shift], 51);
            else if (tag < 0) b->move(kColumnX[5 - shift], tag == -1 ? 14 : 51);
        }
        // A row belongs to the panel when it starts inside the model's
        // height: the Motif's one row of 40 is a pixel short of a whole
        // button, so the panel grows to show its buttons whole.
        int bottom = l.YamahaHeight;
        for (TStripButton* b : YamahaButtons) {
            const int tag = b->Tag();
            bool visible = b->x() < kColumnX[columns - 1] + 1 && b->y() < l.YamahaHeight;
            if (tag == kYamahaMasterEqTag || tag < 0) visible = visible && l.VocalButtons;
            if (tag >= 5 && tag <= 7 && l.Dsp5Hidden) visible = false;
            b->setVisible(visible);
            b->setToolTip(QString());
            if (visible) bottom = std::max(bottom, b->y() + b->height());
        }
        Panel_YamahaDSPs->resize(kPanelWidth, bottom);
        // The captions name the model's blocks.
        for (TStripButton* b : YamahaButtons)
            if (b->Tag() >= 0) b->setText(YamahaButtonCaption(code, b->Tag()));
    }
    const bool genos = l.kind == EffectPanelLayout::GenosDSPs;
    Panel_GenosDSPs->setVisible(genos);
    if (genos) {
        Panel_GenosDSPs->setGeometry(kPanelX, l.GenosY, kPanelWidth, l.GenosHeight);
        for (int n = 1; n <= 16; ++n)
            GenosButtons[size_t(n - 1)]->setVisible((n <= 8 || l.GenosDsp9To16) && GenosDspButtonShown(code, n));
        for (size_t i = 16; i < GenosButtons.size(); ++i) GenosButtons[i]->move(GenosButtons[i]->x(), l.GenosButtonsY);
    }
    // The panel is arranged again after each open: the tags the open's
    // effect sync gave the buttons stay.
    ShowEffectButtons(ctx.EffectButtons);
}

void TEffectPanel::AllButtonsOff()
{
    if (QWidget* w = main.window(QStringLiteral("TPatchesForm"))) w->hide();
    Btn_Sounds->setState(kOff);
    for (TStripButton* b : YamahaButtons) b->setState(kOff), b->setToolTip(QString());
    for (TStripButton* b : GenosButtons) b->setState(kOff), b->setToolTip(QString());
}

TStripButton* TEffectPanel::buttonFor(const QString& id) const
{
    // The buttons carry the names the effect sync gives its blocks.
    EffectBlockId kind = EffectBlockId::Chorus;
    int dsp = 0;
    return EffectBlockFromName(id, kind, dsp) ? buttonFor(kind, dsp) : nullptr;
}

TStripButton* TEffectPanel::buttonFor(EffectBlockId kind, int dsp) const
{
    const EffectModelDesc* m = EffectModel(MainCode(ctx));
    const bool genos = m && m->Panel == EffectPanelKind::Genos;
    const bool insertion = kind == EffectBlockId::Insertion;
    if (genos) {
        if (insertion) return dsp >= 1 && dsp <= 16 ? GenosButtons[size_t(dsp - 1)] : nullptr;
        switch (kind) {
        case EffectBlockId::Reverb: return GenosButtons[16];
        case EffectBlockId::Chorus: return GenosButtons[17];
        case EffectBlockId::Variation: return GenosButtons[18];
        case EffectBlockId::MasterEq: return GenosButtons[19];
        case EffectBlockId::VocalHarmony: return GenosButtons[20];
        case EffectBlockId::VocalEffect: return GenosButtons[21];
        default: return nullptr;
        }
    }
    const bool motif = m && m->Switch == EffectFamilySwitch::Motif;
    // The Motif parts' insertions light the sound window's A and B labels, no button here.
    if (motif && insertion) return nullptr;
    int tag = -100;
    if (insertion) tag = dsp >= 1 && dsp <= 7 ? dsp : -100;
    // The Motif panel's "Fx" button: the master effect.
    else if (motif && kind == EffectBlockId::MasterEffect) tag = 5;
    else if (kind == EffectBlockId::Variation) tag = 1;
    else if (kind == EffectBlockId::Reverb) tag = kYamahaReverbTag;
    // The Motif panel's chorus is its first DSP button.
    else if (kind == EffectBlockId::Chorus) tag = motif ? 1 : kYamahaChorusTag;
    // The Motif panel's master EQ and master effect are its third and fifth buttons.
    else if (kind == EffectBlockId::MasterEq) tag = motif ? 3 : kYamahaMasterEqTag;
    else if (kind == EffectBlockId::VocalHarmony) tag = -1;   // the vocal buttons' tags
    else if (kind == EffectBlockId::VocalEffect) tag = -2;
    for (TStripButton* b : YamahaButtons)
        if (b && b->Tag() == tag) return b;
    return nullptr;
}

void TEffectPanel::ShowEffectButtons(const EffectSyncResult& r)
{
    for (const EffectSyncButton& e : r.Buttons)
        if (TStripButton* b = buttonFor(e.Id)) {
            b->setState(e.On ? kOn : kOff);
            QString tip = e.Tag;
            b->setToolTip(tip.replace(u'\r', u'\n'));
        }
    // The Motif parts' marks, on the sound window once it exists (it takes them then).
    if (r.MotifPartsRan)
        if (auto* sounds = qobject_cast<TPatchesForm*>(main.window(QStringLiteral("TPatchesForm"))))
            sounds->ShowMotifMarks(r.MotifParts);
}

void TEffectPanel::showOutcome(TStripButton* button, const EffectButtonOutcome& r)
{
    if (!r.Message.isEmpty()) {
        if (main.Prompts.ShowMessage) main.Prompts.ShowMessage(r.Message);
        return;
    }
    if (button) button->setState(EffectButtonLit(r, button->State() == kOn) ? kOn : kOff);
}

void TEffectPanel::Btn_YamahaDSP1Click(int tag)
{
    if (!ctx.effectWindows) return;
    TStripButton* button = nullptr;
    for (TStripButton* b : YamahaButtons)
        if (b->Tag() == tag) button = b;
    showOutcome(button, YamahaButtonClick(*ctx.effectWindows, MainCode(ctx), tag, ButtonSettings(ctx)));
}

void TEffectPanel::Btn_YamahaVocalClick(bool effect)
{
    // The click shows or hides the editor; the button stays lit by the
    // block's own on/off switch, which the editor sets.
    if (!ctx.effectWindows) return;
    showOutcome(nullptr, YamahaVocalClick(*ctx.effectWindows, MainCode(ctx), effect, ButtonSettings(ctx)));
}

void TEffectPanel::Btn_GenosMouseDown(GenosButton button, int block, bool alt)
{
    if (!ctx.effectWindows) return;
    TStripButton* b = nullptr;
    if (button == GenosButton::Dsp && block >= 1 && block <= 16) b = GenosButtons[size_t(block - 1)];
    else if (button != GenosButton::Dsp && button != GenosButton::VocalHarmony && button != GenosButton::VocalEffect)
        b = GenosButtons[16 + size_t(button) - size_t(GenosButton::Reverb)];   // the vocal buttons show their block's switch
    showOutcome(b, GenosButtonClick(*ctx.effectWindows, MainCode(ctx), button, block, alt, ButtonSettings(ctx)));
}

void TEffectPanel::L_TrackEqualizerClick()
{
    if (!ctx.effectWindows) return;
    showOutcome(nullptr, TrackEqualizerClick(*ctx.effectWindows, MainCode(ctx), ButtonSettings(ctx)));
}

void TEffectPanel::ShowMovedBlocks(const FollowResult& r, int strip)
{
    if (r.Moves.empty() || strip < 0 || strip > 15) return;
    auto button = [this](int block) { return block >= 1 && block <= 16 ? GenosButtons[size_t(block - 1)] : nullptr; };
    const TMidiChannelData& d = ctx.song.MidiData[size_t(strip)];
    const bool sound = d.Active && d.Patch >= 0;
    const QString part = MakePatchNameTexts(ctx.live.Channel(strip), sound,
                                            sound ? StripSoundName(ctx.mixerContext, strip) : QString())
                             .PartText;
    for (const FollowResult::Moved& m : r.Moves) {
        if (m.To == m.From) continue;
        if (TStripButton* from = button(m.From)) from->setState(kOff);
        if (TStripButton* to = button(m.To)) {
            to->setState(m.View.Thru ? kOff : kOn);
            to->setToolTip(m.View.Name + QLatin1Char('\n') + part);
        }
    }
}

void TEffectPanel::showDelaySliders()
{
    const SysexBindings& b = ctx.sysexBindings;
    fShowingDelay = true;
    for (auto [slider, state] : {std::pair{main.Sliders.TB_DelayTimeSysex, &b.DelayTimeSlider},
                                 std::pair{main.Sliders.TB_DelayFeedbackSysex, &b.DelayFeedbackSlider}}) {
        if (!slider) continue;
        slider->setValue(state->Value);
        slider->setEnabled(state->Enabled);
        const auto it = main.ControllerValueLabels.find(slider->objectName());
        if (it != main.ControllerValueLabels.end() && !state->Label.isEmpty()) it->second->setText(state->Label);
    }
    fShowingDelay = false;
}

void TEffectPanel::delaySliderMoved(bool time, int value)
{
    if (fShowingDelay || !ctx.song.MidiFileLoaded) return;
    const GsDelayParam param = time ? GsDelayParam::Time : GsDelayParam::Feedback;
    MoveGsDelaySlider(ctx.doc, ctx.sysexBindings, param, value,
                      [this](const QByteArray& body) { return ctx.live.SendSysexOrKeep(body); });
    // The label shows the slider's value in its unit, milliseconds or 0..63,
    // also while the song holds no message for it; the time's hint is its value.
    TCustomTrackBar* slider = time ? main.Sliders.TB_DelayTimeSysex : main.Sliders.TB_DelayFeedbackSysex;
    if (QLabel* l = fDelayLabels[time ? 0 : 1]) l->setText(GsDelayValueText(param, slider->Value()));
    if (time) slider->setTagString(QString::number(slider->Value()));
}

bool TEffectPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (const bool time : {true, false})
            if (watched == fDelayLabels[time ? 0 : 1]) {
                TCustomTrackBar* slider = time ? main.Sliders.TB_DelayTimeSysex : main.Sliders.TB_DelayFeedbackSysex;
                if (!slider) return true;
                const int back =
                    GsDelayResetValue(time ? GsDelayParam::Time : GsDelayParam::Feedback, ctx.sysexBindings);
                // Only a real change writes and sends the message: a slider
                // already standing there leaves the song untouched.
                slider->setValue(back);
                return true;
            }
    return QObject::eventFilter(watched, event);
}

TEffectPanel* CreateEffectPanel(AppContext& ctx, TMainForm& main) { return new TEffectPanel(ctx, main); }

}  // namespace vlx
