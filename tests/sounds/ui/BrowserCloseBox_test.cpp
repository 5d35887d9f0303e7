// The close box of a sound browser in the running program, on a melodic
// strip and on the drum strip of channel 10: after two rows are tried the
// window is closed by its close box. Strip, song, output and the sound
// window's row then name one sound: the opening one in the browsers whose
// clicks write nothing into the song (the visit ends as with Esc), the last
// tried one in those whose clicks write it. Either way a drum editor on the
// channel has its page switch back and names the kit the song holds.
#include "support/WindowTestUtil.h"
#include "support/TestUtil.h"
#include "sounds/SoundsTestUtil.h"

#include "app/AppContext.h"
#include "app/ui/EditMenu.h"
#include "editors/ui/DrumEditorForm.h"
#include "playback/MidiPlayer.h"
#include "sounds/ProgramNames.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/StripSound.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/PatchesForm.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <vector>

using namespace vlx;
using namespace testutil;

namespace browserclosebox {

constexpr int kMelodic = 0;
constexpr int kDrums = 9;

// Tempo track, a piano with its bank selects on channel 1, and a drum part
// on channel 10 (bank `kitMsb`, program 0) playing 25 notes: two pages in
// the drum editor.
QByteArray closeBoxSong(int kitMsb)
{
    const QByteArray piano = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 0}) +
                             ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot();
    QByteArray drums = ev(0, {0xB9, 0, kitMsb}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
    for (int n = 35; n < 60; ++n) drums += ev(0, {0x99, n, 100}) + ev(48, {0x89, n, 0});
    drums += eot();
    return header(1, 3, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano) + chunk(drums);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lists the window shows, left to right.
std::vector<QListWidget*> shownLists(QWidget& w)
{
    std::vector<QListWidget*> lists;
    for (QListWidget* l : w.findChildren<QListWidget*>())
        if (l->isVisible()) lists.push_back(l);
    std::sort(lists.begin(), lists.end(),
              [&w](QListWidget* a, QListWidget* b) { return a->mapTo(&w, QPoint()).x() < b->mapTo(&w, QPoint()).x(); });
    return lists;
}

// The list whose rows are sounds: the one right of the categories (the only
// one where the window shows a single list).
QListWidget* soundList(QWidget& w)
{
    const std::vector<QListWidget*> lists = shownLists(w);
    if (lists.empty()) return nullptr;
    return lists.size() > 1 ? lists[1] : lists[0];
}

// Clicks two rows other than the current one, the last ones of the list, as
// the user does.
void clickTwoRows(QListWidget* list)
{
    ASSERT_NE(list, nullptr);
    std::vector<int> rows;
    for (int r = list->count() - 1; r >= 0 && rows.size() < 2; --r)
        if (r != list->currentRow()) rows.push_back(r);
    ASSERT_EQ(rows.size(), 2u) << list->objectName().toStdString();
    for (int r : rows) {
        list->setCurrentRow(r);
        emit list->itemClicked(list->item(r));
    }
}

// The last bank select MSB, LSB and program change sent on `channel`.
struct LastSent {
    std::optional<int> Msb, Lsb, Program;
};
LastSent lastSent(playertest::Recorder& rec, int channel)
{
    LastSent l;
    for (const QByteArray& b : rec.bytes()) {
        if (b.size() < 2) continue;
        const int status = uint8_t(b[0]);
        if (status == (0xC0 | channel)) l.Program = uint8_t(b[1]);
        if (status == (0xB0 | channel) && b.size() >= 3 && uint8_t(b[1]) == 0) l.Msb = uint8_t(b[2]);
        if (status == (0xB0 | channel) && b.size() >= 3 && uint8_t(b[1]) == 32) l.Lsb = uint8_t(b[2]);
    }
    return l;
}

TEST(BrowserCloseBox, StripSongOutputAndRowNameOneSound)
{
    struct Case {
        int code;
        const char* model;
        bool writes;  // the browser's clicks write the song
        int kitMsb;   // the drum part's bank in the song
    };
    const Case cases[] = {
        {0, "GM Soundset", false, 0},
        {19, "Yamaha XG Soundset", false, 127},
        {36, "Korg Pa60/Pa80", false, 120},
        {71, "Roland Integra-7", false, 86},
        {25, "Roland fantom XR", false, 86},
        {10, "Ketron SD1", false, 0},
        {24, "Korg i30", false, 0},
        {16, "GM2 Soundset", true, 120},
        {82, "Korg Pa4X Musikant", true, 120},
        {1, "Roland SC-88Pro", true, 0},
        {78, "Korg Kronos", true, 62},
        {69, "Yamaha Motif XF", true, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(c.model).arg(c.code).toStdString());
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = c.code;
        p.ctx->MidiRouting[0].Instrument = QString::fromLatin1(c.model);
        const QString path = p.dir.filePath(QStringLiteral("closebox.mid"));
        soundtest::writeFile(path, closeBoxSong(c.kitMsb));
        ASSERT_TRUE(p.form->OpenChosenFile(path));
        ASSERT_TRUE(p.ctx->LastLoad.DrumEditors[0].Enabled);
        p.form->EditMenu->Item(EditTool::DrumEditor1)->trigger();
        TDrumEditorForm* drums = DrumEditorWindow(0);
        ASSERT_NE(drums, nullptr);
        ASSERT_EQ(drums->DrumMidiChannel, kDrums);
        ASSERT_TRUE(drums->Switch->isVisible()) << "more than 20 drum notes: two pages";
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->show();
        TMidiPlayer& player = *p.ctx->Player;

        // The melodic strip with the ports held open (every choice sounds at
        // once), the drum strip with the song stopped and the ports closed
        // (every choice waits for the next start).
        for (const int strip : {kMelodic, kDrums}) {
            const bool kit = strip == kDrums;
            SCOPED_TRACE(kit ? "channel 10, kits waiting" : "melodic strip, sent at once");
            player.Options.GrabMidiDriver = !kit;
            p.ctx->settings.GrabMidiDriver = !kit;
            const QString before = p.dir.filePath(QStringLiteral("before%1.mid").arg(strip));
            ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, before, 1).Ok);
            const QString rowBefore = sounds->L_Patch[size_t(strip)]->text();
            const QString kitBefore = drums->DrumSetName;
            p.rec.clear();

            sounds->L_Patch00DblClick(strip);
            BrowserWindowFrame* w = sounds->windowOf(c.code);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            BrowserFrame& b = w->frame();
            ASSERT_EQ(b.Policy.WritesAtOnce, c.writes) << "the set's write flag";
            QListWidget* list = kit ? w->findChild<QListWidget*>(QStringLiteral("LB_Drums")) : soundList(*w);
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(list->isVisible());
            ASSERT_NO_FATAL_FAILURE(clickTwoRows(list));
            ASSERT_TRUE(b.differsFromBackup()) << "the rows tried another sound";
            if (kit) {
                EXPECT_NE(drums->DrumSetName, kitBefore);
                EXPECT_FALSE(drums->Switch->isEnabled()) << "held while kits are tried";
            }
            const StripSound tried{b.CC00, b.CC32, b.Patch};

            w->close();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(sounds->DisplayedMidiIndex(), -1);
            const QString after = p.dir.filePath(QStringLiteral("after%1.mid").arg(strip));
            ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, after, 1).Ok);
            const StripSound song = ReadStripSound(p.ctx->song, strip);
            if (c.writes) {
                EXPECT_FALSE(fileBytes(after) == fileBytes(before)) << "the song holds the tried sound";
                EXPECT_EQ(song.Program, tried.Program);
                if (song.Msb >= 0) EXPECT_EQ(song.Msb, int(tried.Msb));
            } else {
                EXPECT_TRUE(fileBytes(after) == fileBytes(before)) << "the song byte for byte as it was";
            }

            // The output has the song's sound last: sent, or waiting for the start.
            if (!kit) {
                const LastSent sent = lastSent(p.rec, strip);
                ASSERT_TRUE(sent.Program.has_value());
                EXPECT_EQ(*sent.Program, song.Program);
                if (sent.Msb) EXPECT_EQ(*sent.Msb, song.Msb);
                if (sent.Lsb) EXPECT_EQ(*sent.Lsb, song.Lsb);
            } else {
                const TRealtimeChannel& r = player.Realtime[size_t(strip)];
                EXPECT_EQ(r.Patch, song.Program);
                if (r.Ctrl[0] >= 0) EXPECT_EQ(r.Ctrl[0], song.Msb);
                if (r.Ctrl[32] >= 0) EXPECT_EQ(r.Ctrl[32], song.Lsb);
                EXPECT_TRUE(lastSent(p.rec, strip).Program == std::nullopt) << "nothing left the closed port";
            }

            // The sound window's row names the song's sound.
            const QString row = sounds->L_Patch[size_t(strip)]->text();
            if (c.writes)
                EXPECT_EQ(row, StripPatchName(*p.ctx->soundNames, p.ctx->song, strip, c.code));
            else
                EXPECT_EQ(row, rowBefore);

            // The drum editor's page switch works again, on the kit the song holds.
            EXPECT_TRUE(drums->Switch->isEnabled());
            if (kit) {
                if (c.writes) EXPECT_NE(drums->DrumSetName, kitBefore) << "the tried kit stays named";
                else EXPECT_EQ(drums->DrumSetName, kitBefore) << "the opening kit named again";
                const QString shown = drums->DrumSetName;
                const TMidiChannelData& d = p.ctx->song.MidiData[size_t(kDrums)];
                drums->ForceUpdate = true;
                drums->UpdateDrumsNames(int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
                EXPECT_EQ(drums->DrumSetName, shown) << "the kit of the song";
                const int page = drums->Page;
                drums->Switch->click();
                EXPECT_NE(drums->Page, page);
                EXPECT_TRUE(drums->grab().save(windowtest::artifact(QStringLiteral("close_box_drum_editor_%1").arg(c.code))));
            }
        }
    }
}

