// OK right after an opening whose fallback moved the strip (the automatic
// sounds converter on, a kit or sound the set's list lacks): the song keeps
// the sound it had, and a visit that changed nothing marks nothing.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QTemporaryDir>

#include <array>
#include <string>

using namespace vlx;

namespace {

// The strip's bank select MSB, LSB and program: the channel record's and the events'.
struct StripValues {
    std::array<int, 3> Kept;
    std::array<int, 3> Events;
};

StripValues valuesOf(const Song& song, int s)
{
    const TMidiChannelData& d = song.MidiData[size_t(s)];
    return {{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch},
            {d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1], d.PatchEvent->Value[0]}};
}

}  // namespace

TEST(OpenerFallback, OkWithoutAChoiceKeepsTheSongsSound)
{
    struct Case {
        const char* what;
        int code;
        int strip;
        bool drumPart;
        std::array<int, 3> values;  // the strip's bank MSB, LSB and program
        bool moves;                 // the opener's fallback writes the strip
        std::array<int, 3> moved;   // the strip's kept values after the opening
        bool eventsMoved;           // the fallback writes the events too
    };
    const Case cases[] = {
        // Ketron: an unknown kit becomes program 0 in the channel record.
        {"XD9 kit", 50, 9, false, {0, 0, 4}, true, {0, 0, 0}, false},
        {"SD1000 kit", 73, 9, false, {0, 0, 4}, true, {0, 0, 0}, false},
        {"MIDJPRO drum part", 76, 3, true, {0, 0, 4}, true, {0, 0, 0}, false},
        {"SD7 kit", 79, 9, false, {0, 0, 4}, true, {0, 0, 0}, false},
        // Limex: the same; program 1 is the G4 lists' placeholder kit, which
        // the names know but the kit list does not offer.
        {"G4 placeholder kit", 85, 9, false, {0, 0, 1}, true, {0, 0, 0}, false},
        {"G4 Plus placeholder kit", 86, 9, false, {0, 0, 1}, true, {0, 0, 0}, false},
        {"G5 kit", 93, 9, false, {0, 0, 2}, true, {0, 0, 0}, false},
        // V3Sound: the set's first kit, written into the events as well.
        {"TR521 kit", 81, 9, true, {0, 0, 5}, true, {0, 4, 0}, true},
        {"MM-Edition kit", 94, 9, true, {0, 0, 0}, true, {63, 0, 79}, true},
        // An unknown sound's bank MSB 0 (M-Live DIVO), in the event too.
        {"DIVO sound", 105, 1, false, {5, 0, 3}, true, {0, 0, 3}, true},
        // A kit the list has: nothing moves, OK changes nothing.
        {"TR521 listed kit", 81, 9, true, {0, 0, 10}, false, {0, 0, 10}, false},
        {"SD7 listed kit", 79, 9, false, {0, 0, 8}, false, {0, 0, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.code) + ")");
        QTemporaryDir dir;
        QStringList messages;
        auto set = SoundSet::create(*soundSetDesc(c.code), soundtest::sourceData(), dir.path() + "/", true, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        SongDocument doc;
        Song& song = doc.song();
        soundtest::addChannel(song, 1, 0, 0, 0);
        soundtest::addChannel(song, c.strip, c.values[0], c.values[1], c.values[2]);
        song.MidiData[size_t(c.strip)].DrumPart = c.drumPart ? 1 : 0;
        song.MidiFileLoaded = true;
        doc.SongChanged = doc.AutoBackupChanged = false;
        NoBrowserOutput out;
        SoundSetBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = c.strip;
        r.AutoProgChange = true;
        b.Prepare(r);

        // The opener moves the strip, not the window's choice.
        const StripValues opened = valuesOf(song, c.strip);
        EXPECT_EQ(opened.Kept, c.moved);
        EXPECT_EQ(opened.Events, c.eventsMoved ? c.moved : c.values);
        EXPECT_EQ((std::array<int, 3>{b.CC00, b.CC32, b.Patch}), c.values);
        EXPECT_EQ((std::array<int, 3>{b.BackupCC00, b.BackupCC32, b.BackupPatch}), c.values);
        EXPECT_FALSE(doc.AutoBackupChanged);
        if (c.moves && b.View.Shown == CategoryView::Mode::Kits) EXPECT_EQ(b.View.KitRow, 0);

        // OK writes the opening sound back into the record and the events.
        b.Btn_OKClick();
        const StripValues ok = valuesOf(song, c.strip);
        EXPECT_EQ(ok.Kept, c.values);
        EXPECT_EQ(ok.Events, c.values);
        EXPECT_FALSE(doc.AutoBackupChanged);
        EXPECT_FALSE(doc.SongChanged);
    }
}

// A flag raised before the opening stays raised after such an OK, and an OK
// after a real choice still raises it.
TEST(OpenerFallback, OkKeepsEarlierFlagsAndMarksARealChoice)
{
    QTemporaryDir dir;
    QStringList messages;
    auto set = SoundSet::create(*soundSetDesc(81), soundtest::sourceData(), dir.path() + "/", true, messages);
    ASSERT_TRUE(messages.isEmpty());
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 9, 0, 0, 5);
        doc.song().MidiData[9].DrumPart = 1;
        doc.song().MidiFileLoaded = true;
        NoBrowserOutput out;
        SoundSetBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = 9;
        r.AutoProgChange = true;
        doc.SongChanged = doc.AutoBackupChanged = before;
        b.Prepare(r);
        b.Btn_OKClick();
        EXPECT_EQ(doc.AutoBackupChanged, before);
        EXPECT_EQ(doc.SongChanged, before);
        // The fallback's kit chosen by a click is a change of the song.
        doc.SongChanged = doc.AutoBackupChanged = false;
        b.Prepare(r);
        b.LB_DrumsClick(0);
        b.Btn_OKClick();
        EXPECT_EQ(valuesOf(doc.song(), 9).Events, (std::array<int, 3>{0, 0, 0}));
        EXPECT_TRUE(doc.AutoBackupChanged);
        EXPECT_TRUE(doc.SongChanged);
    }
}
