#pragma once
// The one way a message reaches a strip's output outside playback: mixer
// controls, sound browsers, the virtual keyboard, drum editors, previews and
// solos all send through here. A message goes out now while playing or when
// the strip's port is held open (GrabMidiDriver); a VST instrument hears it as
// the caller's rule says; otherwise a value waits in the strip's Realtime
// record for the next start. A strip that a drum editor forces to channel 10
// sends there instead of on its own channel. A strip value that goes out
// now takes the place of the same control's value waiting for the next
// start, so that the start never sends an older value than the strip holds.
#include "core/OpenSong.h"
#include "playback/MidiPlayer.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

class SongDocument;

// When a message of a strip may go out now.
enum class TSendRule : uint8_t {
    // While playing; stopped only through a MIDI port held open (GrabMidiDriver
    // and the port opens). A VST instrument hears it only while playing.
    LiveOrPending,
    // As LiveOrPending, but a VST instrument hears it at once, stopped or not.
    VstAtOnce,
    // Always: a VST instrument at once, a MIDI port whether or not it is open.
    Always,
    // While playing; stopped through the strip's MIDI port when it is open or
    // opens now, held open or not. A VST instrument hears it only while playing.
    PortOpens,
};

class TLiveOutput {
public:
    // `routes` and `routeIndex` are the active route table and each strip's
    // route while no player exists. `playerSlot`, when given, is read each
    // time: whoever owns the player sets that pointer.
    TLiveOutput(Song& song, std::vector<TMidiRouting>& routes, std::array<uint8_t, 16>& routeIndex,
                TMidiPlayer* const* playerSlot = nullptr);
    TLiveOutput(SongDocument& doc, std::vector<TMidiRouting>& routes, std::array<uint8_t, 16>& routeIndex,
                TMidiPlayer* const* playerSlot = nullptr);
    TLiveOutput(const TLiveOutput&) = delete;
    TLiveOutput& operator=(const TLiveOutput&) = delete;

    // Without a player slot: the player to send through (null: none).
    void SetPlayer(TMidiPlayer* p) { m_player = p; }
    TMidiPlayer* Player() const { return m_slot ? *m_slot : m_player; }

    // Whether a drum editor sends strip `strip` on channel 10.
    bool ForcedToChannel10(int strip) const { return Channel10Copies(strip) > 0; }
    // How many drum editors (the second and third) send strip `strip` on
    // channel 10: each of them hears a kit chosen for the strip there.
    int Channel10Copies(int strip) const;
    // Drum part 1 or 2 works on `strip` (16: none) with its forcing switch.
    // The player follows at once.
    void SetForcedToChannel10(int drumPart, int strip, bool on);
    // The drum parts a loaded song opens with.
    void LoadDrumParts(const std::array<DrumEditorSetup, 3>& parts);

    // The channel 0..15 the strip's messages carry now: its own channel, or
    // channel 10 while a drum editor forces it there.
    uint8_t Channel(int strip) const;
    // The strip's own channel 0..15, the one its label shows, without the
    // drum editors' forcing (a channel exchange changes it).
    uint8_t StripChannel(int strip) const;
    // The strip's route and whether it plays a VST instrument.
    int Route(int strip) const;
    bool OnVstRoute(int strip) const;

    bool CanSendNow(int strip, TSendRule rule);
    // One channel message of kind 0x80..0xE0 on the strip's channel and
    // route, when the rule lets it go now. False: not sent, nothing kept.
    bool Send(int strip, uint8_t kind, uint8_t d1, uint8_t d2, TSendRule rule);
    // A strip value: sent now, or kept for the next start. True when sent.
    bool SendOrKeep(const TLiveChange& change, TSendRule rule = TSendRule::LiveOrPending);
    // One channel message with its own status (its channel included) to the
    // strip's route now, for a caller that applied the rule itself (the
    // sound browsers). Nothing without a player.
    void SendAsGiven(int strip, uint8_t status, uint8_t d1, uint8_t d2);
    // A System Exclusive body (after F0) to the main output, now or at the next start.
    bool SendSysexOrKeep(const QByteArray& body);
    // A System Exclusive body (after F0) to the main output only while it is
    // live: playing, or stopped through a MIDI port (not a VST instrument)
    // held open that opens. Nothing is kept. True when sent.
    bool SendSysexLive(const QByteArray& body);
    // Whether the main output is live now, as SendSysexLive decides it (a
    // port held open is opened).
    bool MainOutputLive();
    // The same on the strip's own route: its port (playing, or held open and
    // opening) or, only while playing, its VST instrument. Nothing is kept.
    // True when sent.
    bool SendStripSysexLive(int strip, const QByteArray& body);
    // Silences the strip: All Sound Off, then All Notes Off, when the rule
    // lets it go now; the strip's meter falls to zero first. True when sent.
    bool SendMutingPair(int strip, TSendRule rule);

private:
    Song& m_song;
    std::vector<TMidiRouting>& m_routes;
    std::array<uint8_t, 16>& m_routeIndex;
    TMidiPlayer* const* m_slot = nullptr;
    TMidiPlayer* m_player = nullptr;
    // Without a player: the strip each drum part works on and its switch.
    std::array<int, 3> m_drumStrip{16, 16, 16};
    std::array<bool, 3> m_forced{};
};

}  // namespace vlx
