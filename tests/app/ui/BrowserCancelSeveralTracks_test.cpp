// The drum channel set up on one tick in two tracks, the earlier one playing
// a note there ahead of the later one's set-up: a kit tried in strip 10's
// browser, opened with the right button on its fader (the strip becomes the
// active one, whose controller sliders take a voice's settings), with the
// voice's settings ("with effects") where the browser offers them. Whatever
// the clicks wrote (the later track's events, the settings the earlier
// track's note plays with), a visit ended by Esc, Cancel or the close box
// leaves the song byte for byte as it was opened; Old Voice then OK commits
// the chosen kit alone; OK keeps the kit's settings, copied ahead of the
// earlier track's note where that track has none of its own.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/FaderBrowser.h"
#include "app/ui/MainForm.h"
#include "core/SmfScan.h"
#include "core/SongDocument.h"
#include "mixer/StripEdit.h"
#include "mixer/ui/MixerPanel.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

using namespace vlx;
using namespace testutil;

namespace cancelseveraltracks {

constexpr int kDrums = 9;  // strip 10, MIDI channel 10
constexpr std::array<int, 7> kSettings = {71, 72, 73, 74, 91, 93, 94};

// 480 ticks a quarter, 120 beats a minute. Channel 10 set up at tick 0 in
// tracks 1 and 2 (kit 127/0/0, volume, reverb of each track's own; track 2
// also chorus), track 1 playing its first drum note at tick 0 behind its own
// set-up, track 2 a beat later. Neither sets 71..74 or 94, nor track 1 chorus.
QByteArray twoTrackDrums()
{
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    const QByteArray one = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 7, 100}) +
                           ev(0, {0xB9, 91, 19}) + ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) +
                           ev(1680, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot(1680);
    const QByteArray two = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 7, 90}) +
                           ev(0, {0xB9, 91, 30}) + ev(0, {0xB9, 93, 10}) + ev(480, {0x99, 38, 100}) +
                           ev(240, {0x89, 38, 0}) + ev(1200, {0x99, 42, 100}) + ev(240, {0x89, 42, 0}) + eot(1680);
    return header(1, 3, 480) + chunk(tempo + eot(3840)) + chunk(one) + chunk(two);
}

