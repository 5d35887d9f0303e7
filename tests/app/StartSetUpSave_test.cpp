// A song opened for a main output whose reset the load makes sure of, then
// saved or played from the start: the keyboard, reading the saved file in
// the order a player merges it, or taking what the player sends, gets the
// reset before every channel message but a note, and each channel's values
// and program at its first note are the ones the song set up. The songs are
// small files built here byte by byte; the saved files are read by the
// tests' own scanner.
#include "app/AppContext.h"
#include "app/PlayFromStart.h"
#include "app/SongIO.h"
#include "core/Instruments.h"
#include "editors/keyedit/KeyEditSession.h"
#include "mixer/StripEdit.h"
#include "sounds/browser/StripSound.h"
#include "core/SmfScan.h"
#include "playback/PlayerTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <map>
#include <set>
#include <string>

using namespace vlx;
using namespace testutil;

namespace {

// Channel 16's lyrics-prompter remote control: bank 77/1, program 2.
QByteArray remoteSequence() { return ev(0, {0xBF, 0, 77}) + ev(0, {0xBF, 32, 1}) + ev(0, {0xCF, 2}); }

// 480 ticks per quarter. Channel 1 sets volume, pan, reverb and program 5,
// channel 2 a bend range of 12 by RPN, its volume and program 24, channel 10
// volume and pan, all at tick 0; their first notes at `note`, `2 x note`
// and `note`. `own` goes into channel 1's track behind its set-up at tick
// `ownTick`. Channel 16 holds the remote control in a track of its own.
QByteArray fourTrackSong(uint32_t note, uint32_t end, const QByteArray& own = {}, uint32_t ownTick = 0,
                         const QByteArray& quarter = bytes({0x07, 0xA1, 0x20}))
{
    const QByteArray tempo = meta(0, 0x51, quarter);
    QByteArray t1 = ev(0, {0xB0, 7, 120}) + ev(0, {0xB0, 10, 40}) + ev(0, {0xB0, 91, 48}) + ev(0, {0xC0, 5});
    uint32_t at = 0;
    if (!own.isEmpty()) t1 += sysex(ownTick, own), at = ownTick;
    t1 += ev(note - at, {0x90, 60, 100}) + ev(note, {0x80, 60, 0});
    const QByteArray t2 = ev(0, {0xB1, 101, 0}) + ev(0, {0xB1, 100, 0}) + ev(0, {0xB1, 6, 12}) +
                          ev(0, {0xB1, 7, 85}) + ev(0, {0xC1, 24}) + ev(2 * note, {0x91, 64, 90}) +
                          ev(note, {0x81, 64, 0});
    const QByteArray t3 = ev(0, {0xB9, 7, 105}) + ev(0, {0xB9, 10, 80}) + ev(note, {0x99, 36, 100}) +
                          ev(note / 2, {0x89, 36, 0});
    auto last = [&](const QByteArray& t, uint32_t lastTick) { return chunk(t + eot(end - lastTick)); };
    return header(1, 5, 480) + chunk(tempo + eot(end)) + last(t1, 2 * note) + last(t2, 3 * note) +
           last(t3, note + note / 2) + chunk(remoteSequence() + eot(end));
}

// One track: programs of channels 3 and 12 at tick 0, their volume, pan and
// reverb at tick 2, their notes from tick 480; the remote control too. With
// `noteAtZero` channel 1 sets its volume and program and plays at tick 0.
QByteArray formatZeroSong(bool noteAtZero = false)
{
    const QByteArray first =
        noteAtZero ? ev(0, {0xB0, 7, 90}) + ev(0, {0xC0, 40}) + ev(0, {0x90, 48, 100}) : QByteArray();
    return header(0, 1, 480) +
           chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + remoteSequence() + first + ev(0, {0xC2, 10}) +
                 ev(0, {0xCB, 48}) + ev(2, {0xB2, 7, 100}) + ev(0, {0xBB, 10, 32}) + ev(0, {0xB2, 91, 64}) +
                 ev(478, {0x92, 60, 100}) + ev(0, {0x9B, 67, 100}) + ev(480, {0x82, 60, 0}) +
                 ev(0, {0x8B, 67, 0}) + (noteAtZero ? ev(0, {0x80, 48, 0}) : QByteArray()) + eot(2880));
}

// 480 ticks per quarter, 2400 ticks long. Channel 1 sets volume, pan and
// program 5 at tick 0 and plays there; channel 2 sets volume and program 24
// at tick 0 and plays at tick 240, channel 10 sets its volume at tick 0 and
// plays at tick 120: every first note before the tick the automatic program
// changes would move them to. The remote control in a track of its own.
QByteArray earlyNotesSong()
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    const QByteArray t1 = ev(0, {0xB0, 7, 110}) + ev(0, {0xB0, 10, 40}) + ev(0, {0xC0, 5}) + ev(0, {0x90, 60, 100}) +
                          ev(1920, {0x80, 60, 0}) + eot(480);
    const QByteArray t2 = ev(0, {0xB1, 7, 85}) + ev(0, {0xC1, 24}) + ev(240, {0x91, 64, 90}) + ev(960, {0x81, 64, 0}) +
                          eot(1200);
    const QByteArray t3 = ev(0, {0xB9, 7, 105}) + ev(120, {0x99, 36, 100}) + ev(120, {0x89, 36, 0}) + eot(2160);
    return header(1, 5, 480) + chunk(tempo + eot(2400)) + chunk(t1) + chunk(t2) + chunk(t3) +
           chunk(remoteSequence() + eot(2400));
}

