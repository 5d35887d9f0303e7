/*
 * Puts a sound browser's choices on the live output, or leaves them with the player for its next
 * start. The questions about sending now go to the live output's rule or to the player's state,
 * and GiveSound relies on the caller for that answer: its `live` flag alone picks Send or the two
 * Keep calls. The player is fetched anew in each call that needs it, and its absence is an
 * ordinary case, answered with false or by dropping the value.
 */
#include "sounds/browser/BrowserOutput.h"

#include "core/SongLock.h"
#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"
#include "playback/TransportLogic.h"

#include <utility>

namespace vlx {

bool PlayerBrowserOutput::CanSendNow(int strip, bool vstAtOnce)
{
    return m_live.CanSendNow(strip, vstAtOnce ? TSendRule::VstAtOnce : TSendRule::LiveOrPending);
}

bool PlayerBrowserOutput::OpensPortNow(int strip) { return m_live.CanSendNow(strip, TSendRule::PortOpens); }

// Reads the player's state instead of asking the send rule, so an open port changes nothing here.
// The strip is checked before the VST route is looked up.
bool PlayerBrowserOutput::PlaysNow(int strip, bool vstAtOnce)
{
    const TMidiPlayer* p = m_live.Player();
    if (!p || strip < 0 || strip > 15) return false;
    if (vstAtOnce && m_live.OnVstRoute(strip)) return true;
    return p->State == stPlaying;
}

bool PlayerBrowserOutput::PlaysSongSound(int strip)
{
    const TMidiPlayer* p = m_live.Player();
    return p && strip >= 0 && strip <= 15 && p->SentSongSound[size_t(strip)];
}

// The song stays locked while the carried sound is worked out from it. On false the three outputs
// are left untouched, so the caller must not read them.
bool PlayerBrowserOutput::SoundAtPlace(int strip, int& msb, int& lsb, int& program)
{
    TMidiPlayer* p = m_live.Player();
    if (!p || strip < 0 || strip > 15) return false;
    SongLock lock(p->song());
    const BankProgram s = CarriedSoundAtPlace(p->song(), *p, strip, true);
    msb = s.Msb;
    lsb = s.Lsb;
    program = s.Program;
    return true;
}

void PlayerBrowserOutput::Send(int strip, uint8_t status, uint8_t d1, uint8_t d2)
{
    m_live.SendAsGiven(strip, status, d1, d2);
}

void PlayerBrowserOutput::KeepController(int strip, int controller, int value)
{
    if (TMidiPlayer* p = m_live.Player()) p->KeepForNextStart({TLiveKind::Controller, strip, controller, value});
}

void PlayerBrowserOutput::KeepProgram(int strip, int program)
{
    if (TMidiPlayer* p = m_live.Player()) p->KeepForNextStart({TLiveKind::Program, strip, 0, program});
}

int PlayerBrowserOutput::StripChannel(int strip) const
{
    // The strip's own channel: a browser sends on it, and adds the channel-10
    // copies of a forced drum part itself.
    if (strip < 0 || strip > 15) return 0;
    return m_live.StripChannel(strip);
}

int PlayerBrowserOutput::StripRoute(int strip) const { return m_live.Route(strip); }

// The order matters: a MIDI device applies bank selects at the program change that follows, so the
// program goes last. With channel 9, msb 120, lsb 0 and program 5, the live bytes are B9 00 78, B9
// 20 00, C9 05. A negative value is skipped, not sent as 0.
void GiveSound(IBrowserOutput& out, int strip, uint8_t channel, int msb, int lsb, int program, bool live)
{
    const uint8_t ch = channel & 0x0F;
    for (const auto& [c, v] : {std::pair{0, msb}, std::pair{32, lsb}}) {
        if (v < 0) continue;
        if (live) out.Send(strip, uint8_t(0xB0 | ch), uint8_t(c), uint8_t(v & 0x7F));
        else out.KeepController(strip, c, v & 0x7F);
    }
    if (program < 0) return;
    if (live) out.Send(strip, uint8_t(0xC0 | ch), uint8_t(program & 0x7F), 0);
    else out.KeepProgram(strip, program & 0x7F);
}

}  // namespace vlx
