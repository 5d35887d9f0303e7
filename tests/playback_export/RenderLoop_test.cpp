/*
 * Plays small fixture songs through the render loop into a fake instrument bank and checks what
 * arrives there: the frames read per step, the MIDI messages sent, and how many frames were
 * rendered before a message. The fixture holds the song, strip settings and routes, and
 * f.sources() hands them to the loop, while the callbacks collect audio and can stop the run.
 * Timing is checked in frames, not in clock time. One test skips the loop and treats single events
 * directly, and the last covers the bank that joins separate left and right buffers.
 */
#include "playback/export/RenderLoop.h"

#include "playback/export/PlanarBank.h"

#include "FakeBank.h"
#include "RenderFixture.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace exporttest;
using testutil::bytes;

namespace {

struct Steps {
    std::vector<int> sizes;  // frames read per step
    // Stays 0 when the loop delivers no block.
    int channels = 0;
};

// Renders the fixture to the end and records the size of each block. The block callback returns
// true to keep the loop going and expects the bank to deliver exactly the frames asked for.
// cb.progress stays unset, so these runs also need the loop to work without a progress callback.
Steps run(RenderFixture& f, FakeBank& bank, int32_t start, int channels)
{
    Steps s;
    RenderCallbacks cb;
    cb.block = [&](const float*, int got, int expected, int ch) {
        EXPECT_EQ(got, expected);
        s.sizes.push_back(got);
        s.channels = ch;
        return true;
    };
    EXPECT_EQ(RunRenderLoop(f.sources(), bank, start, channels, cb), RenderEnd::Completed);
    return s;
}

}  // namespace

// A song of 1000 ms plus 3000 ms of decay gives steps 0 to 4000, both included. At 44100 Hz a
// millisecond is 44.1 frames, so steps divisible by 10 read 45 frames and the others 44, which
// makes 441 per 10 ms: 401 * 45 + 3600 * 44 = 176445. RenderFrameCount has to give the same total
// without rendering.
TEST(RenderLoop, OneMillisecondOfAudioPerStep)
{
    RenderFixture f;
    FakeBank bank;
    const Steps s = run(f, bank, 0, 2);
    ASSERT_EQ(s.sizes.size(), 4001u);  // steps 0 .. 1000 + 3000
    EXPECT_EQ(std::count(s.sizes.begin(), s.sizes.end(), 45), 401);
    EXPECT_EQ(std::count(s.sizes.begin(), s.sizes.end(), 44), 3600);
    EXPECT_EQ(s.sizes[0], 45);
    EXPECT_EQ(s.sizes[1], 44);
    EXPECT_EQ(s.sizes[10], 45);
    EXPECT_EQ(bank.frames, 176445);
    EXPECT_EQ(RenderFrameCount(1000, 0), 176445);
    EXPECT_EQ(s.channels, 2);

    // A start past the song's end but inside the decay is still valid: steps 2000 to 4000 give
    // 9045 + 79200 = 88245 frames.
    FakeBank later;
    const Steps t = run(f, later, 2000, 1);
    EXPECT_EQ(t.sizes.size(), 2001u);
    EXPECT_EQ(later.frames, 201 * 45 + 1800 * 44);
    EXPECT_EQ(RenderFrameCount(1000, 2000), later.frames);
    EXPECT_EQ(t.channels, 1);

    // One past the last step 4000: the loop completes without delivering a block, and the count is
    // 0 rather than negative.
    FakeBank none;
    EXPECT_TRUE(run(f, none, 4001, 2).sizes.empty());
    EXPECT_EQ(RenderFrameCount(1000, 4001), 0);
}

