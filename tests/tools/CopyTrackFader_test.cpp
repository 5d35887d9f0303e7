// Copy track of a channel that has no volume event of its own, opened as the
// program opens a song (its fader works through the switched-off default
// volume the opening adds): the copy's fader works the same way, on every
// path of the copy. The saved files are scanned without the program's reader.
#include "app/AppContext.h"
#include "core/EventSwitch.h"
#include "mixer/StripEdit.h"
#include "sounds/browser/StripSound.h"
#include "core/SmfScan.h"
#include "support/TestUtil.h"
#include "tools/TrackTools.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace vlx;
using namespace testutil;

namespace {

using Message = std::tuple<int64_t, int, int, int>;  // tick, status, data bytes

// Channel 1: a program change and one note in each of four bars, no
// controller at all. `extra` goes into the same track (format 0) or a track
// of its own (format 1).
QByteArray song(int format, const QByteArray& extra = {})
{
    QByteArray notes = ev(0, {0xC0, 19});
    for (int b = 0; b < 4; ++b) notes += ev(b == 0 ? 0 : 1440, {0x90, 60 + b, 100}) + ev(480, {0x80, 60 + b, 0});
    const QByteArray conductor = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8}));
    if (format == 0) return header(0, 1, 480) + chunk(conductor + notes + extra + eot(1440));
    QByteArray f = header(1, extra.isEmpty() ? 2 : 3, 480) + chunk(conductor + eot()) + chunk(notes + eot(1440));
    if (!extra.isEmpty()) f += chunk(extra + eot());
    return f;
}

// Channel 4: six pitch bends and nothing else, so its strip is free and its
// split track large enough for the copy to be merged into it.
QByteArray sixBends()
{
    QByteArray b;
    for (int i = 0; i < 6; ++i) b += ev(0, {0xE3, 0, 64 + i});
    return b;
}

std::vector<Message> channelMessages(const QByteArray& file, int ch)
{
    std::vector<Message> out;
    for (const auto& trk : scanSmf(file).tracks)
        for (const ScannedEvent& e : trk)
            if (e.status >= 0x80 && e.status < 0xF0 && (e.status & 0x0F) == ch)
                out.emplace_back(e.tick, e.status, e.data.size() > 0 ? uint8_t(e.data[0]) : 0,
                                 e.data.size() > 1 ? uint8_t(e.data[1]) : 0);
    return out;
}

struct Opened {
    QTemporaryDir dir;
    AppContext ctx{dir.path() + "/config/store.ini"};

    Opened(int code, const QByteArray& file, bool autoProgChange = true)
    {
        BuildActiveRoutes(ctx);
        ctx.MidiRouting[0].InstrumValue = uint8_t(code);
        ctx.settings.AutoProgChange = autoProgChange;
        const QString path = dir.path() + "/in.mid";
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(file);
        f.close();
        loaded = OpenSongInContext(ctx, path, false, {}).Loaded;
    }
    QByteArray save()
    {
        const QString out = dir.path() + "/out.mid";
        if (!SaveWithWriters(ctx, ctx.song, out, ctx.song.MidiFileOrgFormat == 0 ? 0 : 1).Ok) return {};
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool loaded = false;
};

// The copy's messages as the song gives them to channel 4: the program change
// behind the bank selects the opening puts before it (General MIDI saves
// none), one note a bar; merged into channel 4's split track, after its
// pitch bends at the last note-off's tick.
std::vector<Message> copiedMessages(int code, bool merged)
{
    // Behind the song's reset the program and its bank selects stay before
    // the note at tick 0; the Tyros 5's reset is its effect track's, brought
    // to that first note's tick and ahead of it, so the set-up behind it
    // still comes before the note.
    std::vector<Message> m;
    if (code == 74)
        m = {{0, 0xB3, 0, 0}, {0, 0xB3, 32, 0}, {0, 0xC3, 19, 0}, {0, 0x93, 60, 100}};
    else if (code == 82)
        m = {{0, 0xB3, 0, 121}, {0, 0xB3, 32, 0}, {0, 0xC3, 19, 0}, {0, 0x93, 60, 100}};
    else
        m = {{0, 0xC3, 19, 0}, {0, 0x93, 60, 100}};
    m.insert(m.end(), {{480, 0x83, 60, 0}, {1920, 0x93, 61, 100}, {2400, 0x83, 61, 0},
                       {3840, 0x93, 62, 100}, {4320, 0x83, 62, 0}, {5760, 0x93, 63, 100}});
    if (merged)
        for (int i = 0; i < 6; ++i) m.emplace_back(6240, 0xE3, 0, 64 + i);
    m.emplace_back(6240, 0x83, 63, 0);
    return m;
}

}  // namespace

