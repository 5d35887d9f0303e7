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
#include "tools/PianoAndDrumsSong.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;

namespace {

// (track, status) of every Reset All Controllers in the file.
std::vector<std::pair<int, int>> resetsIn(const QByteArray& file)
{
    std::vector<std::pair<int, int>> found;
    for (const ScannedReset& r : resetsOf(scanSmf(file))) found.emplace_back(r.track, r.status);
    return found;
}

}  // namespace

TEST(EditMenuLonger, TheMenuSavesWhatSmftoolSavesAndStrip2StaysUnused)
{
    const std::vector<std::pair<int, int>> oneDrumMarker{{2, 0xB9}};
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