// The events of a file in the order a player or a one-track writer hands
// them on: by tick, at one tick by track, in a track by place.
std::vector<ScannedEvent> keyboardOrder(const QByteArray& file)
{
    std::vector<std::pair<int, ScannedEvent>> all;
    const ScannedFile f = scanSmf(file);
    for (size_t t = 0; t < f.tracks.size(); ++t)
        for (const ScannedEvent& e : f.tracks[t]) all.emplace_back(int(t), e);
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second.tick < b.second.tick; });
    std::vector<ScannedEvent> out;
    for (const auto& [t, e] : all) out.push_back(e);
    return out;
}

bool isChannelMessage(const ScannedEvent& e) { return e.status >= 0x80 && e.status < 0xF0; }
bool isNote(const ScannedEvent& e) { return (e.status & 0xF0) == 0x80 || (e.status & 0xF0) == 0x90; }
bool isRemote(const ScannedEvent& e) { return e.status == 0xBF || e.status == 0xCF; }
std::string hex(const ScannedEvent& e)
{
    return std::to_string(e.tick) + ": " + (QByteArray(1, char(e.status)) + e.data).toHex(' ').toStdString();
}

// What each channel has at its first note: controller numbers, and 128 for
// the program. A `reset` message sets every channel back to nothing.
using ChannelState = std::map<int, std::map<int, int>>;
ChannelState atFirstNotes(const std::vector<ScannedEvent>& order, const QByteArray& reset)
{
    ChannelState current, first;
    std::map<int, bool> played;
    for (const ScannedEvent& e : order) {
        if (e.status == 0xF0 && !reset.isEmpty() && e.data == reset) current.clear();
        if (!isChannelMessage(e)) continue;
        const int ch = e.status & 0x0F, kind = e.status & 0xF0;
        if (kind == 0xB0) current[ch][uint8_t(e.data[0])] = uint8_t(e.data[1]);
        if (kind == 0xC0) current[ch][128] = uint8_t(e.data[0]);
        if (kind == 0x90 && uint8_t(e.data[1]) > 0 && !played[ch]) {
            played[ch] = true;
            first[ch] = current[ch];
        }
    }
    return first;
}

// The keyboard gets `reset` before every channel message but a note and the
// remote control, and each channel has what the song set up at its first note.
// Without a reset (the insert switched off) only the values count.
void expectSetUpBehindReset(const QByteArray& saved, const QByteArray& original, const QByteArray& reset)
{
    const std::vector<ScannedEvent> order = keyboardOrder(saved);
    if (!reset.isEmpty()) {
        const auto r = std::find_if(order.begin(), order.end(),
                                    [&](const ScannedEvent& e) { return e.status == 0xF0 && e.data == reset; });
        ASSERT_NE(r, order.end()) << "no reset";
        for (auto e = order.begin(); e != r; ++e)
            EXPECT_TRUE(!isChannelMessage(*e) || isNote(*e) || isRemote(*e)) << "before the reset: " << hex(*e);
    }
    const ChannelState want = atFirstNotes(keyboardOrder(original), {});
    const ChannelState got = atFirstNotes(order, reset);
    // The program change the load gives a channel the song has none for
    // (the drum kit) comes before its first note too.
    std::set<int> ownProgram, played, programmed;
    for (const ScannedEvent& e : keyboardOrder(original))
        if ((e.status & 0xF0) == 0xC0) ownProgram.insert(e.status & 0x0F);
    for (const ScannedEvent& e : order) {
        const int ch = e.status & 0x0F;
        if ((e.status & 0xF0) == 0x90 && uint8_t(e.data[1]) > 0) played.insert(ch);
        if ((e.status & 0xF0) != 0xC0 || ownProgram.count(ch) || !programmed.insert(ch).second) continue;
        EXPECT_FALSE(played.count(ch)) << "channel " << ch + 1 << "'s program behind its first note: " << hex(e);
    }
    for (const auto& [ch, values] : want)
        for (const auto& [key, value] : values) {
            const auto c = got.find(ch);
            const int have = c == got.end() || !c->second.count(key) ? -1 : c->second.at(key);
            EXPECT_EQ(have, value) << "channel " << ch + 1 << (key == 128 ? " program" : " controller ")
                                   << (key == 128 ? "" : std::to_string(key)) << " at its first note";
        }
}

}  // namespace

