// A channel that two or three tracks set up on one tick (each with its own
// bank selects, program and values; the keyboard keeps what the last track
// in playing order sends): whatever a strip writes there (a sound, a kit,
// the fader, the pan knob, a controller slider) is what the channel's first
// note gets, in the saved file read in the order a player merges it and in
// what PLAY from the start sends, also where an earlier track plays a note
// on that tick ahead of the later track's set-up. Reopened, the strip names
// the written sound. The songs are small files built here byte by byte.
#include "app/AppContext.h"
#include "app/PlayFromStart.h"
#include "app/SongIO.h"
#include "core/Instruments.h"
#include "core/SmfScan.h"
#include "editors/keyedit/KeyEditSession.h"
#include "mixer/StripEdit.h"
#include "sounds/browser/StripSound.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace vlx;

// Named, so that the test helpers' names stay out of the files built with it.
namespace severaltracks {
using namespace testutil;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool putFile(const QString& path, const QByteArray& b)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// How the channel's set-up is spread over the song's tracks.
struct Shape {
    const char* what;
    int setUpTracks;      // tracks that set the channel up on one tick
    bool earlyNote;       // the first set-up track plays a note on that tick
    bool bareNoteTrack;   // a track ahead of them plays a note there and sets nothing
};

// 480 ticks a quarter, a quarter lasting 50 ms, notes up to tick 2160 (long
// enough for the load to spread a set-up at the start over ticks). Channels 1 and 10 are set up
// at tick 0 in `setUpTracks` tracks each, track k with bank selects, program,
// volume, pan and reverb of its own (a later track with another sound than
// the one before); every such track plays its channel a beat in, and again
// at tick 1920. With
// `earlyNote` the first set-up track of each channel also plays a note at
// tick 0, behind its own set-up and ahead of the later tracks'; with
// `bareNoteTrack` a track of its own, ahead of the set-up tracks, plays each
// channel at tick 0 and sets nothing.
QByteArray severalTracksSong(const Shape& s)
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x00, 0xC3, 0x50}));
    std::vector<QByteArray> tracks;
    if (s.bareNoteTrack)
        tracks.push_back(ev(0, {0x90, 48, 100}) + ev(0, {0x99, 38, 100}) + ev(120, {0x80, 48, 0}) +
                         ev(0, {0x89, 38, 0}) + eot(3720));
    for (int ch : {0, 9})
        for (int k = 0; k < s.setUpTracks; ++k) {
            const int msb = ch == 9 ? 127 : 0;
            const int program = ch == 9 ? 16 * k : 10 + 10 * k;  // kits 0, 16, 32; sounds 10, 20, 30
            QByteArray t = ev(0, {0xB0 + ch, 0, msb}) + ev(0, {0xB0 + ch, 32, 0}) + ev(0, {0xC0 + ch, program}) +
                           ev(0, {0xB0 + ch, 7, 90 + k}) + ev(0, {0xB0 + ch, 10, 40 + k}) +
                           ev(0, {0xB0 + ch, 91, 30 + k});
            const int key = ch == 9 ? 36 + k : 60 + k;
            uint32_t at = 0;
            if (k == 0 && s.earlyNote) t += ev(0, {0x90 + ch, key, 100}) + ev(120, {0x80 + ch, key, 0}), at = 120;
            t += ev(480 - at, {0x90 + ch, key, 100}) + ev(240, {0x80 + ch, key, 0}) + ev(1200, {0x90 + ch, key, 100}) +
                 ev(240, {0x80 + ch, key, 0}) + eot(1680);
            tracks.push_back(t);
        }
    QByteArray out = header(1, int(tracks.size()) + 1, 480) + chunk(tempo + eot(3840));
    for (const QByteArray& t : tracks) out += chunk(t);
    return out;
}

