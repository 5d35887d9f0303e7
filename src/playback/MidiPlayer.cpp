#include "playback/MidiPlayer.h"

#include "core/Lang.h"
#include "core/SoundSets.h"
#include "playback/PlayerThread.h"

#include <QStringList>

#include <algorithm>
#include <random>
#include <type_traits>

namespace vlx {

void TRealtimeChannel::Reset()
{
    ClearPending();
    MidiOutIndex = 0;
    Velocity = 0;
}

void TRealtimeChannel::ClearPending()
{
    Ctrl.fill(kUnset);
    DrumLevel.fill(kUnset);
    DrumLowPass.fill(kUnset);
    DrumPitch.fill(kUnset);
    DrumReverb.fill(kUnset);
    Patch = kUnset;
    SoundOff = kUnset;
    Volume = kUnset;
}

bool TRealtimeChannel::HasPending() const
{
    auto any = [](const auto& a) { return std::any_of(a.begin(), a.end(), [](auto v) { return v >= 0; }); };
    return Patch >= 0 || SoundOff >= 0 || Volume >= 0 || any(Ctrl) || any(DrumLevel) || any(DrumLowPass) ||
           any(DrumPitch) || any(DrumReverb);
}

TMidiPlayer::TMidiPlayer(Song& song, std::vector<TMidiRouting>& routes, std::unique_ptr<IMidiPortSystem> ports)
    : m_song(song), m_routes(routes), m_ports(std::move(ports)), m_clockOrigin(std::chrono::steady_clock::now())
{
    for (auto& ch : LastCtrl)
        for (auto& v : ch) v = -1;
    for (auto& v : LastPatch) v = -1;
    for (int i = 0; i < 17; ++i) Realtime[size_t(i)].MidiChannel = uint8_t(i & 15);
    RandomVelocity = [](int range) {
        static thread_local std::minstd_rand gen{std::random_device{}()};
        return range > 0 ? int(gen() % unsigned(range)) : 0;
    };
    Pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    keyboardsNotKnown();
    EnumeratePorts();
    State = stStopped;
    m_thread = std::make_unique<TMidiPlayerThread>(*this);
    m_thread->Start();
}

TMidiPlayer::~TMidiPlayer()
{
    Detach();
    ParkThread();
    m_thread->Join();  // the thread reads m_thread: it ends before the link goes
    m_thread.reset();
    if (IAudioPump* pump = m_audioPump.exchange(nullptr)) pump->PlayerGone();
    std::unique_lock lock(m_outputsMutex);
    for (auto& o : m_outputs)
        if (o) o->Close();
    m_outputs.clear();
}

QString TMidiPlayer::NoPortsMessage(bool german) const
{
    if (!NoOutputPorts) return {};
    return german ? QStringLiteral("Sie haben keine MIDI-Interface an Ihrem Computer!\rDaher ist keine MIDI-Wiedergabe möglich!")
                  : QStringLiteral("There is no midi interface in your computer!\rTherefor no midi playback posible!");
}

void TMidiPlayer::EnumeratePorts()
{
    MidiInDeviceList = m_ports ? m_ports->InputPorts() : std::vector<TDeviceList>{};
    MidiInDeviceListElm = int32_t(MidiInDeviceList.size());

    std::vector<TDeviceList> outs = m_ports ? m_ports->OutputPorts() : std::vector<TDeviceList>{};
    // Sorted by name without regard to case; equal names by the text of their
    // device numbers, as a sorted list of "name<TAB>number" lines orders them.
    std::stable_sort(outs.begin(), outs.end(), [](const TDeviceList& a, const TDeviceList& b) {
        const QString ta = a.Name + QLatin1Char('\t') + QString::number(a.DeviceID);
        const QString tb = b.Name + QLatin1Char('\t') + QString::number(b.DeviceID);
        return QString::localeAwareCompare(ta.toLower(), tb.toLower()) < 0;
    });
    for (auto& d : outs) {
        d.VSTi = false;
        d.VSTiHandle = d.VSTiUniqueID = 0;
    }
    MidiOutDeviceList = std::move(outs);
    MidiRealOutputDevNum = int32_t(MidiOutDeviceList.size());
    MidiOutDeviceListElm = MidiRealOutputDevNum;
    NoOutputPorts = MidiRealOutputDevNum == 0;
}

void TMidiPlayer::RebuildOutputs()
{
    ParkThread();
    std::unique_lock lock(m_outputsMutex);
    for (auto& o : m_outputs)
        if (o) o->Close();
    m_outputs.clear();
    m_outputs.resize(m_routes.size());
    keyboardsNotKnown();  // other ports, or the same ones opened anew
    for (size_t r = 0; r < m_routes.size(); ++r) {
        const TMidiRouting& route = m_routes[r];
        if (route.VSTi || !m_ports) continue;
        // The route's device among the present ports, by name and number.
        for (int i = 0; i < MidiRealOutputDevNum; ++i) {
            const TDeviceList& d = MidiOutDeviceList[size_t(i)];
            if (d.DeviceID == route.OutputDevID && d.Name == route.OutputName) {
                m_outputs[r] = m_ports->CreateOutput(d);
                break;
            }
        }
    }
}

IMidiOutPort* TMidiPlayer::Output(int route) const
{
    std::shared_lock lock(m_outputsMutex);
    return route >= 0 && size_t(route) < m_outputs.size() ? m_outputs[size_t(route)].get() : nullptr;
}

int TMidiPlayer::RouteCount() const { return int(m_routes.size()); }

QStringList TMidiPlayer::OpenRouteOutputs()
{
    QStringList failed;
    std::shared_lock lock(m_outputsMutex);
    for (size_t r = 0; r < m_routes.size(); ++r) {
        if (m_routes[r].VSTi) continue;
        IMidiOutPort* out = r < m_outputs.size() ? m_outputs[r].get() : nullptr;
        if (!out || !out->Open()) failed << m_routes[r].OutputName;
    }
    return failed;
}

int64_t TMidiPlayer::ElapsedMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_clockOrigin)
        .count();
}