TEST(StartSetUpSave, TheKeyboardGetsTheResetFirstAndTheSongsSetUpAtEachFirstNote)
{
    const QByteArray gmOn = bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7});
    const QByteArray gm2On = bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7});
    const QByteArray gsReset = bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
    const QByteArray xgOn = bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    const QByteArray ketron = bytes({0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7});
    struct Model {
        int code;
        const char* name;
        QByteArray reset;  // the message the saved file must hand on first
        bool motifEffects = false;  // the Motif's effect messages switched on
    };
    // GM, the Pa4X, the SC-88Pro, a Ketron, the Tyros 5 and the Genos (the
    // effect track's reset), the Ketron SD1000 with its drum messages, and
    // the Motif XF with its effect track (its GM System On).
    const Model models[] = {{0, "GM", gmOn},       {82, "Pa4X", gm2On},      {1, "SC-88Pro", gsReset},
                            {92, "Ketron", ketron}, {74, "Tyros 5", xgOn}, {87, "Genos", xgOn},
                            {73, "SD1000", ketron}, {69, "Motif XF, effects on", gmOn, true}};
    struct SongCase {
        const char* what;
        QByteArray song;
        bool checkPrograms = true;  // "Check program changes"
        bool insert = true;         // "Automatic sysex insert"
        int32_t resetTick = 20;     // the tick the effect track's reset is saved at
    };
    for (const Model& m : models) {
        const SongCase songs[] = {
            {"no reset", fourTrackSong(480, 3840)},
            {"the song's own reset after its set-up", fourTrackSong(480, 3840, gmOn)},
            {"saved by the former build: its reset at tick 2", fourTrackSong(480, 3840, m.reset, 2)},
            {"format 0, values at tick 2 on channels 3 and 12", formatZeroSong()},
            {"program changes not checked", fourTrackSong(480, 3840), false},
            {"a short song", fourTrackSong(240, 900)},
            {"format 0, a note at tick 0", formatZeroSong(true)},
            {"first notes at tick 20", fourTrackSong(20, 3840)},
            {"the reset's tick set to 50, first notes there", fourTrackSong(50, 3840), true, true, 50},
            {"insert off, check program changes on", earlyNotesSong(), true, false},
        };
        for (const SongCase& s : songs) {
            SCOPED_TRACE(std::string(m.name) + ", " + s.what);
            QTemporaryDir dir;
            const QString in = dir.filePath("in.mid");
            ASSERT_TRUE(writeFileBytes(in, s.song));
            SettingsValues settings;
            settings.AutoProgChange = s.checkPrograms;
            settings.AutoSysex = s.insert;
            settings.MotifDSPsEnabled = m.motifEffects;
            settings.YamahaXGSxPosition = settings.MotifGMSxPosition = s.resetTick;
            const QByteArray reset = s.insert ? m.reset : QByteArray();
            for (int format : {1, 0}) {
                SCOPED_TRACE("format " + std::to_string(format));
                const QString once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
                {
                    HeadlessSong h(m.code, settings);
                    ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
                    EXPECT_TRUE(h.song.KarvelRemoteCtrl00 && h.song.KarvelRemoteCtrl32 && h.song.KarvelRemotePatch);
                    ASSERT_TRUE(h.save(format, once).ok());
                }
                const QByteArray saved = readFileBytes(once);
                expectSetUpBehindReset(saved, s.song, reset);
                HeadlessSong again(m.code, settings);
                ASSERT_TRUE(again.open(once));
                // The remote control is found again, with its bank.
                ASSERT_TRUE(again.song.KarvelRemoteCtrl00 && again.song.KarvelRemoteCtrl32 &&
                            again.song.KarvelRemotePatch);
                EXPECT_EQ(again.song.KarvelRemoteCtrl32->Value[1], 1);
                EXPECT_EQ(again.song.KarvelRemotePatch->Value[0], 2);
                ASSERT_TRUE(again.save(format, twice).ok());
                EXPECT_TRUE(readFileBytes(twice) == saved) << "the second save differs";
            }
        }
    }
}

namespace {

// Channels 1 and 2 set up and sounding on the downbeat, channel 10 too,
// at 480 ticks a quarter and 120 beats a minute. Channel 1 takes bank 0/0,
// program 34, volume 96, pan, reverb and a bend range of 12, and behind its
// set-up the song's own XG part parameter at tick 0; channel 2 volume, pan
// and program 24; channel 10 its volume.
QByteArray downbeatSong()
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    QByteArray t1 = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 34}) + ev(0, {0xB0, 7, 96}) +
                    ev(0, {0xB0, 10, 40}) + ev(0, {0xB0, 91, 48}) + ev(0, {0xB0, 101, 0}) + ev(0, {0xB0, 100, 0}) +
                    ev(0, {0xB0, 6, 12}) + sysex(0, bytes({0x43, 0x10, 0x4C, 0x08, 0x00, 0x11, 0x30, 0xF7}));
    for (int i = 0; i < 4; ++i) t1 += ev(i == 0 ? 0 : 240, {0x90, 40 + i, 100}) + ev(240, {0x80, 40 + i, 0});
    QByteArray t2 = ev(0, {0xB1, 7, 85}) + ev(0, {0xB1, 10, 100}) + ev(0, {0xC1, 24});
    for (int i = 0; i < 4; ++i) t2 += ev(i == 0 ? 0 : 240, {0x91, 64 + i, 90}) + ev(240, {0x81, 64 + i, 0});
    QByteArray t3 = ev(0, {0xB9, 7, 105});
    for (int i = 0; i < 8; ++i) t3 += ev(i == 0 ? 0 : 120, {0x99, 36, 100}) + ev(120, {0x89, 36, 0});
    return header(1, 4, 480) + chunk(tempo + eot(1920)) + chunk(t1 + eot()) + chunk(t2 + eot()) + chunk(t3 + eot());
}

