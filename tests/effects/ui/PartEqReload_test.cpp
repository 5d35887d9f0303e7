// The part EQ window after the drum splitter and the track copy changed the
// part it shows: reloaded from the templates (label, values), nothing written
// or sent by the reload; a change to another part leaves the window alone.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "editors/ui/DrumSplitterForm.h"
#include "effects/TemplateEdit.h"
#include "effects/ui/PartEqWindow.h"
#include "effects/ui/SongEventWindow.h"
#include "support/WindowTestUtil.h"
#include "tools/ui/CopyTrackForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;

namespace {

constexpr int kGenos = 87;

// A tempo track, a piano on channel 1, a bass on channel 2 and a kit on
// channel 10 playing two instruments.
QByteArray reloadSong()
{
    auto part = [](int c, int program) {
        return chunk(ev(0, {0xC0 + c, program}) + ev(0, {0xB0 + c, 7, 100}) + ev(0, {0x90 + c, 60, 100}) +
                     ev(960, {0x80 + c, 60, 0}) + eot());
    };
    return header(1, 4, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + part(0, 0) + part(1, 33) +
           chunk(ev(0, {0xB9, 7, 110}) + ev(0, {0x99, 36, 90}) + ev(0, {0x99, 38, 90}) + ev(400, {0x89, 36, 0}) +
                 ev(0, {0x89, 38, 0}) + eot());
}

struct ReloadShell {
    windowtest::Program p{"en"};
    PartEqWindow* w = nullptr;

    bool open()
    {
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(kGenos);
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.YamahaDSPsEnabled = true;
        p.ctx->settings.AutoProgChange = true;
        if (!p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", reloadSong()))) return false;
        const EffectModelDesc* m = EffectModel(kGenos);
        w = m ? dynamic_cast<PartEqWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::MultiPart)) : nullptr;
        return w != nullptr;
    }
    // The data bytes of part `part`'s templates in row order, -1 for none.
    std::array<int, 4> stored(int part) const
    {
        std::array<int, 4> v{};
        for (int row = 1; row <= 4; ++row)
            v[size_t(row - 1)] = TemplateDataByte(w->controller().templateOf(part, row),
                                                  TemplateLayout::ofHead(QByteArray::fromHex("43104C0800")));
        return v;
    }
    std::array<int, 4> shown() const
    {
        std::array<int, 4> v{};
        for (int row = 1; row <= 4; ++row) v[size_t(row - 1)] = w->controller().control(row).Value;
        return v;
    }
    QStringList texts() const
    {
        QStringList t;
        for (int row = 1; row <= 4; ++row) t << w->valueLabel(row)->text();
        return t;
    }
    int sysexSent()
    {
        int n = 0;
        for (const QByteArray& b : p.rec.bytes()) n += !b.isEmpty() && uint8_t(b[0]) == 0xF0;
        return n;
    }
};

// Runs the track copy dialog from the strip whose entry starts with
// `source` to the free strip whose entry is `dest`.
void copyTrack(ReloadShell& s, const QString& source, const QString& dest)
{
    bool ran = false;
    s.p.modal = [&](QDialog& d) {
        auto* f = qobject_cast<TCopyTrackForm*>(&d);
        if (!f) return;
        f->CB_SourceMidiChannel->setCurrentIndex(f->CB_SourceMidiChannel->findText(source, Qt::MatchStartsWith));
        f->CB_DestMidiChannel->setCurrentIndex(f->CB_DestMidiChannel->findText(dest));
        ASSERT_GT(f->CB_SourceMidiChannel->currentIndex(), 0);
        ASSERT_GT(f->CB_DestMidiChannel->currentIndex(), 0);
        f->Btn_OkClick();
        ran = true;
    };
    s.p.form->EditMenu->Item(EditTool::TrackCopy)->trigger();
    ASSERT_TRUE(ran) << s.p.messages.join(" | ").toStdString();
}

}  // namespace

