// The sound window's "Insert program change" and `smftool sounds
// insert-patch` on the same file give the same saved song: on General MIDI
// (no bank selects stay), on the Pa4X (its General MIDI sounds at bank
// 121/0) and on the Tyros 5, with the strip's first note at the start, exactly
// where the program goes, and later.
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "sounds/ui/PatchesForm.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vlx;
using namespace testutil;

namespace insertpatchsame {

// Strip 2 (channel 2) has no program change and plays its first note at
// `firstNote`; strip 1 has a piano from the start.
QByteArray songWithFirstNoteAt(int firstNote)
{
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(480, {0x80, 60, 0}) + eot(1440);
    const QByteArray t2 = ev(0, {0xB1, 7, 100}) + ev(uint32_t(firstNote), {0x91, 64, 90}) + ev(480, {0x81, 64, 0}) +
                          ev(0, {0x91, 65, 90}) + ev(480, {0x81, 65, 0}) + eot();
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(t1) + chunk(t2);
}

}  // namespace insertpatchsame

TEST(InsertPatchSmftoolSame, TheWindowAndTheToolSaveTheSameSong)
{
    constexpr int kStrip = 1;  // strip 2: the program goes to 300 + 4 x 1
    const struct {
        int code;
        const char* name;
    } models[] = {{0, "GM Soundset"}, {82, "Korg Pa4X Musikant"}, {74, "Yamaha Tyros 5"}};
    for (const auto& m : models)
        for (const int firstNote : {0, kInsertPatchPosition + 4 * kStrip, 960}) {
            SCOPED_TRACE(QStringLiteral("%1, first note at %2").arg(m.name).arg(firstNote).toStdString());
            windowtest::Program p;
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
            p.ctx->MidiRouting[0].Instrument = QLatin1String(m.name);
            const QString in = p.dir.path() + "/in.mid";
            ASSERT_TRUE(writeFileBytes(in, insertpatchsame::songWithFirstNoteAt(firstNote)));
            ASSERT_TRUE(p.form->OpenChosenFile(in));
            auto* sounds = qobject_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
            ASSERT_NE(sounds, nullptr);
            ASSERT_EQ(p.ctx->song.MidiData[kStrip].PatchEvent, nullptr);
            sounds->InsertPatchMidiIndex = kStrip;
            sounds->PM_InsertPatchClick();
            ASSERT_NE(p.ctx->song.MidiData[kStrip].PatchEvent, nullptr);
            // One name in two folders: a song without a name takes its file's.
            ASSERT_TRUE(QDir(p.dir.path()).mkpath("window") && QDir(p.dir.path()).mkpath("tool"));
            const QString fromWindow = p.dir.path() + "/window/song.mid";
            ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, fromWindow, 1).Ok);

            const QString fromTool = p.dir.path() + "/tool/song.mid";
            const ToolRun r = runSmftool({"sounds", "insert-patch", in, fromTool, "--strip", QString::number(kStrip + 1),
                                          "--model", QString::number(m.code)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(readFileBytes(fromTool).toHex(' ').toStdString(),
                      readFileBytes(fromWindow).toHex(' ').toStdString());
        }
}