// Channel 1 sets its program, volume and reverb twice on the downbeat (a
// common leftover of sequencers that write a set-up over a template's), then
// plays from a beat in; channel 2 sets its volume twice at tick 240, plays at
// 480. With `repeated` the second set-up repeats the first one's values.
QByteArray twiceOnTheDownbeatSong(bool repeated = false)
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    QByteArray t1 = ev(0, {0xC0, uint8_t(repeated ? 0 : 3)}) + ev(0, {0xB0, 7, uint8_t(repeated ? 90 : 0)}) +
                    ev(0, {0xB0, 91, uint8_t(repeated ? 48 : 29)}) + ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 90}) +
                    ev(0, {0xB0, 91, 48});
    t1 += ev(480, {0x90, 60, 100}) + ev(240, {0x80, 60, 0});
    const QByteArray t2 = ev(0, {0xC1, 24}) + ev(240, {0xB1, 7, uint8_t(repeated ? 104 : 127)}) + ev(0, {0xB1, 7, 104}) +
                          ev(240, {0x91, 64, 90}) + ev(240, {0x81, 64, 0});
    return header(1, 3, 480) + chunk(tempo + eot(1920)) + chunk(t1 + eot(1200)) + chunk(t2 + eot(1200));
}

// Opens `in` in `ctx` as the window does, with one output route of model `code`.
bool openForModel(AppContext& ctx, const QString& in, int code)
{
    BuildActiveRoutes(ctx);
    ctx.MidiRouting[0].InstrumValue = uint8_t(code);
    ctx.MidiRouting[0].Instrument = InstrumentNameByCode(code);
    return OpenSongInContext(ctx, in, false, {}).Loaded;
}

// The channel mode messages stay outside the comparison of a channel's values.
bool comparedController(int c) { return c < 120; }

// What the strips show before PLAY for each channel that sounds within
// `withinMs` of the start, limited to what the song as read sets at or
// before the channel's first note (a later value reaches the keyboard only
// at its own tick): controller numbers, and 128 for the program.
ChannelState stripsAtFirstNotes(const Song& song, int32_t withinMs)
{
    std::array<PtrMidiEvent, 16> first{};
    for (int t = 0; t < song.NumberOfSourceTracks; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (e->DType != 1 || (e->Command & 0xF0) != 0x90 || e->Value[1] == 0 || e->DLength <= 0) continue;
            PtrMidiEvent& f = first[size_t(e->Command & 0x0F)];
            if (!f || e->Position < f->Position) f = e;
        }
    }
    ChannelState want;
    for (int ch = 0; ch < 16; ++ch) {
        const PtrMidiEvent f = first[size_t(ch)];
        if (!f || f->TimePosition > withinMs) continue;
        const TMidiChannelData& md = song.MidiData[size_t(ch)];
        auto shown = [&](const TypMidiEvent* e) { return e && e->isActive() && e->Position <= f->Position; };
        std::map<int, int>& values = want[ch];
        for (int c = 0; c < 128; ++c) {
            const TCtrlEntry& x = md.CtrlArray[size_t(c)];
            if (comparedController(c) && x.CtrlValue <= 127 && shown(x.CtrlEvent)) values[c] = x.CtrlValue;
        }
        if (md.Patch >= 0 && shown(md.PatchEvent)) values[128] = md.Patch;
    }
    return want;
}

}  // namespace

