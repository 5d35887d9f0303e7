// The main output model's effect templates merged into saved files.
#include "core/EffectTrackMerge.h"
#include "core/MidiFileWriter.h"
#include "core/SmfScan.h"
#include "core/WriterTestUtil.h"

#include <QFile>

using namespace vlx;
using namespace testutil;

namespace {

QByteArray xgOn() { return bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}); }
QByteArray tmpl(int n) { return bytes({0x43, 0x10, 0x4C, 0x02, 0x01, n, 0x00, 0xF7}); }

// An effect track as the model's builder leaves it: anchor, reset message,
// templates (inactive ones with data length 0), end of track.
struct FxTrack {
    TMyTrack trk;
    std::vector<PtrMidiEvent> t;  // the templates
    FxTrack(std::initializer_list<bool> active, int end = 999)
    {
        AppendEvent(trk, NewAnchorEvent());
        AppendEvent(trk, NewSysexEvent(xgOn(), 0));
        int n = 1;
        for (bool a : active) {
            PtrMidiEvent e = NewSysexEvent(tmpl(n++), 0);
            if (!a) e->DLength = 0;
            AppendEvent(trk, e);
            t.push_back(e);
        }
        AppendEvent(trk, NewEndOfTrackEvent(end));
    }
    ~FxTrack() { FreeTrackEvents(trk); }
    PtrMidiEvent reset() const { return trk.TrkFirstEvent->NextEvent; }
    std::vector<int> positions() const
    {
        std::vector<int> p;
        for (PtrMidiEvent e = reset(); e != trk.TrkLastEvent; e = e->NextEvent) p.push_back(e->Position);
        return p;
    }
};

WriterContext ctxFor(int code, FxTrack& fx)
{
    WriterContext ctx;
    ctx.MidiRouting[0].InstrumValue = uint8_t(code);
    ctx.MainEffects.Track = &fx.trk;
    return ctx;
}

Song& noteSong(HandSong& h)
{
    h.ch(1, 100, 0x90, 60, 100);
    return h.done();
}

}  // namespace

TEST(EffectMerge, Tyros5TemplatesAreSpacedAfterTheSongsOwnEvents)
{
    FxTrack fx({true, false, true, true});
    HandSong h(2);
    Song& s = noteSong(h);
    WriterContext ctx = ctxFor(74, fx);
    const std::vector<int> built = fx.positions();
    const QByteArray fxBytes = sysex(20, xgOn()) + ev(80, {0x90, 60, 100}) + sysex(0, tmpl(1)) + sysex(4, tmpl(3)) +
                               sysex(4, tmpl(4));
    // Format 1, copy layout: into the copy of track 1 (no better candidate).
    EXPECT_EQ(hex(encode1(s, ctx)),
              hex(header(1, 2, 480) + chunk(port() + eot(999)) + chunk(port() + fxBytes + eot(891))));
    // The save places the copies: the track itself stays as it was.
    EXPECT_EQ(fx.positions(), built);
    EXPECT_EQ(hex(encode0(s, ctx)), hex(header(0, 1, 480) + chunk(port() + fxBytes + eot(891))));
    EXPECT_EQ(fx.positions(), built);
}

TEST(EffectMerge, SettingsAtOrBeyondOneBeatFallBackToTheDefaults)
{
    FxTrack fx({true, true});
    HandSong h(2);
    Song& s = noteSong(h);
    WriterContext ctx = ctxFor(74, fx);
    ctx.YamahaXGSxPosition = 480;
    ctx.YamahaDSPsFromPosition = 300;
    ctx.YamahaDSPsSysexDelta = 10;
    const auto t = scanSmf(encode0(s, ctx)).tracks[0];
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[1].tick, 20);
    EXPECT_EQ(t[3].data, tmpl(1));
    EXPECT_EQ(t[3].tick, 100);
    EXPECT_EQ(t[4].tick, 110);
}