// ---- Output functions ------------------------------------------------------

void TMidiPlayer::SendMidiData(int r, uint8_t Command, uint8_t Data1, uint8_t Data2)
{
    std::shared_lock lock(m_outputsMutex);
    if (r < 0 || size_t(r) >= m_routes.size()) return;
    const TMidiRouting& route = m_routes[size_t(r)];
    bool sent = false;
    if (route.VSTi) {
        if (VstSendMidiData) {
            VstSendMidiData(route.VSTiHandle, Command, Data1, Data2);
            sent = true;
        }
    } else if (size_t(r) < m_outputs.size() && m_outputs[size_t(r)]) {
        sent = m_outputs[size_t(r)]->PutShort(Command, Data1, Data2);
    }
    if (sent) noteSent(r, Command, Data1);
}

void TMidiPlayer::SendSysex(int r, uint8_t Command, const QByteArray& SysData)
{
    std::shared_lock lock(m_outputsMutex);
    if (r < 0 || size_t(r) >= m_routes.size()) return;
    const TMidiRouting& route = m_routes[size_t(r)];
    const bool reset = Command == 0xF0 && IsResetSysex(SysData);
    if (route.VSTi) {
        if (VstSendSysex) {
            VstSendSysex(route.VSTiHandle, char(Command) + SysData);
            if (reset) keyboardReset(r);
        }
        return;
    }
    if (size_t(r) >= m_outputs.size() || !m_outputs[size_t(r)]) return;
    // A port always receives F0 first; the whole message goes out, whatever its length.
    constexpr size_t kSmall = 512;
    const size_t n = size_t(SysData.size()) + 1;
    bool sent;
    if (n <= kSmall) {
        uint8_t buf[kSmall];
        buf[0] = 0xF0;
        std::copy(SysData.begin(), SysData.end(), buf + 1);
        sent = m_outputs[size_t(r)]->PutLong(buf, n);
    } else {
        std::vector<uint8_t> buf(n);
        buf[0] = 0xF0;
        std::copy(SysData.begin(), SysData.end(), buf.begin() + 1);
        sent = m_outputs[size_t(r)]->PutLong(buf.data(), n);
    }
    if (sent && reset) keyboardReset(r);
}

namespace {
// The bit of a key the hand-over after a seek asks about; 0 for the others.
uint32_t keyboardKeyBit(int key)
{
    static constexpr int kKeys[] = {0, 32, kProgramKey, 1, 7, 10, 11, 71, 72, 73, 74, 91, 93, 94};
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (kKeys[i] == key) return uint32_t(1) << i;
    return 0;
}
}  // namespace

