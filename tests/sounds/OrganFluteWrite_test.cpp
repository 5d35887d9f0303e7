// The Organ Flutes registration a Panel click writes: the event's bytes
// against hand-written messages, where a new event goes, the rewrite of an
// existing one, the refusals, and a save and reload through the whole load.
#include "SoundsTestUtil.h"

#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "core/Track.h"
#include "sounds/OrganFlutes.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace vlx;

namespace organ_flute_write_test {

// A strip on bank 0/126/16 (program change at tick 0, a note at 10, End of
// Track at `end`) whose MIDI channel is `channel`.
void flutesStrip(Song& song, int strip, int channel, int32_t end = 500)
{
    // The two zeroes and the 126 and 16 that follow from them matter: the refusal cases below show
    // that another LSB or program gets no registration.
    soundtest::addChannel(song, strip, 0, 126, 16);
    // The channel is set apart from the strip number because the writer is handed a strip, yet its
    // message and its slot in the events array go by the strip's MIDI channel.
    song.MidiData[size_t(strip)].MidiChannel = int8_t(channel);
    // Only the position of the last event changes, not its link, so `end` must not lie before the
    // note at 10 or the track's ticks would no longer ascend.
    song.MidiTrack.back().TrkLastEvent->Position = end;
}

// Returns the track's own nodes in link order, so a test can compare them by address with the
// pointers in an OrganFluteEvents array.
std::vector<const TypMidiEvent*> eventsOf(const TMyTrack& t)
{
    std::vector<const TypMidiEvent*> out;
    for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) out.push_back(e);
    return out;
}

// Counts over all tracks rather than the strip's alone, so an extra message that landed in some
// other track shows up too.
int sysexCount(const Song& song)
{
    int n = 0;
    for (const TMyTrack& t : song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) n += e->isSysex();
    return n;
}

// The flags after the model code are automatic System Exclusive on, and the separate System
// Exclusive track off, which puts the event into the strip's own track.
OrganFluteWriteOptions on(int code) { return {code, true, false}; }

}  // namespace organ_flute_write_test

using namespace organ_flute_write_test;

TEST(OrganFluteWrite, ANewEventAHundredTicksAfterTheProgramChange)
{
    struct Case {
        int code;
        const char* name;
        int channel;
        const char* hex;
    };
    // The flute bytes of EuroPops add up to 47, and 128 - 47 = 81, hence the 51 hex before F7. The
    // channel byte before them stays out of the sum.
    const Case cases[] = {
        {74, "EuroPops (OrganFlutes)", 2, "437301060B0000010602" "020406000000000008000800080000020900000000" "51F7"},
        {80, "FullEuro (OrganFlutes)", 3, "437301060B0000010603" "060708080808070806000000000000020900000000" "33F7"},
        {62, "BalladEuro (OrganFlutes)", 15, "437301060B000001060F" "010000000000000807000008080000020900000000" "55F7"},
        // the Tyros 3's name without the suffix; ClassicJazz sounds as ClariBars
        {54, "ClassicJazz", 0, "437301060B0000010600" "000607000800080000000000000001010900000000" "58F7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongDocument doc;
        // Strip 4 matches none of the channels in the table, so a writer that mixed up strip and
        // channel would fail in the byte check or find an empty slot.
        flutesStrip(doc.song(), 4, c.channel);
        OrganFluteEvents events{};
        const QByteArray m = WriteOrganFluteEvent(doc, events, 4, QString::fromUtf8(c.name), on(c.code));
        EXPECT_EQ(m.toHex().toUpper(), QByteArray(c.hex));
        TypMidiEvent* e = events[size_t(c.channel)];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Meta, m);
        // Ten bytes up to and including the channel, 21 flute bytes, the checksum and F7 make 33;
        // the F0 status is not part of Meta.
        EXPECT_EQ(e->DLength, 33);
        EXPECT_TRUE(e->isSysex());
        EXPECT_EQ(e->Position, 100);
        // In the strip's track, after the note at 10, before the End of Track.
        const auto list = eventsOf(doc.song().MidiTrack.back());
        // Guards the size() - 2 below, which would wrap around on a shorter list.
        ASSERT_GE(list.size(), 3u);
        EXPECT_EQ(list[list.size() - 2], e);
        EXPECT_TRUE(list.back()->isMeta(0x2F));
    }
}

