#include "playback/ui/TransportControls.h"

#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/SliderFactory.h"
#include "core/Lang.h"
#include "core/SongLock.h"
#include "core/TempoMap.h"
#include "core/MixerReset.h"
#include "playback/MidiPlayerPorts.h"
#include "playback/Routes.h"
#include "playback/TransportTempo.h"
#include "playback/ui/TransportLook.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace vlx {

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect geo)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geo);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The bitmap a skinned button shows, kept as its state and painted from it.
void showBitmap(QPushButton* b, const char* bitmap) { ShowButtonBitmap(b, QLatin1String(bitmap)); }

constexpr int kPanelControllers[] = {10, 11, 91, 93, 71, 72, 73, 74, 94};
constexpr int kLoopCoverClosed = 128;  // the cover's height over the closed loop panel
}  // namespace

TTransportControls::TTransportControls(PlaybackContext context, const TransportSettings& settings,
                                       const ActiveRoutes& routes, TransportWidgets widgets, QObject* parent,
                                       std::unique_ptr<IMidiPortSystem> ports)
    : QObject(parent), m_ctx(context), m_settings(settings), m_routes(routes), m_w(std::move(widgets))
{
    PlaybackContext& ctx = m_ctx;
    if (!ports) ports = std::make_unique<TSystemMidiPorts>();
    m_player = std::make_unique<TMidiPlayer>(ctx.song, ctx.MidiRouting, std::move(ports));
    ctx.Player = m_player.get();
    m_player->Attach(ctx.doc);
    Recording = std::make_unique<TRecordInput>(ctx.doc);
    Recording->BindPlayer(*m_player);
    Recording->OnOverflow = [this](const QString& message) { showMessage(message); };
    Recording->BeforeMessages = [this] { takeRecordingSettings(); };
    // The keys come back through the program only from an armed strip whose
    // input did open.
    m_player->InputPassedThru = [this] { return Recording && Recording->CanRecord(); };
    takeRecordingSettings();
    m_player->Options.GrabMidiDriver = m_settings.GrabMidiDriver;
    m_player->Options.DisplayActive = m_settings.DisplayActive;
    takePlaySettings();

    // The display panel: the transport row under the file name, the loop
    // panel opening under its button, the tempo under the position.
    QWidget* panel = m_w.Panel;
    PlayButton = makeButton(panel, "PlayButton", QStringLiteral("PLAY"), QRect(10, 36, 60, 30));
    StopButton = makeButton(panel, "StopButton", QStringLiteral("STOP"), QRect(75, 36, 60, 30));
    RewButton = makeButton(panel, "RewButton", QStringLiteral("<<"), QRect(140, 36, 40, 30));
    ForwButton = makeButton(panel, "ForwButton", QStringLiteral(">>"), QRect(185, 36, 40, 30));
    RecButton = makeButton(panel, "RecButton", QStringLiteral("REC"), QRect(230, 36, 45, 30));
    showBitmap(RecButton, "REC off");
    for (auto [b, bmp] : {std::pair{PlayButton, "PLAY off"}, {StopButton, "STOP off"}, {RewButton, "REW off"},
                          {ForwButton, "FF off"}})
        showBitmap(b, bmp);
    PlayButton->setProperty("Tag", 0);
    auto* tempoCaption = new QLabel(QStringLiteral("Tempo"), panel);
    tempoCaption->setObjectName(QStringLiteral("L_TempoCaption"));
    tempoCaption->setGeometry(10, 126, 60, 16);
    Tempo = new QLabel(QStringLiteral("120"), panel);
    Tempo->setObjectName(QStringLiteral("Tempo"));
    Tempo->setGeometry(10, 142, 60, 36);
    QFont tf = Tempo->font();
    tf.setPointSize(18);
    tf.setBold(true);
    Tempo->setFont(tf);
    Tempo_Minus = makeButton(panel, "Tempo_Minus", QStringLiteral("-"), QRect(75, 150, 26, 24));
    Tempo_Null = makeButton(panel, "Tempo_Null", QStringLiteral("0"), QRect(105, 150, 26, 24));
    Tempo_Plus = makeButton(panel, "Tempo_Plus", QStringLiteral("+"), QRect(135, 150, 26, 24));
    for (QPushButton* b : {Tempo_Minus, Tempo_Null, Tempo_Plus}) showBitmap(b, "Button off");
    Tempo_Null->setProperty("Tag", 0);
    Btn_Loop = makeButton(panel, "Btn_Loop", QStringLiteral("Loop"), QRect(285, 36, 70, 30));
    Btn_Loop->setProperty("Tag", 0);
    showBitmap(Btn_Loop, "LED off");
    Panel_Loop = new QFrame(panel);
    Panel_Loop->setObjectName(QStringLiteral("Panel_Loop"));
    Panel_Loop->setGeometry(285, 70, 70, 112);
    static_cast<QFrame*>(Panel_Loop)->setFrameShape(QFrame::StyledPanel);
    auto loopLabel = [this](const char* name, const QString& text, int y) {
        auto* l = new QLabel(text.isEmpty() && m_w.Text ? m_w.Text(QLatin1String(name)) : text, Panel_Loop);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(4, y, 62, 16);
        return l;
    };
    loopLabel("L_LoopStart", QStringLiteral("Start"), 2);
    E_LoopStart = new QLineEdit(QStringLiteral("1"), Panel_Loop);
    E_LoopStart->setObjectName(QStringLiteral("E_LoopStart"));
    E_LoopStart->setGeometry(4, 18, 62, 22);
    loopLabel("L_LoopLength", QString(), 42);
    E_LoopLength = new QLineEdit(QStringLiteral("4"), Panel_Loop);
    E_LoopLength->setObjectName(QStringLiteral("E_LoopLength"));
    E_LoopLength->setGeometry(4, 58, 62, 22);
    // The activation lamp beside its caption.
    Btn_ActivateLoop = makeButton(Panel_Loop, "Btn_ActivateLoop", QString(), QRect(4, 84, 24, 24));
    showBitmap(Btn_ActivateLoop, "LED off");
    loopLabel("L_LoopActive", QString(), 88)->setGeometry(30, 88, 38, 16);
    // The cover, in the window's colour over the panel, slides away to open it.
    Panel_LoopCover = new QWidget(Panel_Loop);
    Panel_LoopCover->setObjectName(QStringLiteral("Panel_LoopCover"));
    Panel_LoopCover->setAutoFillBackground(true);
    Panel_LoopCover->setBackgroundRole(QPalette::Window);
    Panel_LoopCover->setGeometry(0, 0, Panel_Loop->width(), kLoopCoverClosed);
    Panel_LoopCover->raise();
    Panel_Loop->hide();
    L_SoloRight = new QLabel(panel);
    L_SoloRight->setObjectName(QStringLiteral("L_SoloRight"));
    L_SoloRight->setGeometry(170, 152, 100, 20);

    // An edit that moves the song's end: the player's length and the bar follow.
    connect(&m_ctx.doc.notifier(), &SongNotifier::tracksChanged, this, [this] { songEdited(); });
    // A song opened or made anew has not reached the keyboard from its start.
    connect(&m_ctx.doc.notifier(), &SongNotifier::songReplaced, this, [this] { m_playedFromStart = false; });
    connect(PlayButton, &QPushButton::clicked, this, &TTransportControls::PlayButtonClick);
    connect(RecButton, &QPushButton::clicked, this, [this] { RecButtonMouseDown(Qt::LeftButton); });
    RecButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RecButton, &QWidget::customContextMenuRequested, this, [this] { RecButtonMouseDown(Qt::RightButton); });
    connect(StopButton, &QPushButton::pressed, this, [this] {
        if (songLoaded()) showBitmap(StopButton, "STOP on"), StopButtonClick();
    });
    connect(StopButton, &QPushButton::released, this, [this] { showBitmap(StopButton, "STOP off"); });
    connect(RewButton, &QPushButton::pressed, this, [this] { WindPress(-1); });
    connect(RewButton, &QPushButton::released, this, [this] { WindRelease(-1); });
    connect(ForwButton, &QPushButton::pressed, this, [this] { WindPress(1); });
    connect(ForwButton, &QPushButton::released, this, [this] { WindRelease(1); });
    connect(Tempo_Minus, &QPushButton::clicked, this, [this] { TempoStep(-1); });
    connect(Tempo_Plus, &QPushButton::clicked, this, [this] { TempoStep(1); });
    connect(Tempo_Null, &QPushButton::clicked, this, [this] { TempoStep(0); });
    // The reset button lights while it is held; released, the offset is 0 and none is lit.
    connect(Tempo_Null, &QPushButton::pressed, this, [this] {
        if (songLoaded()) showBitmap(Tempo_Null, "Button on");
    });
    connect(Tempo_Null, &QPushButton::released, this, [this] {
        if (songLoaded()) showBitmap(Tempo_Null, "Button off");
    });
    connect(Btn_Loop, &QPushButton::clicked, this, &TTransportControls::Btn_LoopClick);
    connect(E_LoopStart, &QLineEdit::textEdited, this, [this] { LoopEditChanged(E_LoopStart, LoopStartBackup); });
    connect(E_LoopLength, &QLineEdit::textEdited, this, [this] { LoopEditChanged(E_LoopLength, LoopEndBackup); });
    // Lit while held; the release decides, wherever the pointer is then.
    connect(Btn_ActivateLoop, &QPushButton::pressed, this, [this] { showBitmap(Btn_ActivateLoop, "LED orange"); });
    connect(Btn_ActivateLoop, &QPushButton::released, this, &TTransportControls::Btn_ActivateLoopClick);

    if (TCustomTrackBar* b = bar()) {
        connect(b, &TCustomTrackBar::OnChange, this, [this] {
            if (m_barSeeks) TrackBarChange();
        });
        connect(b, &TSkinnedSlider::OnMouseDown, this,
                [this](TSkinnedSlider*, Qt::MouseButton button, Qt::KeyboardModifiers, qreal, qreal) {
                    TrackBarMouseDown(button);
                });
        connect(b, &TSkinnedSlider::OnMouseUp, this,
                [this](TSkinnedSlider*, Qt::MouseButton button, Qt::KeyboardModifiers, qreal, qreal) {
                    TrackBarMouseUp(button);
                });
    }

    DisplayTimer.setInterval(30);
    TransportTimer.setInterval(50);
    SlidersUpdateTimer.setInterval(60);
    LoopPanelTimer.setInterval(10);
    LoopPanelTimer.setProperty("Tag", 0);
    connect(&LoopPanelTimer, &QTimer::timeout, this, &TTransportControls::LoopPanelTimerTimer);
    connect(&DisplayTimer, &QTimer::timeout, this, &TTransportControls::DisplayTimerTimer);
    connect(&TransportTimer, &QTimer::timeout, this, &TTransportControls::TransportTimerTimer);
    connect(&SlidersUpdateTimer, &QTimer::timeout, this, &TTransportControls::SlidersUpdateTimerTimer);
    SlidersUpdateTimer.start();
}