TEST(EffectMerge, OrderFaultEndsTheSaveWithoutWriting)
{
    struct Case {
        bool format0;
        int orgFormat;
        const char* tag;
    } cases[] = {{true, 1, "F0-Ty5"}, {false, 1, "F1-TY5"}, {false, 0, "F01-TY5"}};
    for (const Case& c : cases) {
        FxTrack fx({true});
        HandSong h(c.orgFormat == 1 ? 2 : 17, c.orgFormat);
        Song& s = noteSong(h);
        WriterContext ctx = ctxFor(74, fx);
        ctx.YamahaXGSxPosition = 200;  // the reset message after the first template
        QTemporaryDir dir;
        const QString path = dir.filePath("x.mid");
        const SaveResult r = c.format0 ? SaveMidiFileFormat0(s, path, ctx) : SaveMidiFileFormat1(s, path, ctx);
        EXPECT_EQ(r.status, SaveResult::OrderFault);
        EXPECT_EQ(r.message, QString(c.tag) + ": Falsches Event bei Position 200\rEventCmd 240\rEventtyp -1");
        EXPECT_FALSE(QFile::exists(path));
        // The failed save left the track as it was.
        EXPECT_EQ(fx.positions(), (std::vector<int>{0, 0}));
    }
}

TEST(EffectMerge, TemplatesBeyondTheSongsEndMoveTheEndInsteadOfBeingLost)
{
    FxTrack fx({true, true, true});
    HandSong h(2, 1, 480, 104);
    Song& s = noteSong(h);
    WriterContext ctx = ctxFor(87, fx);
    const QByteArray body = sysex(20, xgOn()) + ev(80, {0x90, 60, 100}) + sysex(0, tmpl(1)) + sysex(4, tmpl(2)) +
                            sysex(4, tmpl(3)) + eot(0);
    EXPECT_EQ(hex(encode0(s, ctx)), hex(header(0, 1, 480) + chunk(port() + body)));
    EXPECT_EQ(s.MaxSongPosition, 104);  // the song itself keeps its length
}

TEST(EffectMerge, WhichWritersMergeWhichModels)
{
    FxTrack fx({true});
    HandSong h(2);
    Song& s = noteSong(h);
    auto carries = [&](const QByteArray& file) { return file.contains(tmpl(1)); };

    // Yamaha effect editing off: the format-0 writer leaves the effects out,
    // the format-1 writer still writes them.
    WriterContext ctx = ctxFor(62, fx);
    ctx.YamahaDSPsEnabled = false;
    EXPECT_FALSE(carries(encode0(s, ctx)));
    EXPECT_TRUE(carries(encode1(s, ctx)));
    // Motif models need Motif effect editing, in every writer.
    ctx = ctxFor(26, fx);
    EXPECT_FALSE(carries(encode0(s, ctx)));
    EXPECT_FALSE(carries(encode1(s, ctx)));
    ctx.MotifDSPsEnabled = true;
    EXPECT_TRUE(carries(encode0(s, ctx)));
    EXPECT_TRUE(carries(encode1(s, ctx)));
    // A model without effect editing, or an empty effect track: nothing.
    ctx = ctxFor(3, fx);
    EXPECT_FALSE(carries(encode0(s, ctx)));
    TMyTrack empty;
    ctx = ctxFor(74, fx);
    ctx.MainEffects.Track = &empty;
    EXPECT_FALSE(carries(encode0(s, ctx)));
}