TEST(OrganFluteWrite, ASecondChoiceRewritesTheSameEventInPlace)
{
    SongDocument doc;
    flutesStrip(doc.song(), 2, 2);
    OrganFluteEvents events{};
    WriteOrganFluteEvent(doc, events, 2, "EuroPops (OrganFlutes)", on(62));
    TypMidiEvent* first = events[2];
    ASSERT_NE(first, nullptr);
    // A rewrite that worked out the tick afresh would give 0 + 100 = 100, so 120 tells the two
    // apart. The move keeps the track in order, between the note at 10 and the end at 500.
    first->Position = 120;  // wherever it stands now, it stays
    const QByteArray m = WriteOrganFluteEvent(doc, events, 2, "FullEuro (OrganFlutes)", on(62));
    // The slot filled by the first call is what makes the second one a rewrite: same node, new
    // bytes, and still a single message in the song.
    EXPECT_EQ(events[2], first);
    EXPECT_EQ(first->Meta, m);
    EXPECT_EQ(first->Position, 120);
    EXPECT_EQ(sysexCount(doc.song()), 1);
    EXPECT_EQ(organFluteRegistrationName(62, first->Meta), "FullEuro (OrganFlutes)");
}

TEST(OrganFluteWrite, PlacesTheEventAfterEverythingAtItsTick)
{
    // Three events at tick 100: the new one after them, before the one at 200.
    SongDocument doc;
    Song& song = doc.song();
    flutesStrip(song, 0, 0, 300);
    TMyTrack& t = song.MidiTrack.back();
    PtrMidiEvent eot = t.TrkLastEvent;
    std::vector<PtrMidiEvent> at100;
    for (int i = 0; i < 3; ++i) {
        at100.push_back(NewChannelEvent(0xB0, uint8_t(7 + i), 100, 100));
        // Inserting each one before the End of Track keeps the order of creation, so controllers
        // 7, 8 and 9 stand in that order and at100.back() is the last of the tie.
        InsertEventBefore(t, eot, at100.back());
    }
    PtrMidiEvent at200 = NewChannelEvent(0xB0, 10, 64, 200);
    InsertEventBefore(t, eot, at200);
    OrganFluteEvents events{};
    WriteOrganFluteEvent(doc, events, 0, "RockOrgan (OrganFlutes)", on(74));
    ASSERT_NE(events[0], nullptr);
    EXPECT_EQ(events[0]->PrevEvent, at100.back());
    EXPECT_EQ(events[0]->NextEvent, at200);

    // A song ending 50 ticks after the program change: at its end, before the End of Track.
    SongDocument shortSong;
    // The wanted tick 0 + 100 lies past the end at 50, so the position is held to 50 and the song
    // does not grow longer.
    flutesStrip(shortSong.song(), 0, 0, 50);
    OrganFluteEvents e2{};
    WriteOrganFluteEvent(shortSong, e2, 0, "RockOrgan (OrganFlutes)", on(74));
    ASSERT_NE(e2[0], nullptr);
    EXPECT_EQ(e2[0]->Position, 50);
    EXPECT_TRUE(e2[0]->NextEvent && e2[0]->NextEvent->isMeta(0x2F));

    // With the System Exclusive track: there, after its events up to the tick.
    SongDocument extra;
    Song& s3 = extra.song();
    flutesStrip(s3, 0, 0, 300);
    s3.MidiTrack.emplace_back();
    TMyTrack& sx = s3.MidiTrack.back();
    // The index is taken after the new track was added, so it names that last track; the strip's
    // events stay in the one before it.
    s3.SysexTrack = int32_t(s3.MidiTrack.size() - 1);
    PtrMidiEvent sxA = NewSysexEvent(QByteArray::fromHex("7E7F0901F7"), 0);
    PtrMidiEvent sxB = NewSysexEvent(QByteArray::fromHex("43107C00F7"), 100);
    PtrMidiEvent sxC = NewSysexEvent(QByteArray::fromHex("43107C01F7"), 150);
    for (PtrMidiEvent e : {sxA, sxB, sxC}) AppendEvent(sx, e);
    AppendEvent(sx, NewEndOfTrackEvent(300));
    OrganFluteEvents e3{};
    // The last flag sends the event to the System Exclusive track. Its tick still comes from the
    // strip's program change, 0 + 100, so it falls behind the message at 100 and ahead of the one
    // at 150.
    WriteOrganFluteEvent(extra, e3, 0, "RockOrgan (OrganFlutes)", {74, true, true});
    ASSERT_NE(e3[0], nullptr);
    EXPECT_EQ(e3[0]->PrevEvent, sxB);
    EXPECT_EQ(e3[0]->NextEvent, sxC);
}