TEST(CopyTrackFader, TheCopyOfAChannelWithoutVolumeGetsAUsableFader)
{
    const struct {
        const char* path;
        int format;
        QByteArray extra;
    } paths[] = {{"new track", 1, {}}, {"rebuilt split track", 0, {}}, {"merged into the split track", 0, sixBends()}};
    for (const int code : {0, 74, 82}) {
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(p.path) + ", code " + std::to_string(code));
            Opened o(code, song(p.format, p.extra));
            ASSERT_TRUE(o.loaded);
            Song& s = o.ctx.song;
            ASSERT_TRUE(s.MidiData[0].Active);
            ASSERT_FALSE(s.MidiData[3].Active);
            ASSERT_NE(s.MidiData[0].CtrlArray[7].CtrlEvent, nullptr);  // the opening's switched-off default
            const std::vector<Message> source = channelMessages(o.save(), 0);
            ASSERT_FALSE(source.empty());
            ASSERT_TRUE(CopyTrackToStrip(o.ctx.doc, 0, 3, 0, false, &o.ctx.sysexBindings).Ok);

            // The fader is usable and stands at the default, as the source's does.
            const TStripVolumeView view = StripVolumeView(o.ctx, 3);
            EXPECT_TRUE(view.Enabled);
            EXPECT_EQ(view.Value, 100);
            // Unmoved, the defaults stay switched off: none of them is saved.
            EXPECT_EQ(channelMessages(o.save(), 3), copiedMessages(code, !p.extra.isEmpty()));

            // The fader moved to 80: the new channel's default volume carries
            // it, where the opening gave the source's: directly ahead of the
            // channel's first note at tick 0.
            StripControllerEdit(o.ctx, 3, 7, 80, TEditSource::VolumeSlider);
            const QByteArray moved = o.save();
            std::vector<Message> want = copiedMessages(code, !p.extra.isEmpty());
            want.insert(std::find_if(want.begin(), want.end(), [](const Message& m) { return std::get<1>(m) == 0x93; }),
                        Message{0, 0xB3, 7, 80});
            EXPECT_EQ(channelMessages(moved, 3), want);
            EXPECT_TRUE(moved.contains(bytes({0xB3, 0x07, 0x50})));
            // The source channel stays as it was.
            EXPECT_EQ(channelMessages(moved, 0), source);
        }
    }
}

// Opened without the automatic program changes, the source's first program
// change has switched-off bank select placeholders; the copy's are the new
// channel's: a sound chosen for the copied strip writes its bank selects on
// the new channel, and the source keeps its own silent ones.
TEST(CopyTrackFader, TheCopiedBankPlaceholdersCarryTheNewChannel)
{
    for (const int format : {1, 0}) {
        SCOPED_TRACE(format);
        Opened o(74, song(format), false);
        ASSERT_TRUE(o.loaded);
        Song& s = o.ctx.song;
        ASSERT_NE(s.FirstControllers[0][32], nullptr);
        ASSERT_EQ(s.FirstControllers[0][32]->DLength, 0);
        const std::vector<Message> source = channelMessages(o.save(), 0);
        ASSERT_TRUE(CopyTrackToStrip(o.ctx.doc, 0, 3, 0, false, &o.ctx.sysexBindings).Ok);
        for (const int cc : {0, 32}) {
            SCOPED_TRACE(cc);
            const PtrMidiEvent e = s.FirstControllers[3][size_t(cc)];
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->DLength, 0);
            EXPECT_EQ(ChannelStatusOf(*e), 0xB3);
            EXPECT_EQ(s.MidiData[3].CtrlArray[size_t(cc)].CtrlEvent, e);
        }
        ASSERT_TRUE(WriteStripSound(o.ctx.doc, 3, 8, 1, 20, StripSoundWrite{}));
        const QByteArray file = o.save();
        const std::vector<Message> copy = channelMessages(file, 3);
        // The effect track's reset comes to the first note's tick (0), ahead
        // of it; the channel's set-up goes behind the reset, still before the
        // note.
        ASSERT_GE(copy.size(), 4u);
        EXPECT_EQ(std::vector<Message>(copy.begin(), copy.begin() + 4),
                  (std::vector<Message>{{0, 0xB3, 0, 8}, {0, 0xB3, 32, 1}, {0, 0xC3, 20, 0}, {0, 0x93, 60, 100}}));
        EXPECT_EQ(channelMessages(file, 0), source);
    }
}