TEST(EffectMerge, VocalHarmonySwitches)
{
    FxTrack fx({true});
    HandSong h(2);
    Song& s = noteSong(h);
    const QByteArray sw1 = bytes({0x43, 0x10, 0x4C, 0x04, 0x00, 0x0C, 0x01, 0xF7});
    const QByteArray sw2 = bytes({0x43, 0x10, 0x4C, 0x04, 0x00, 0x0C, 0x00, 0xF7});
    std::vector<PtrMidiEvent> switches = {nullptr, NewSysexEvent(sw1, 300), NewSysexEvent(sw2, 600)};
    WriterContext ctx = ctxFor(97, fx);  // PSR-SX900: every writer, as the import collects them for both
    ctx.MainEffects.VocalHarmonySwitches = &switches;
    ctx.MainEffects.VocalHarmonySwitchElm = 3;
    const auto f0 = scanSmf(encode0(s, ctx)).tracks[0];
    ASSERT_EQ(f0.size(), 7u);
    EXPECT_EQ(f0[4].data, sw1);
    EXPECT_EQ(f0[4].tick, 300);
    EXPECT_EQ(f0[5].tick, 600);
    EXPECT_TRUE(encode1(s, ctx).contains(sw1));
    ctx.MidiRouting[0].InstrumValue = 87;  // Genos: every writer
    EXPECT_TRUE(encode1(s, ctx).contains(sw2));
    ctx.MidiRouting[0].InstrumValue = 80;  // PSR-S970: every writer
    EXPECT_TRUE(encode0(s, ctx).contains(sw1));
    EXPECT_TRUE(encode1(s, ctx).contains(sw2));
    ctx.MidiRouting[0].InstrumValue = 70;  // PSR-S950: no vocal harmony, no switches
    EXPECT_FALSE(encode0(s, ctx).contains(sw1));
    for (PtrMidiEvent e : switches) FreeMidiEvent(e);
}

TEST(EffectMerge, MotifXFPartInsertionsFollowTheFirstProgramChange)
{
    // anchor, reset, one global template, then per part its part-set control
    // (part 3 also its insertion type), end.
    FxTrack fx({true}, 5000);
    TMotifInsertArray inserts{};
    PtrMidiEvent fx3 = nullptr;
    for (int p = 0; p < 16; ++p) {
        PtrMidiEvent psc = NewSysexEvent(bytes({0x43, 0x10, 0x6B, 0x30, p, 0x00, 0x01, 0x02, 0xF7}), 0);
        InsertEventBefore(fx.trk, fx.trk.TrkLastEvent, psc);
        inserts[size_t(2 * p)].PartSetControl = psc;
        if (p == 3) {
            fx3 = NewSysexEvent(bytes({0x43, 0x10, 0x6B, 0x41, 0x03, 0x00, 0x05, 0xF7}), 0);
            InsertEventBefore(fx.trk, fx.trk.TrkLastEvent, fx3);
            inserts[6].DSPData.FxType = fx3;
        }
    }
    HandSong h(2, 1, 480, 3000);
    PtrMidiEvent prog = h.ch(1, 1920, 0xC3, 10);
    Song& s = h.done();
    s.FirstPatches[3] = prog;
    s.MidiData[3].PatchEvent = prog;
    WriterContext ctx = ctxFor(69, fx);
    ctx.MotifDSPsEnabled = true;
    ctx.MainEffects.MotifInserts = &inserts;
    const std::vector<int> built = fx.positions();

    const auto t = scanSmf(encode0(s, ctx)).tracks[0];
    // port, GM reset, global template, program change, part 3's set-up, end:
    // the idle parts' part-set controls are switched off for the save.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[1].tick, 20);
    EXPECT_EQ(t[2].tick, 100);
    EXPECT_EQ(t[3].status, 0xC3);
    EXPECT_EQ(t[4].tick, 2420);
    EXPECT_EQ(uint8_t(t[4].data[4]), 3);
    EXPECT_EQ(t[5].tick, 2424);
    EXPECT_EQ(t[5].data, fx3->Meta);
    // The idle parts' part-set controls were left out of the file only: the
    // track keeps its positions and every part-set control stays on.
    EXPECT_EQ(fx.positions(), built);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(inserts[size_t(2 * p)].PartSetControl->DLength, 9) << p;
    (void)encode1(s, ctx);
    EXPECT_EQ(fx.positions(), built);
}