// The same channels set up in one track each, as the last set-up track of
// `s` has them: what a write on a channel set up once gives.
QByteArray oneTrackSong(const Shape& s)
{
    const int k = s.setUpTracks - 1;
    const QByteArray tempo = meta(0, 0x51, bytes({0x00, 0xC3, 0x50}));
    QByteArray out = header(1, 3, 480) + chunk(tempo + eot(3840));
    for (int ch : {0, 9}) {
        const int msb = ch == 9 ? 127 : 0;
        const int program = ch == 9 ? 16 * k : 10 + 10 * k;
        const int key = ch == 9 ? 36 + k : 60 + k;
        out += chunk(ev(0, {0xB0 + ch, 0, msb}) + ev(0, {0xB0 + ch, 32, 0}) + ev(0, {0xC0 + ch, program}) +
                     ev(0, {0xB0 + ch, 7, 90 + k}) + ev(0, {0xB0 + ch, 10, 40 + k}) + ev(0, {0xB0 + ch, 91, 30 + k}) +
                     ev(480, {0x90 + ch, key, 100}) + ev(240, {0x80 + ch, key, 0}) +
                     ev(1200, {0x90 + ch, key, 100}) + ev(240, {0x80 + ch, key, 0}) + eot(1680));
    }
    return out;
}

// The events of a file in the order a player merges them: by tick, at one
// tick by track, in a track by place.
std::vector<ScannedEvent> playingOrder(const QByteArray& file)
{
    std::vector<ScannedEvent> all;
    const ScannedFile f = scanSmf(file);
    for (const std::vector<ScannedEvent>& t : f.tracks) all.insert(all.end(), t.begin(), t.end());
    std::stable_sort(all.begin(), all.end(), [](const ScannedEvent& a, const ScannedEvent& b) { return a.tick < b.tick; });
    return all;
}

// Folds `e` into what channel `ch` holds (controller numbers, 128 for the
// program); true for a note-on of the channel.
bool takeChannelEvent(std::map<int, int>& now, const ScannedEvent& e, int ch)
{
    if (e.status < 0x80 || e.status >= 0xF0 || (e.status & 0x0F) != ch) return false;
    const int kind = e.status & 0xF0;
    if (kind == 0xB0) now[uint8_t(e.data[0])] = uint8_t(e.data[1]);
    if (kind == 0xC0) now[128] = uint8_t(e.data[0]);
    return kind == 0x90 && uint8_t(e.data[1]) > 0;
}

// What channel `ch` holds at its first note: controller numbers, 128 for the
// program; a reset of the models in the table sets it back to nothing.
std::map<int, int> atFirstNote(const std::vector<ScannedEvent>& order, int ch)
{
    static const QByteArray resets[] = {
        bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7}), bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7}),
        bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}),
        bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})};
    std::map<int, int> now;
    for (const ScannedEvent& e : order) {
        if (e.status == 0xF0 && std::find(std::begin(resets), std::end(resets), e.data) != std::end(resets)) now.clear();
        if (takeChannelEvent(now, e, ch)) return now;
    }
    return {};
}

int held(const std::map<int, int>& values, int key)
{
    const auto v = values.find(key);
    return v == values.end() ? -1 : v->second;
}

bool openForModel(AppContext& ctx, const QString& in, int code)
{
    BuildActiveRoutes(ctx);
    ctx.MidiRouting[0].InstrumValue = uint8_t(code);
    ctx.MidiRouting[0].Instrument = InstrumentNameByCode(code);
    return OpenSongInContext(ctx, in, false, {}).Loaded;
}

enum class Write { Sound, Kit, Fader, Pan, Reverb };

struct WriteCase {
    const char* what;
    Write write;
    int strip;
};

// The written values: controller numbers, 128 for the program.
std::map<int, int> written(const WriteCase& w, bool banks)
{
    switch (w.write) {
    case Write::Sound:
        return banks ? std::map<int, int>{{0, 0}, {32, 1}, {128, 24}} : std::map<int, int>{{128, 24}};
    case Write::Kit:
        return banks ? std::map<int, int>{{0, 120}, {32, 0}, {128, 8}} : std::map<int, int>{{128, 8}};
    case Write::Fader:
        return {{7, 23}};
    case Write::Pan:
        return {{10, 20}};
    case Write::Reverb:
        return {{91, 77}};
    }
    return {};
}