QByteArray corpusSong(const char* name)
{
    QFile f(QStringLiteral("%1/%2").arg(QLatin1String(kCorpus), QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Model {
    int code;
    const char* instrument;
};
const Model kGenos{87, "Yamaha Genos"};
const Model kPa4X{82, "Korg Pa4X Musikant"};
const Model kIntegra7{71, "Roland Integra-7"};

struct DrumsProgram : windowtest::Program {
    QString savePath;

    DrumsProgram() : windowtest::Program("en")
    {
        form->Prompts.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) {
            return savePath;
        };
    }
    TPatchesForm* sounds() { return faderbrowser::soundWindow(*form); }
    bool open(const Model& m, const QByteArray& song)
    {
        ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        ctx->MidiRouting[0].Instrument = QString::fromLatin1(m.instrument);
        return !song.isEmpty() && form->OpenChosenFile(apptest::writeFile(dir.filePath("song.mid"), song));
    }
    QByteArray saved(const QString& name)
    {
        savePath = dir.filePath(name);
        form->MMF_SaveFileAsFormat1Click();
        return readFileBytes(savePath);
    }
    // Strip 10's browser, opened with the right button on its fader.
    TGroupedBrowserForm* browser(const Model& m)
    {
        return dynamic_cast<TGroupedBrowserForm*>(faderbrowser::openFromFader(*form, kDrums, m.code));
    }
    void drain(TGroupedBrowserForm* w) { faderbrowser::drain(w); }
    // Another kit than the strip's, as the user clicks it: the kit list's
    // next row, else the next row of the window's last list. `wait`: until
    // the sends and writes the click queued are through.
    void chooseKit(TGroupedBrowserForm* w, int row = -1, bool wait = true)
    {
        QListWidget* list = w->LB_Drums && w->LB_Drums->isVisible() && w->LB_Drums->count() > 1 ? w->LB_Drums : nullptr;
        if (!list) {
            for (QListWidget* l : w->findChildren<QListWidget*>())
                if (l->isVisible() && l->count() > 1 && (!list || l->mapTo(w, QPoint()).x() > list->mapTo(w, QPoint()).x()))
                    list = l;
        }
        ASSERT_NE(list, nullptr) << "a list to choose from";
        if (row < 0) row = (std::max(list->currentRow(), 0) + 1) % list->count();
        soundtest::clickRow(list, row);
        if (wait) drain(w);
        ASSERT_TRUE(w->browser().differsFromBackup()) << "the click chose another kit";
    }
    int chosenRow(TGroupedBrowserForm* w)
    {
        if (w->LB_Drums && w->LB_Drums->isVisible()) return w->LB_Drums->currentRow();
        return -1;
    }
};

enum class End { Esc, Cancel, CloseBox, OldVoiceThenOk };

const char* endName(End e)
{
    switch (e) {
    case End::Esc: return "Esc";
    case End::Cancel: return "Cancel";
    case End::CloseBox: return "close box";
    case End::OldVoiceThenOk: return "Old Voice, then OK";
    }
    return "";
}

void finish(TGroupedBrowserForm* w, End e)
{
    switch (e) {
    case End::Esc: QTest::keyClick(w, Qt::Key_Escape); break;
    case End::Cancel: QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton); break;
    case End::CloseBox: w->close(); break;
    case End::OldVoiceThenOk:
        QTest::mouseClick(w->Btn_OldVoice, Qt::LeftButton);
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        break;
    }
}

// The song with kit row `row` chosen in strip 10's browser without the
// voice's settings and confirmed: what OK commits of the kit alone.
QByteArray kitAlone(const Model& m, const QByteArray& song, int row)
{
    DrumsProgram p;
    EXPECT_TRUE(p.open(m, song));
    TGroupedBrowserForm* w = p.browser(m);
    EXPECT_NE(w, nullptr);
    if (!w) return {};
    if (w->CB_WithDSP && w->CB_WithDSP->isChecked()) w->CB_WithDSP->click();
    p.chooseKit(w, row);
    QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
    p.drain(w);
    return p.saved("kit_alone.mid");
}

// The events of a file in the order a player merges them: by tick, at one
// tick by track, in a track by place.
std::vector<ScannedEvent> playingOrder(const QByteArray& file)
{
    std::vector<ScannedEvent> all;
    for (const std::vector<ScannedEvent>& t : scanSmf(file).tracks) all.insert(all.end(), t.begin(), t.end());
    std::stable_sort(all.begin(), all.end(), [](const ScannedEvent& a, const ScannedEvent& b) { return a.tick < b.tick; });
    return all;
}

// The controllers channel 10 holds at its first note.
std::map<int, int> atFirstDrumNote(const QByteArray& file)
{
    std::map<int, int> now;
    for (const ScannedEvent& e : playingOrder(file)) {
        if (e.status == 0xB9) now[uint8_t(e.data[0])] = uint8_t(e.data[1]);
        if (e.status == 0x99 && uint8_t(e.data[1]) > 0) return now;
    }
    return {};
}

struct TestSong {
    const char* what;
    QByteArray bytes;
    bool fixture;  // the small song above (its earlier track's reverb is checked)
};

std::vector<TestSong> songs()
{
    return {{"two tracks built here", twoTrackDrums(), true},
            {"slow_neasy_redfarn.mid", corpusSong("slow_neasy_redfarn.mid"), false},
            {"mighty_giant_run.mid", corpusSong("mighty_giant_run.mid"), false}};
}

// The first reverb event of track 1 (the fixture's earlier set-up track).
int earlierReverb(const QByteArray& file)
{
    const ScannedFile f = scanSmf(file);
    if (f.tracks.size() < 2) return -1;
    for (const ScannedEvent& e : f.tracks[1])
        if (e.status == 0xB9 && uint8_t(e.data[0]) == 91) return uint8_t(e.data[1]);
    return -1;
}

TEST(BrowserCancelSeveralTracks, AVisitEndedWithoutOkLeavesTheSongByteForByte)
{
    struct Case {
        Model model;
        End end;
    };
    std::vector<Case> cases;
    for (const End e : {End::Esc, End::Cancel, End::CloseBox, End::OldVoiceThenOk}) cases.push_back({kGenos, e});
    // The other families of browsers, which bring no settings: Cancel and
    // Esc; the close box where the clicks write nothing before OK.
    for (const Model& m : {kPa4X, kIntegra7})
        for (const End e : {End::Esc, End::Cancel}) cases.push_back({m, e});
    cases.push_back({kIntegra7, End::CloseBox});
    for (const TestSong& song : songs()) {
        ASSERT_FALSE(song.bytes.isEmpty()) << song.what;
        for (const Case& c : cases) {
            // The real songs on the model the fault was found on.
            if (!song.fixture && c.model.code != kGenos.code) continue;
            SCOPED_TRACE(std::string(song.what) + ", " + c.model.instrument + ", " + endName(c.end));
            DrumsProgram p;
            ASSERT_TRUE(p.open(c.model, song.bytes)) << p.messages.join(" | ").toStdString();
            const QByteArray opened = p.saved("opened.mid");
            TGroupedBrowserForm* w = p.browser(c.model);
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(p.ctx->mixer.ActiveMidiIndex, kDrums) << "the fader made strip 10 the active one";
            const bool settings = w->browser().Yamaha != nullptr;
            if (settings) ASSERT_TRUE(w->CB_WithDSP->isChecked());
            ASSERT_NO_FATAL_FAILURE(p.chooseKit(w));
            const int row = p.chosenRow(w);
            const QByteArray tried = p.saved("tried.mid");
            if (w->browser().Policy.WritesAtOnce) ASSERT_NE(tried, opened);
            // The kit's settings reached the earlier track's own reverb.
            if (song.fixture && settings) ASSERT_NE(earlierReverb(tried), 19);
            finish(w, c.end);
            p.drain(w);
            EXPECT_FALSE(w->isVisible());
            const QByteArray after = p.saved("after.mid");
            if (c.end == End::OldVoiceThenOk) {
                EXPECT_TRUE(after == kitAlone(c.model, song.bytes, row)) << "OK after Old Voice commits the kit alone";
            } else {
                EXPECT_TRUE(after == opened) << "the saved song differs from the opened one";
                if (song.fixture) EXPECT_EQ(earlierReverb(after), 19);
            }
        }
    }
}

// OK after a kit with its settings (also while the click's writes still
// wait in the browser's queue): the channel's first note, which the earlier
// track plays, gets every setting the strip plays; the earlier track's own
// reverb takes the kit's, and the chorus it lacks (the later track sets it)
// is copied ahead of its note, once.
TEST(BrowserCancelSeveralTracks, OkCopiesTheKitsSettingsAheadOfTheEarlierTracksNote)
{
    for (const TestSong& song : songs())
        for (const bool drained : {true, false}) {
            if (!drained && !song.fixture) continue;
            SCOPED_TRACE(std::string(song.what) + (drained ? "" : ", OK before the click's writes are through"));
            ASSERT_FALSE(song.bytes.isEmpty());
            DrumsProgram p;
            ASSERT_TRUE(p.open(kGenos, song.bytes)) << p.messages.join(" | ").toStdString();
            TGroupedBrowserForm* w = p.browser(kGenos);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->CB_WithDSP->isChecked());
            ASSERT_NO_FATAL_FAILURE(p.chooseKit(w, -1, drained));
            if (!drained) ASSERT_TRUE(w->browser().Yamaha->queue().Busy());
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
            p.drain(w);
            const QByteArray saved = p.saved("ok.mid");
            const std::map<int, int> first = atFirstDrumNote(saved);
            const TMidiChannelData& d = p.ctx->song.MidiData[size_t(kDrums)];
            for (const int c : kSettings) {
                const TypMidiEvent* e = d.CtrlArray[size_t(c)].CtrlEvent;
                if (!e || !e->isActive() || e->DLength == 0) continue;  // a setting the kit left alone plays nowhere
                const auto held = first.find(c);
                ASSERT_NE(held, first.end()) << "controller " << c << " at the first drum note";
                EXPECT_EQ(held->second, int(e->Value[1])) << "controller " << c;
            }
            if (!song.fixture) continue;
            EXPECT_EQ(earlierReverb(saved), int(d.CtrlArray[91].CtrlEvent->Value[1]));
            // Track 1's events at tick 0 ahead of its note.
            std::vector<int> ahead;
            const ScannedFile file = scanSmf(saved);
            for (const ScannedEvent& e : file.tracks[1]) {
                if (e.status == 0x99) break;
                if (e.status == 0xB9) ahead.push_back(uint8_t(e.data[0]));
            }
            EXPECT_EQ(std::count(ahead.begin(), ahead.end(), 93), 1) << "chorus ahead of track 1's note";
            EXPECT_EQ(first.count(93), 1u);
        }
}

}  // namespace cancelseveraltracks
