/*
 * Decodes small MIDI files built in memory that hold one routing text, then compares the route
 * indexes, drum flags, track delays and ignore marks that come out. withTag() puts the text into a
 * 0x04 meta event ahead of a single note and hands decode() the table from routes(), so the
 * expected numbers are positions and delays of that table. The last test runs the other way: it
 * builds the texts from the same routes and from drum editor numbers.
 */
#include "core/ReaderTestUtil.h"
#include "core/RoutingTags.h"

using namespace vlx;
using namespace testutil;

namespace {

std::vector<TMidiRouting> routes()
{
    auto r = [](const char* instrument, const char* output, int delay, bool vst = false, uint32_t id = 0) {
        TMidiRouting m;
        m.Instrument = instrument;
        m.OutputName = output;
        m.Delay = delay;
        m.VSTi = vst;
        m.VSTiUniqueID = id;
        return m;
    };
    // The order matters, as the tests refer to these routes by index 0 to 5. No two delays are
    // alike, so a track's delay tells which route was applied: 22 can only come from index 2.
    // Index 0 with its delay of 5 is what the tests expect where no tag takes effect.
    return {r("GM Soundset", "Main", 5),         r("Yamaha Genos", "Port 1", 11),
            r("Yamaha Genos", "Port 2", 22),     r("Ketron SD2/SD4", "Port 3", 33),
            r("GM Soundset", "Kars", 44, true, 1234567), r("GM Soundset", "Other", 55, true, 3000000000u)};
}

Loaded withTag(const QByteArray& tag, int format = 1)
{
    DecodeOptions opt;
    opt.Routes = routes();
    const QByteArray t1 = meta(0, 0x04, tag) + ev(0, {0x90, 60, 1}) + eot();
    // In format 0 the tag shares the single chunk with the note; in format 1 it sits in the second
    // chunk, which the tests read as MidiTrack[1].
    if (format == 0) return decode(header(0, 1, 480) + chunk(t1), opt);
    return decode(header(1, 2, 480) + chunk(eot()) + chunk(t1), opt);
}

}  // namespace

TEST(RoutingTags, ReadingEachFamily)
{
    struct Case {
        const char* tag;
        int strip;          // -1: no strip changes
        // Index into routes(). It is compared for the strip named above, so the 0 in rows with
        // strip -1 is not read.
        int route;
        bool drums;
        int delay;          // TrkDelay of the track that held the tag
        bool inactive;
    };
    const Case cases[] = {
        {"VLX_ch.3 Yamaha Genos///Port 2_Drums", 2, 2, true, 22, true},
        {"VLX_ch.3 Yamaha Genos///Port 9_Drums", 2, 1, true, 11, true},  // unknown output: same instrument
        {"VLXI_ch.4 Yamaha Genos", 3, 1, false, 11, true},
        {"VL9_ch.16 Ketron SD2/SD4///Port 3", 15, 3, false, 33, true},
        {"VLX_ch.17 Yamaha Genos", -1, 0, false, 5, true},                 // no such channel
        {"VLX_ch.x Yamaha Genos", -1, 0, false, 5, true},                  // not a number
        {"VLX_ch.3Genos", -1, 0, false, 5, true},                          // no blank
        {"VLX_ch.3 Korg Kronos", -1, 0, false, 5, true},                   // no such route
        {"VLXvsti_ch.10 1234567///Nowhere", 9, 4, false, 44, true},        // by id when the output is unknown
        {"VLXvsti_ch.10 3000000000///Other", 9, 5, false, 55, true},       // id too large: by output alone
        {"VLXvsti_ch.10 1234567", 9, 4, false, 44, true},
        {"VLXvsti_ch.10 Kars_Drums", 9, 4, true, 44, true},
        {"VL9vsti_ch.10 Port 1", -1, 0, false, 5, true},                   // a MIDI route is no VST route
        {"VL4P_ch.1 Ketron SD2", 0, 3, false, 5, true},                    // renamed; route index only
        {"VL7_ch.2 Ketron SD2_Drums", 1, 3, true, 33, true},
        {"VL8_ch.2 Limex Tradition Exclusiv 200", -1, 0, false, 5, true},  // renamed, but no such route
        {"VLX_chx 3 Yamaha Genos", -1, 0, false, 5, false},                // no prefix: an ordinary text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Loaded l = withTag(c.tag);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        // Strips count from 0 and channels in the text from 1, so "ch.3" is strip 2. Going through
        // all sixteen also catches a tag that lands on a wrong strip; with strip -1 the match
        // never holds and each must stay at route 0 without drums.
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(l.state.RouteIndex[s], s == c.strip ? c.route : 0) << "strip " << s;
            EXPECT_EQ(l.song.MidiData[s].DrumPart, (s == c.strip && c.drums) ? 1 : 0) << "strip " << s;
        }
        EXPECT_EQ(l.song.MidiTrack[1].TrkDelay, c.delay);
        EXPECT_EQ(l.song.MidiTrack[0].TrkDelay, 5);
        const PtrMidiEvent tag = body(l.song.MidiTrack[1])[0];
        // A tag with a known prefix gets DLength 0 even when its channel or route is refused,
        // while Meta keeps the full text.
        EXPECT_EQ(tag->DLength == 0, c.inactive);
        EXPECT_EQ(tag->Meta, QByteArray(c.tag));
    }
}