TTransportControls::~TTransportControls()
{
    m_player->InputPassedThru = nullptr;
    Recording.reset();  // it sends through the player
    // Runs after the main window's own destructor: only the context is touched.
    if (m_ctx.Player == m_player.get()) m_ctx.Player = nullptr;
}

bool TTransportControls::songLoaded() const { return m_ctx.song.MidiFileLoaded; }

TCustomTrackBar* TTransportControls::bar() const { return m_w.Sliders ? m_w.Sliders->TrackBar : nullptr; }

void TTransportControls::showMessage(const QString& text)
{
    if (m_w.ShowMessage) m_w.ShowMessage(text);
}

void TTransportControls::setBarQuietly(int32_t value, int32_t max)
{
    TCustomTrackBar* b = bar();
    if (!b) return;
    const bool seeks = std::exchange(m_barSeeks, false);
    // The value is placed first when it lies below the old maximum.
    if (value < b->MaxValue()) {
        b->setValue(value);
        b->setMaxValue(std::max(max, 1));
    } else {
        b->setMaxValue(std::max(max, 1));
        b->setValue(value);
    }
    m_barSeeks = seeks;
}

void TTransportControls::BuildRoutes()
{
    PlaybackContext& ctx = m_ctx;
    BuildActiveRoutes(m_routes, *m_player);
    if (m_player->NoOutputPorts && !ctx.MidiRouting.empty() && ctx.MidiRouting[0].OutputName == QLatin1String("Virtual MIDI") &&
        m_w.ShowMessageLater)
        m_w.ShowMessageLater(m_player->NoPortsMessage(ctx.german()));
}