// What PLAY from the start sends, on a recorded port: the reset the model
// gets first (on the arrangers and the Motif XF with its effect messages on
// the effect track's) before every message of a channel the song sends, its
// System Exclusive too, and at each channel's first note the values its
// strip shows, also where the first notes stand on the downbeat with the
// set-up, and where the song sets a value twice on its first tick. Only the
// lyrics prompter's remote control stays where the song has it. Real songs whose channels sound from the downbeat on the Tyros 5.
TEST(StartSetUpPlay, PlayFromTheStartSendsTheResetFirstAndEachChannelsSetUpBeforeItsFirstNote)
{
    const QByteArray gm2On = bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7});
    const QByteArray xgOn = bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    const QByteArray gmOn = bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7});
    struct Model {
        int code;
        QByteArray reset;
        bool motifEffects = false;  // the Motif's effect messages switched on
    };
    const Model models[] = {{82, gm2On}, {74, xgOn}, {87, xgOn}, {80, xgOn}, {69, gmOn, true}};
    struct SongCase {
        const char* what;
        QByteArray song;  // empty: the corpus song `file`
        QString file;
        int32_t withinMs = 20000;  // the channels whose first note comes this soon
    };
    // A quarter note lasts 50 ms here, so the first notes fall due at once.
    const std::vector<SongCase> songs = {
        {"first notes a beat in", fourTrackSong(480, 3840, {}, 0, bytes({0x00, 0xC3, 0x50}))},
        {"first notes on the downbeat", downbeatSong()},
        {"values set twice on their first tick", twiceOnTheDownbeatSong()},
        {"no_work_song_redfarn.mid", {}, QStringLiteral("no_work_song_redfarn.mid"), 1500},
        {"say_what_redfarn.mid", {}, QStringLiteral("say_what_redfarn.mid"), 1500},
        {"coconut_run2.mid", {}, QStringLiteral("coconut_run2.mid"), 1500},
        {"busy_schedule.mid", {}, QStringLiteral("busy_schedule.mid"), 1500},
    };
    for (const Model& m : models) {
        for (const SongCase& s : songs) {
            if (s.song.isEmpty() && m.code != 74) continue;
            SCOPED_TRACE("model " + std::to_string(m.code) + ", " + s.what);
            QTemporaryDir dir;
            QString in = dir.filePath("in.mid");
            if (s.song.isEmpty()) {
                in = QString::fromLatin1(kCorpus) + QLatin1Char('/') + s.file;
                if (!QFile::exists(in)) {
                    std::cout << "openttd-openmsx is not installed: " << s.what << " left out\n";
                    continue;
                }
            } else {
                ASSERT_TRUE(writeFileBytes(in, s.song));
            }
            SettingsValues settings;
            settings.MotifDSPsEnabled = m.motifEffects;
            HeadlessSong h(m.code, settings);
            ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
            ChannelState want;
            {
                SongLock lock(h.song);
                want = stripsAtFirstNotes(h.song, s.withinMs);
            }
            ASSERT_FALSE(want.empty());
            playertest::Recorder rec;
            std::vector<TMidiRouting> routes;
            std::unique_ptr<TMidiPlayer> player = playertest::attachedFakePlayer(h.doc, routes, rec);
            routes[0].InstrumValue = uint8_t(m.code);
            routes[0].Instrument = InstrumentNameByCode(m.code);
            player->SongLength = h.Loaded.SongLength;
            // What the player sends as the song's events, in the order it
            // sends them, with the moment each was due.
            auto songEvents = [&] { return dueSends(rec); };
            auto sounded = [&] {
                std::set<int> channels;
                for (const auto& [e, at] : songEvents())
                    if ((e.status & 0xF0) == 0x90 && uint8_t(e.data[1]) > 0) channels.insert(e.status & 0x0F);
                for (const auto& [ch, values] : want)
                    if (!channels.count(ch)) return false;
                return true;
            };
            player->Play();
            // Waits for the events, not for a time: every first note compared.
            EXPECT_TRUE(playertest::waitFor(sounded, 20000));
            player->ParkThread();
            player->State = stStopped;

            const auto due = songEvents();
            std::vector<ScannedEvent> sent;
            for (const auto& [e, at] : due) sent.push_back(e);
            const auto r = std::find_if(sent.begin(), sent.end(),
                                        [&](const ScannedEvent& e) { return e.status == 0xF0 && e.data == m.reset; });
            ASSERT_NE(r, sent.end()) << "no reset sent";
            for (auto e = sent.begin(); e != r; ++e)
                EXPECT_TRUE(isRemote(*e)) << "before the reset: " << hex(*e);
            // The reset leaves at its own moment, the first note's or before it.
            const size_t at = size_t(r - sent.begin());
            for (size_t i = at + 1; i < due.size(); ++i)
                if ((due[i].first.status & 0xF0) == 0x90) {
                    EXPECT_LE(due[at].second, due[i].second) << "the reset is due after the first note";
                    break;
                }
            const ChannelState got = atFirstNotes(sent, m.reset);
            for (const auto& [ch, values] : want)
                for (const auto& [key, value] : values) {
                    const auto c = got.find(ch);
                    EXPECT_EQ(c == got.end() || !c->second.count(key) ? -1 : c->second.at(key), value)
                        << "channel " << ch + 1 << (key == 128 ? " program" : " controller " + std::to_string(key))
                        << " at its first note";
                }
            // The song's own part parameter of the downbeat reaches the
            // keyboard behind the reset, where it is not wiped.
            if (s.song == downbeatSong() && m.reset == xgOn)
                EXPECT_NE(std::find_if(r, sent.end(),
                                       [](const ScannedEvent& e) {
                                           return e.status == 0xF0 &&
                                                  e.data == bytes({0x43, 0x10, 0x4C, 0x08, 0x00, 0x11, 0x30, 0xF7});
                                       }),
                          sent.end());
        }
    }
}

