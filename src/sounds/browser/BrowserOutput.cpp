#include "sounds/browser/BrowserOutput.h"

#include "core/Routing.h"
#include "playback/MidiPlayer.h"

namespace vlx {

bool PlayerBrowserOutput::onVstRoute(TMidiPlayer& p, int strip) const
{
    const size_t r = p.Realtime[size_t(strip)].MidiOutIndex;
    return r < m_routes.size() && m_routes[r].VSTi;
}

bool PlayerBrowserOutput::CanSendNow(int strip, bool vstAtOnce)
{
    TMidiPlayer* p = m_player ? m_player() : nullptr;
    if (!p || strip < 0 || strip > 15) return false;
    if (vstAtOnce && onVstRoute(*p, strip)) return true;
    return p->CanSendNow(strip);
}

void PlayerBrowserOutput::Send(int strip, uint8_t status, uint8_t d1, uint8_t d2)
{
    TMidiPlayer* p = m_player ? m_player() : nullptr;
    if (!p || strip < 0 || strip > 15) return;
    p->SendMidiData(StripRoute(strip), status, d1, d2);
}

void PlayerBrowserOutput::KeepController(int strip, int controller, int value)
{
    TMidiPlayer* p = m_player ? m_player() : nullptr;
    if (!p || strip < 0 || strip > 15 || controller < 0 || controller > 127) return;
    p->Realtime[size_t(strip)].Ctrl[size_t(controller)] = value & 0x7F;
}

void PlayerBrowserOutput::KeepProgram(int strip, int program)
{
    TMidiPlayer* p = m_player ? m_player() : nullptr;
    if (!p || strip < 0 || strip > 15) return;
    p->Realtime[size_t(strip)].Patch = int8_t(program & 0x7F);
}

int PlayerBrowserOutput::StripChannel(int strip) const
{
    TMidiPlayer* p = m_player ? m_player() : nullptr;
    if (strip < 0 || strip > 15) return 0;
    return p ? p->Realtime[size_t(strip)].MidiChannel & 0x0F : strip;
}

int PlayerBrowserOutput::StripRoute(int strip) const
{
    TMidiPlayer* p = m_player ? m_player() : nullptr;
    return !p || strip < 0 || strip > 15 ? 0 : int(p->Realtime[size_t(strip)].MidiOutIndex);
}

}  // namespace vlx
