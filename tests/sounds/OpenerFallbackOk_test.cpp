// OK right after an opening whose fallback moved the strip (the automatic
// sounds converter on, a kit or sound the set's list lacks): the song keeps
// the sound it had, and a visit that changed nothing marks nothing.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundCanvasSet.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/SoundCanvasBrowser.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QTemporaryDir>

#include <array>
#include <memory>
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

// Which kind of window serves the set.
enum class Family { ListFile, MultiBank, SoundCanvas };

// The set of `code` and its browser on `doc`.
struct Opened {
    QTemporaryDir dir;
    std::unique_ptr<SoundSet> list;
    std::unique_ptr<GroupedSet> grouped;
    std::unique_ptr<SoundCanvasSet> canvas;
    NoBrowserOutput out;
    std::unique_ptr<BrowserFrame> b;

    Opened(Family f, int code, SongDocument& doc)
    {
        QStringList messages;
        switch (f) {
        case Family::ListFile:
            list = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), dir.path() + "/", true, messages);
            b = std::make_unique<SoundSetBrowser>(*list, doc, out);
            break;
        case Family::MultiBank:
            grouped = GroupedSet::create(*groupedSetDesc(code), soundtest::sourceData(), dir.path() + "/", false, {},
                                         messages);
            b = std::make_unique<GroupedBrowser>(*grouped, doc, out);
            break;
        case Family::SoundCanvas:
            canvas = SoundCanvasSet::create(*soundCanvasDesc(code), soundtest::sourceData(), messages);
            b = std::make_unique<SoundCanvasBrowser>(*canvas, doc, out);
            break;
        }
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
};

}  // namespace