// The track copy onto the strip the window shows (the main window's active
// strip, as a deleted strip leaves it) reloads the window with the copied
// part; a copy onto another strip leaves it as it was.
TEST(PartEqReload, TrackCopyReloadsOnlyForTheActiveStrip)
{
    ReloadShell s;
    ASSERT_TRUE(s.open());
    ASSERT_EQ(s.p.ctx->mixer.ActiveMidiIndex, 0);
    // The bass's part (channel 2) has its own EQ; the window shows the piano's.
    s.w->controller().SetPartEq(1, {80, 20, 50, 40});
    ASSERT_EQ(s.stored(1), (std::array<int, 4>{80, 20, 50, 40}));
    const QString label = s.w->channelLabel()->text();
    const QStringList texts = s.texts();
    ASSERT_TRUE(label.startsWith("Ch 1 - ")) << label.toStdString();

    // Onto strip 5, not the active one: the window stays.
    s.p.rec.clear();
    copyTrack(s, "2 - ", "5");
    EXPECT_EQ(s.stored(4), (std::array<int, 4>{80, 20, 50, 40}));
    EXPECT_EQ(s.w->channelLabel()->text(), label);
    EXPECT_EQ(s.texts(), texts);
    EXPECT_EQ(s.shown(), (std::array<int, 4>{64, 12, 64, 54}));
    EXPECT_EQ(s.sysexSent(), 0);

    // Onto strip 7 while the main window's active strip is that free strip:
    // the window shows channel 7 with the copied values, sending nothing.
    s.p.ctx->mixer.ActiveMidiIndex = 6;
    s.p.ctx->mixer.ActiveMidiChannel = 6;
    s.p.rec.clear();
    copyTrack(s, "2 - ", "7");
    EXPECT_EQ(s.stored(6), (std::array<int, 4>{80, 20, 50, 40}));
    EXPECT_TRUE(s.w->channelLabel()->text().startsWith("Ch 7 - ")) << s.w->channelLabel()->text().toStdString();
    EXPECT_EQ(s.shown(), (std::array<int, 4>{80, 20, 50, 40}));
    const QString point = QLocale::system().decimalPoint();
    EXPECT_EQ(s.texts(), (QStringList{"+3" + point + "2dB", "200Hz", "-2" + point + "8dB", "2.0kHz"}));
    EXPECT_EQ(s.sysexSent(), 0);
    // The reload wrote nothing back: the templates are the copied ones.
    EXPECT_EQ(s.stored(6), (std::array<int, 4>{80, 20, 50, 40}));
}

// The drum splitter's OK copies the kit's part EQ to the new strip's part;
// when that part is the one the window shows (the main window's active
// strip being that free strip) the window shows the copied values. (The
// splitter refuses a song with exchanged channels, so no other strip can
// play on that part.)
TEST(PartEqReload, DrumSplitReloadsTheShownPart)
{
    ReloadShell s;
    ASSERT_TRUE(s.open());
    s.w->controller().SetPartEq(9, {70, 8, 58, 30});
    s.p.ctx->mixer.ActiveMidiIndex = 4;
    s.p.ctx->mixer.ActiveMidiChannel = 4;
    ASSERT_EQ(s.shown(), (std::array<int, 4>{64, 12, 64, 54}));

    bool ran = false;
    s.p.modal = [&](QDialog& d) {
        auto* f = qobject_cast<TDrumSplitterForm*>(&d);
        if (!f) return;
        f->show();
        const int line = f->CB_DestMidiIndex->findText("5");
        ASSERT_GE(line, 0);
        f->CB_DestMidiIndex->setCurrentIndex(line);
        f->LB_SourceDrumInstruments->setCurrentRow(0);
        QTest::mouseClick(f->Btn_MoveInstrument, Qt::LeftButton);
        ASSERT_EQ(f->LB_DestDrumInstruments->count(), 1);
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        ran = true;
    };
    ASSERT_TRUE(s.p.form->EditMenu->Item(EditTool::DrumSplitter)->isEnabled());
    s.p.form->EditMenu->Item(EditTool::DrumSplitter)->trigger();
    ASSERT_TRUE(ran) << s.p.messages.join(" | ").toStdString();
    ASSERT_TRUE(s.p.ctx->song.MidiData[4].Active) << s.p.messages.join(" | ").toStdString();

    // What the window shows is what part 5 now holds: the kit's values.
    EXPECT_EQ(s.stored(4), (std::array<int, 4>{70, 8, 58, 30}));
    EXPECT_EQ(s.shown(), s.stored(4));
    EXPECT_EQ(s.texts()[1], "50Hz");
    EXPECT_EQ(s.texts()[3], "630Hz");
    EXPECT_TRUE(s.w->channelLabel()->text().startsWith("Ch 5 - ")) << s.w->channelLabel()->text().toStdString();
}

