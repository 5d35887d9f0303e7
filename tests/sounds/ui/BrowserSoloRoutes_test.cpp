// The browser's Solo box in the running program, with one strip playing a
// VST instrument: while stopped, the SC-8820's solo leaves every strip it
// mutes, the instrument's too, to an All Sound Off at the next start; the
// SC-88's solo silences each one at once on its own route.
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include "app/AppContext.h"
#include "playback/MidiPlayer.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/PatchesForm.h"

#include <QCheckBox>
#include <QFile>
#include <QTest>

using namespace vlx;

namespace browsersoloroutestest {

// Strips 1 and 5 each with a sound and one note.
QByteArray twoStripSong()
{
    using namespace testutil;
    auto strip = [](int c) {
        return ev(0, {0xB0 | c, 0, 0}) + ev(0, {0xB0 | c, 32, 2}) + ev(0, {0xC0 | c, 0}) +
               ev(480, {0x90 | c, 60, 100}) + ev(240, {0x80 | c, 60, 0});
    };
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(strip(1) + eot()) +
           chunk(strip(5) + eot());
}

TEST(BrowserSoloRoutes, StoppedSoloSilencesTheVstStripAsTheModelSays)
{
    struct Case {
        const char* name;
        int code;
        const char* instrument;
        bool atOnce;  // every muted strip gets its pair now, the instrument's on it
    };
    const Case cases[] = {
        {"SC-8820", 3, "Roland SC-8820", false},
        {"SC-88", 15, "Roland SC-88", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
        p.ctx->MidiRouting[0].Instrument = QString::fromUtf8(c.instrument);
        const QString path = p.dir.path() + "/two.mid";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(twoStripSong());
        }
        ASSERT_TRUE(p.form->OpenChosenFile(path));
        TMidiPlayer& player = *p.ctx->Player;
        ASSERT_NE(player.State, stPlaying);
        player.Options.GrabMidiDriver = false;
        p.ctx->settings.GrabMidiDriver = false;
        TMidiRouting vst;
        vst.Instrument = QString::fromUtf8(c.instrument);
        vst.InstrumValue = uint8_t(c.code);
        vst.VSTi = true;
        vst.VSTiHandle = 7;
        p.ctx->MidiRouting.push_back(vst);
        player.Realtime[5].MidiOutIndex = uint8_t(p.ctx->MidiRouting.size() - 1);
        player.VstSendMidiData = [&](uint32_t h, uint8_t s, uint8_t a, uint8_t b) {
            p.rec.add(QStringLiteral("VST%1").arg(h), playertest::msg({s, a, b}));
        };
        for (TRealtimeChannel& rt : player.Realtime) rt.SoundOff = kUnset;
        player.Output(0)->Open();  // a port left open from earlier playing, not held open

        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->L_Patch00DblClick(1);
        BrowserWindowFrame* w = sounds->windowOf(c.code);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        p.rec.clear();
        QTest::mouseClick(w->CB_Solo, Qt::LeftButton);
        ASSERT_TRUE(p.ctx->song.MidiData[1].Solo);

        // The pairs that went out, as route and channel, in strip order.
        std::vector<std::pair<QString, int>> sent;
        for (const playertest::Sent& m : p.rec.take())
            if (uint8_t(m.Bytes[1]) == 120) sent.emplace_back(m.Port, uint8_t(m.Bytes[0]) & 0x0F);
        std::vector<int> waiting;
        for (int s = 0; s < 16; ++s)
            if (player.Realtime[size_t(s)].SoundOff == 1) waiting.push_back(s);
        std::vector<std::pair<QString, int>> allPairs;
        std::vector<int> allWaiting;
        for (int s = 0; s < 16; ++s) {
            if (s == 1) continue;
            allPairs.emplace_back(s == 5 ? QStringLiteral("VST7") : QStringLiteral("Synth A"), s);
            allWaiting.push_back(s);
        }
        if (c.atOnce) {
            EXPECT_EQ(sent, allPairs);
            EXPECT_TRUE(waiting.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(waiting, allWaiting);
        }
    }
}

}  // namespace browsersoloroutestest