// The write as the strip makes it: the browser's OK (General MIDI's writes
// the program only), the fader, the pan knob, the reverb slider.
void makeWrite(AppContext& ctx, const WriteCase& w, bool banks)
{
    ctx.mixer.ActiveMidiIndex = w.strip;
    const std::map<int, int> v = written(w, banks);
    switch (w.write) {
    case Write::Sound:
    case Write::Kit: {
        StripSoundWrite how;
        how.Banks = banks;
        how.Commit = true;
        const TMidiChannelData& d = ctx.song.MidiData[size_t(w.strip)];
        const int msb = banks ? v.at(0) : d.CtrlArray[0].CtrlValue & 0x7F;
        const int lsb = banks ? v.at(32) : d.CtrlArray[32].CtrlValue & 0x7F;
        ASSERT_TRUE(WriteStripSound(ctx.doc, w.strip, msb, lsb, v.at(128), how));
        break;
    }
    case Write::Fader:
        ASSERT_TRUE(StripControllerEdit(ctx, w.strip, 7, 23, TEditSource::VolumeSlider).HasEvent);
        break;
    case Write::Pan:
        ASSERT_TRUE(StripControllerEdit(ctx, w.strip, 10, 20, TEditSource::ControllerSlider).HasEvent);
        break;
    case Write::Reverb:
        ASSERT_TRUE(StripControllerEdit(ctx, w.strip, 91, 77, TEditSource::ControllerSlider).HasEvent);
        break;
    }
}

// The strip after a reopen: bank, program and name, or the controller.
struct StripSeen {
    int msb = -1, lsb = -1, program = -1, value = -1;
    QString name;
};
std::string text(const StripSeen& s)
{
    return std::to_string(s.msb) + "/" + std::to_string(s.lsb) + "/" + std::to_string(s.program) + " \"" +
           s.name.toStdString() + "\" value " + std::to_string(s.value);
}

StripSeen reopened(int code, const QString& file, const WriteCase& w)
{
    HeadlessSong again(code);
    EXPECT_TRUE(again.open(file));
    const TMidiChannelData& d = again.song.MidiData[size_t(w.strip)];
    StripSeen s;
    if (w.write == Write::Sound || w.write == Write::Kit) {
        s.msb = d.CtrlArray[0].CtrlValue;
        s.lsb = d.CtrlArray[32].CtrlValue;
        s.program = d.Patch;
        s.name = again.Loaded.StripNames[size_t(w.strip)];
    } else {
        s.value = d.CtrlArray[size_t(written(w, true).begin()->first)].CtrlValue;
    }
    return s;
}

// `file` written to `in`, opened for `code` and the strip's write made on it.
bool openWithWrite(AppContext& ctx, const QString& in, const QByteArray& file, int code, const WriteCase& w)
{
    if (!putFile(in, file) || !openForModel(ctx, in, code)) return false;
    makeWrite(ctx, w, code != 0);
    return !::testing::Test::HasFatalFailure();
}

}  // namespace severaltracks

