#pragma once
// Channel redirection: two mixer strips exchange the MIDI channels their
// events leave on. The song's events stay as they are; what changes is each
// strip's channel in the song's channel records and in the player, the sound
// set-up on the keyboard while playing, the effect blocks and part EQ of the
// main output's model that served either strip, and the Korg Pa part EQ.
// Saving writes each strip's events on its new channel.
#include "core/SongDocument.h"
#include "effects/EffectFollow.h"
#include "mixer/MixerState.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace vlx {

class TMidiPlayer;
class TLiveOutput;

// What the exchange needs of the player.
class IRedirectOutput {
public:
    virtual ~IRedirectOutput() = default;
    virtual bool Playing() const = 0;
    // The output route a strip plays through.
    virtual int StripRoute(int strip) const = 0;
    // The channel the player sends a strip's events on.
    virtual void SetStripChannel(int strip, uint8_t channel) = 0;
    // All Sound Off on the strip's channel at the next start.
    virtual void SetPendingSoundOff(int strip) = 0;
    // One channel message to a route (its port or its VST instrument).
    virtual void SendShort(int route, uint8_t status, uint8_t d1, uint8_t d2) = 0;
    // A System Exclusive body (after F0) to the main output, at once when
    // playing or when the output is held open and opens; false: not sent.
    virtual bool SendSysexLive(const QByteArray& body) = 0;
    // The strip of the second (1) or third (2) drum editor; 16 and above none.
    virtual int DrumEditorStrip(int editor) const = 0;
};

// The player's side of the exchange; System Exclusive goes out through the
// live-output object's rule.
class PlayerRedirectOutput : public IRedirectOutput {
public:
    PlayerRedirectOutput(TMidiPlayer& player, TLiveOutput& live) : m_player(player), m_live(live) {}
    bool Playing() const override;
    int StripRoute(int strip) const override;
    void SetStripChannel(int strip, uint8_t channel) override;
    void SetPendingSoundOff(int strip) override;
    void SendShort(int route, uint8_t status, uint8_t d1, uint8_t d2) override;
    bool SendSysexLive(const QByteArray& body) override;
    int DrumEditorStrip(int editor) const override;

private:
    TMidiPlayer& m_player;
    TLiveOutput& m_live;
};

struct RedirectSettings {
    bool German = false;
    bool AutoSysex = true;
    bool YamahaDSPsEnabled = true;
    bool KorgDSPsEnabled = false;
    bool MotifDSPsEnabled = false;
    uint8_t MainCode = 0;   // the main output's sound-set code
};

// The questions and messages of the exchange.
struct RedirectPrompts {
    std::function<bool(const QString& question)> Confirm;  // Yes: true
    std::function<void(const QString& message)> Message;
};

struct RedirectContext {
    SongDocument& doc;
    MixerState& mixer;
    IRedirectOutput& out;
    RedirectSettings settings;
    // The Korg Pa part EQ messages of the song, per part (null where missing).
    std::array<PtrMidiEvent, 16>* KorgPartEQ = nullptr;
    // The effect records of the main output's model; null: none. Its
    // windows follow the document's effect notices.
    EffectState* effects = nullptr;
    // A strip's sound name as the strips show it (the Motif part EQ caption).
    std::function<QString(int strip)> StripName{};
};

enum class RedirectOutcome : uint8_t {
    Exchanged,
    SameChannel,   // the strip already plays there: nothing to do
    DrumStrip,     // refused: a drum editor's strip takes part
    Declined,      // the user answered No
};

struct RedirectResult {
    RedirectOutcome Outcome = RedirectOutcome::SameChannel;
    int Source = -1;          // strip S (played on the source channel)
    int Target = -1;          // strip T (played on the target channel)
    bool Occupied = false;    // T has events
    FollowResult Effects;
};

// The strip that plays on `channel`: among strips 1 to 15 the last one whose
// channel it is, else strip 0.
int StripOnChannel(const Song& song, uint8_t channel);

// Exchanges the channels of the strip on `sourceChannel` and the strip on
// `targetChannel` (both 0..15). A change of the song: the song is marked
// changed and the two strips' channel state is announced.
RedirectResult RedirectMidiChannel(RedirectContext& c, uint8_t sourceChannel, uint8_t targetChannel,
                                   const RedirectPrompts& prompts);

// The strips' channel exchange alone, for the file tool and the redirection:
// the strip on `sourceChannel` and the strip on `targetChannel` exchange their
// channel records (and the player's, when given); nothing is sent. The strips
// S and T, or {-1, -1} when there is nothing to exchange.
std::pair<int, int> ExchangeStripChannels(Song& song, uint8_t sourceChannel, uint8_t targetChannel,
                                          IRedirectOutput* out = nullptr);

// The text of the question before taking a channel that has events.
QString RedirectQuestion(bool german, uint8_t sourceChannel, uint8_t targetChannel);

}  // namespace vlx
