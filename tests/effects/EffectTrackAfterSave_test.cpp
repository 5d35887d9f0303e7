// The main output model's effect track after a save: the writers place the
// merged copies, and the track itself then takes its fixed layout again.
#include "app/SongIO.h"
#include "effects/SongEffectImport.h"

#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;

namespace {

// A format-1 song of two tracks at 480 ticks with a program change and a
// note on channel 1, both at `firstTick`.
QString writeSong(const QTemporaryDir& dir, uint32_t firstTick = 0)
{
    const QByteArray t0 = testutil::meta(0, 0x58, testutil::bytes({4, 2, 24, 8})) + testutil::eot(3840);
    const QByteArray t1 = testutil::ev(firstTick, {0xC0, 0}) + testutil::ev(0, {0x90, 60, 100}) +
                          testutil::ev(480, {0x80, 60, 0}) + testutil::eot(3360 - firstTick);
    const QString path = dir.filePath(QStringLiteral("song%1.mid").arg(firstTick));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testutil::header(1, 2, 480) + testutil::chunk(t0) + testutil::chunk(t1));
    return path;
}

std::vector<int32_t> positions(const TMyTrack& t)
{
    std::vector<int32_t> p;
    for (PtrMidiEvent e = t.TrkFirstEvent->NextEvent; e != t.TrkLastEvent; e = e->NextEvent) p.push_back(e->Position);
    return p;
}

}  // namespace

// Reset message at 20 (a format-0 save of the Motif XF: 10; earlier where
// the open brought it ahead of the song's first note), then every event
// up to the end of track 2 ticks apart from 100; the Motif XF's part
// insertions from the fourth quarter note (1920) on, every part select on.
// An order fault leaves the track as it was.
TEST(EffectTrackAfterSave, TheTrackTakesItsFixedLayoutAgain)
{
    struct Case {
        const char* what;
        int code;
        int format;
        int32_t resetTick;
        bool orderFault;
    };
    const Case cases[] = {
        // The song's note at tick 0 brought the reset there at the open.
        {"Tyros 5, format 1", 74, 1, 0, false},
        {"Tyros 5, format 0", 74, 0, 0, false},
        {"Motif XF, format 1", 69, 1, 0, false},
        {"Motif XF, format 0", 69, 0, 0, false},
        {"Tyros 5, order fault", 74, 0, 0, true},
    };
    QTemporaryDir dir;
    // The order fault's song starts after the reset setting's tick, so that
    // nothing brings the reset ahead of the effect templates.
    const QString song = writeSong(dir), lateSong = writeSong(dir, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsValues s;
        s.MotifDSPsEnabled = true;
        if (c.orderFault) {
            s.YamahaXGSxPosition = 200;
            s.YamahaDSPsFromPosition = 100;
        }
        HeadlessSong h(c.code, s);
        ASSERT_TRUE(h.open(c.orderFault ? lateSong : song)) << h.Loaded.Message.toStdString();
        TMyTrack* fx = h.doc.effectTrack();
        ASSERT_TRUE(fx && fx->TrkFirstEvent);
        const bool motif = c.code == 69;
        const TMotifInsertArray* inserts = motif ? WriterEffectsOf(h.doc, h.EffectRecords).MotifInserts : nullptr;
        ASSERT_EQ(inserts != nullptr, motif);
        // Whatever the positions were before the save.
        PtrMidiEvent lastTemplate = fx->TrkLastEvent->PrevEvent;
        lastTemplate->Position = 5;
        const std::vector<int32_t> before = positions(*fx);
        h.doc.SongChanged = false;

        const SaveResult r = h.save(c.format, dir.filePath(QStringLiteral("out%1.mid").arg(c.format)));
        EXPECT_FALSE(h.doc.SongChanged);
        if (c.orderFault) {
            EXPECT_EQ(r.status, SaveResult::OrderFault);
            EXPECT_EQ(positions(*fx), before);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        std::vector<int32_t> want{c.resetTick};
        int32_t pos = 100;
        for (PtrMidiEvent e = fx->TrkFirstEvent->NextEvent->NextEvent; e != fx->TrkLastEvent; e = e->NextEvent) {
            if (inserts && e == (*inserts)[0].PartSetControl) pos = std::max(pos, 4 * 480);
            want.push_back(pos);
            pos += 2;
        }
        EXPECT_EQ(positions(*fx), want);
        if (inserts)
            for (int p = 0; p < 16; ++p) {
                ASSERT_NE((*inserts)[size_t(2 * p)].PartSetControl, nullptr) << p;
                EXPECT_EQ((*inserts)[size_t(2 * p)].PartSetControl->DLength, 9) << p;
            }
    }
}
