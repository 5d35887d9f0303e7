#pragma once
// A strip's voice as it stands: bank select MSB and LSB, program, the sound
// controllers 71 to 74 and the effect sends 91, 93 and 94, and, where the
// model has effect blocks, the strip's part EQ and the insertion block
// serving it (type, part, parameters). Taken when a browser opens a voice
// with effects or keeps a choice; applied or restored as one song edit, each
// message that changed sent once through the one live-output rule.
#include "effects/IStripEffects.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vlx {

class IBrowserOutput;
class Song;
struct TypMidiEvent;
class SongDocument;

// One channel event of the strip (the one in effect) and its channel-record value.
struct StripEventImage {
    bool Present = false;     // the strip has such an event
    uint8_t Command = 0;
    int32_t DLength = 0;
    uint8_t DType = 0;
    int8_t MType = 0;
    QByteArray Meta;          // a switched-off event keeps its form here
    uint8_t Value[2] = {0, 0};
    int Stored = -1;          // the channel record's value; -1: none
    bool operator==(const StripEventImage& o) const;
    // The value the event plays (its data byte; the stored value without an event).
    int value() const;
};

// The event made as the image holds it again, byte for byte and length for length.
void PutBackStripEvent(TypMidiEvent* e, const StripEventImage& i);
// The image of event `e` (null: none) with the channel record's value `stored`.
StripEventImage ImageOfStripEvent(const TypMidiEvent* e, int stored);

class StripSnapshot {
public:
    // The controllers a snapshot holds, in the order they are sent.
    static constexpr std::array<int, 9> kControllers = {0, 32, 71, 72, 73, 74, 91, 93, 94};

    // What strip `strip` (0..15) holds now; `fx` null: no effect blocks. The
    // block is the one serving the strip, else the free insertion block a
    // voice with effects would take.
    static StripSnapshot take(const Song& song, int strip, const IStripEffects* fx);

    int strip() const { return m_strip; }
    const StripEventImage& controller(int c) const;
    const StripEventImage& program() const { return m_program; }
    bool hasEffects() const { return m_hasEffects; }
    const EffectBlockImage& block() const { return m_block; }
    const PartEqImage& partEq() const { return m_eq; }

    // A voice's settings for another strip: a controller's or the program's
    // value (-1: leave as it is), the part EQ and the block (into the block
    // it names).
    void setValue(int c, int value);
    void setProgram(int program);
    void setPartEq(const PartEqImage& eq) { m_eq = eq; m_hasEffects = true; }
    void setBlock(const EffectBlockImage& b) { m_block = b; m_hasEffects = true; }

    // Writes the values into the strip as a voice choice: each event that
    // exists takes its value and plays; what changed is sent once (or kept
    // for the next start). Returns the messages that went out live.
    int apply(SongDocument& doc, IBrowserOutput& out, IStripEffects* fx, bool vstAtOnce = false) const;
    // Puts back what the strip held when taken, event by event (a switched-off
    // event stays off), the part EQ and the block as their templates were;
    // what changed since is sent once. Returns the messages that went out live.
    int restore(SongDocument& doc, IBrowserOutput& out, IStripEffects* fx, bool vstAtOnce = false) const;

    // The same snapshot with the strip's events as its links point to them
    // now, each with the bytes `before` gives for it (an event it knows
    // nothing of: as it stands); the part EQ and the block stay as taken.
    using EventBefore = std::function<std::optional<StripEventImage>(const TypMidiEvent*)>;
    StripSnapshot withEventsNow(const Song& song, const EventBefore& before) const;
    // The same snapshot with bank select and program as the strip holds them
    // now: a restore then leaves the voice as it is and puts back the rest.
    StripSnapshot withVoiceNow(const Song& song) const;

    bool operator==(const StripSnapshot& o) const;

private:
    int write(SongDocument& doc, IBrowserOutput& out, IStripEffects* fx, bool vstAtOnce, bool exact) const;
    int m_strip = 0;
    std::array<StripEventImage, kControllers.size()> m_ctrl;
    StripEventImage m_program;
    bool m_hasEffects = false;
    EffectBlockImage m_block;
    PartEqImage m_eq;
};

}  // namespace vlx