void TTransportControls::SongLoaded()
{
    PlaybackContext& ctx = m_ctx;
    TMidiPlayer& p = *m_player;
    p.ParkThread();
    p.State = stStopped;
    for (int ch = 0; ch < 16; ++ch) {
        TRealtimeChannel& rt = p.Realtime[size_t(ch)];
        rt.MidiChannel = uint8_t(ch);
        const uint8_t r = ctx.RouteIndex[size_t(ch)];
        rt.MidiOutIndex = r < ctx.MidiRouting.size() ? r : 0;
        rt.Velocity = 0;
        p.LastPatch[size_t(ch)] = -1;
        for (auto& v : p.LastCtrl[size_t(ch)]) v = -1;
    }
    p.ClearKeptStripValues();
    for (int d = 0; d < 3; ++d) {
        p.DrumParts[size_t(d)].DrumMidiChannel = ctx.LastLoad.DrumEditors[size_t(d)].Strip;
        p.DrumParts[size_t(d)].ForceToChannel10 = ctx.LastLoad.DrumEditors[size_t(d)].ForceToChannel10;
    }
    p.Options.TempoOffset = 0;
    Tempo_Null->setProperty("Tag", 0);
    showTempoOffset();  // a new song plays at its own tempos: no button lit
    p.SongLength = ctx.SongLength;
    m_songEnd = ctx.song.MaxSongPositionTime;
    p.TimePosition = 0;
    p.Stop();  // stopped: play positions at the song start
    // A loop of the song before ends; the new one's loop runs from its start
    // to its end until the panel's fields are used.
    p.Loop.Looping = false;
    showBitmap(Btn_ActivateLoop, "LED off");
    p.Loop.LoopStart = 0;
    p.Loop.LoopEnd = ctx.LastLoad.LoopEnd;
    E_LoopStart->setText(QStringLiteral("1"));
    E_LoopLength->setText(ctx.LastLoad.LoopLengthText);
    LoopStartBackup = E_LoopStart->text();
    LoopEndBackup = E_LoopLength->text();
    if (TCustomTrackBar* b = bar()) b->setTagString(TimeHintText(0));
    LoopDataChanged = true;
    Display = DisplayState{};
    {
        SongLock lock(ctx.song);
        if (!ctx.song.SourceTempo.empty()) Tempo->setText(QString::number(ctx.song.SourceTempo[0].Tempo));
    }
    m_barSeeks = true;
    // The open stopped the player, which ended any take in the song before.
    DisarmRecording();
}

void TTransportControls::songEdited()
{
    if (!songLoaded()) return;
    const int32_t end = m_ctx.song.MaxSongPositionTime;
    if (end == m_songEnd) return;
    m_songEnd = end;
    m_ctx.SongLength = end;
    m_player->SongLength = end;
    if (!m_w.Sliders || !m_w.Sliders->TrackBar) return;
    TCustomTrackBar* bar = m_w.Sliders->TrackBar;
    if (bar->Value() > end) bar->setValue(0);
    bar->setMaxValue(std::max(end, 1));
}

// ---- PLAY and STOP ----------------------------------------------------------

void TTransportControls::takePlaySettings()
{
    TPlayerOptions& o = m_player->Options;
    o.MultiMidi = m_settings.MultiMidi;
    o.RecMidiThru = m_settings.RecMidiThru;
}