namespace {

// 480 ticks per quarter, a quarter lasting 50 ms. Channel 1 chooses program
// 10 at tick 0 (and, `volume`, its volume 90) and plays its first note at
// `first`, then notes at 1920 and 2880. With `twoTracks` its later notes
// stand in a track of their own behind the first note's.
QByteArray channelOneSong(uint32_t first, bool volume, bool twoTracks)
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x00, 0xC3, 0x50}));
    QByteArray start = ev(0, {0xC0, 10});
    if (volume) start += ev(0, {0xB0, 7, 90});
    start += ev(first, {0x90, 60, 100}) + ev(240, {0x80, 60, 0});
    const QByteArray later = ev(twoTracks ? 1920 : 1920 - first - 240, {0x90, 62, 100}) + ev(240, {0x80, 62, 0}) +
                             ev(720, {0x90, 64, 100}) + ev(240, {0x80, 64, 0});
    if (twoTracks)
        return header(1, 3, 480) + chunk(tempo + eot(3840)) + chunk(start + eot(3840 - first - 240)) +
               chunk(later + eot(3840 - 3120));
    return header(1, 2, 480) + chunk(tempo + eot(3840)) + chunk(start + later + eot(3840 - 3120));
}

// What channel 1 has of controller `c` at its first note; -1 nothing.
int atFirstNote(const std::vector<ScannedEvent>& order, const QByteArray& reset, int c)
{
    const ChannelState first = atFirstNotes(order, reset);
    const auto ch = first.find(0);
    return ch == first.end() || !ch->second.count(c) ? -1 : ch->second.at(c);
}

std::vector<ScannedEvent> controllerEvents(const QByteArray& file, int c)
{
    std::vector<ScannedEvent> out;
    for (const ScannedEvent& e : keyboardOrder(file))
        if (e.status == 0xB0 && uint8_t(e.data[0]) == c) out.push_back(e);
    return out;
}

}  // namespace

// A strip shows a controller the song lacks from the song's start (the
// opening's switched-off default). A value set there from the mixer, while
// stopped at the start, reaches the keyboard before the channel's first
// note, in the saved file and when PLAY starts from the start; where the
// first note comes after the default's own tick, the value stays at that
// tick. A song nobody edited saves no such value.
TEST(StripValueAtFirstNote, AValueSetFromTheMixerReachesTheFirstNote)
{
    // GM, the Pa4X and the Tyros 5 (its effect track's reset), and the
    // Tyros 5 with the insert off: no reset at all.
    const struct {
        int code;
        QByteArray reset;
        bool insert = true;
    } models[] = {{0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                  {82, bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7})},
                  {74, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})},
                  {74, {}, false}};
    // The fader on a song without volume, the controller panel's pan,
    // expression, reverb and chorus, the controller overview's modulation.
    const struct {
        int c;
        TEditSource source;
    } controllers[] = {{7, TEditSource::VolumeSlider},     {10, TEditSource::ControllerSlider},
                       {11, TEditSource::ControllerSlider}, {91, TEditSource::ControllerSlider},
                       {93, TEditSource::ControllerSlider}, {1, TEditSource::Overview}};
    // The defaults' order; the first of them the song lacks stands at tick
    // 500 (480 + 20), the next at 501, and so on.
    const std::vector<int> order = {7, 10, 11, 71, 72, 73, 74, 91, 93, 94, 1};
    const struct {
        const char* what;
        uint32_t first;
        bool twoTracks;
    } notes[] = {{"first note at tick 0", 0, false},
                 {"first note inside the first beat", 240, false},
                 {"first note after the default's tick", 960, false},
                 {"first note at tick 0 in a lower track", 0, true}};
    for (const auto& m : models)
        for (const auto& n : notes)
            for (const auto& k : controllers) {
                SCOPED_TRACE("model " + std::to_string(m.code) + (m.insert ? ", " : ", insert off, ") + n.what +
                             ", controller " + std::to_string(k.c));
                const bool volume = k.c != 7;
                const QByteArray song = channelOneSong(n.first, volume, n.twoTracks);
                QTemporaryDir dir;
                const QString in = dir.filePath("in.mid");
                ASSERT_TRUE(writeFileBytes(in, song));
                AppContext ctx(dir.filePath("config/store.ini"));
                ctx.settings.AutoSysex = m.insert;
                ASSERT_TRUE(openForModel(ctx, in, m.code));
                ctx.mixer.ActiveMidiIndex = 0;

                // Unedited, the default stays off and is not saved.
                const QString unedited = dir.filePath("unedited.mid");
                ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, unedited, 1).Ok);
                EXPECT_TRUE(controllerEvents(readFileBytes(unedited), k.c).empty());

                const TStripEditResult r = StripControllerEdit(ctx, 0, k.c, 33, k.source);
                ASSERT_TRUE(r.Applied && r.HasEvent && r.SwitchedOn);
                for (int format : {1, 0}) {
                    SCOPED_TRACE("format " + std::to_string(format));
                    const QString once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
                    ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, once, format).Ok);
                    const QByteArray saved = readFileBytes(once);
                    EXPECT_EQ(atFirstNote(keyboardOrder(saved), m.reset, k.c), 33);
                    const std::vector<ScannedEvent> events = controllerEvents(saved, k.c);
                    ASSERT_EQ(events.size(), 1u);
                    if (n.first > 500) {
                        const int index = int(std::find(order.begin(), order.end(), k.c) - order.begin()) - (volume ? 1 : 0);
                        EXPECT_EQ(events[0].tick, 500 + index);
                    }
                    // Reopened, the file keeps its event where it stands.
                    SettingsValues settings;
                    settings.AutoSysex = m.insert;
                    HeadlessSong again(m.code, settings);
                    ASSERT_TRUE(again.open(once));
                    ASSERT_TRUE(again.save(format, twice).ok());
                    EXPECT_TRUE(readFileBytes(twice) == saved) << "the second save differs";
                }

                // PLAY from the start: what the player sends of the song.
                const std::vector<ScannedEvent> sent = playedFromStart(ctx.doc, m.code, ctx.SongLength, {0});
                EXPECT_EQ(atFirstNote(sent, m.reset, k.c), 33) << "sent at PLAY";
            }
}