TEST(OrganFluteWrite, WritesNothingWhereNoRegistrationBelongs)
{
    struct Case {
        const char* why;
        int code;
        bool autoSysex;
        std::array<int, 3> bank;
        const char* name;
    };
    // Each row departs from a combination that is written elsewhere in these tests, such as model
    // 74 with bank 0/126/16 and EuroPops, so that the refusal can be laid to the reason named.
    const Case cases[] = {
        {"automatic System Exclusive off", 74, false, {0, 126, 16}, "EuroPops (OrganFlutes)"},
        {"a model without registrations", 87, true, {0, 126, 16}, "EuroPops (OrganFlutes)"},
        {"a model without registrations", 41, true, {0, 126, 16}, "EuroPops (OrganFlutes)"},
        {"a line that is no registration", 74, true, {0, 126, 16}, "JazzOrgan"},
        {"the Tyros 3 knows no suffixed names", 54, true, {0, 126, 16}, "EuroPops (OrganFlutes)"},
        {"another bank", 74, true, {0, 112, 16}, "EuroPops (OrganFlutes)"},
        {"another program", 74, true, {0, 126, 17}, "EuroPops (OrganFlutes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 1, c.bank[0], c.bank[1], c.bank[2]);
        doc.song().MidiData[1].MidiChannel = 1;
        OrganFluteEvents events{};
        // A refusal shows in three places that must agree: an empty return value, an untouched
        // slot and no message in any track.
        EXPECT_TRUE(WriteOrganFluteEvent(doc, events, 1, c.name, {c.code, c.autoSysex, false}).isEmpty());
        EXPECT_EQ(events[1], nullptr);
        EXPECT_EQ(sysexCount(doc.song()), 0);
    }
}

TEST(OrganFluteWrite, SavedAndReloadedTheStripKeepsItsOneNamedRegistration)
{
    using namespace testutil;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Strip of MIDI channel 3 on the Organ Flutes voice.
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    // Status bytes ending in 2 mean MIDI channel 3, counted from 0. The note lasts until tick 480,
    // which leaves room for an event 100 ticks after the program change.
    const QByteArray t1 = ev(0, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 126}) + ev(0, {0xC2, 16}) + ev(0, {0x92, 60, 100}) +
                          ev(480, {0x82, 60, 0}) + eot(480);
    const QString in = dir.filePath("in.mid"), out = dir.filePath("out.mid");
    soundtest::writeFile(in, header(1, 2, 96) + chunk(t0) + chunk(t1));

    SettingsValues settings;
    settings.AutoSysex = true;
    HeadlessSong t(62, settings);
    ASSERT_TRUE(t.open(in)) << t.Loaded.Message.toStdString();
    const int strip = 2;
    // Checked first because on another program the write below would be refused, and the failure
    // would seem to come from the writer.
    ASSERT_EQ(t.song.MidiData[size_t(strip)].Patch, 16);
    // The loaded song's own bindings are passed instead of a local array, so the event is
    // registered where the rest of the loaded song keeps its Organ Flutes events.
    const QByteArray first = WriteOrganFluteEvent(t.doc, t.Bindings.TyrosOrganFluteSysexs, strip,
                                                  "EuroPops (OrganFlutes)", {62, true, false});
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(t.Names.PatchName(62, t.song, strip), "EuroPops (OrganFlutes)");
    ASSERT_TRUE(t.save(1, out).ok());

    // A second, fresh song takes nothing over from the first in memory, so the strip's name can
    // only come from the message in the saved file.
    HeadlessSong again(62, settings);
    ASSERT_TRUE(again.open(out)) << again.Loaded.Message.toStdString();
    EXPECT_EQ(again.Loaded.StripNames[size_t(strip)], "EuroPops (OrganFlutes)");
    // This rewrites in place only if the load has bound the message it found to the channel's
    // slot; otherwise a second event would be added and the first would still be in the file
    // scanned below.
    const QByteArray second = WriteOrganFluteEvent(again.doc, again.Bindings.TyrosOrganFluteSysexs, strip,
                                                   "FullEuro (OrganFlutes)", {62, true, false});
    ASSERT_TRUE(again.save(1, out).ok());
    const ScannedFile f = scanSmf(readFileBytes(out));
    EXPECT_TRUE(findSysex(f, first).empty());
    const auto hits = findSysex(f, second);
    // Exactly one hit is required before hits[0] is read, and it also rules out a duplicate of the
    // new message.
    ASSERT_EQ(hits.size(), 1u);
    // 100 ticks behind the program change, which stands behind the effect
    // track's reset, brought to the channel's first note at tick 0.
    EXPECT_EQ(hits[0].tick, 100);
}
