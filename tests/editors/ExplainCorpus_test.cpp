// Every event of every openttd-openmsx song gets a line with an explanation,
// and every program change the name of its sound in the General MIDI set.
#include "core/Instruments.h"
#include "core/MidiFileReader.h"
#include "editors/EventExplainer.h"
#include "sounds/SoundNameProvider.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vlx;

TEST(ExplainCorpus, EveryEventOfEveryOpenMsxSongIsExplained)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    // A missing directory gives an empty list, so the test stops here instead of looping over
    // nothing.
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing";
    std::vector<TMidiRouting> routes(1);
    routes[0].InstrumValue = 0;
    routes[0].Instrument = InstrumentNameByCode(0);
    int programChanges = 0;
    for (bool german : {false, true}) {
        // One provider serves all songs of a language pass; the next pass starts with a new one.
        SoundNameProvider names;
        for (const QString& name : files) {
            SCOPED_TRACE(name.toStdString());
            Song song;
            DecodeState st;
            QString error;
            ASSERT_TRUE(ReadMidiFile(dir + "/" + name, song, {}, st, &error)) << error.toStdString();
            ExplainContext ctx;
            ctx.German = german;
            ctx.Routes = routes;
            // The context goes in as an argument here, so its language and routes are set first.
            ctx.ProgramName = ProgramNamesBySoundSet(names, song, ctx);
            const QStringList lines = ExplainSongLines(song, ctx);
            int events = 0;
            // The counter includes the anchor: a track counting 5 events owes 4 lines.
            for (const TMyTrack& t : song.MidiTrack) events += t.TrkEventCounter - 1;  // anchors are not listed
            EXPECT_EQ(lines.size(), events);
            for (const QString& l : lines) {
                const QStringList cells = l.split('\t');
                // Must abort, since cells 3, 5 and 6 are indexed below; split keeps empty cells,
                // so a blank explanation still counts towards the 7.
                ASSERT_EQ(cells.size(), 7) << l.toStdString();
                const bool worded = cells[3] == "Controller" || cells[3] == "Program change" || cells[3] == "Sysex" ||
                                    cells[3] == "Meta event";
                // Kinds outside these four, such as notes, may leave cell 5 empty.
                EXPECT_FALSE(worded && cells[5].isEmpty()) << l.toStdString();
                if (cells[3] == "Program change") {
                    ++programChanges;
                    EXPECT_FALSE(cells[6].isEmpty() || cells[6] == "???") << l.toStdString();
                }
            }
        }
    }
    // Counted over both passes, so a song with 10 program changes adds 20; this proves the name
    // check above really ran.
    EXPECT_GT(programChanges, 600);
}
