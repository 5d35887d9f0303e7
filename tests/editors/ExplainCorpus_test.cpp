// Every event of every openttd-openmsx song gets a line with an explanation.
#include "core/MidiFileReader.h"
#include "editors/EventExplainer.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vlx;

TEST(ExplainCorpus, EveryEventOfEveryOpenMsxSongIsExplained)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing";
    for (bool german : {false, true}) {
        for (const QString& name : files) {
            SCOPED_TRACE(name.toStdString());
            Song song;
            DecodeState st;
            QString error;
            ASSERT_TRUE(ReadMidiFile(dir + "/" + name, song, {}, st, &error)) << error.toStdString();
            ExplainContext ctx;
            ctx.German = german;
            const QStringList lines = ExplainSongLines(song, ctx);
            int events = 0;
            for (const TMyTrack& t : song.MidiTrack) events += t.TrkEventCounter - 1;  // anchors are not listed
            EXPECT_EQ(lines.size(), events);
            for (const QString& l : lines) {
                const QStringList cells = l.split('\t');
                ASSERT_EQ(cells.size(), 7) << l.toStdString();
                const bool worded = cells[3] == "Controller" || cells[3] == "Program change" || cells[3] == "Sysex" ||
                                    cells[3] == "Meta event";
                EXPECT_FALSE(worded && cells[5].isEmpty()) << l.toStdString();
            }
        }
    }
}