void TTransportControls::takeRecordingSettings()
{
    const TransportSettings& st = m_settings;
    TRecordOptions& r = Recording->Options;
    r.RecMidiThru = st.RecMidiThru;
    r.GrabMidiDriver = st.GrabMidiDriver;
    r.RecMidiMode = st.RecMidiMode;
    r.RecQuantize = st.RecQuantize;
    r.RecLatency = st.RecLatency;
}

bool TTransportControls::openRecordingInput()
{
    const QString name = m_settings.MidiInputName;
    if (Recording->PortOpen()) return true;
    if (name.isEmpty() || !Recording->OpenPort(name)) return false;
    Recording->StartInputTimer();
    return true;
}

void TTransportControls::ArmRecording(int strip, int channel, bool armed)
{
    if (!armed) {
        if (!Recording->RecordingMidi()) {
            Recording->Options.RecMidiIndex = Recording->Options.RecMidiChannel = -1;
            // No strip records: the input is let go until one is armed again.
            if (Recording->PortOpen()) {
                Recording->StopInputTimer();
                Recording->ClosePort();
            }
        }
        m_player->InputThruChanged();
        return;
    }
    takeRecordingSettings();
    if (!openRecordingInput())
        showMessage(RecordInputOpenFailedMessage(m_settings.MidiInputName, Recording->Input().LastError(),
                                                 m_ctx.german()));
    Recording->ArmStrip(strip, channel);
    m_player->InputThruChanged();
}

void TTransportControls::RecButtonMouseDown(Qt::MouseButton button)
{
    PlaybackContext& ctx = m_ctx;
    const bool left = button == Qt::LeftButton;
    if ((!left && button != Qt::RightButton) || !songLoaded()) return;
    const QString why = RecordingBlockedMessage(m_player->MidiInDeviceListElm, m_settings.MidiInputName, left,
                                                Recording->Options.RecMidiIndex, ctx.german());
    if (!why.isEmpty()) {
        showMessage(why);
        return;
    }
    if (!left) {
        if (OnRecModeMenu) OnRecModeMenu();
        return;
    }
    // The input the arming opened: without it nothing happens.
    takeRecordingSettings();
    if (!Recording->CanRecord() || !Recording->StartRecording()) return;
    showBitmap(RecButton, "REC on");
    if (m_player->State != stPlaying) PlayButtonClick();
}

void TTransportControls::endRecording()
{
    if (!Recording->RecordingMidi()) return;
    showBitmap(RecButton, "REC off");
    takeRecordingSettings();  // a mode chosen during the take applies to it
    if (Recording->StopRecording(m_ctx.german()) && OnRecordingImported) OnRecordingImported();
}

void TTransportControls::PlayButtonClick()
{
    if (!songLoaded() || m_ctx.MidiRouting.empty()) return;
    if (m_player->State == stPlaying && Recording->RecordingMidi()) {
        endRecording();  // playback goes on
        return;
    }
    if (OnRoutingGridEnabled) OnRoutingGridEnabled(false);
    showBitmap(PlayButton, "PLAY on");
    PlayButton->setProperty("Tag", 1);
    m_barSeeks = false;
    const bool wasStopped = m_player->State == stStopped;
    const bool fromStart = m_player->TimePosition == 0;
    if (wasStopped) {
        takePlaySettings();
        m_player->Play();
    }
    DisplayTimer.start();
    if (wasStopped && m_player->State == stPlaying) {
        if (fromStart) m_playedFromStart = true;
        emit playbackStarted();
    }
}

void TTransportControls::StopButtonClick()
{
    if (!songLoaded()) return;
    if (m_player->State == stPlaying) {
        m_player->Stop();
        endRecording();
        DisplayTimer.stop();
        if (OnRoutingGridEnabled) OnRoutingGridEnabled(true);
        showBitmap(PlayButton, "PLAY off");
        PlayButton->setProperty("Tag", 0);
        m_barSeeks = true;
        clearMeters();
        L_SoloRight->setText(QString::number(m_player->StopTime) + QLatin1String("ms"));
        emit playbackStopped();
        return;
    }
    // Stopped: back to the song start with the first values. The controls
    // only show them; nothing here edits the song.
    const std::array<bool, 16> changes = stripsOffTheirFirstPatch();
    if (TCustomTrackBar* b = bar()) b->setValue(0);
    m_player->Stop();
    showFirstValues(changes);
    if (OnLyricsReset) OnLyricsReset();
    if (OnVocalHarmonyReset) OnVocalHarmonyReset();
}

std::array<bool, 16> TTransportControls::stripsOffTheirFirstPatch()
{
    std::array<bool, 16> off{};
    SongLock lock(m_ctx.song);
    for (int ch = 0; ch < 16; ++ch)
        off[size_t(ch)] = m_ctx.song.FirstPatches[size_t(ch)] != m_ctx.song.MidiData[size_t(ch)].PatchEvent;
    return off;
}

void TTransportControls::showFirstValues(const std::array<bool, 16>& soundChanges)
{
    PlaybackContext& ctx = m_ctx;
    for (int ch = 0; ch < 16; ++ch) {
        uint8_t v;
        {
            SongLock lock(ctx.song);
            v = ctx.song.MidiData[size_t(ch)].CtrlArray[7].CtrlValue;
        }
        if (v <= 127 && ShowVolume) ShowVolume(ch, v);
        // A browser open for a strip that stood on its first program change
        // already shows its sound: it stays as the user left it.
        if (OnPatchShown) OnPatchShown(ch, soundChanges[size_t(ch)]);
    }
    const int active = ctx.ActiveMidiIndex;
    if (active >= 0 && active <= 15 && ShowControllerPanel) ShowControllerPanel(active);
    if (OnRewound) OnRewound();
}

