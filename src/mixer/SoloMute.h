#pragma once
// Mute and solo of the strips. The player obeys the strips' Mute flags; a
// strip that becomes muted is silenced at once with All Sound Off and All
// Notes Off. A solo phase starts when the first strip is soloed: the mutes of
// that moment are kept and come back when the last solo is switched off.
// Every change of a strip's switches is announced with channelStateChanged.
#include <cstdint>
#include <vector>

namespace vlx {

struct MixerContext;

struct TRecArm {
    int Strip = -1;
    int Channel = -1;  // the song channel the take is recorded on
    bool Armed = false;
};

// The record button of strip `s`: arms it (disarming every other strip) or
// disarms it. The take is recorded on the strip's own song channel, also
// when the strip sends on another channel after a channel exchange.
TRecArm ToggleRecordArm(MixerContext& ctx, int s);
// No strip armed for recording any more (a song that comes or goes).
void DisarmRecordStrips(MixerContext& ctx);

// Left click on the mute button of strip `s` (`ctrl`: Ctrl held). Ctrl
// unmutes every strip and sends nothing; otherwise the strip's mute toggles
// and a now muted strip is silenced, whether or not the player plays. False
// for an empty strip or without a song.
bool MuteClick(MixerContext& ctx, int s, bool ctrl);

// How a solo silences the strips it mutes.
enum class SoloSilencing : uint8_t {
    // A VST instrument at once; a port while playing or held open, else not at all.
    LiveOrHeld,
    // At once, whatever the player does.
    AtOnce,
    // As LiveOrHeld; a strip that cannot be silenced now gets All Sound Off
    // before the next start.
    OrAtNextStart,
    // As LiveOrHeld; only the strip clicked, when it cannot be silenced now,
    // gets All Sound Off before the next start (a drum part sent on channel
    // 10: the player's start does not reach that channel otherwise).
    OwnAtNextStart,
    // While playing, or stopped through the strip's MIDI port held open that
    // opens; a VST instrument while playing, or stopped when the clicked
    // strip's port is held open and opens. A strip that cannot be silenced
    // now gets All Sound Off before the next start.
    LiveOrAtNextStart,
    // A VST instrument at once; a port when it opens, also while stopped.
    PortOpens,
};

// Click on the solo button of strip `s`. Ctrl clears every solo and every
// mute and sends nothing; otherwise the strip's solo toggles and every strip
// not soloed is muted and silenced as `how` says. `metersFall`: every strip
// it mutes has its meter fall, also where nothing goes out now (the
// browsers' and drum editors' solo); else only the strips silenced now.
// False for an empty strip or without a song.
bool SoloClick(MixerContext& ctx, int s, bool ctrl, SoloSilencing how = SoloSilencing::LiveOrHeld,
               bool metersFall = false);

bool AnySolo(const MixerContext& ctx);

// The reset button: every strip in use gets its pitch bend centred and its
// sounds and notes stopped, on its route. A pass runs while playing and one
// more while the output is held open; the second leaves out the strips the
// drum editors work on. Slow devices get a pause after every fifth strip on
// a MIDI port; the caller spaces the steps, nothing here waits.
struct TResetStep {
    int Strip = 0;
    bool PauseAfter = false;  // a short pause before the next strip (15 ms)
};

// The passes the reset button runs now: 0, 1 or 2 (playing, held open).
struct TResetPasses {
    bool WhilePlaying = false;
    bool HeldOpen = false;
};
TResetPasses ResetPassesNow(const MixerContext& ctx);

// The strips of one pass in order, with the pauses between them.
// `heldOpenPass`: the second pass, which leaves out the drum editors' strips.
std::vector<TResetStep> ResetPassSteps(const MixerContext& ctx, bool heldOpenPass);

// Strip `s`: on a VST instrument All Sound Off, All Notes Off and the pitch
// bend centre; on a MIDI port the centre first, then the two.
void SendStripReset(MixerContext& ctx, int s);

}  // namespace vlx
