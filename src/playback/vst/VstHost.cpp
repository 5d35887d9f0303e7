/*
 * Turns up to five instrument files and two effect files into table records, hands the engine
 * pointers to their plug-ins, and passes messages and time steps on. Records fill from the front,
 * so the counts VSTiArrayElm and VSTArrayElm bound what the senders and the engine see. SwitchOn
 * starts the engine and then loads the files; SwitchOff stops the engine before a plug-in is
 * freed. SendMidiData and SendSysex find a record by its handle, while Pump has the engine render
 * the milliseconds passed. An export borrows the same instruments through exportBank.
 */
#include "playback/vst/VstHost.h"

#include "core/Lang.h"

#include <QFileInfo>

#include <mutex>

namespace vlx {

VstHost::VstHost() = default;

VstHost::~VstHost()
{
    // The pump comes off first, so the player thread no longer calls Pump on a host that is going
    // away.
    DetachFromPlayer();
    SwitchOff();
}

// Checked against the array size, not the count: EmbedEditor is called with the index of a record
// that is not counted yet, and the window can still fetch its plug-in here. The table keeps
// ownership, so the pointer must not be kept past UnloadAll.
VstPlugin* VstHost::instrument(int index) const
{
    return index >= 0 && index < 5 ? table.VSTiArray[size_t(index)].Plugin.get() : nullptr;
}

VstPlugin* VstHost::effect(int index) const
{
    return index >= 0 && index < 2 ? table.VSTArray[size_t(index)].Plugin.get() : nullptr;
}

// The engine gets bare pointers that the table still owns, which is why UnloadAll empties the
// engine's lists before it frees a record. ins and gains must stay the same length, as entry n of
// one belongs to entry n of the other.
void VstHost::pushSources()
{
    std::vector<VstPlugin*> ins, fx;
    std::vector<float> gains;
    for (int i = 0; i < table.VSTiArrayElm; ++i)
        if (table.VSTiArray[size_t(i)].isOK) {
            ins.push_back(table.VSTiArray[size_t(i)].Plugin.get());
            // The Sound Canvas VA plays too softly beside the others: its output is raised.
            gains.push_back(table.VSTiArray[size_t(i)].uniqueID == kScvaUniqueID ? 1.5f : 1.f);
        }
    for (int k = 0; k < table.VSTArrayElm; ++k)
        if (table.VSTArray[size_t(k)].isOK) fx.push_back(table.VSTArray[size_t(k)].Plugin.get());
    engine.setInstruments(ins, gains);
    engine.setEffects(fx);
}

void VstHost::LoadVSTPlugins(bool german, LoadReport* report)
{
    UnloadAll();
    LoadReport local;
    LoadReport& r = report ? *report : local;
    const double rate = AudioEngine::kRate;
    std::unique_lock lock(m_slotsMutex);

    table.VSTiArrayElm = 0;
    VSTiLoaded = false;
    for (int i = 1; i <= 5; ++i) {
        const QString& file = VSTiFileName[size_t(i - 1)];
        // Runs while the slot lock is held alone, so the callback must not call SendMidiData,
        // SendSysex or ListInstruments, which take the same lock.
        if (LoadProgress) LoadProgress(table.VSTiArrayElm + 1);
        QString& label = r.InstrumentLabels[size_t(i - 1)];
        // A row whose file is missing, fails to load or is of the wrong kind keeps just this
        // number, such as "3.".
        label = QString::number(i) + u'.';
        if (file.isEmpty() || !QFileInfo(file).isFile()) continue;
        QString error;
        auto p = VstPlugin::Load(file, rate, maxBlock, &error);
        if (!p) {
            r.Messages << QStringLiteral("VSTi%1: \"BASS_VST_ChannelCreate\": ").arg(i) + AudioErrorText(AE_FILEOPEN);
            continue;
        }
        // The Sound Canvas VA counts as an instrument whatever it reports.
        if (!(p->isInstrument() || p->uniqueID() == kScvaUniqueID)) continue;
        TVSTiArray& e = table.VSTiArray[size_t(table.VSTiArrayElm)];
        const QString base = p->uniqueID() == kScvaUniqueID ? QStringLiteral("Roland SC-VA") : p->effectName();
        QString name = base;
        // Each pass looks for the current candidate and moves to the next number on a hit. With
        // "A" and "A #2" loaded, a third A becomes "A #2" at m = 2, meets record 1 at m = 3 and
        // ends as "A #3". The stored names carry the ending, so the comparison adds it too.
        for (int m = 2; m <= 5; ++m) {
            for (int j = m - 2; j < table.VSTiArrayElm; ++j)
                if (table.VSTiArray[size_t(j)].Name == name + QStringLiteral(" (VSTi)")) {
                    name = base + QStringLiteral(" #%1").arg(m);
                    break;
                }
        }
        // A negative delay would turn into a huge number in the unsigned field.
        e.initDelay = uint32_t(std::max(0, p->initialDelay()));
        e.uniqueID = p->uniqueID();
        e.Name = name + QStringLiteral(" (VSTi)");
        // The counter is not reset by unloading, so a handle kept from an earlier load does not
        // hit a newly loaded instrument.
        e.Handle = m_nextHandle++;
        e.MidiRoutingIdx = -1;
        // The file number, not the record index: with file 1 missing, file 2 goes into record 0
        // with Slot 2.
        e.Slot = i;
        e.isOK = true;
        e.Editor = {};
        e.Plugin = std::move(p);
        label = e.Name;
        if (!embedEditor(lock, false, table.VSTiArrayElm)) {
            r.Messages << tr2(german, QStringLiteral("Fehler beim BASS_VST_EmbedEditor von VSTi"),
                              QStringLiteral("Error BASS_VST_EmbedEditor for VSTi")) +
                              QString::number(table.VSTiArrayElm + 1);
            freeRecord(e);  // the next file gets this record
            continue;
        }
        // Counted only now, after the editor was accepted; until then byHandle does not reach the
        // record.
        ++table.VSTiArrayElm;
        VSTiLoaded = true;
    }
    for (int i = table.VSTiArrayElm; i < 5; ++i) table.VSTiArray[size_t(i)] = TVSTiArray{};

    table.VSTArrayElm = 0;
    for (int k = 1; k <= 2; ++k) {
        const QString& file = VSTFileName[size_t(k - 1)];
        if (LoadProgress) LoadProgress(table.VSTArrayElm + 1);
        QString& label = r.EffectLabels[size_t(k - 1)];
        label = QString::number(k) + u'.';
        if (file.isEmpty() || !QFileInfo(file).isFile()) continue;
        QString error;
        auto p = VstPlugin::Load(file, rate, maxBlock, &error);
        if (!p) {
            r.Messages << QStringLiteral("VST-%1: \"BASS_VST_ChannelSetDSP\": ").arg(k) + AudioErrorText(AE_FILEOPEN);
            continue;
        }
        if (p->isInstrument()) continue;
        TVSTArray& e = table.VSTArray[size_t(table.VSTArrayElm)];
        e.initDelay = uint32_t(std::max(0, p->initialDelay()));
        e.uniqueID = p->uniqueID();
        e.Name = p->effectName();
        e.FileName = file;
        e.Handle = m_nextHandle++;
        e.Slot = k;
        e.isOK = true;
        e.Bypassed = false;
        e.Editor = {};
        e.Plugin = std::move(p);
        label = e.Name;
        if (!embedEditor(lock, true, table.VSTArrayElm)) {
            freeRecord(e);
            continue;
        }
        ++table.VSTArrayElm;
    }
    for (int k = table.VSTArrayElm; k < 2; ++k) table.VSTArray[size_t(k)] = TVSTArray{};
    lock.unlock();
    pushSources();
}

// Expects the lock held and returns with it held again. It is let go around the callback so that
// the window can use functions that take the lock themselves. Without a callback the plug-in is
// kept.
bool VstHost::embedEditor(std::unique_lock<std::shared_mutex>& lock, bool effect, int index)
{
    if (!EmbedEditor) return true;
    // The window works on the record not yet counted; the senders do not see it.
    lock.unlock();
    const bool ok = EmbedEditor(effect, index);
    lock.lock();
    return ok;
}

template <typename Record>
void VstHost::freeRecord(Record& e)
{
    const int32_t left = e.fLeft, top = e.fTop;
    e = Record{};
    e.fLeft = left;
    e.fTop = top;
}

void VstHost::UnloadAll()
{
    // The editors and the engine let go of the plug-ins before they are freed.
    if (CloseEditors) CloseEditors();
    engine.setInstruments({});
    engine.setEffects({});
    // Waits for sends that are already under way; later ones find no record.
    std::unique_lock lock(m_slotsMutex);
    for (auto& e : table.VSTiArray) freeRecord(e);
    for (auto& e : table.VSTArray) freeRecord(e);
    table.VSTiArrayElm = table.VSTArrayElm = 0;
    VSTiLoaded = false;
}

bool VstHost::SwitchOn(const TAudioDevice& device, bool german, LoadReport* report)
{
    SwitchOff();
    QString error;
    if (!engine.start(device, &error)) {
        if (report)
            report->Messages << QStringLiteral("Failed to init selected audio device: ") + error;  // one text in both languages
        return false;
    }
    LoadVSTPlugins(german, report);
    // Effects alone are not enough: without an instrument the engine is stopped again.
    if (!VSTiLoaded) {
        SwitchOff();
        return false;
    }
    VSTiLastPutTime = -1;
    return true;
}

bool VstHost::RestartAudioDevice(const TAudioDevice& device, QString* error)
{
    if (!engine.start(device, error)) return false;
    // Makes the next Pump take its time as a new starting point instead of rendering the time the
    // restart took.
    VSTiLastPutTime = -1;
    return true;
}

bool VstHost::SwitchOnOffline(bool german, LoadReport* report)
{
    SwitchOff();
    LoadVSTPlugins(german, report);
    if (!VSTiLoaded) {
        SwitchOff();
        return false;
    }
    return true;
}

void VstHost::SwitchOff()
{
    engine.stop();  // hand-shake with the feed: no push runs after this
    UnloadAll();
}

// The caller must hold m_slotsMutex, and for as long as it uses the result. Only instruments are
// searched, so an effect's handle gives null.
VstPlugin* VstHost::byHandle(uint32_t handle) const
{
    if (handle == 0) return nullptr;
    for (int i = 0; i < table.VSTiArrayElm && i < 5; ++i)
        if (table.VSTiArray[size_t(i)].Handle == handle) return table.VSTiArray[size_t(i)].Plugin.get();
    return nullptr;
}

void VstHost::SendMidiData(uint32_t handle, uint8_t command, uint8_t data1, uint8_t data2)
{
    std::shared_lock lock(m_slotsMutex);
    if (VstPlugin* p = byHandle(handle)) p->queueMidi(command, data1, data2);
}

bool VstHost::IsScvaSparedReset(const QByteArray& b)
{
    static const QByteArray gmOn = QByteArray::fromHex("F07E7F0901F7");
    static const QByteArray gm2On = QByteArray::fromHex("F07E7F0903F7");
    static const QByteArray gsReset = QByteArray::fromHex("F04110421240007F0041F7");
    // The whole string must agree byte for byte; the same reset with another device byte is not
    // recognised and goes through.
    return b == gmOn || b == gm2On || b == gsReset;
}

void VstHost::SendSysex(uint32_t handle, const QByteArray& bytes)
{
    std::shared_lock lock(m_slotsMutex);
    VstPlugin* p = byHandle(handle);
    if (!p) return;
    // The same flag steers the set files: the resets pass when this plug-in's chunk is left out
    // there, and are held back when it is saved and restored.
    if (!table.IgnoreRolandSCVAChunk && p->uniqueID() == kScvaUniqueID && IsScvaSparedReset(bytes)) return;
    p->queueSysex(bytes);
}

// Attach before the engine plays, since the block callback is otherwise left as it was. The
// player's device list is filled separately, by ListInstruments.
void VstHost::AttachToPlayer(TMidiPlayer& player)
{
    m_player = &player;
    player.VstSendMidiData = [this](uint32_t h, uint8_t c, uint8_t d1, uint8_t d2) { SendMidiData(h, c, d1, d2); };
    player.VstSendSysex = [this](uint32_t h, const QByteArray& b) { SendSysex(h, b); };
    player.SetAudioPump(this);
    // Each output block brings a song start that waits for the audio one
    // step closer (set while no device runs: the callback reads it).
    if (!engine.AudioPlaying)
        engine.onDeviceBlock = [p = &player] { p->AudioBlockMixed(); };
}

void VstHost::DetachFromPlayer()
{
    if (m_player) DetachFromPlayer(*m_player);
}

void VstHost::DetachFromPlayer(TMidiPlayer& player)
{
    player.SetAudioPump(nullptr);
    if (!engine.AudioPlaying) engine.onDeviceBlock = nullptr;
    if (m_player == &player) m_player = nullptr;
}

void VstHost::ListInstruments(TMidiPlayer& player) const
{
    std::shared_lock lock(m_slotsMutex);
    // Cuts off the instruments of an earlier call, so repeated calls do not pile up. With 3 real
    // ports and 2 instruments the list has 5 entries, the last two with DeviceID 0 and 1.
    player.MidiOutDeviceList.resize(size_t(std::max(0, player.MidiRealOutputDevNum)));
    for (int i = 0; i < table.VSTiArrayElm; ++i) {
        const TVSTiArray& e = table.VSTiArray[size_t(i)];
        TDeviceList d;
        d.DeviceID = i;
        d.Name = e.Name;
        d.VSTi = e.isOK;
        d.VSTiHandle = e.Handle;
        d.VSTiUniqueID = e.uniqueID;
        player.MidiOutDeviceList.push_back(d);
    }
    player.MidiOutDeviceListElm = int32_t(player.MidiOutDeviceList.size());
}

std::array<TVSTiSlot, 5> VstHost::RouteSlots() const
{
    std::array<TVSTiSlot, 5> out;
    for (size_t i = 0; i < 5; ++i) {
        const TVSTiArray& e = table.VSTiArray[i];
        out[i] = TVSTiSlot{e.isOK, e.MidiRoutingIdx, e.Name, e.Handle, e.uniqueID};
    }
    return out;
}

// Matches by position, so no loading may happen between RouteSlots and this call.
void VstHost::TakeRouteIndexes(const std::array<TVSTiSlot, 5>& routeSlots)
{
    for (size_t i = 0; i < 5; ++i) table.VSTiArray[i].MidiRoutingIdx = routeSlots[i].MidiRoutingIdx;
}

void VstHost::Pump(int64_t nowMs)
{
    if (!engine.AudioPlaying.load()) {
        // Keeps the time current while nothing plays, so that no backlog is rendered once playing
        // resumes.
        VSTiLastPutTime = nowMs;
        return;
    }
    if (m_latencyFirst.exchange(false)) {
        // A song starts: its audio comes behind the output's latency.
        engine.pushSilence(engine.AudioLatencyBytes);
        VSTiLastPutTime = nowMs;
        return;
    }
    const int64_t last = VSTiLastPutTime.load();
    // From last = 1000, a call at 1003 pushes 1001, 1002 and 1003, and one at 1099 still pushes 99
    // steps; at 1100 the gap is skipped. A clock that runs backwards counts as a gap too.
    if (last < 0 || nowMs - last > 99 || nowMs < last) {
        VSTiLastPutTime = nowMs;  // a gap is skipped without pushing
        return;
    }
    for (int64_t ms = last + 1; ms <= nowMs; ++ms) engine.pushMs(ms);
    VSTiLastPutTime = nowMs;
}

}  // namespace vlx

namespace vlx {

// Built on the first call and reused afterwards. Its callbacks hold this host, so the bank must
// not be used after the host is gone.
IInstrumentBank& VstHost::exportBank()
{
    if (!m_exportBank) {
        m_exportBank = std::make_unique<PlanarInstrumentBank>();
        PlanarInstrumentBank& b = *m_exportBank;
        b.sendMidi = [this](uint32_t h, uint8_t s, uint8_t d1, uint8_t d2) { SendMidiData(h, s, d1, d2); };
        b.sendSysex = [this](uint32_t h, const QByteArray& m) { SendSysex(h, m); };
        b.renderPlanar = [this](float* l, float* r, int n) { engine.renderBlock(l, r, n); };
        b.onBegin = [this] {
            // The player thread renders no more once its pump is taken off.
            if (m_player) m_player->SetAudioPump(nullptr);
            // Remembers the state before the export, so that onEnd does not switch on a feed that
            // was off.
            m_exportWasPlaying = engine.AudioPlaying.exchange(false);
        };
        b.onEnd = [this] {
            if (m_exportWasPlaying) engine.AudioPlaying = true;
            if (m_player) m_player->SetAudioPump(this);
        };
    }
    return *m_exportBank;
}

}  // namespace vlx