void TMidiPlayer::keyboardsNotKnown()
{
    for (auto& route : m_sentSinceReset)
        for (std::atomic<uint32_t>& ch : route) ch.store(~uint32_t(0), std::memory_order_relaxed);
}

void TMidiPlayer::keyboardReset(int r)
{
    if (r < 0 || r >= kMaxMidiRoutes) return;
    for (std::atomic<uint32_t>& ch : m_sentSinceReset[size_t(r)]) ch.store(0, std::memory_order_relaxed);
}

void TMidiPlayer::noteSent(int r, uint8_t status, uint8_t d1)
{
    if (r < 0 || r >= kMaxMidiRoutes) return;
    const uint8_t kind = status & 0xF0;
    const uint32_t bit = kind == 0xB0 ? keyboardKeyBit(d1 & 0x7F) : kind == 0xC0 ? keyboardKeyBit(kProgramKey) : 0;
    if (bit) m_sentSinceReset[size_t(r)][status & 0x0F].fetch_or(bit, std::memory_order_relaxed);
}

bool TMidiPlayer::KeyboardMayHoldOther(int strip, int key) const
{
    if (strip < 0 || strip > 15) return true;
    const TRealtimeChannel& rt = Realtime[size_t(strip)];
    const int r = rt.MidiOutIndex;
    const uint32_t bit = keyboardKeyBit(key);
    if (!bit || r >= kMaxMidiRoutes) return true;
    return (m_sentSinceReset[size_t(r)][rt.MidiChannel & 15].load(std::memory_order_relaxed) & bit) != 0;
}

namespace {
bool routeOpens(TMidiPlayer& p, int r)
{
    if (r < 0 || r >= p.RouteCount()) return false;
    if (p.routes()[size_t(r)].VSTi) return true;
    IMidiOutPort* o = p.Output(r);
    return o && o->Open();
}

QByteArray bytes(std::initializer_list<uint8_t> b)
{
    QByteArray a;
    for (uint8_t c : b) a.append(char(c));
    return a;
}
}  // namespace

void TMidiPlayer::SendCustomSysex(int MidiOut, const QByteArray& SysexMeta)
{
    // Sent only when the main output can take it: a VST instrument, or its port opens.
    if (!routeOpens(*this, 0)) return;
    SendSysex(MidiOut, 0xF0, SysexMeta);
}

void TMidiPlayer::SendGSResetDev00(int r) { SendCustomSysex(r, bytes({0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})); }
void TMidiPlayer::SendGMOn(int r) { SendCustomSysex(r, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})); }
void TMidiPlayer::SendGM2On(int r) { SendCustomSysex(r, bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7})); }
void TMidiPlayer::SendGSReset(int r) { SendCustomSysex(r, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})); }
void TMidiPlayer::SendKetronReset(int r) { SendCustomSysex(r, bytes({0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7})); }
void TMidiPlayer::SendXGOn(int r) { SendCustomSysex(r, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})); }

bool TMidiPlayer::SendResetForCode(int r, int c)
{
    switch (PlayerResetMessage(c)) {
    case ResetMessage::None: return false;
    case ResetMessage::GsReset: SendGSReset(r); break;
    case ResetMessage::XgOn: SendXGOn(r); break;
    case ResetMessage::KetronReset: SendKetronReset(r); break;
    case ResetMessage::Gm2On: SendGM2On(r); break;
    case ResetMessage::GsResetDevice00: SendGSResetDev00(r); break;
    case ResetMessage::GmOn: SendGMOn(r); break;
    }
    return true;
}

// ---- The live-or-pending rule ---------------------------------------------

bool TMidiPlayer::CanSendNow(int strip)
{
    if (strip < 0 || strip > 15) return false;
    if (State == stPlaying) return true;
    const int r = Realtime[size_t(strip)].MidiOutIndex;
    if (!Options.GrabMidiDriver || r >= RouteCount() || m_routes[size_t(r)].VSTi) return false;
    IMidiOutPort* o = Output(r);
    return o && o->Open();
}

uint8_t DrumNrpnMsb(TLiveKind k)
{
    switch (k) {
    case TLiveKind::DrumLevel: return 26;
    case TLiveKind::DrumLowPass: return 20;
    case TLiveKind::DrumPitch: return 24;
    case TLiveKind::DrumReverb: return 29;
    default: return 0;
    }
}