TEST(RenderLoop, EventsArriveAtTheStartOfTheirMillisecond)
{
    RenderFixture f;
    f.at(0, 0, 0x90, 60, 100);
    f.at(1, 0, 0xB0, 7, 90);
    f.at(0, 9, 0x80, 60, 0);
    // Added before track 0's event of the same millisecond but sent after it: the track order
    // decides, not the order of these calls.
    f.at(1, 10, 0xC0, 5, 0);
    f.at(0, 10, 0xE0, 0, 64);
    f.at(1, 2500, 0x90, 61, 1);  // after the song's end, inside the decay
    FakeBank bank;
    run(f, bank, 0, 2);
    ASSERT_EQ(bank.sent.size(), 6u);
    // Tracks in order within a millisecond; the frames rendered before each
    // event are exactly those of the milliseconds before it.
    EXPECT_EQ(bank.bytes(), (std::vector<QByteArray>{bytes({0x90, 60, 100}), bytes({0xB0, 7, 90}), bytes({0x80, 60, 0}),
                                                     bytes({0xE0, 0, 64}), bytes({0xC0, 5, 0}), bytes({0x90, 61, 1})}));
    EXPECT_EQ(bank.sent[0].framesBefore, 0);
    // The difference of two counts is the frames between their starts; here steps 0 to 8, 45 + 8 *
    // 44 = 397.
    EXPECT_EQ(bank.sent[2].framesBefore, RenderFrameCount(1000, 0) - RenderFrameCount(1000, 9));
    // Steps 0 to 9 written out, 441 frames, so this check does not rest on RenderFrameCount.
    EXPECT_EQ(bank.sent[3].framesBefore, 45 + 9 * 44);
    EXPECT_EQ(bank.sent[5].framesBefore, RenderFrameCount(1000, 0) - RenderFrameCount(1000, 2500));

    // From a later start every earlier event is sent, in order, before the first read.
    FakeBank later;
    // The notes before 2000 ms are sent as well, not just the controller, program change and pitch
    // bend.
    run(f, later, 2000, 2);
    ASSERT_EQ(later.sent.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(later.sent[size_t(i)].framesBefore, 0);
    // Steps 2000 to 2499 are 50 * 441 = 22050 frames; the milliseconds skipped before the start
    // add none.
    EXPECT_EQ(later.sent[5].framesBefore, RenderFrameCount(1000, 2000) - RenderFrameCount(1000, 2500));
}

TEST(RenderLoop, MonoMixesBothSidesAndProgressCancels)
{
    RenderFixture f;
    FakeBank bank;
    std::vector<float> got;
    std::vector<int32_t> progress;
    RenderCallbacks cb;
    cb.block = [&](const float* s, int n, int, int) {
        // With one channel n frames are n floats; for stereo this range would hold half the block.
        got.insert(got.end(), s, s + n);
        return true;
    };
    cb.progress = [&](int32_t step, int32_t end) {
        EXPECT_EQ(end, 4000);
        progress.push_back(step);
        // Progress comes every 100 steps, and the false at step 300 ends the run, so 300 is the
        // last value recorded.
        return step < 300;
    };
    EXPECT_EQ(RunRenderLoop(f.sources(), bank, 0, 1, cb), RenderEnd::Cancelled);
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 100, 200, 300}));
    // Cancelling loses nothing already rendered: every frame the bank gave has also reached the
    // block callback.
    ASSERT_EQ(int64_t(got.size()), bank.frames);
    // Left is 1000/65536 and right is -500/65536 at this frame. The mix is their mean, 250/65536,
    // not their sum.
    EXPECT_FLOAT_EQ(got[1000], (1000.0f / 65536 - 500.0f / 65536) / 2);
}