TEST(OpenerFallback, OkWithoutAChoiceKeepsTheSongsSound)
{
    using F = Family;
    struct Case {
        const char* what;
        Family family;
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
        {"XD9 kit", F::ListFile, 50, 9, false, {0, 0, 4}, true, {0, 0, 0}, false},
        {"SD1000 kit", F::ListFile, 73, 9, false, {0, 0, 4}, true, {0, 0, 0}, false},
        {"MIDJPRO drum part", F::ListFile, 76, 3, true, {0, 0, 4}, true, {0, 0, 0}, false},
        {"SD7 kit", F::ListFile, 79, 9, false, {0, 0, 4}, true, {0, 0, 0}, false},
        // Limex: the same; program 1 is the G4 lists' placeholder kit, which
        // the names know but the kit list does not offer.
        {"G4 placeholder kit", F::ListFile, 85, 9, false, {0, 0, 1}, true, {0, 0, 0}, false},
        {"G4 Plus placeholder kit", F::ListFile, 86, 9, false, {0, 0, 1}, true, {0, 0, 0}, false},
        {"G5 kit", F::ListFile, 93, 9, false, {0, 0, 2}, true, {0, 0, 0}, false},
        // V3Sound: the set's first kit, written into the events as well.
        {"TR521 kit", F::ListFile, 81, 9, true, {0, 0, 5}, true, {0, 4, 0}, true},
        {"MM-Edition kit", F::ListFile, 94, 9, true, {0, 0, 0}, true, {63, 0, 79}, true},
        // An unknown sound's bank MSB 0 (M-Live DIVO), in the event too.
        {"DIVO sound", F::ListFile, 105, 1, false, {5, 0, 3}, true, {0, 0, 3}, true},
        // A kit the list has: nothing moves, OK changes nothing.
        {"TR521 listed kit", F::ListFile, 81, 9, true, {0, 0, 10}, false, {0, 0, 10}, false},
        {"SD7 listed kit", F::ListFile, 79, 9, false, {0, 0, 8}, false, {0, 0, 8}, false},
        // Ketron sound views: an unknown sound's bank MSB 0, in the event
        // too; OK puts the bank back although a kit choice writes none.
        {"Audya sound", F::ListFile, 55, 2, false, {11, 0, 64}, true, {0, 0, 64}, true},
        {"SD7 sound", F::ListFile, 79, 2, false, {64, 0, 50}, true, {0, 0, 50}, true},
        // Korg multi-bank kits: row 0's kit, in the events too.
        {"Pa800 kit", F::MultiBank, 42, 9, false, {120, 0, 58}, true, {120, 0, 0}, true},
        {"Pa3X kit", F::MultiBank, 64, 9, false, {120, 0, 29}, true, {120, 0, 0}, true},
        {"Kronos kit", F::MultiBank, 78, 9, false, {121, 0, 0}, true, {0, 16, 26}, true},
        {"MP11 kit", F::MultiBank, 67, 3, true, {0, 4, 9}, true, {0, 0, 0}, true},
        // Roland: the SD-50's first kit; the fantom XR's capital tone (LSB 0).
        {"SD-50 kit", F::MultiBank, 61, 2, true, {120, 0, 1}, true, {86, 0, 0}, true},
        {"fantom XR variation", F::MultiBank, 25, 2, false, {0, 9, 25}, true, {0, 0, 25}, true},
        // Sound Canvas: program 0 in the record alone; a variation's MSB 0.
        {"SC-88Pro kit", F::SoundCanvas, 1, 9, false, {0, 0, 5}, true, {0, 0, 0}, false},
        {"SC-8850 variation", F::SoundCanvas, 4, 2, false, {100, 0, 0}, true, {0, 0, 0}, true},
        // Listed kits and sounds: nothing moves, OK changes nothing.
        {"Pa800 listed kit", F::MultiBank, 42, 9, false, {120, 0, 125}, false, {120, 0, 125}, false},
        {"Audya listed sound", F::ListFile, 55, 2, false, {11, 0, 63}, false, {11, 0, 63}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.code) + ")");
        SongDocument doc;
        Song& song = doc.song();
        soundtest::addChannel(song, 1, 0, 0, 0);
        soundtest::addChannel(song, c.strip, c.values[0], c.values[1], c.values[2]);
        song.MidiData[size_t(c.strip)].DrumPart = c.drumPart ? 1 : 0;
        song.MidiFileLoaded = true;
        doc.SongChanged = doc.AutoBackupChanged = false;
        Opened o(c.family, c.code, doc);
        BrowserFrame& b = *o.b;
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
        if (const auto* list = dynamic_cast<const SoundSetBrowser*>(&b);
            list && c.moves && list->View.Shown == CategoryView::Mode::Kits)
            EXPECT_EQ(list->View.KitRow, 0);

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

// After such an opening a click still chooses: OK writes the clicked kit or
// sound, bank included, and marks the song.
TEST(OpenerFallback, AClickAfterTheFallbackIsAChoice)
{
    using F = Family;
    struct Case {
        const char* what;
        Family family;
        int code, strip;
        std::array<int, 3> values;  // an unknown kit or sound
        std::array<int, 3> chosen;  // the first row's
    };
    const Case cases[] = {
        {"Audya sound", F::ListFile, 55, 2, {11, 0, 64}, {0, 0, 0}},
        {"SD7 sound", F::ListFile, 79, 2, {64, 0, 50}, {0, 0, 111}},
        {"Pa800 kit", F::MultiBank, 42, 9, {120, 0, 58}, {120, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        soundtest::addChannel(doc.song(), c.strip, c.values[0], c.values[1], c.values[2]);
        doc.song().MidiFileLoaded = true;
        doc.SongChanged = doc.AutoBackupChanged = false;
        Opened o(c.family, c.code, doc);
        OpenRequest r;
        r.Strip = c.strip;
        r.AutoProgChange = true;
        o.b->Prepare(r);
        if (auto* list = dynamic_cast<SoundSetBrowser*>(o.b.get())) {
            list->LB_CategoriesClick(0);
            list->LB_SoundsClick(0);
        } else {
            static_cast<GroupedBrowser&>(*o.b).LB_DrumsClick(0);
        }
        o.b->Btn_OKClick();
        const StripValues ok = valuesOf(doc.song(), c.strip);
        EXPECT_EQ(ok.Kept, c.chosen);
        EXPECT_EQ(ok.Events, c.chosen);
        EXPECT_TRUE(doc.AutoBackupChanged);
        EXPECT_TRUE(doc.SongChanged);
    }
}