void TTransportControls::StopAsAtSongEnd()
{
    if (m_player->State != stPlaying) return;
    m_player->Stop();  // the note-offs, where a port still takes them
    endOfSongReset();
}

// ---- Winding ----------------------------------------------------------------

void TTransportControls::WindPress(int direction)
{
    if (!songLoaded() || TransportTimer.isActive()) return;
    if (m_player->State == stPlaying) {
        StopButtonClick();
        PlayingBeforeSeek = true;
    }
    // The release compares the sound window's strip with what stood here.
    {
        SongLock lock(m_ctx.song);
        SaveValuesBeforeSeek(m_ctx.song);
    }
    showBitmap(direction < 0 ? RewButton : ForwButton, direction < 0 ? "REW on" : "FF on");
    TransportDirection = direction;
    TransportTimer.start();
}

void TTransportControls::TransportTimerTimer()
{
    if (m_windBusy) return;
    m_windBusy = true;
    if (TCustomTrackBar* b = bar())
        b->setValue(WindStep(b->Value(), TransportDirection, CtrlKeyPressed, ShiftKeyPressed, m_player->SongLength));
    m_windBusy = false;
}

void TTransportControls::WindRelease(int direction)
{
    if (!songLoaded()) return;
    showBitmap(direction < 0 ? RewButton : ForwButton, direction < 0 ? "REW off" : "FF off");
    TransportDirection = 0;
    TransportTimer.stop();
    queueStripValues();
    if (PlayingBeforeSeek) {
        PlayingBeforeSeek = false;
        PlayButtonClick();
    }
}

void TTransportControls::BackToLastStart()
{
    if (!songLoaded() || m_player->State == stPlaying) return;
    const int32_t last = m_player->LastPlayTimePosition.load();
    if (last == 0) return;
    {
        SongLock lock(m_ctx.song);
        SaveValuesBeforeSeek(m_ctx.song);
    }
    if (TCustomTrackBar* b = bar()) b->setValue(last);
    queueStripValues();
}

void TTransportControls::queueStripValues()
{
    SongLock lock(m_ctx.song);
    CopyValuesAfterWind(m_ctx.song, *m_player, SoundWindowStrip ? SoundWindowStrip() : -1);
}

// ---- Position bar -----------------------------------------------------------

void TTransportControls::TrackBarMouseDown(Qt::MouseButton button)
{
    if (button == Qt::MiddleButton) {
        // The middle button drags the bar too; while stopped that seeks, so
        // the next start must send what the strips show, as after the left
        // button. While playing it only moves the thumb, as before.
        m_middleSeek = songLoaded() && m_player->State != stPlaying;
        if (m_middleSeek) {
            SongLock lock(m_ctx.song);
            SaveValuesBeforeSeek(m_ctx.song);
        }
        return;
    }
    if (button != Qt::LeftButton) return;
    {
        SongLock lock(m_ctx.song);
        SaveValuesBeforeSeek(m_ctx.song);
    }
    if (m_player->State == stPlaying) {
        PlayingBeforeSeek = true;
        StopButtonClick();
    } else {
        PlayingBeforeSeek = false;
    }
}

void TTransportControls::TrackBarChange()
{
    if (!songLoaded()) return;
    if (m_player->State == stPlaying) StopButtonClick();
    TCustomTrackBar* b = bar();
    if (!b) return;
    const int32_t v = b->Value();
    m_player->MoveToTimePosition(v);
    Song& song = m_ctx.song;
    std::shared_ptr<const ATimeZone> zones = std::atomic_load(&song.TimeZone);
    if (!zones->empty()) {
        const int z = ZoneIndexAtTime(*zones, v);
        if (z != Display.CurrentTimeZone) {
            Display.CurrentTimeZone = z;
            Display.CurrentTempo = (*zones)[size_t(z)].Tempo;
            Tempo->setText(QString::number(Display.CurrentTempo));
        }
        m_player->TimePosition = v;
        Display.BackupSongPosition = PositionTextAt(*zones, TimeBaseOf(song), v, z);
        m_w.SongPosition->setText(Display.BackupSongPosition);
    }
    if (OnSeekLyrics) OnSeekLyrics(v);
    if (OnVocalHarmonySeek) OnVocalHarmonySeek(v);
    emit positionSought(v);
}

void TTransportControls::TimeMapEdited(bool withPosition)
{
    TCustomTrackBar* b = bar();
    if (!songLoaded() || !b) return;
    const int32_t v = b->Value();
    const Song& song = m_ctx.song;
    const std::shared_ptr<const ATimeZone> zones = std::atomic_load(&song.TimeZone);
    if (zones->empty()) return;
    const int z = ZoneIndexAtTime(*zones, v);
    Display.CurrentTimeZone = z;
    Display.CurrentTempo = (*zones)[size_t(z)].Tempo;
    Tempo->setText(QString::number(Display.CurrentTempo));
    if (!withPosition) return;
    Display.BackupSongPosition = PositionTextAt(*zones, TimeBaseOf(song), v, z);
    m_w.SongPosition->setText(Display.BackupSongPosition);
}