// Sends one event at a time through TreatRenderEvent, with no loop or timing involved, and
// compares the bytes and the instrument handle that reach the bank. An empty `want` means that the
// event must be swallowed.
TEST(RenderLoop, TreatmentOfEvents)
{
    struct Case {
        const char* name;
        std::function<void(RenderFixture&)> setup;
        std::vector<int> event;  // status, data, data
        std::vector<QByteArray> want;
        // Last with a default, so that cases for the first instrument can leave it out; the second
        // instrument has 22.
        uint32_t handle = 11;
    };
    // Captures part and channel by value, because the returned function outlives this call. It
    // makes `ch` the drum channel of the drum part with that index, counted from 0.
    auto drumsOn = [](int part, int ch) { return [=](RenderFixture& f) { (*f.drums)[size_t(part)].DrumMidiChannel = ch; }; };
    // Offsets are limited to 1..127: 10 - 20 gives 1, since a note-on with velocity 0 would mean
    // note off, and 100 + 40 gives 127. A drum remap that leaves the note range, 36 + 100, keeps
    // the old note. Note-offs follow the same remap and channel as their note-ons, or notes would
    // hang.
    const std::vector<Case> cases = {
        {"offset -20", [](RenderFixture& f) { (*f.realtime)[0].Velocity = -20; }, {0x90, 60, 10}, {bytes({0x90, 60, 1})}},
        {"offset +40", [](RenderFixture& f) { (*f.realtime)[0].Velocity = 40; }, {0x90, 60, 100}, {bytes({0x90, 60, 127})}},
        {"note off keeps its velocity", [](RenderFixture& f) { (*f.realtime)[0].Velocity = 40; }, {0x80, 60, 64}, {bytes({0x80, 60, 64})}},
        {"velocity-0 note-on stays silent", [](RenderFixture& f) { (*f.realtime)[0].Velocity = 40; }, {0x90, 60, 0}, {bytes({0x90, 60, 0})}},
        {"strip muted", [](RenderFixture& f) { f.song.MidiData[0].Mute = true; }, {0x90, 60, 100}, {}},
        {"mute leaves controllers", [](RenderFixture& f) { f.song.MidiData[0].Mute = true; }, {0xB0, 7, 100}, {bytes({0xB0, 7, 100})}},
        {"strip on a MIDI port", [](RenderFixture& f) { (*f.realtime)[0].MidiOutIndex = 0; }, {0x90, 60, 100}, {}},
        {"second instrument", [](RenderFixture& f) { (*f.realtime)[0].MidiOutIndex = 2; }, {0xC0, 5, 0}, {bytes({0xC0, 5, 0})}, 22},
        {"redirected strip", [](RenderFixture& f) { (*f.realtime)[0].MidiChannel = 3; }, {0x90, 60, 100}, {bytes({0x93, 60, 100})}},
        {"pitch bend redirected", [](RenderFixture& f) { (*f.realtime)[0].MidiChannel = 3; }, {0xE0, 1, 64}, {bytes({0xE3, 1, 64})}},
        {"drum remap", [&](RenderFixture& f) { drumsOn(0, 0)(f); f.song.MidiData[0].DrumArray[36].Transpose = 2; }, {0x90, 36, 100},
         {bytes({0x90, 38, 100})}},
        {"drum remap out of range", [&](RenderFixture& f) { drumsOn(0, 0)(f); f.song.MidiData[0].DrumArray[36].Transpose = 100; },
         {0x90, 36, 100}, {bytes({0x90, 36, 100})}},
        {"drum note off remapped", [&](RenderFixture& f) { drumsOn(0, 0)(f); f.song.MidiData[0].DrumArray[36].Transpose = 2; },
         {0x80, 36, 0}, {bytes({0x80, 38, 0})}},
        {"drum velocity", [&](RenderFixture& f) {
             drumsOn(0, 0)(f);
             // 100 + 30 already passes 127, so the result shows the upper limit.
             f.song.MidiData[0].DrumArray[40].DeltaVelocity = 30;
             (*f.realtime)[0].Velocity = 10;
         }, {0x90, 40, 100}, {bytes({0x90, 40, 127})}},
        {"drum note muted", [&](RenderFixture& f) { drumsOn(0, 0)(f); f.song.MidiData[0].DrumArray[36].Mute = true; }, {0x90, 36, 100}, {}},
        {"drum note off muted", [&](RenderFixture& f) { drumsOn(0, 0)(f); f.song.MidiData[0].DrumArray[36].Mute = true; }, {0x80, 36, 0}, {}},
        {"first drum part keeps its channel", [&](RenderFixture& f) {
             // For the part at index 0 neither the force switch nor the strip's channel 5 changes
             // the status byte, while the same switch on index 1 turns 0x90 into 0x99.
             drumsOn(0, 0)(f);
             (*f.drums)[0].ForceToChannel10 = true;
             (*f.realtime)[0].MidiChannel = 5;
         }, {0x90, 36, 100}, {bytes({0x90, 36, 100})}},
        {"second drum part forced to 10", [&](RenderFixture& f) { drumsOn(1, 0)(f); (*f.drums)[1].ForceToChannel10 = true; },
         {0x90, 36, 100}, {bytes({0x99, 36, 100})}},
        {"third drum part note off forced", [&](RenderFixture& f) { drumsOn(2, 0)(f); (*f.drums)[2].ForceToChannel10 = true; },
         {0x80, 36, 0}, {bytes({0x89, 36, 0})}},
        {"forced controller and program", [&](RenderFixture& f) { drumsOn(1, 0)(f); (*f.drums)[1].ForceToChannel10 = true; },
         {0xB0, 0, 127}, {bytes({0xB9, 0, 127})}},
        {"not forced without the switch", [&](RenderFixture& f) { drumsOn(1, 0)(f); }, {0xC0, 25, 0}, {bytes({0xC0, 25, 0})}},
        {"velocity range never above 127", [](RenderFixture& f) {
             // 100 + 120 * 127 / 127 would be 220, which no MIDI data byte can hold, so it is cut
             // to 127.
             TVelocityMap& m = (*f.velocities)[0];
             m.VelocityMapOn = true;
             m.VelocityInMin = 0;
             m.VelocityInRange = 127;
             m.VelocityOutMin = 100;
             m.VelocityOutRange = 127;
         }, {0x90, 60, 120}, {bytes({0x90, 60, 127})}},
        {"velocity range scales", [](RenderFixture& f) {
             // 40 + (70 - 20) * 50 / 100 = 65.
             TVelocityMap& m = (*f.velocities)[0];
             m.VelocityMapOn = true;
             m.VelocityInMin = 20;
             m.VelocityInRange = 100;
             m.VelocityOutMin = 40;
             m.VelocityOutRange = 50;
         }, {0x90, 60, 70}, {bytes({0x90, 60, 65})}},
        {"velocity range of one value", [](RenderFixture& f) {
             // An input range of 0 leaves nothing to divide by, so the result is the output
             // minimum plus a random part: 30 + 9 = 39, whatever the input velocity.
             TVelocityMap& m = (*f.velocities)[0];
             m.VelocityMapOn = true;
             m.VelocityInRange = 0;
             m.VelocityOutMin = 30;
             m.VelocityOutRange = 10;
         }, {0x90, 60, 70}, {bytes({0x90, 60, 39})}},  // random gives range - 1
    };
    for (const Case& c : cases) {
        // A new fixture per case, so that no setting carries over into the next one.
        RenderFixture f;
        c.setup(f);
        PtrMidiEvent e = NewChannelEvent(uint8_t(c.event[0]), uint8_t(c.event[1]), uint8_t(c.event[2]), 0);
        FakeBank bank;
        TreatRenderEvent(f.sources(), bank, *e);
        // The event was never put into a track, so it is freed here; the bank's record of the
        // bytes is compared afterwards.
        FreeMidiEvent(e);
        EXPECT_EQ(bank.bytes(), c.want) << c.name;
        for (const SentMessage& m : bank.sent) EXPECT_EQ(m.handle, c.handle) << c.name;
    }
}