int DrumNrpnLsb(const Song& song, int strip, int note)
{
    const int n = note + song.MidiData[size_t(strip)].DrumArray[size_t(note)].Transpose;
    // A remap beyond the note range keeps the note, as the play loop does.
    return n >= 0 && n <= 127 ? n : note;
}

size_t TMidiPlayer::keptNumber(const TLiveChange& c)
{
    const int number = std::clamp(c.Number, 0, 127);
    if (DrumNrpnMsb(c.Kind) == 0) return size_t(number);
    // A drum value waits under the note it addresses now.
    SongLock lock(m_song);
    return size_t(DrumNrpnLsb(m_song, c.Strip, number));
}

void TMidiPlayer::KeepShownValue(int strip, int controller, int value)
{
    if (strip < 0 || strip > 15 || value < 0 || value > 127) return;
    // The song's own sound, not one a window gave.
    if (controller < 0) Realtime[size_t(strip)].Patch = int8_t(value);
    else if (controller <= 127) KeepForNextStart({TLiveKind::Controller, strip, controller, value});
}

void TMidiPlayer::KeepForNextStart(const TLiveChange& c)
{
    if (c.Strip < 0 || c.Strip > 15) return;
    const size_t number = keptNumber(c);
    const int value = std::clamp(c.Value, 0, 127);
    TRealtimeChannel& rt = Realtime[size_t(c.Strip)];
    switch (c.Kind) {
    case TLiveKind::Controller:
        rt.Ctrl[number] = value;
        // The start sends a fader's kept volume last: a volume kept since is
        // the one the strip shows.
        if (number == 7) rt.Volume = kUnset;
        break;
    case TLiveKind::Program:
        rt.Patch = int8_t(value);
        WindowGaveSound[size_t(c.Strip)] = true;
        break;
    case TLiveKind::Volume: rt.Volume = int8_t(value); break;
    case TLiveKind::SoundOff: rt.SoundOff = 1; break;
    case TLiveKind::DrumLevel: rt.DrumLevel[number] = int8_t(value); break;
    case TLiveKind::DrumLowPass: rt.DrumLowPass[number] = int8_t(value); break;
    case TLiveKind::DrumPitch: rt.DrumPitch[number] = int8_t(value); break;
    case TLiveKind::DrumReverb: rt.DrumReverb[number] = int8_t(value); break;
    }
}

void TMidiPlayer::ReplaceKept(const TLiveChange& c)
{
    if (c.Strip < 0 || c.Strip > 15) return;
    const size_t number = c.Kind == TLiveKind::Volume ? 7 : keptNumber(c);
    const int value = std::clamp(c.Value, 0, 127);
    TRealtimeChannel& rt = Realtime[size_t(c.Strip)];
    auto replace = [value](auto& kept) {
        if (kept >= 0) kept = static_cast<std::remove_reference_t<decltype(kept)>>(value);
    };
    switch (c.Kind) {
    case TLiveKind::Controller:
    case TLiveKind::Volume:
        replace(rt.Ctrl[number]);
        if (number == 7) replace(rt.Volume);
        break;
    case TLiveKind::Program:
        replace(rt.Patch);
        WindowGaveSound[size_t(c.Strip)] = true;
        break;
    // A request, not a value: the start silences the strip all the same.
    case TLiveKind::SoundOff: break;
    case TLiveKind::DrumLevel: replace(rt.DrumLevel[number]); break;
    case TLiveKind::DrumLowPass: replace(rt.DrumLowPass[number]); break;
    case TLiveKind::DrumPitch: replace(rt.DrumPitch[number]); break;
    case TLiveKind::DrumReverb: replace(rt.DrumReverb[number]); break;
    }
}

void TMidiPlayer::ReplaceKept(int strip, uint8_t status, uint8_t d1, uint8_t d2)
{
    switch (status & 0xF0) {
    case 0xB0: ReplaceKept({TLiveKind::Controller, strip, d1 & 0x7F, d2 & 0x7F}); break;
    case 0xC0: ReplaceKept({TLiveKind::Program, strip, 0, d1 & 0x7F}); break;
    default: break;
    }
}

void TMidiPlayer::ClearKeptStripValues()
{
    for (TRealtimeChannel& rt : Realtime) rt.ClearPending();
    WindowGaveSound.fill(false);
    // The song before may have left anything there, or this one a later
    // place's values before it was saved and opened again.
    keyboardsNotKnown();
}