void TTransportControls::TrackBarMouseUp(Qt::MouseButton button)
{
    if (button == Qt::MiddleButton) {
        if (std::exchange(m_middleSeek, false) && songLoaded() && m_player->State != stPlaying) queueValuesAfterSeek();
        return;
    }
    if (button != Qt::LeftButton) return;
    if (!songLoaded()) {
        if (TCustomTrackBar* b = bar()) b->setValue(0);
        return;
    }
    TrackBarChange();
    queueValuesAfterSeek();
    // Used up here: a later wind while stopped must not take it for its own.
    if (PlayingBeforeSeek) {
        PlayingBeforeSeek = false;
        PlayButtonClick();
    }
}

void TTransportControls::SeekTo(int32_t ms)
{
    TCustomTrackBar* b = bar();
    if (!b) return;
    // While playing the bar only shows the place (its change does not seek);
    // the callers that seek then stop playback first.
    const bool seeks = songLoaded() && m_player->State != stPlaying;
    if (seeks) {
        SongLock lock(m_ctx.song);
        SaveValuesBeforeSeek(m_ctx.song);
    }
    b->setValue(ms);  // the bar's change moves the player there
    if (seeks) queueValuesAfterSeek();
}

void TTransportControls::queueValuesAfterSeek()
{
    SongLock lock(m_ctx.song);
    CopyValuesAfterSeek(m_ctx.song, *m_player, SoundWindowStrip ? SoundWindowStrip() : -1,
                        m_playedFromStart ? SeekValues::Carried : SeekValues::EverySet);
}

// ---- Display timer -----------------------------------------------------------

void TTransportControls::DisplayTimerTimer()
{
    if (m_displayBusy) return;
    m_displayBusy = true;
    TMidiPlayer& p = *m_player;
    PlaybackContext& ctx = m_ctx;
    if (LoopPointsAfterTempo && !(p.State == stPlaying && p.TempoChanged)) {
        LoopPointsAfterTempo = false;
        const bool activate = ActivateLoopAfterTempo;
        ActivateLoopAfterTempo = false;
        if (p.Loop.Looping || activate) CalculateLoopPoints();
        if (activate && !LoopDataChanged) {
            showBitmap(Btn_ActivateLoop, "LED orange");
            p.Loop.Looping = true;
        }
    }
    if (p.State == stPlaying) {
        if (p.UpdateTempoDisplay.exchange(false)) {
            Tempo->setText(QString::number(p.TempoToShow.load()));
            ctx.SongLength = p.SongLength;
            setBarQuietly(p.TimePosition, p.SongLength);
        }
        if (p.UpdateLyricsView.exchange(false) && OnLoopLyrics) {
            TLyricPosition lp;
            {
                SongLock lock(ctx.song);
                lp = p.LoopLyrics;
            }
            OnLoopLyrics(lp);
        }
        const int32_t tp = p.TimePosition;
        if (OnKaraokeStep) OnKaraokeStep(tp);
        if (OnVocalHarmonyTick) OnVocalHarmonyTick(tp);
        DisplayUpdate u;
        {
            SongLock lock(ctx.song);
            u = DisplayStep(ctx.song, Display, tp, p.SongLength, m_settings.VirtualSynthDelay);
        }
        if (u.MoveBar) setBarQuietly(u.BarValue, p.SongLength);
        if (u.TempoChanged) Tempo->setText(QString::number(u.Tempo));
        if (u.PositionChanged) m_w.SongPosition->setText(u.Position);
        if (p.Options.DisplayActive) {
            p.UpdateRMS();
            SongLock lock(ctx.song);
            for (int s = 0; s < 16; ++s)
                if (ctx.song.MidiData[size_t(s)].Active && DisplayVolume) DisplayVolume(s, p.RMSValue[size_t(s)].DisplayLevel);
        }
        if (p.Options.DisplayActive && OnPeakMarks) OnPeakMarks();
    } else {
        endOfSongReset();
    }
    m_displayBusy = false;
}

void TTransportControls::endOfSongReset()
{
    DisplayTimer.stop();
    endRecording();
    const std::array<bool, 16> changes = stripsOffTheirFirstPatch();
    m_player->Stop();  // already stopped: back to the start with the first values
    showFirstValues(changes);
    showBitmap(PlayButton, "PLAY off");
    PlayButton->setProperty("Tag", 0);
    m_w.SongPosition->setText(QStringLiteral("1:01"));
    Display.BackupSongPosition = QStringLiteral("1:01");
    {
        SongLock lock(m_ctx.song);
        if (!m_ctx.song.SourceTempo.empty()) Tempo->setText(QString::number(m_ctx.song.SourceTempo[0].Tempo));
    }
    m_barSeeks = true;
    if (TCustomTrackBar* b = bar()) b->setValue(0);
    clearMeters();
    if (OnLyricsReset) OnLyricsReset();
    if (OnRoutingGridEnabled) OnRoutingGridEnabled(true);
    if (OnVocalHarmonyReset) OnVocalHarmonyReset();
    emit songEnded();
}

void TTransportControls::clearMeters()
{
    if (OnPeakMarks) OnPeakMarks();  // the stop cleared every hit
    if (!DisplayVolume) return;
    for (int s = 0; s < 16; ++s) DisplayVolume(s, 0);
}

// ---- Request timer ------------------------------------------------------------