// The table: each write × each shape × a model of each reset family (the
// Tyros 5's XG, the Pa4X's GM2, the Integra-7, the SC-88Pro's GS, General
// MIDI). The file saved after the write and what PLAY from the start sends
// give the channel's first note the written values, whichever track sends
// the note; reopened, the strip names the sound and shows the values the
// same write gives the channel set up in one track, and on the Tyros 5 the
// written sound itself.
TEST(SetUpInSeveralTracks, AStripsWriteReachesTheChannelsFirstNoteWhicheverTrackPlaysLast)
{
    using namespace severaltracks;
    const Shape shapes[] = {
        {"two tracks, notes a beat in", 2, false, false},
        {"two tracks, the first one's note on the set-up tick", 2, true, false},
        {"three tracks, notes a beat in", 3, false, false},
        {"three tracks, the first one's note on the set-up tick", 3, true, false},
        {"three tracks, a note on the tick in a track that sets nothing", 3, false, true},
    };
    const WriteCase writes[] = {{"a sound", Write::Sound, 0},
                                {"a kit", Write::Kit, 9},
                                {"the fader", Write::Fader, 0},
                                {"the fader of the drums", Write::Fader, 9},
                                {"the pan knob", Write::Pan, 0},
                                {"the reverb slider", Write::Reverb, 9}};
    for (const int code : {74, 82, 71, 1, 0})
        for (const Shape& shape : shapes)
            for (const WriteCase& w : writes) {
                SCOPED_TRACE("model " + std::to_string(code) + ", " + shape.what + ", " + w.what);
                const bool banks = code != 0;
                QTemporaryDir dir;
                const QString in = dir.filePath("in.mid"), one = dir.filePath("one.mid");
                ASSERT_TRUE(putFile(in, severalTracksSong(shape)));
                ASSERT_TRUE(putFile(one, oneTrackSong(shape)));
                const std::map<int, int> want = written(w, banks);

                // The same write on the channel set up in one track.
                const QString oneSaved = dir.filePath("one_saved.mid");
                {
                    AppContext ctx(dir.filePath("config1/store.ini"));
                    ASSERT_TRUE(openForModel(ctx, one, code));
                    makeWrite(ctx, w, banks);
                    ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, oneSaved, 1).Ok);
                    const std::map<int, int> got = atFirstNote(playingOrder(fileBytes(oneSaved)), w.strip);
                    for (const auto& [key, value] : want) EXPECT_EQ(held(got, key), value) << "one track, " << key;
                }

                AppContext ctx(dir.filePath("config/store.ini"));
                ASSERT_TRUE(openForModel(ctx, in, code));
                makeWrite(ctx, w, banks);
                for (int format : {1, 0}) {
                    SCOPED_TRACE("format " + std::to_string(format));
                    const QString saved = dir.filePath(QStringLiteral("saved%1.mid").arg(format));
                    ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, saved, format).Ok);
                    const std::map<int, int> got = atFirstNote(playingOrder(fileBytes(saved)), w.strip);
                    for (const auto& [key, value] : want)
                        EXPECT_EQ(held(got, key), value) << (key == 128 ? "program" : "controller " + std::to_string(key))
                                                         << " at the first note of the saved file";
                    // The converter may move a bank the model does not list
                    // to one it does (on the one track it sets up the
                    // channel); the name and the program are the same.
                    const StripSeen seen = reopened(code, saved, w), alone = reopened(code, oneSaved, w);
                    const std::string both = "reopened: " + text(seen) + ", set up in one track: " + text(alone);
                    EXPECT_EQ(seen.name, alone.name) << both;
                    EXPECT_EQ(seen.program, alone.program) << both;
                    EXPECT_EQ(seen.value, alone.value) << both;
                    if (banks && alone.msb == held(want, 0) && alone.lsb == held(want, 32))
                        EXPECT_TRUE(seen.msb == alone.msb && seen.lsb == alone.lsb) << both;
                    if (code == 74 && w.write == Write::Sound) EXPECT_EQ(seen.name, QStringLiteral("Voice 0-1-025 (XG)"));
                    if (code == 74 && w.write == Write::Kit) EXPECT_EQ(seen.name, QStringLiteral("GM2 Room Set"));
                }
                const std::vector<ScannedEvent> sent = playedFromStart(ctx.doc, code, ctx.SongLength, {0, 9});
                const std::map<int, int> got = atFirstNote(sent, w.strip);
                for (const auto& [key, value] : want)
                    EXPECT_EQ(held(got, key), value) << (key == 128 ? "program" : "controller " + std::to_string(key))
                                                     << " at the first note PLAY sends";
            }
}

// A song nobody edits keeps each track's own set-up: the saved file holds
// every set-up track's program change, and the channel's first note gets
// the values it got in the song as read.
TEST(SetUpInSeveralTracks, AnUneditedSongKeepsEveryTracksSetUp)
{
    using namespace severaltracks;
    for (const int code : {74, 82})
        for (const Shape& shape : {Shape{"two tracks", 2, true, false}, Shape{"three tracks", 3, false, true}}) {
            SCOPED_TRACE("model " + std::to_string(code) + ", " + shape.what);
            QTemporaryDir dir;
            const QString in = dir.filePath("in.mid"), saved = dir.filePath("saved.mid");
            const QByteArray song = severalTracksSong(shape);
            ASSERT_TRUE(putFile(in, song));
            HeadlessSong h(code);
            ASSERT_TRUE(h.open(in));
            ASSERT_TRUE(h.save(1, saved).ok());
            for (int ch : {0, 9}) {
                const std::map<int, int> before = atFirstNote(playingOrder(song), ch);
                const std::map<int, int> after = atFirstNote(playingOrder(fileBytes(saved)), ch);
                for (int key : {7, 10, 91, 128}) EXPECT_EQ(held(after, key), held(before, key)) << ch << " " << key;
                // Every set-up track's program change is still there.
                int programs = 0;
                for (const ScannedEvent& e : playingOrder(fileBytes(saved)))
                    programs += e.status == 0xC0 + ch && e.tick < 480;
                EXPECT_EQ(programs, shape.setUpTracks) << "channel " << ch + 1;
            }
        }
}