TEST(EffectMerge, Format1Targets)
{
    FxTrack fx({true});
    // Copy layout: SysexTrack 2, a track without a channel, takes them.
    {
        HandSong h(4);
        h.ch(1, 0, 0x90, 60, 100);
        h.meta(2, 0, 0x01, "setup");
        h.ch(3, 0, 0x99, 36, 100);
        Song& s = h.done();
        s.SysexTrack = 2;
        WriterContext ctx = ctxFor(74, fx);
        EXPECT_EQ(EffectTargetCopyLayout(s, ctx), 2);
        EXPECT_EQ(chunkHolding(encode1(s, ctx), tmpl(1)), 2);
        s.SysexTrack = -1;
        EXPECT_EQ(EffectTargetCopyLayout(s, ctx), 3);  // strip 9 on the main output
        ctx.SysexsOnExtraTrack = true;
        EXPECT_EQ(EffectTargetCopyLayout(s, ctx), 3);  // the last track
        ctx.SysexsOnExtraTrack = false;
        ctx.MidiRouting.push_back(TMidiRouting{});
        ctx.Realtime[9].RouteIndex = 1;
        EXPECT_EQ(EffectTargetCopyLayout(s, ctx), 1);  // no active strip: track 1
        s.MidiData[0].Active = true;
        EXPECT_EQ(EffectTargetCopyLayout(s, ctx), 1);
    }
    // Channel layout: strip 9 on another output, strips 0..2 inactive, strip 3
    // active on the main output: work track 4.
    {
        HandSong h(17, 0);
        h.ch(4, 0, 0x93, 60, 100);
        h.ch(10, 0, 0x99, 36, 100);
        Song& s = h.done();
        s.MidiData[3].Active = s.MidiData[9].Active = true;
        WriterContext ctx = ctxFor(74, fx);
        ctx.MidiRouting.push_back(TMidiRouting{});
        ctx.Realtime[9].RouteIndex = 1;
        EXPECT_EQ(SysexTargetChannelLayout(s, ctx), 4);
        const QByteArray out = encode1(s, ctx);
        const int at = chunkHolding(out, tmpl(1));
        ASSERT_GE(at, 0);
        EXPECT_EQ(chunkChannels(out)[size_t(at)], 3);
    }
}

// The channel layout merges into the track that stands at the System
// Exclusive index once the redirected tracks have changed places, whichever
// strip's events it now holds.
TEST(EffectMerge, ChannelLayoutMergesAtTheSysexIndexAfterTracksChangedPlaces)
{
    FxTrack fx({true});
    HandSong h(17, 0);
    for (int s = 0; s < 16; ++s) {
        h.ch(s + 1, 0, uint8_t(0x90 + s), 60, 100);
        h.s.MidiData[size_t(s)].Active = true;
    }
    h.sysex(10, 0, bytes({0x41, 0x10, 0xF7}));
    Song& s = h.done();
    WriterContext ctx = ctxFor(74, fx);
    ctx.Realtime[1].OutChannel = 4;  // strips 1 and 4 exchange their channels
    ctx.Realtime[4].OutChannel = 1;
    const QByteArray out = encode1(s, ctx);
    // Chunks in the order 0, 1, 4, 3, 6, 7, 8, 9, 10, 11, 12, ...: index 10
    // now holds the track of strip 11, and strip 9's track with the song's
    // own message stands at index 8.
    const std::vector<int> channels = chunkChannels(out);
    ASSERT_EQ(channels.size(), 17u);
    EXPECT_EQ(channels[8], 9);
    EXPECT_EQ(channels[10], 11);
    EXPECT_EQ(chunkHolding(out, bytes({0x41, 0x10, 0xF7})), 8);
    EXPECT_EQ(chunkHolding(out, tmpl(1)), 10);
    EXPECT_EQ(chunkHolding(out, xgOn()), 10);
}