TEST(RenderLoop, SysexIgnoredTracksAndInactiveEvents)
{
    RenderFixture f(3);
    (*f.realtime)[0].MidiOutIndex = 2;  // the first strip's instrument gets every System Exclusive message
    // The event's data starts after the 0xF0; the message sent has it in front again.
    PtrMidiEvent sx = NewSysexEvent(bytes({0x43, 0x10, 0x4C, 0xF7}), 0);
    sx->TimePosition = 5;
    InsertEventBefore(f.song.MidiTrack[2], f.song.MidiTrack[2].TrkLastEvent, sx);
    f.at(1, 6, 0x95, 60, 100);
    f.at(0, 7, 0x91, 60, 100)->DLength = 0;  // switched off
    f.at(0, 8, 0x92, 61, 100);
    // Ignoring works on the whole track: the active 0x92 note at 8 ms is not sent either.
    f.song.MidiTrack[0].TrkIgnore = true;
    FakeBank bank;
    run(f, bank, 0, 2);
    ASSERT_EQ(bank.sent.size(), 2u);
    EXPECT_EQ(bank.sent[0].bytes, bytes({0xF0, 0x43, 0x10, 0x4C, 0xF7}));
    EXPECT_EQ(bank.sent[0].handle, 22u);
    EXPECT_EQ(bank.sent[1].bytes, bytes({0x95, 60, 100}));

    // No System Exclusive message to a Microsoft wavetable main output.
    f.routes[0].MSWavetable = true;
    FakeBank quiet;
    run(f, quiet, 0, 2);
    // The 0x95 note is what remains; the song itself is unchanged by the first run and can be
    // rendered again.
    ASSERT_EQ(quiet.sent.size(), 1u);
}

TEST(RenderLoop, PlanarBankInterleavesTheEnginesBuffers)
{
    PlanarInstrumentBank bank;
    std::vector<QByteArray> sent;
    // Puts the handle into the first byte, so one comparison covers both target and message.
    bank.sendMidi = [&](uint32_t h, uint8_t s, uint8_t a, uint8_t b) { sent.push_back(bytes({int(h), s, a, b})); };
    bank.renderPlanar = [](float* l, float* r, int n) {
        for (int i = 0; i < n; ++i) {
            l[i] = float(i);
            r[i] = -float(i);
        }
    };
    bank.SendMidiData(7, 0x90, 60, 100);
    float out[2 * 45];
    ASSERT_EQ(bank.Render(out, 45), 45);
    EXPECT_EQ(out[0], 0.0f);
    // Frame i lies at 2 * i (left) and 2 * i + 1 (right), so 88 and 89 are the last frame, 44.
    EXPECT_EQ(out[88], 44.0f);
    EXPECT_EQ(out[89], -44.0f);
    EXPECT_EQ(sent, std::vector<QByteArray>{bytes({7, 0x90, 60, 100})});
    // Without a render function the bank reports -1, which a caller can tell from a count of
    // frames.
    PlanarInstrumentBank empty;
    EXPECT_EQ(empty.Render(out, 44), -1);
}