TEST(RoutingTags, DrumEditorTagsAndIgnoreMark)
{
    Loaded two = withTag("VLX_dr.2 10");
    EXPECT_TRUE(two.song.DrumsSecForceToChannel10);
    EXPECT_FALSE(two.song.DrumsThirdForceToChannel10);
    EXPECT_TRUE(withTag("VL7_dr.3 10").song.DrumsThirdForceToChannel10);
    // The flag needs both numbers to fit: channel 11 in place of 10 leaves it unset, and so does
    // editor 1.
    EXPECT_FALSE(withTag("VLX_dr.2 11").song.DrumsSecForceToChannel10);
    EXPECT_FALSE(withTag("VLX_dr.1 10").song.DrumsSecForceToChannel10);

    Loaded ignored = withTag("VLX_IGNORE this track");
    EXPECT_TRUE(ignored.song.MidiTrack[1].TrkIgnore);
    EXPECT_EQ(body(ignored.song.MidiTrack[1])[0]->DLength, 21);  // stays and is saved again
    Loaded format0 = withTag("vlx_ignore", 0);
    for (const TMyTrack& t : format0.song.MidiTrack) EXPECT_FALSE(t.TrkIgnore);
}

TEST(RoutingTags, SplitSongTakesTheDelayOnTheStripsChannelTrack)
{
    Loaded l = withTag("VLX_ch.6 Yamaha Genos///Port 1", 0);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.state.RouteIndex[5], 1);
    // Channel 6 is strip 5 but track 6. The note is on channel 1, so track 1 keeps the default
    // delay of 5.
    EXPECT_EQ(l.song.MidiTrack[6].TrkDelay, 11);
    EXPECT_EQ(l.song.MidiTrack[1].TrkDelay, 5);
}

TEST(RoutingTags, WrittenTexts)
{
    auto r = routes();
    EXPECT_EQ(RouteTagText(3, r[2], true), "VLX_ch.3 Yamaha Genos///Port 2_Drums");
    EXPECT_EQ(RouteTagText(16, r[0], false), "VLX_ch.16 GM Soundset///Main");
    // A VST route is written with its decimal id in place of the instrument name. 3000000000 is
    // above the signed 32-bit maximum of 2147483647, so it must be printed as unsigned; the
    // reading table above expects this same text to lead back to index 5.
    EXPECT_EQ(RouteTagText(10, r[5], false), "VLXvsti_ch.10 3000000000///Other");
    EXPECT_EQ(DrumEditorTagText(2), "VLX_dr.2 10");
    EXPECT_EQ(DrumEditorTagText(3), "VLX_dr.3 10");
}
