// Which later program changes take the bank a strip's name query gives a
// first one: only a strip other than channel 10 without a drum part, only
// bank selects the load made or that hold 0, and never where the answer
// would change the program (a kit fallback) or switch a bank select off.
// The answers come from a stand-in for the model's name query.
#include "core/LaterProgramBanks.h"
#include "core/MidiEvent.h"
#include "core/Track.h"

#include <gtest/gtest.h>

using namespace vlx;

namespace {

PtrMidiEvent channelEvent(TMyTrack& t, uint8_t status, uint8_t d1, uint8_t d2, int32_t tick)
{
    PtrMidiEvent e = NewChannelEvent(status, d1, d2, tick);
    e->DLength = (status & 0xF0) == 0xC0 ? 2 : 3;
    AppendEvent(t, e);
    return e;
}

}  // namespace

TEST(LaterProgramBanks, OnlyLoadMadeOrZeroBanksOfMelodicStripsTakeAnAnswerThatKeepsTheProgram)
{
    const StripSoundAnswer gm{121, 0, 5, true, true};
    struct Case {
        const char* what;
        int channel;
        uint8_t drumPart;
        int msb;
        bool own;
        std::optional<StripSoundAnswer> answer;
        bool asked, written;
    };
    const Case cases[] = {
        {"load-made 0/0", 3, 0, 0, false, gm, true, true},
        {"the song's own 0/0", 3, 0, 0, true, gm, true, true},
        {"the song's own bank 3", 3, 0, 3, true, gm, false, false},
        {"load-made, a kit program", 3, 0, 0, false, StripSoundAnswer{120, 0, 0, true, true}, true, false},
        {"load-made, the LSB switched off", 3, 0, 0, false, StripSoundAnswer{121, 0, 5, true, false}, true, false},
        {"no answer", 3, 0, 0, false, std::nullopt, true, false},
        {"a drum part", 3, 1, 0, false, gm, false, false},
        {"channel 10", 9, 0, 0, false, gm, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song;
        song.MidiTrack.emplace_back();
        TMyTrack& t = song.MidiTrack.back();
        AppendEvent(t, NewAnchorEvent());
        const uint8_t ch = uint8_t(c.channel);
        const PtrMidiEvent firstMsb = channelEvent(t, 0xB0 | ch, 0, 0, 380);
        const PtrMidiEvent firstLsb = channelEvent(t, 0xB0 | ch, 32, 0, 382);
        const PtrMidiEvent first = channelEvent(t, 0xC0 | ch, 0, 0, 384);
        const PtrMidiEvent msb = channelEvent(t, 0xB0 | ch, 0, uint8_t(c.msb), 1916);
        const PtrMidiEvent lsb = channelEvent(t, 0xB0 | ch, 32, 0, 1918);
        const PtrMidiEvent later = channelEvent(t, 0xC0 | ch, 5, 0, 1920);
        AppendEvent(t, NewEndOfTrackEvent(2000));
        song.FirstPatches[ch] = first;
        song.FirstControllers[ch][0] = firstMsb;
        song.FirstControllers[ch][32] = firstLsb;
        song.MidiData[ch].DrumPart = c.drumPart;
        const ServedPrograms served{{first, firstMsb, firstLsb, false, false}, {later, msb, lsb, c.own, c.own}};
        int asked = 0;
        const auto writes = LaterProgramBankWrites(song, served, [&](int s, int m, int l, int p) {
            ++asked;
            EXPECT_EQ(s, c.channel);
            EXPECT_EQ(m, c.msb);
            EXPECT_EQ(l, 0);
            EXPECT_EQ(p, 5);
            return c.answer;
        });
        EXPECT_EQ(asked, c.asked ? 1 : 0) << "the first program change is never asked about";
        EXPECT_EQ(ApplyLaterBankWrites(writes), c.written);
        EXPECT_EQ(msb->Value[1], c.written ? 121 : c.msb);
        EXPECT_EQ(lsb->Value[1], 0);
        EXPECT_EQ(later->Value[0], 5);
        EXPECT_EQ(firstMsb->Value[1], 0);
        EXPECT_EQ(msb->DLength, 3);
        EXPECT_EQ(lsb->DLength, 3);
    }
}