bool TMidiPlayer::SendOrKeepSysex(const QByteArray& body)
{
    const bool now = State == stPlaying || (Options.GrabMidiDriver && RouteCount() > 0 && routeOpens(*this, 0));
    if (now) {
        SendSysex(0, 0xF0, body);
        return true;
    }
    RealtimeSysex = body;
    return false;
}

bool TMidiPlayer::SendOrKeepInsertFx()
{
    const bool now = State == stPlaying || (Options.GrabMidiDriver && RouteCount() > 0 && routeOpens(*this, 0));
    if (now) {
        SendInsertSysexs();
        return true;
    }
    RealtimeInsertFx = true;
    return false;
}

void TMidiPlayer::KeepSysex(const QByteArray& key, const QByteArray& body)
{
    std::erase_if(PendingSysex, [&](const auto& kept) { return kept.first == key; });
    PendingSysex.emplace_back(key, body);
}

void TMidiPlayer::resetMeters()
{
    for (TMeterValue& m : RMSValue) {
        m.DisplayLevel = 0;
        m.NotesOn = 0;
        m.MaxVelocity = 0;
    }
}

void TMidiPlayer::InitializeRealtimeData()
{
    for (TRealtimeChannel& rt : Realtime) rt.Reset();
    resetMeters();
    RealtimeInsertFx = false;
    RealtimeSysex.clear();
    PendingSysex.clear();
}

// ---- Insertion effect -----------------------------------------------------

void TMidiPlayer::SendInsertSysexs()
{
    if (RouteCount() == 0) return;
    if (!m_routes[0].VSTi) {
        IMidiOutPort* o = Output(0);
        if (!o || !o->Open()) return;
    }
    const TRolandInsFx& f = RolandInsFx;
    // Parameter numbers each effect type uses, after On and Type, before the three sends.
    struct TypeRow {
        bool TRolandInsFx::*flag;
        std::initializer_list<int> params;
    };
    const TypeRow rows[] = {
        {&TRolandInsFx::RolandInsFxAutoWah, {1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20}},
        {&TRolandInsFx::RolandInsFxDistorsion, {1, 2, 3, 17, 18, 19, 20}},
        {&TRolandInsFx::RolandInsFxOverdrive, {1, 2, 3, 17, 18, 19, 20}},
        {&TRolandInsFx::RolandInsFxRotary, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 17, 18, 19, 20}},
        {&TRolandInsFx::RolandInsFxStereoEQ, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}},
    };
    auto send = [this](PtrMidiEvent e) {
        if (e && e->DLength > 0) SendSysex(0, 0xF0, e->Meta);
    };
    SongLock lock(m_song);
    for (const TypeRow& row : rows) {
        if (!(f.*row.flag)) continue;
        send(f.RolandInsFxOnSysex);
        send(f.RolandInsFxTypeSysex);
        for (int p : row.params) send(f.RolandInsFxParameter[size_t(p)]);
        send(f.RolandInsFxSendReverb);
        send(f.RolandInsFxSendChorus);
        send(f.RolandInsFxSendDelay);
    }
}

// ---- Meters -----------------------------------------------------------------

uint8_t NextMeterLevel(uint8_t level, uint8_t maxVelocity)
{
    int l = level;
    const int p = maxVelocity;
    if (l == p) return level;
    if (l < p) return uint8_t(p);
    const int step = std::max(l / 16, 2);
    return uint8_t(l - step < 0 ? 0 : std::max(l - step, p));
}

void TMidiPlayer::UpdateRMS()
{
    for (TMeterValue& m : RMSValue) {
        m.DisplayLevel = NextMeterLevel(m.DisplayLevel, m.MaxVelocity);
        if (m.NotesOn == 0) m.MaxVelocity = 0;
    }
    // Drum hits fade after 300 ms of song time.
    SongLock lock(m_song);
    const int32_t now = TimePosition;
    for (const TDrumPartOut& part : DrumParts) {
        const int ch = part.DrumMidiChannel;
        if (ch < 0 || ch > 15) continue;
        for (TDrumsRec& d : m_song.MidiData[size_t(ch)].DrumArray)
            if (d.Active && now - d.XValue > 300) d.XValue = 0;
    }
}

}  // namespace vlx
