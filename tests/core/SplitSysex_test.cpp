// A System Exclusive message a file sends in packets (an F0 event without
// its closing F7, continued by F7 events) is one message of the song: read
// whole, saved whole, never sent half.
#include "core/ReaderTestUtil.h"
#include "core/WriterTestUtil.h"

using namespace vlx;
using namespace testutil;

TEST(SplitSysex, PacketsAreReadAsOneMessageAndSavedWhole)
{
    // XG System On in three packets, a note between the first two; then a
    // message whose closing packet never comes before the end of the track.
    const QByteArray track = bytes({0x00, 0xF0, 0x04, 0x43, 0x10, 0x4C, 0x00}) +  // F0, no F7
                             bytes({0x05, 0x90, 0x3C, 0x64}) +                     // note at 5
                             bytes({0x0A, 0xF7, 0x03, 0x00, 0x7E, 0x00}) +         // continued at 15
                             bytes({0x0A, 0xF7, 0x01, 0xF7}) +                     // ends at 25
                             bytes({0x00, 0xF0, 0x03, 0x41, 0x10, 0x42}) +         // never ended
                             bytes({0x00, 0xFF, 0x2F, 0x00});
    Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(track));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    expectWellFormed(l.song);
    const auto t1 = body(l.song.MidiTrack[1]);
    ASSERT_EQ(t1.size(), 3u);
    EXPECT_EQ(t1[0]->Command, 0xF0);
    EXPECT_EQ(t1[0]->Position, 0);
    EXPECT_EQ(hex(t1[0]->Meta), hex(bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})));
    EXPECT_EQ(t1[0]->DLength, 8);
    EXPECT_EQ(t1[1]->Command, 0x90);
    EXPECT_EQ(t1[1]->Position, 5);
    EXPECT_EQ(t1[2]->Command, 0xF0);
    EXPECT_EQ(t1[2]->Position, 25);
    EXPECT_EQ(hex(t1[2]->Meta), hex(bytes({0x41, 0x10, 0x42})));
    // The joined message is recognised as what it is.
    EXPECT_TRUE(l.song.XGSystemOnPresentOnLoad);

    WriterContext ctx;
    const QByteArray saved = encode1(l.song, ctx);
    const QByteArray want = header(1, 2, 480) + chunk(port() + eot(999)) +
                            chunk(port() + bytes({0x00, 0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}) +
                                  bytes({0x05, 0x90, 0x3C, 0x64}) + bytes({0x14, 0xF0, 0x03, 0x41, 0x10, 0x42}) +
                                  eot(999 - 25));
    EXPECT_EQ(hex(saved), hex(want));
}

// Packets of one message stay within their track; F7 events with no open
// message before them, and empty packets, add nothing.
TEST(SplitSysex, StrayAndEmptyPacketsAddNothing)
{
    const QByteArray track = bytes({0x00, 0xF7, 0x02, 0x7E, 0x00}) +        // no message open
                             bytes({0x00, 0xF0, 0x02, 0x7E, 0x7F}) +        // opens one
                             bytes({0x00, 0xF7, 0x00}) +                    // empty packet
                             bytes({0x00, 0xF7, 0x03, 0x09, 0x01, 0xF7}) +  // closes it
                             bytes({0x00, 0xF7, 0x01, 0x55}) +              // after the end
                             bytes({0x00, 0xFF, 0x2F, 0x00});
    // The next track's F7 packet does not continue this track's message.
    const QByteArray open = bytes({0x00, 0xF0, 0x02, 0x43, 0x10}) + bytes({0x00, 0xFF, 0x2F, 0x00});
    const QByteArray next = bytes({0x00, 0xF7, 0x01, 0xF7}) + bytes({0x00, 0xFF, 0x2F, 0x00});
    Loaded l = decode(header(1, 4, 480) + chunk(eot()) + chunk(track) + chunk(open) + chunk(next));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const auto t1 = body(l.song.MidiTrack[1]);
    ASSERT_EQ(t1.size(), 1u);
    EXPECT_EQ(hex(t1[0]->Meta), hex(bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})));
    const auto t2 = body(l.song.MidiTrack[2]);
    ASSERT_EQ(t2.size(), 1u);
    EXPECT_EQ(hex(t2[0]->Meta), hex(bytes({0x43, 0x10})));
    EXPECT_TRUE(body(l.song.MidiTrack[3]).empty());
}
