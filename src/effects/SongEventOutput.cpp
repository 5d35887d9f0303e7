#include "effects/SongEventOutput.h"

#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"

namespace vlx {

bool PlayerSongEventOutput::Playing() const
{
    const TMidiPlayer* p = m_live.Player();
    return p && p->State == stPlaying;
}

bool PlayerSongEventOutput::SendLive(const QByteArray& body) { return m_live.SendSysexLive(body); }

void PlayerSongEventOutput::SendNow(const QByteArray& body)
{
    if (TMidiPlayer* p = m_live.Player()) p->SendSysex(0, 0xF0, body);
}

void PlayerSongEventOutput::Keep(const QByteArray& key, const QByteArray& body)
{
    if (TMidiPlayer* p = m_live.Player()) p->KeepSysex(key, body);
}

// The player's own pause, the one its start pacing uses (a no-op in tests).
void PlayerSongEventOutput::Space(int ms)
{
    if (TMidiPlayer* p = m_live.Player(); p && p->Pause) p->Pause(ms);
}

}  // namespace vlx