// The strip shows the value of the first track that sets it; a later track
// may set it a few ticks earlier, ahead of the first note (as tttheme2's
// channel 6 has it). The fader, the pan knob and a controller slider reach
// that note too, in the saved file and at PLAY from the start, and the
// keyboard ends on the written value.
TEST(SetUpInSeveralTracks, AWriteReachesTheValueALaterTrackSetsEarlierAheadOfTheFirstNote)
{
    using namespace severaltracks;
    const QByteArray tempo = meta(0, 0x51, bytes({0x00, 0xC3, 0x50}));
    // Track 1: sound at 0, its note at 960, its values at 970; track 2:
    // sound at 0, its values at 900, its note at 1000.
    const QByteArray t1 = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 66}) + ev(960, {0x90, 55, 96}) +
                          ev(10, {0xB0, 7, 40}) + ev(0, {0xB0, 10, 84}) + ev(0, {0xB0, 91, 10}) +
                          ev(230, {0x80, 55, 0}) + eot(1680);
    const QByteArray t2 = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 26}) + ev(900, {0xB0, 7, 30}) +
                          ev(0, {0xB0, 10, 64}) + ev(0, {0xB0, 91, 30}) + ev(100, {0x90, 43, 100}) +
                          ev(240, {0x80, 43, 0}) + eot(1680);
    const QByteArray file = header(1, 3, 480) + chunk(tempo + eot(3840)) + chunk(t1) + chunk(t2);
    const WriteCase writes[] = {{"the fader", Write::Fader, 0}, {"the pan knob", Write::Pan, 0},
                                {"the reverb slider", Write::Reverb, 0}};
    for (const int code : {74, 82, 71, 1, 0})
        for (const WriteCase& w : writes) {
            SCOPED_TRACE("model " + std::to_string(code) + ", " + w.what);
            QTemporaryDir dir;
            const QString saved = dir.filePath("saved.mid");
            AppContext ctx(dir.filePath("config/store.ini"));
            ASSERT_TRUE(openWithWrite(ctx, dir.filePath("in.mid"), file, code, w));
            const auto [key, value] = *written(w, true).begin();
            ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, saved, 1).Ok);
            const std::vector<ScannedEvent> order = playingOrder(fileBytes(saved));
            EXPECT_EQ(held(atFirstNote(order, 0), key), value) << "at the first note of the saved file";
            // Every later value of the set-up is the written one too: the
            // keyboard ends on it.
            for (const ScannedEvent& e : order)
                if (e.status == 0xB0 && uint8_t(e.data[0]) == key)
                    EXPECT_EQ(uint8_t(e.data[1]), value) << "at tick " << e.tick;
            const std::vector<ScannedEvent> sent = playedFromStart(ctx.doc, code, ctx.SongLength, {0});
            EXPECT_EQ(held(atFirstNote(sent, 0), key), value) << "at the first note PLAY sends";
            EXPECT_EQ(reopened(code, saved, w).value, value);
        }
}

