// Edit > Append empty measure on a song whose drum track is track 2: the
// saved song is the one `smftool edit ... longer` saves, and reopened it
// shows no strip in use that the song never played.
#include "app/AppContext.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;

namespace {

// A tempo track; piano on channel 1 in track 1; drums on channel 10 in
// track 2, ending with `drumTail` (a marker an earlier save left there).
QByteArray pianoAndDrums(const QByteArray& drumTail)
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot();
    const QByteArray t1 = ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + ev(7 * 1920 - 480, {0xB0, 7, 90}) + eot();
    const QByteArray t2 = ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + ev(7 * 1920 - 240, {0xB9, 7, 90}) + drumTail + eot(1);
    return header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2);
}

// (track, status) of every Reset All Controllers in the file.
std::vector<std::pair<size_t, int>> resetsIn(const QByteArray& file)
{
    std::vector<std::pair<size_t, int>> found;
    const ScannedFile f = scanSmf(file);
    for (size_t t = 0; t < f.tracks.size(); ++t)
        for (const ScannedEvent& e : f.tracks[t])
            if ((e.status & 0xF0) == 0xB0 && e.data == bytes({121, 0})) found.emplace_back(t, e.status);
    return found;
}

}  // namespace

TEST(EditMenuLonger, TheMenuSavesWhatSmftoolSavesAndStrip2StaysUnused)
{
    const std::vector<std::pair<size_t, int>> oneDrumMarker{{2, 0xB9}};
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "saved with the marker on channel 2" : "fresh song");
        windowtest::Program p;
        const QString in = p.dir.filePath("in.mid"), fromWindow = p.dir.filePath("window.mid"),
                      fromTool = p.dir.filePath("tool.mid"), again = p.dir.filePath("again.mid");
        ASSERT_TRUE(writeFileBytes(in, pianoAndDrums(earlier ? ev(9, {0xB1, 121, 0}) : QByteArray())));
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        QAction* longer = p.form->EditMenu->Item(EditTool::MidiLonger);
        ASSERT_TRUE(longer->isEnabled());
        longer->trigger();
        ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, fromWindow, 1).Ok);
        const ToolRun r = runSmftool({"edit", in, fromTool, "longer"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(readFileBytes(fromWindow).toHex().toStdString(), readFileBytes(fromTool).toHex().toStdString());
        EXPECT_EQ(resetsIn(readFileBytes(fromWindow)), oneDrumMarker);

        // Reopened: strip 2 is not in use, and one more measure keeps one marker.
        ASSERT_TRUE(p.form->OpenChosenFile(fromWindow));
        EXPECT_FALSE(p.ctx->song.MidiData[1].Active);
        EXPECT_TRUE(p.ctx->song.MidiData[0].Active);
        EXPECT_TRUE(p.ctx->song.MidiData[9].Active);
        EXPECT_EQ(p.ctx->song.MidiTrack[2].TrkMidiIndex, 9);
        if (earlier) ASSERT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("edit_menu_longer_reopened"))));
        p.form->EditMenu->Item(EditTool::MidiLonger)->trigger();
        ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, again, 1).Ok);
        EXPECT_EQ(resetsIn(readFileBytes(again)), oneDrumMarker);
    }
}