void TTransportControls::SlidersUpdateTimerTimer()
{
    TMidiPlayer& p = *m_player;
    PlaybackContext& ctx = m_ctx;
    if (p.UpdatePatches.exchange(false)) {
        for (int ch = 0; ch < 16; ++ch) {
            bool active;
            {
                SongLock lock(ctx.song);
                active = ctx.song.MidiData[size_t(ch)].Active;
            }
            // Read and cleared at once: a program the player sends meanwhile
            // raises the request again for the next tick.
            const int shown = p.LastPatch[size_t(ch)].exchange(-1);
            const bool resent = p.SoundRenewed[size_t(ch)].exchange(false);
            if (active && shown >= 0 && OnPatchShown) OnPatchShown(ch, true);
            // The song's own sound (or the start's reset) went out again over
            // a sound the open browser was trying: the browser shows the
            // strip's sound, the one the keyboard is left with.
            else if (active && resent && OnPatchShown && SoundWindowStrip && SoundWindowStrip() == ch)
                OnPatchShown(ch, true);
        }
    }
    if (p.UpdateSliders.exchange(false)) {
        if (!m_w.Sliders) return;
        const TMainSliders& s = *m_w.Sliders;
        TCustomTrackBar* panel[] = {s.TB_Panorama,     s.TB_Expression,   s.TB_Reverb,       s.TB_Chorus,     s.TB_Controller71,
                                    s.TB_Controller72, s.TB_Controller73, s.TB_Controller74, s.TB_Controller94};
        // Display only: the sliders' handlers do not run, so nothing is sent
        // again and the song is not marked as changed.
        auto show = [this](TCustomTrackBar* tb, int v, int controller) {
            if (!tb) return;
            {
                const QSignalBlocker quiet(tb);
                tb->setValue(v);
            }
            if (!m_w.ControllerValueLabels) return;
            const auto it = m_w.ControllerValueLabels->find(tb->objectName());
            if (it != m_w.ControllerValueLabels->end())
                it->second->setText(QString::number(ControllerShownValue(controller, v)));  // panorama: -64..63
        };
        const int overview = OverviewController ? OverviewController() : -1;
        bool redrawOverview = false;
        for (int i = 0; i < 16; ++i) {
            bool active;
            {
                SongLock lock(ctx.song);
                active = ctx.song.MidiData[size_t(i)].Active;
            }
            if (!active) continue;
            const int vol = p.LastCtrl[size_t(i)][7].exchange(-1);
            if (vol >= 0 && ShowVolume) {
                ShowVolume(i, vol);  // the fader is usable again once its value has an event
            } else if (vol >= 0) {
                show(s.TB_Volume[size_t(i)], vol, 7);
                if (m_w.VolumeValues) (*m_w.VolumeValues)[size_t(i)]->setText(QString::number(vol));
            }
            for (int c : {1, 10, 11, 91, 93, 71, 72, 73, 74, 94}) {
                const int v = p.LastCtrl[size_t(i)][size_t(c)].exchange(-1);
                if (v < 0) continue;
                if (c == overview) redrawOverview = true;
                // The controller panel shows the active strip.
                if (i != ctx.ActiveMidiIndex || c == 1) continue;
                const auto* at = std::find(std::begin(kPanelControllers), std::end(kPanelControllers), c);
                show(panel[at - std::begin(kPanelControllers)], v, c);
            }
        }
        // The overview is redrawn once for all strips.
        if (redrawOverview && ShowOverview) ShowOverview();
    }
}

// ---- Loop ---------------------------------------------------------------------

void TTransportControls::Btn_LoopClick()
{
    const bool german = m_ctx.german();
    if (!songLoaded()) {
        showMessage(tr2(german, QStringLiteral("Bitte öffnen Sie ein Midifile."), QStringLiteral("Please open a midi file.")));
        return;
    }
    if (loopOff()) return;
    QString measure = m_w.SongPosition->text();
    const int colon = measure.indexOf(QLatin1Char(':'));
    if (colon >= 0) measure = measure.left(colon);
    E_LoopStart->setText(measure);
    E_LoopLength->setText(QStringLiteral("4"));
    LoopStartBackup = measure;
    LoopEndBackup = QStringLiteral("4");
    LoopDataChanged = true;
    Btn_Loop->setProperty("Tag", 1);
    showBitmap(Btn_Loop, "LED orange");
    showBitmap(Btn_ActivateLoop, "LED off");
    Panel_Loop->show();
    LoopPanelTimer.setProperty("Tag", 0);
    LoopPanelTimer.start();
}

void TTransportControls::LoopPanelTimerTimer()
{
    const int h = Panel_LoopCover->height();
    if (LoopPanelTimer.property("Tag").toInt() == 1) {
        if (h <= kLoopCoverClosed - 1) {
            Panel_LoopCover->resize(Panel_LoopCover->width(), h + 2);
            return;
        }
        LoopPanelTimer.stop();
        Panel_Loop->hide();  // covered whole: it takes no clicks or keys
        return;
    }
    if (h >= 1) {
        Panel_LoopCover->resize(Panel_LoopCover->width(), std::max(h - 2, 0));
        return;
    }
    LoopPanelTimer.stop();
}

bool TTransportControls::loopOff()
{
    if (Btn_Loop->property("Tag").toInt() != 1) return false;
    Btn_Loop->setProperty("Tag", 0);
    showBitmap(Btn_Loop, "LED off");
    showBitmap(Btn_ActivateLoop, "LED off");
    m_player->Loop.Looping = false;
    LoopPanelTimer.setProperty("Tag", 1);
    LoopPanelTimer.start();
    return true;
}