// Three tracks set the channel up alike on one tick, and a strip's write
// goes into the last one's (as a kit or a sound chosen on modern_motion's
// drums): a note drawn at the song's start in the first track takes the
// set-up ahead of it, and every note of the channel, the drawn one and the
// song's own, still plays the written sound and level. Before, the middle
// track's set-up repeated what the first one had and stayed where it was,
// so from there on the channel played the old sound again.
TEST(SetUpInSeveralTracks, ANoteDrawnAtTheStartKeepsTheWrittenSoundForEveryNote)
{
    using namespace severaltracks;
    const QByteArray tempo = meta(0, 0x51, bytes({0x00, 0xC3, 0x50}));
    auto track = [](int ch, int key) {
        const int msb = ch == 9 ? 127 : 0;
        return chunk(ev(0, {0xB0 + ch, 0, msb}) + ev(0, {0xB0 + ch, 32, 0}) + ev(0, {0xC0 + ch, ch == 9 ? 0 : 10}) +
                     ev(0, {0xB0 + ch, 7, 100}) + ev(480, {0x90 + ch, key, 100}) + ev(240, {0x80 + ch, key, 0}) +
                     ev(1200, {0x90 + ch, key, 100}) + ev(240, {0x80 + ch, key, 0}) + eot(1680));
    };
    const WriteCase writes[] = {{"a kit", Write::Kit, 9}, {"a sound", Write::Sound, 0}, {"the fader", Write::Fader, 9}};
    for (const int code : {80, 82, 0})
        for (const WriteCase& w : writes) {
            SCOPED_TRACE("model " + std::to_string(code) + ", " + w.what);
            const int ch = w.strip;
            const QByteArray file = header(1, 4, 480) + chunk(tempo + eot(3840)) + track(ch, ch == 9 ? 36 : 60) +
                                    track(ch, ch == 9 ? 38 : 62) + track(ch, ch == 9 ? 42 : 64);
            QTemporaryDir dir;
            const QString saved = dir.filePath("saved.mid");
            AppContext ctx(dir.filePath("config/store.ini"));
            ASSERT_TRUE(openWithWrite(ctx, dir.filePath("in.mid"), file, code, w));
            KeyEditSession keys(ctx.doc);
            keys.Open(1);
            ASSERT_TRUE(keys.NoteInserted(0, ch == 9 ? 49 : 72, false, 1));
            ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, saved, 1).Ok);

            // What each note of the channel finds, in the order a player merges the file.
            const std::map<int, int> want = written(w, code != 0);
            std::map<int, int> now;
            int notes = 0;
            for (const ScannedEvent& e : playingOrder(fileBytes(saved))) {
                if (!takeChannelEvent(now, e, ch)) continue;
                ++notes;
                for (const auto& [key, value] : want)
                    EXPECT_EQ(held(now, key), value) << (key == 128 ? "program" : "controller " + std::to_string(key))
                                                     << " at the note at tick " << e.tick;
            }
            EXPECT_EQ(notes, 7);
        }
}