// The default the opening gives a strip stands ahead of the channel's first
// note as the song was opened. An edit that brings that note to the start
// takes the default along, switched off as it is, so a value the mixer sets
// in it afterwards still reaches the note.
TEST(StripValueAtFirstNote, AValueSetAfterTheFirstNoteWasMovedToTheStartReachesIt)
{
    const struct {
        int code;
        QByteArray reset;
    } models[] = {{0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                  {74, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})}};
    for (const auto& m : models)
        for (int c : {10, 11}) {
            SCOPED_TRACE("model " + std::to_string(m.code) + ", controller " + std::to_string(c));
            QTemporaryDir dir;
            const QString in = dir.filePath("in.mid");
            // The first note a beat in, behind the defaults' own ticks.
            ASSERT_TRUE(writeFileBytes(in, channelOneSong(960, true, false)));
            AppContext ctx(dir.filePath("config/store.ini"));
            ASSERT_TRUE(openForModel(ctx, in, m.code));
            ctx.mixer.ActiveMidiIndex = 0;
            {
                KeyEditSession keys(ctx.doc);
                keys.Open(1);
                PtrMidiEvent note = ctx.song.MidiTrack[1].TrkFirstEvent;
                while (note && !((note->Command & 0xF0) == 0x90 && note->Value[1] > 0)) note = note->NextEvent;
                ASSERT_TRUE(note);
                ASSERT_TRUE(keys.NoteMoved(note, 60, 0));
            }
            const TStripEditResult r = StripControllerEdit(ctx, 0, c, 33, TEditSource::ControllerSlider);
            ASSERT_TRUE(r.Applied && r.HasEvent && r.SwitchedOn);
            const QString once = dir.filePath("once.mid");
            ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, once, 1).Ok);
            const QByteArray saved = readFileBytes(once);
            EXPECT_EQ(atFirstNote(keyboardOrder(saved), m.reset, c), 33);
            const std::vector<ScannedEvent> events = controllerEvents(saved, c);
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].tick, 0);
        }
}

// A song that sets a value twice on its first tick: the strip's edit goes
// into the value the keyboard takes, so it is the one the first note gets;
// also where the channel's first note was moved to the start first, which
// takes the set-up ahead of it whole, a repeated value too.
TEST(StripValueAtFirstNote, AValueTheSongSetsTwiceOnItsFirstTickIsEditedWhereTheKeyboardTakesIt)
{
    const QByteArray xgOn = bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    struct Case {
        int strip, c;
        bool repeated, moved;
    };
    std::vector<Case> cases;
    for (const auto& [strip, c] : {std::pair<int, int>{0, 7}, {0, 91}, {1, 7}})
        for (const bool repeated : {false, true})
            for (const bool moved : {false, true}) cases.push_back({strip, c, repeated, moved});
    for (const auto& [code, reset] : {std::pair<int, QByteArray>{0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})}, {74, xgOn}})
        for (const auto& [strip, c, repeated, moved] : cases) {
            SCOPED_TRACE("model " + std::to_string(code) + ", strip " + std::to_string(strip + 1) + ", controller " +
                         std::to_string(c) + (repeated ? ", the value repeated" : "") +
                         (moved ? ", the first note moved to the start" : ""));
            QTemporaryDir dir;
            const QString in = dir.filePath("in.mid");
            ASSERT_TRUE(writeFileBytes(in, twiceOnTheDownbeatSong(repeated)));
            AppContext ctx(dir.filePath("config/store.ini"));
            ASSERT_TRUE(openForModel(ctx, in, code));
            ctx.mixer.ActiveMidiIndex = strip;
            if (moved) {
                KeyEditSession keys(ctx.doc);
                keys.Open(strip + 1);
                PtrMidiEvent note = ctx.song.MidiTrack[size_t(strip + 1)].TrkFirstEvent;
                while (note && !((note->Command & 0xF0) == 0x90 && note->Value[1] > 0)) note = note->NextEvent;
                ASSERT_TRUE(note);
                ASSERT_TRUE(keys.NoteMoved(note, note->Value[0], 0));
            }
            const TStripEditResult r = StripControllerEdit(
                ctx, strip, c, 33, c == 7 ? TEditSource::VolumeSlider : TEditSource::ControllerSlider);
            ASSERT_TRUE(r.Applied && r.HasEvent);
            const QString once = dir.filePath("once.mid");
            ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, once, 1).Ok);
            const ChannelState first = atFirstNotes(keyboardOrder(readFileBytes(once)), reset);
            ASSERT_TRUE(first.count(strip));
            EXPECT_EQ(first.at(strip).count(c) ? first.at(strip).at(c) : -1, 33);
            EXPECT_EQ(first.at(strip).count(128) ? first.at(strip).at(128) : -1, strip == 0 ? 0 : 24);
        }
}

