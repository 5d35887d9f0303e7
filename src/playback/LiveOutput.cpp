/*
 * Finds the channel and route of a strip, decides whether a message may go out now, and hands it
 * to the player. CanSendNow is the gate for strip messages, while SendAsGiven leaves that decision
 * to its caller and MainOutputLive guards the main output. While a player exists, its own records
 * supply the route and the drum forcing; the members here answer otherwise. A strip value that is
 * sent directly also replaces the one kept for the next start.
 */
#include "playback/LiveOutput.h"

#include "core/SongDocument.h"
#include "core/SongLock.h"

#include <algorithm>

namespace vlx {

TLiveOutput::TLiveOutput(Song& song, std::vector<TMidiRouting>& routes, std::array<uint8_t, 16>& routeIndex,
                         TMidiPlayer* const* playerSlot)
    : m_song(song), m_routes(routes), m_routeIndex(routeIndex), m_slot(playerSlot)
{
}

TLiveOutput::TLiveOutput(SongDocument& doc, std::vector<TMidiRouting>& routes, std::array<uint8_t, 16>& routeIndex,
                         TMidiPlayer* const* playerSlot)
    : TLiveOutput(doc.song(), routes, routeIndex, playerSlot)
{
}

int TLiveOutput::Channel10Copies(int strip) const
{
    if (strip < 0 || strip > 15) return 0;
    int n = 0;
    if (const TMidiPlayer* p = Player()) {
        // Drum part 0 is stored but never counted. The result is 2 when parts 1 and 2 both force
        // the same strip.
        for (int e = 1; e <= 2; ++e) {
            const TDrumPartOut& part = p->DrumParts[size_t(e)];
            if (part.DrumMidiChannel == strip && part.ForceToChannel10) ++n;
        }
        return n;
    }
    for (int e = 1; e <= 2; ++e)
        if (m_drumStrip[size_t(e)] == strip && m_forced[size_t(e)]) ++n;
    return n;
}

void TLiveOutput::SetForcedToChannel10(int drumPart, int strip, bool on)
{
    if (drumPart < 0 || drumPart > 2) return;
    // 16 and above mean "no strip"; never an index.
    const int s = strip >= 0 && strip <= 15 ? strip : 16;
    // Both copies are written, so the setting still holds when the player goes away. The 16 for
    // "no strip" can't match, because Channel10Copies rejects strips above 15.
    m_drumStrip[size_t(drumPart)] = s;
    m_forced[size_t(drumPart)] = on;
    if (TMidiPlayer* p = Player()) {
        p->DrumParts[size_t(drumPart)].DrumMidiChannel = s;
        p->DrumParts[size_t(drumPart)].ForceToChannel10 = on;
    }
}

void TLiveOutput::LoadDrumParts(const std::array<DrumEditorSetup, 3>& parts)
{
    for (int e = 0; e < 3; ++e) SetForcedToChannel10(e, parts[size_t(e)].Strip, parts[size_t(e)].ForceToChannel10);
}

uint8_t TLiveOutput::Channel(int strip) const
{
    // Channels count from 0 here, so 9 is MIDI channel 10.
    return ForcedToChannel10(strip) ? 9 : StripChannel(strip);
}

uint8_t TLiveOutput::StripChannel(int strip) const
{
    // The song's channel of the strip: a channel exchange changes it first.
    return uint8_t(m_song.MidiData[size_t(strip & 15)].MidiChannel & 0x0F);
}

int TLiveOutput::Route(int strip) const
{
    if (strip < 0 || strip > 15) return 0;
    if (const TMidiPlayer* p = Player()) return int(p->Realtime[size_t(strip)].MidiOutIndex);
    return int(m_routeIndex[size_t(strip)]);
}

bool TLiveOutput::OnVstRoute(int strip) const
{
    const int r = Route(strip);
    return r >= 0 && size_t(r) < m_routes.size() && m_routes[size_t(r)].VSTi;
}

bool TLiveOutput::CanSendNow(int strip, TSendRule rule)
{
    // The range check comes before every rule, Always included, so methods that pass this gate can
    // use the strip as an index.
    TMidiPlayer* p = Player();
    if (!p || strip < 0 || strip > 15) return false;
    if (rule == TSendRule::Always) return true;
    if (OnVstRoute(strip)) return rule == TSendRule::VstAtOnce || p->State == stPlaying;
    if (rule == TSendRule::PortOpens) {
        // While playing, the port is not asked to open. Only the stopped case calls Open, which
        // may open it as a side effect.
        if (p->State == stPlaying) return true;
        IMidiOutPort* o = p->Output(Route(strip));
        return o && o->Open();
    }
    return p->CanSendNow(strip);
}

bool TLiveOutput::Send(int strip, uint8_t kind, uint8_t d1, uint8_t d2, TSendRule rule)
{
    if (!CanSendNow(strip, rule)) return false;
    // The low four bits of kind are replaced by the channel: 0xB0 on channel 3 goes out as 0xB3.
    // Data bytes are masked, so 130 becomes 2, whereas SendOrKeep clamps it to 127.
    SendAsGiven(strip, uint8_t((kind & 0xF0) | Channel(strip)), uint8_t(d1 & 0x7F), uint8_t(d2 & 0x7F));
    return true;
}

void TLiveOutput::SendAsGiven(int strip, uint8_t status, uint8_t d1, uint8_t d2)
{
    TMidiPlayer* p = Player();
    if (!p || strip < 0 || strip > 15) return;
    p->SendMidiData(Route(strip), status, d1, d2);
    p->ReplaceKept(strip, status, d1, d2);
}

bool TLiveOutput::SendOrKeep(const TLiveChange& c, TSendRule rule)
{
    TMidiPlayer* p = Player();
    if (!p || c.Strip < 0 || c.Strip > 15) return false;
    if (!CanSendNow(c.Strip, rule)) {
        p->KeepForNextStart(c);
        return false;
    }
    const int number = std::clamp(c.Number, 0, 127);
    const uint8_t value = uint8_t(std::clamp(c.Value, 0, 127));
    const int r = Route(c.Strip);
    const uint8_t ch = Channel(c.Strip);
    const uint8_t cc = uint8_t(0xB0 | ch);
    switch (c.Kind) {
    case TLiveKind::Controller: p->SendMidiData(r, cc, uint8_t(number), value); break;
    case TLiveKind::Program: p->SendMidiData(r, uint8_t(0xC0 | ch), value, 0); break;
    case TLiveKind::Volume: p->SendMidiData(r, cc, 7, value); break;
    case TLiveKind::SoundOff: p->SendMidiData(r, cc, 120, 0); break;
    // Kinds without a case of their own go out as drum NRPNs, so a new kind that is something else
    // needs its own case.
    default: {
        int lsb;
        {
            // The lock covers only the read from the song and is released before anything is sent.
            SongLock lock(m_song);
            lsb = DrumNrpnLsb(m_song, c.Strip, number);
        }
        // The order matters: controllers 99 and 98 select the parameter, and controller 6 then
        // sets its value.
        p->SendMidiData(r, cc, 99, DrumNrpnMsb(c.Kind));
        p->SendMidiData(r, cc, 98, uint8_t(lsb));
        p->SendMidiData(r, cc, 6, value);
    }
    }
    // Reached only after a direct send. Without it the next start could send an older value over
    // this one.
    p->ReplaceKept(c);
    return true;
}

bool TLiveOutput::SendSysexOrKeep(const QByteArray& body)
{
    TMidiPlayer* p = Player();
    return p && p->SendOrKeepSysex(body);
}

bool TLiveOutput::MainOutputLive()
{
    TMidiPlayer* p = Player();
    if (!p) return false;
    if (p->State != stPlaying) {
        // The route count is tested before route 0 is read, as the list may be empty. These
        // conditions apply only when stopped; during playback the output counts as live at once.
        if (!p->Options.GrabMidiDriver || p->RouteCount() == 0 || p->routes()[0].VSTi) return false;
        IMidiOutPort* o = p->Output(0);
        if (!o || !o->Open()) return false;
    }
    return true;
}

bool TLiveOutput::SendSysexLive(const QByteArray& body)
{
    if (!MainOutputLive()) return false;
    Player()->SendSysex(0, 0xF0, body);
    return true;
}

bool TLiveOutput::SendStripSysexLive(int strip, const QByteArray& body)
{
    if (!CanSendNow(strip, TSendRule::LiveOrPending)) return false;
    Player()->SendSysex(Route(strip), 0xF0, body);
    return true;
}

bool TLiveOutput::SendMutingPair(int strip, TSendRule rule)
{
    TMidiPlayer* p = Player();
    if (!p || !CanSendNow(strip, rule)) return false;
    p->RMSValue[size_t(strip)].NotesOn = 0;
    // The rule was already applied above, so both messages use Always. Asking again between them
    // could let one through without the other.
    Send(strip, 0xB0, 120, 0, TSendRule::Always);
    Send(strip, 0xB0, 123, 0, TSendRule::Always);
    return true;
}

}  // namespace vlx