namespace severaltracks {

// A track of channel 1 from events at absolute ticks (in order), with a
// note on `key` at each of `notes`.
QByteArray channelOneTrack(std::vector<std::pair<uint32_t, std::vector<int>>> events, int key,
                           std::initializer_list<uint32_t> notes)
{
    for (const uint32_t at : notes) {
        events.push_back({at, {0x90, key, 100}});
        events.push_back({at + 120, {0x80, key, 0}});
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray t;
    uint32_t last = 0;
    for (const auto& [at, b] : events) {
        t += vlq(at - last);
        for (const int x : b) t.append(char(x));
        last = at;
    }
    return chunk(t + eot());
}

}  // namespace severaltracks

// Two or three tracks set channel 1 up at different ticks, a later track
// earlier than the one whose note comes first, and a first note is put
// earlier in one of them: the set-up goes ahead of it in the order the
// channel got it, so every note, the moved one too, finds what the last
// value set gives it. Before, an earlier track's part stayed in its own
// track on the note's tick and played first, and a bank select brought 4 or
// 2 ticks ahead of the program went past another track's one there; from
// then on the channel played the other volume or sound. Undo gives the
// bytes back.
TEST(SetUpInSeveralTracks, ASetUpCarriedAheadOfAFirstNoteKeepsTheOrderTheChannelGotIt)
{
    using namespace severaltracks;
    using Events = std::vector<std::pair<uint32_t, std::vector<int>>>;
    // Volume 50 at 100 (track 2), then 80 at 200 (track 1).
    const Events vol1 = {{0, {0xC0, 5}}, {200, {0xB0, 7, 80}}}, vol2 = {{0, {0xC0, 5}}, {100, {0xB0, 7, 50}}};
    // Track 2 sets 50 at 300, track 1 80 at 400.
    const Events mid1 = {{0, {0xC0, 5}}, {400, {0xB0, 7, 80}}}, mid2 = {{0, {0xC0, 5}}, {300, {0xB0, 7, 50}}};
    // Track 1's sound 0/112/5 at 996-1000, track 2's 0/113/6 at 998-1002.
    const Events lsb1 = {{996, {0xB0, 0, 0}}, {998, {0xB0, 32, 112}}, {1000, {0xC0, 5}}},
                 lsb2 = {{998, {0xB0, 0, 0}}, {1000, {0xB0, 32, 113}}, {1002, {0xC0, 6}}};
    // Track 1's sound 0/0/5, track 2's 8/0/6, as above.
    const Events msb1 = {{996, {0xB0, 0, 0}}, {998, {0xB0, 32, 0}}, {1000, {0xC0, 5}}},
                 msb2 = {{998, {0xB0, 0, 8}}, {1000, {0xB0, 32, 0}}, {1002, {0xC0, 6}}};
    const struct {
        const char* what;
        std::vector<Events> tracks;  // track k plays at 1200 + 240 k and 960 ticks later
        std::vector<int> codes;
        int track;     // whose first note moves
        uint32_t to;   // to this tick
        std::map<int, int> want;
    } rows[] = {
        {"the later track's note to the start", {vol1, vol2}, {80, 82, 0}, 2, 0, {{7, 80}}},
        {"the earlier track's note to the start", {vol1, vol2}, {80, 82, 0}, 1, 0, {{7, 80}}},
        {"a third track's note to the start", {vol1, vol2, {}}, {80, 0}, 3, 0, {{7, 80}}},
        {"a third track's note onto the middle track's volume", {mid1, mid2, {}}, {80, 0}, 3, 300, {{7, 80}}},
        {"the LSB's 2 ticks back past the other track's LSB", {lsb1, lsb2}, {74, 82}, 1, 999, {{32, 113}, {128, 6}}},
        {"the later track's LSB 2 ticks back past the other one", {lsb1, lsb2}, {74, 82}, 2, 999, {{32, 113}, {128, 6}}},
        {"the MSB's 4 ticks back past the other track's MSB", {msb1, msb2}, {74}, 1, 997, {{0, 8}, {128, 6}}},
        {"the later track's MSB 4 ticks back past the other one", {msb1, msb2}, {74}, 2, 997, {{0, 8}, {128, 6}}},
    };
    for (const auto& row : rows)
        for (const int code : row.codes) {
            SCOPED_TRACE(std::string(row.what) + ", model " + std::to_string(code));
            QByteArray file = header(1, int(row.tracks.size()) + 1, 480) +
                              chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(3840));
            for (size_t k = 0; k < row.tracks.size(); ++k) {
                const uint32_t first = 1200 + 240 * uint32_t(k);
                file += channelOneTrack(row.tracks[k], 60 + int(k), {first, first + 960});
            }
            QTemporaryDir dir;
            const QString in = dir.filePath("in.mid");
            ASSERT_TRUE(putFile(in, file));
            HeadlessSong h(code);
            ASSERT_TRUE(h.open(in));
            ASSERT_TRUE(h.save(1, dir.filePath("before.mid")).ok());
            const QByteArray before = fileBytes(dir.filePath("before.mid"));
            PtrMidiEvent first = nullptr;
            for (PtrMidiEvent e = h.song.MidiTrack[size_t(row.track)].TrkFirstEvent; e && !first; e = e->NextEvent)
                if ((e->Command & 0xF0) == 0x90 && e->Value[1] > 0) first = e;
            ASSERT_TRUE(first);
            KeyEditSession keys(h.doc);
            keys.Open(row.track);
            ASSERT_TRUE(keys.NoteMoved(first, first->Value[0], int32_t(row.to)));
            ASSERT_TRUE(h.save(1, dir.filePath("edited.mid")).ok());

            std::map<int, int> now;
            int notes = 0;
            for (const ScannedEvent& e : playingOrder(fileBytes(dir.filePath("edited.mid")))) {
                if (!takeChannelEvent(now, e, 0)) continue;
                ++notes;
                for (const auto& [key, value] : row.want)
                    EXPECT_EQ(held(now, key), value) << (key == 128 ? "program" : "controller " + std::to_string(key))
                                                     << " at the note at tick " << e.tick;
            }
            EXPECT_EQ(notes, 2 * int(row.tracks.size()));
            ASSERT_TRUE(keys.Undo());
            ASSERT_TRUE(h.save(1, dir.filePath("undone.mid")).ok());
            EXPECT_TRUE(fileBytes(dir.filePath("undone.mid")) == before) << "Undo does not give the song back";
        }
}