// Songs whose channel two tracks set up on the same tick (a drum kit in the
// kick's and the snare's track, two sounds for one part): the keyboard plays
// the later track's program change, and that is the strip's sound, shown at
// the open and written by a browser, so that the chosen sound is what the
// channel's first note gets.
TEST(StripSoundAtFirstNote, ASoundTwoTracksSetOnTheFirstTickIsTheOneTheKeyboardPlays)
{
    const struct {
        const char* file;
        int strip;
        int opened;  // the later track's program
    } songs[] = {{"say_what_redfarn.mid", 9, 0}, {"harp_harmony.mid", 9, 0}, {"tttheme2.mid", 5, 26}};
    const std::pair<int, QByteArray> models[] = {{0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                                                 {82, bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7})}};
    for (const auto& [code, reset] : models)
        for (const auto& song : songs) {
            SCOPED_TRACE(std::string(song.file) + ", model " + std::to_string(code));
            QTemporaryDir dir;
            const QString in = QString::fromLatin1(kCorpus) + QLatin1Char('/') + song.file;
            ASSERT_TRUE(QFile::exists(in)) << "the openmsx songs are installed by scripts/setup";
            AppContext ctx(dir.filePath("config/store.ini"));
            ASSERT_TRUE(openForModel(ctx, in, code));
            const TMidiChannelData& d = ctx.song.MidiData[size_t(song.strip)];
            EXPECT_EQ(d.Patch, song.opened);
            const int want = song.strip == 9 ? 48 : 41;
            StripSoundWrite how;
            ASSERT_TRUE(WriteStripSound(ctx.doc, song.strip, d.CtrlArray[0].CtrlValue & 0x7F,
                                        d.CtrlArray[32].CtrlValue & 0x7F, want, how));
            const QString once = dir.filePath("once.mid");
            ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, once, 1).Ok);
            const ChannelState first = atFirstNotes(keyboardOrder(readFileBytes(once)), reset);
            ASSERT_TRUE(first.count(song.strip));
            EXPECT_EQ(first.at(song.strip).count(128) ? first.at(song.strip).at(128) : -1, want);
        }
}

// The same song with a note of channel 10 in the first of its two set-up
// tracks moved to the downbeat: it is the channel's first note now, and
// both tracks' set-up goes ahead of it, the values the strip shows with it,
// so a pan and a kit chosen afterwards are what the note gets.
TEST(StripSoundAtFirstNote, AnEditThatPutsTheFirstNoteInTheEarlierSetUpTrackKeepsTheStripsValuesAheadOfIt)
{
    for (const auto& [code, reset] : {std::pair<int, QByteArray>{0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                                      {82, bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7})}}) {
        SCOPED_TRACE("model " + std::to_string(code));
        QTemporaryDir dir;
        const QString in = QString::fromLatin1(kCorpus) + QLatin1String("/say_what_redfarn.mid");
        ASSERT_TRUE(QFile::exists(in)) << "the openmsx songs are installed by scripts/setup";
        AppContext ctx(dir.filePath("config/store.ini"));
        ASSERT_TRUE(openForModel(ctx, in, code));
        {
            // Track 2 plays channel 10 from tick 256, track 3 from the downbeat.
            KeyEditSession keys(ctx.doc);
            keys.Open(2);
            PtrMidiEvent note = ctx.song.MidiTrack[2].TrkFirstEvent;
            while (note && !(note->Command == 0x99 && note->Value[1] > 0)) note = note->NextEvent;
            ASSERT_TRUE(note);
            ASSERT_EQ(note->Position, 256);
            ASSERT_TRUE(keys.NoteMoved(note, note->Value[0], 0));
        }
        ctx.mixer.ActiveMidiIndex = 9;
        ASSERT_TRUE(StripControllerEdit(ctx, 9, 10, 85, TEditSource::ControllerSlider).Applied);
        const TMidiChannelData& d = ctx.song.MidiData[9];
        ASSERT_TRUE(WriteStripSound(ctx.doc, 9, d.CtrlArray[0].CtrlValue & 0x7F, d.CtrlArray[32].CtrlValue & 0x7F, 32,
                                    StripSoundWrite{}));
        const QString once = dir.filePath("once.mid");
        ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, once, 1).Ok);
        const ChannelState first = atFirstNotes(keyboardOrder(readFileBytes(once)), reset);
        ASSERT_TRUE(first.count(9));
        EXPECT_EQ(first.at(9).count(10) ? first.at(9).at(10) : -1, 85);
        EXPECT_EQ(first.at(9).count(128) ? first.at(9).at(128) : -1, 32);
    }
}