// Only the close box ends a visit as Esc does. A browser that hides because
// it opens for another strip undoes nothing of the strip it served: that
// strip's tried sound stays at the output; the close box then gives back
// the opening sound of the strip it serves now, and only of that one.
TEST(BrowserCloseBox, AnOpeningForAnotherStripUndoesNothing)
{
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    const QString path = p.dir.filePath(QStringLiteral("closebox.mid"));
    soundtest::writeFile(path, closeBoxSong(127));
    ASSERT_TRUE(p.form->OpenChosenFile(path));
    p.ctx->Player->Options.GrabMidiDriver = true;
    p.ctx->settings.GrabMidiDriver = true;
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    const StripSound drumsOpening = ReadStripSound(p.ctx->song, kDrums);

    sounds->L_Patch00DblClick(kMelodic);
    BrowserWindowFrame* w = sounds->windowOf(19);
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_NO_FATAL_FAILURE(clickTwoRows(soundList(*w)));
    const int tried = w->frame().Patch;
    ASSERT_NE(tried, ReadStripSound(p.ctx->song, kMelodic).Program);

    sounds->L_Patch00DblClick(kDrums);
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->frame().MidiIndex, kDrums);
    EXPECT_EQ(lastSent(p.rec, kMelodic).Program, tried) << "the first strip keeps its tried sound";
    ASSERT_NO_FATAL_FAILURE(clickTwoRows(w->findChild<QListWidget*>(QStringLiteral("LB_Drums"))));
    p.rec.clear();

    w->close();
    EXPECT_EQ(lastSent(p.rec, kMelodic).Program, std::nullopt) << "nothing goes to the first strip";
    const LastSent drums = lastSent(p.rec, kDrums);
    EXPECT_EQ(drums.Program, drumsOpening.Program);
    EXPECT_EQ(drums.Msb, drumsOpening.Msb);
}

}  // namespace browserclosebox