void TTransportControls::SongTakenOff()
{
    loopOff();
    // The position display from the start, as the bar.
    m_w.SongPosition->setText(QStringLiteral("1:01"));
    Display.BackupSongPosition = QStringLiteral("1:01");
    if (!Recording) return;
    endRecording();  // a take still running goes into the song that is left
    DisarmRecording();
}

void TTransportControls::DisarmRecording()
{
    if (!Recording) return;
    Recording->Options.RecMidiIndex = Recording->Options.RecMidiChannel = -1;
    Recording->StopInputTimer();
    Recording->ClosePort();
    m_player->InputThruChanged();
}

void TTransportControls::LoopEditChanged(QLineEdit* edit, QString& backup)
{
    if (!songLoaded()) return;
    const QString text = edit->text();
    if (!IsLoopEditText(text)) {
        edit->setText(backup);
        return;
    }
    if (text.isEmpty()) return;
    showBitmap(Btn_ActivateLoop, "LED off");
    LoopDataChanged = true;
    ActivateLoopAfterTempo = false;
    m_player->Loop.Looping = false;
    backup = text;
}

void TTransportControls::Btn_ActivateLoopClick()
{
    if (!songLoaded()) return;
    showBitmap(Btn_ActivateLoop, "LED off");
    // The range tools work on a song that does not loop.
    if (const QString open = RangeWindowOpen ? RangeWindowOpen() : QString(); !open.isEmpty()) {
        showMessage(open);
        return;
    }
    TMidiPlayer& p = *m_player;
    if (p.Loop.Looping) {
        p.Loop.Looping = false;
        return;
    }
    if (LoopDataChanged) CalculateLoopPoints();
    if (LoopPointsAfterTempo) {
        // The loop goes on once the player has the new tempos and its
        // times are computed from them (the display timer looks).
        ActivateLoopAfterTempo = true;
        return;
    }
    if (LoopDataChanged) return;
    showBitmap(Btn_ActivateLoop, "LED orange");
    p.Loop.Looping = true;
}

void TTransportControls::CalculateLoopPoints()
{
    if (!songLoaded()) return;
    TMidiPlayer& p = *m_player;
    if (const QString m = LoopLengthMessage(E_LoopLength->text(), m_ctx.german()); !m.isEmpty()) {
        showMessage(m);
        return;
    }
    // A tempo change still waiting for the player is taken first: the
    // display timer computes the times once the player has it.
    if (p.State == stPlaying && p.TempoChanged) {
        LoopPointsAfterTempo = true;
        return;
    }
    LoopPointsResult r;
    {
        SongLock lock(m_ctx.song);
        r = vlx::CalculateLoopPoints(m_ctx.song, E_LoopStart->text().toInt(), E_LoopLength->text().toInt(),
                                     p.SongLength, m_ctx.german());
    }
    if (!r.Ok) {
        if (!r.Message.isEmpty()) showMessage(r.Message);
        return;
    }
    p.Loop.LoopStart = r.LoopStart;
    p.Loop.LoopEnd = r.LoopEnd;
    LoopDataChanged = false;
}

// ---- Tempo --------------------------------------------------------------------

void TTransportControls::TempoStep(int delta)
{
    if (!songLoaded()) return;
    TMidiPlayer& p = *m_player;
    const int offset = p.Options.TempoOffset;
    if ((delta < 0 && offset < -31) || (delta > 0 && offset >= 32) || (delta == 0 && offset == 0)) return;
    // The open list editor lists the new times: playing stops for the change,
    // which then is made here at once, and goes on afterwards.
    const bool listed = ListShowsTrack && ListShowsTrack();
    const bool resume = listed && p.State == stPlaying;
    if (resume) StopButtonClick();
    {
        SongEdit edit(m_ctx.doc, SongEdit::Values);  // the shift is saved with the song
        edit.keepsSnapshots();                        // copies put back follow it
        p.Options.TempoOffset = delta == 0 ? 0 : offset + delta;
    }
    Tempo_Null->setProperty("Tag", int(p.Options.TempoOffset));
    TempoChange();
    // The loop stays on; its times follow the new tempos, at once when
    // stopped, else once the player thread has taken them.
    if (p.Loop.Looping) CalculateLoopPoints();
    showTempoOffset();
    if (resume) PlayButtonClick();
}

void TTransportControls::showTempoOffset()
{
    const int offset = m_player->Options.TempoOffset;
    showBitmap(Tempo_Minus, offset < 0 ? "Button on" : "Button off");
    showBitmap(Tempo_Plus, offset > 0 ? "Button on" : "Button off");
}

void TTransportControls::TempoChange()
{
    TMidiPlayer& p = *m_player;
    if (p.State == stPlaying) {
        p.TempoChange();  // the player thread applies it; the display timer follows
        return;
    }
    const bool fromStart = p.TimePosition <= 0;
    p.TempoChange();
    m_ctx.SongLength = p.SongLength;
    Tempo->setText(QString::number(p.TempoToShow.load()));
    setBarQuietly(p.TimePosition, p.SongLength);
    // At the song start the time does not move: the hint keeps its text.
    if (TCustomTrackBar* b = bar(); b && !fromStart) b->setTagString(TimeHintText(p.TimePosition));
}

}  // namespace vlx
