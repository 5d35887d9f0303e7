#pragma once
// Where a sound browser's choices go: the strip's output under the one
// live-or-pending rule, and the few services of other windows it calls
// (solo, song position, drum editors). Windows and tests give their own.
#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

class TMidiPlayer;
class TLiveOutput;
struct TMidiRouting;

class IBrowserOutput {
public:
    virtual ~IBrowserOutput() = default;
    // Whether a message for `strip` leaves now: while playing, or when the
    // strip's MIDI port is held open (GrabMidiDriver) and opens. A VST route
    // has no port: with `vstAtOnce` it is served at once whatever the player
    // does, else only while playing.
    virtual bool CanSendNow(int strip, bool vstAtOnce) = 0;
    // Whether a message for `strip` leaves now when its MIDI port is opened
    // for it: while playing, or stopped when the port is open or opens, held
    // open or not. A VST route: only while playing.
    virtual bool OpensPortNow(int strip) { return CanSendNow(strip, false); }
    // Whether a message for `strip` leaves now when only playback carries it:
    // while playing; stopped only a VST route with `vstAtOnce`. A port held
    // open (GrabMidiDriver) does not count: the value waits for the start.
    virtual bool PlaysNow(int strip, bool vstAtOnce) { return CanSendNow(strip, vstAtOnce); }
    // Whether the keyboard plays the sound the strip stands on because
    // playback sent the strip's program change (not moved there by a seek).
    virtual bool PlaysSongSound(int strip) { (void)strip; return false; }
    // The bank selects and program the keyboard is to play for `strip` at
    // the player's place, as a seek hands them over (each -1: nothing to
    // send, the keyboard holds what the song leaves it there); false where
    // no player tells, and the strip's own sound stands in.
    virtual bool SoundAtPlace(int strip, int& msb, int& lsb, int& program)
    {
        (void)strip, (void)msb, (void)lsb, (void)program;
        return false;
    }
    // One channel message to the strip's route; `status` carries the channel.
    virtual void Send(int strip, uint8_t status, uint8_t d1, uint8_t d2) = 0;
    // Runs `fn` once every message sent so far has left (an output that
    // spaces its messages runs it in their turn).
    virtual void AfterSent(std::function<void()> fn) { fn(); }
    // Values kept for the next play start (sent before the song's first event).
    virtual void KeepController(int strip, int controller, int value) = 0;
    virtual void KeepProgram(int strip, int program) = 0;
    // The channel 0..15 the strip's messages leave on.
    virtual int StripChannel(int strip) const = 0;
    // The strip's output route (0: the main output).
    virtual int StripRoute(int strip) const = 0;
};

// No output at all (headless use): nothing is sent or kept; each strip
// plays on its own channel through the main output.
class NoBrowserOutput final : public IBrowserOutput {
public:
    bool CanSendNow(int, bool) override { return false; }
    void Send(int, uint8_t, uint8_t, uint8_t) override {}
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

// How the strips a browser's solo mutes are silenced.
enum class SoloSend : uint8_t {
    AtOnce,            // at once, whatever the player does
    InstrumentAtOnce,  // a VST instrument at once; a port live, else All Sound Off at the next start
    LiveOrNextStart,   // a port or a VST instrument live, else All Sound Off at the next start
};

// What the browsers ask of other windows; unset hooks do nothing.
struct BrowserHooks {
    // The mute/solo service's solo switch for the strip, which also becomes
    // the edited strip; `how`: how the strips it mutes are silenced (from
    // the browser's policy).
    std::function<void(int strip, SoloSend how)> ToggleSolo;
    // Whether the strip is soloed now (the Solo box follows it).
    std::function<bool(int strip)> IsSolo;
    // Moves the song position (stopping and playing on when it played).
    std::function<void(int32_t ms)> MoveTo;
    // The time of the strip's next note after the song position slider's
    // value; the song length when none.
    std::function<int32_t(int strip)> NextNoteTime;
    std::function<int32_t()> SongLength;
    // Drum editors on `channel`: a kit was auditioned (their names follow,
    // their page switch waits), restored by Cancel, or committed by OK or
    // by the close box (the song holds the kit on show).
    std::function<void(int channel, int msb, int lsb, int program)> KitAuditioned;
    std::function<void(int channel, int msb, int lsb, int program)> KitRestored;
    std::function<void(int channel, int msb, int lsb, int program)> KitCommitted;
    // OK wrote the entries of the drum editors on `channel` (before the
    // change notice): the third names its kit without quotation marks when
    // `thirdKitUnquoted`.
    std::function<void(int channel, bool thirdKitUnquoted)> DrumEntriesWritten;
    // A Korg bank button on a drum strip listed another bank's kits and chose
    // one: the editors show it as any change of kit, their page switch free.
    std::function<void(int channel, int msb, int lsb, int program)> KitListed;
    // How many drum editors on `channel` play their part on channel 10
    // (0: none); a kit click goes there once for each of them.
    std::function<int(int channel)> ForcedToChannel10;
    // The strip's sound changed for good: names, list views.
    std::function<void(int strip)> SoundCommitted;
    // Runs `done` once after `ms` milliseconds (the window's timer, a test's
    // hand-driven clock); unset: a preview note is not played.
    std::function<void(int ms, std::function<void()> done)> After;
    // Blocks for `ms` milliseconds between two preview messages (a test's
    // clock records it); unset: the thread sleeps.
    std::function<void(int ms)> Wait;
    // Whether the song plays now; unset: never.
    std::function<bool()> IsPlaying;
    // A click's choice, or the sound Cancel gave back, reached the strip:
    // the voice's own settings may follow it (the Motif insertion effects).
    std::function<void(int strip, int msb, int lsb, int program, bool kit)> VoiceApplied;
};

// The program's live output: its rule, its routes and the player's pending
// records. Without a player nothing is sent or kept.
class PlayerBrowserOutput final : public IBrowserOutput {
public:
    explicit PlayerBrowserOutput(TLiveOutput& live) : m_live(live) {}

    bool CanSendNow(int strip, bool vstAtOnce) override;
    bool OpensPortNow(int strip) override;
    bool PlaysNow(int strip, bool vstAtOnce) override;
    bool PlaysSongSound(int strip) override;
    bool SoundAtPlace(int strip, int& msb, int& lsb, int& program) override;
    void Send(int strip, uint8_t status, uint8_t d1, uint8_t d2) override;
    void KeepController(int strip, int controller, int value) override;
    void KeepProgram(int strip, int program) override;
    int StripChannel(int strip) const override;
    int StripRoute(int strip) const override;

private:
    TLiveOutput& m_live;
};

// A sound for strip `strip` on channel `channel`: the bank selects that are
// >= 0, then the program when it is >= 0, sent now when `live`, else kept
// for the next start (each replacing what waits there).
void GiveSound(IBrowserOutput& out, int strip, uint8_t channel, int msb, int lsb, int program, bool live);

}  // namespace vlx