// Another song opened for the same model: the window shows the new song's
// part (its imported value), not what was edited in the last one.
TEST(PartEqReload, AnotherSongShowsItsOwnPart)
{
    ReloadShell s;
    ASSERT_TRUE(s.open());
    s.w->controller().SetValue(PartEqController::kBassGain, 100);
    ASSERT_EQ(s.shown()[0], 100);
    // The piano's track with the song's own bass gain of 80 for part 1.
    const QByteArray withEq = header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                              chunk(sysex(0, QByteArray::fromHex("43104C08007250F7")) + ev(0, {0xC0, 0}) +
                                    ev(0, {0x90, 60, 100}) + ev(960, {0x80, 60, 0}) + eot());
    s.p.ctx->doc.SongChanged = false;
    ASSERT_TRUE(s.p.form->OpenChosenFile(apptest::writeFile(s.p.dir.path() + "/other.mid", withEq)));
    EXPECT_EQ(s.shown(), (std::array<int, 4>{80, 12, 64, 54}));
    EXPECT_EQ(s.texts()[0], "+3" + QLocale::system().decimalPoint() + "2dB");
    EXPECT_TRUE(s.w->channelLabel()->text().startsWith("Ch 1 - "));
}

// The Korg Pa3X: the copy onto a free strip gives its part the source part's
// EQ message with its own part byte; the Korg window shows it when the copy
// went to the strip it shows, its sliders set without writing or sending.
TEST(PartEqReload, KorgTrackCopyCarriesThePartEqMessage)
{
    ReloadShell s;
    s.p.ctx->MidiRouting[0].InstrumValue = 64;
    s.p.ctx->settings.AutoSysex = true;
    s.p.ctx->settings.KorgDSPsEnabled = true;
    ASSERT_TRUE(s.p.form->OpenChosenFile(apptest::writeFile(s.p.dir.path() + "/song.mid", reloadSong())));
    const EffectModelDesc* m = EffectModel(64);
    ASSERT_NE(m, nullptr);
    auto* w = dynamic_cast<SongEventWindow*>(s.p.ctx->effectWindows->Find(m->Id, EffectWindowKind::KorgPartEQ));
    ASSERT_NE(w, nullptr);
    std::array<PtrMidiEvent, 16>& parts = s.p.ctx->sysexBindings.KorgPaXXXPartEQ;
    for (PtrMidiEvent e : parts) ASSERT_NE(e, nullptr);
    // The bass's part (channel 2): low +10, mid -6 (its sign in byte 13), high +20.
    parts[1]->Meta = hexText("427F6000010010000100000100080" "20A037A0414" "05005AF7");
    const QByteArray neutral4 = parts[4]->Meta;
    ASSERT_EQ(neutral4, hexText("427F6000010010000400000100000200030004" "0005005AF7"));
    const auto shown = [w] {
        std::array<int, 3> v{};
        for (int r = 0; r < 3; ++r) v[size_t(r)] = w->editor().row(r).Value;
        return v;
    };
    w->ShowPart(0);
    const std::array<int, 3> before = shown();

    // Onto strip 5, not the shown one: part 5's message takes the EQ data.
    s.p.rec.clear();
    copyTrack(s, "2 - ", "5");
    EXPECT_EQ(parts[4]->Meta, hexText("427F6000010010000400000100080" "20A037A0414" "05005AF7"));
    EXPECT_EQ(parts[4]->DLength, 24);
    EXPECT_EQ(parts[1]->Meta, hexText("427F6000010010000100000100080" "20A037A0414" "05005AF7"));
    EXPECT_EQ(shown(), before);

    // Onto strip 7, the strip the window shows, whose message is off: it
    // stays off, and the window shows the copied gains (high, mid, low).
    s.p.ctx->mixer.ActiveMidiIndex = 6;
    s.p.ctx->mixer.ActiveMidiChannel = 6;
    parts[6]->DLength = 0;
    copyTrack(s, "2 - ", "7");
    EXPECT_EQ(parts[6]->Meta, hexText("427F6000010010000600000100080" "20A037A0414" "05005AF7"));
    EXPECT_EQ(parts[6]->DLength, 0);
    EXPECT_EQ(w->editor().part(), 6);
    EXPECT_EQ(shown(), (std::array<int, 3>{20, -6, 10}));
    EXPECT_EQ(w->findChild<QLabel*>("L_Row1Value")->text(), "+10" + QLocale::system().decimalPoint() + "0dB");
    EXPECT_EQ(w->findChild<QLabel*>("L_Row3Value")->text(), "+5" + QLocale::system().decimalPoint() + "0dB");
    int sysex = 0;
    for (const QByteArray& b : s.p.rec.bytes()) sysex += !b.isEmpty() && uint8_t(b[0]) == 0xF0;
    EXPECT_EQ(sysex, 0);

    // Korg part EQ editing off: the copy leaves the target's message alone.
    s.p.ctx->settings.KorgDSPsEnabled = false;
    const QByteArray part8 = parts[7]->Meta;
    copyTrack(s, "2 - ", "8");
    EXPECT_EQ(parts[7]->Meta, part8);
}

// The Pa4X and the Integra-7, no part EQ window opened: the copy of the
// piano's track (the one that holds the song's set-up) leaves the parts' EQ
// messages out of the new track, and the target part's own messages take
// the piano part's EQ (the Integra-7: each element's data, checksum and on
// or off state).
TEST(PartEqReload, TrackCopyOfTheSetupTrackLeavesThePartEqMessagesOut)
{
    const struct {
        int code;
        const char* instrument;
    } models[] = {{82, "Korg Pa4X Musikant"}, {71, "Roland Integra-7"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        ReloadShell s;
        s.p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        s.p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
        s.p.ctx->settings.AutoSysex = true;
        s.p.ctx->settings.KorgDSPsEnabled = true;
        ASSERT_TRUE(s.p.form->OpenChosenFile(apptest::writeFile(s.p.dir.path() + "/song.mid", reloadSong())));
        SysexBindings& b = s.p.ctx->sysexBindings;
        const bool korg = m.code == 82;
        // Part 1's messages the test edits, and part 5's that take them.
        std::vector<std::pair<PtrMidiEvent, PtrMidiEvent>> linked;
        if (korg) {
            linked.emplace_back(b.KorgPaXXXPartEQ[0], b.KorgPaXXXPartEQ[4]);
        } else {
            // The EQ switch and the low gain.
            for (const size_t slot : {7u, 3u})
                linked.emplace_back(b.RolandIntegra7PartEQ[0][slot], b.RolandIntegra7PartEQ[4][slot]);
        }
        for (const auto& [from, to] : linked) {
            ASSERT_NE(from, nullptr);
            ASSERT_NE(to, nullptr);
        }
        // The piano's track holds them.
        const auto& tracks = s.p.ctx->song.MidiTrack;
        int holder = -1;
        for (size_t t = 0; t < tracks.size(); ++t)
            for (PtrMidiEvent e = tracks[t].TrkFirstEvent; e; e = e->NextEvent)
                if (e == linked[0].first) holder = int(t);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(tracks[size_t(holder)].TrkMidiIndex, 0);
        if (korg) {
            // Low +6 dB, mid -3 dB, high +10 dB.
            linked[0].first->Meta = hexText("427F600001001000000000010008020C037A041405005AF7");
        } else {
            // The EQ switch on, the low gain +6 dB.
            linked[0].first->Meta = hexText("411000006412180050000117F7");
            linked[1].first->Meta = hexText("411000006412180050021501F7");
            for (const auto& l : linked) l.first->DLength = 13;
        }
        const size_t before = tracks.size();
        copyTrack(s, "1 - ", "5");
        ASSERT_EQ(tracks.size(), before + 1);
        const QByteArray head = hexText(korg ? "427F600001001000" : "4110000064121800");
        for (PtrMidiEvent e = tracks.back().TrkFirstEvent; e; e = e->NextEvent)
            EXPECT_FALSE(e->Command == 0xF0 && e->Meta.startsWith(head)) << SysexHexText(e->Meta).toStdString();
        if (korg) {
            EXPECT_EQ(linked[0].second->Meta, hexText("427F600001001000040000010008020C037A041405005AF7"));
            EXPECT_EQ(linked[0].second->DLength, 24);
        } else {
            EXPECT_EQ(linked[0].second->Meta, hexText("411000006412180054000113F7"));
            EXPECT_EQ(linked[1].second->Meta, hexText("41100000641218005402157DF7"));
            for (const auto& l : linked) EXPECT_EQ(l.second->DLength, 13);
        }
    }
}
