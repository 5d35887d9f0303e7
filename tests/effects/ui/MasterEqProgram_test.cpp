// The master EQ window in the program, first shown by the Genos panel's
// Eq button after a song is open: it shows the song's master EQ at
// once, as smftool's "effects show --master-eq" does, in both languages.
#include "app/ui/EffectPanel.h"
#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/MasterEqWindow.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;

TEST(MasterEqProgram, FirstOpeningShowsTheLoadedSong)
{
    QTemporaryDir dir;
    const QString song = dir.filePath("plain.mid");
    const QByteArray corpus =
        testutil::readFileBytes(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"));
    ASSERT_FALSE(corpus.isEmpty());
    ASSERT_TRUE(testutil::writeFileBytes(song, corpus));
    for (const char* lang : {"en", "de"}) {
        SCOPED_TRACE(lang);
        const bool german = QLatin1String(lang) == QLatin1String("de");
        windowtest::Program p(lang);
        p.ctx->MidiRouting[0].InstrumValue = 87;
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.YamahaDSPsEnabled = true;
        p.ctx->settings.YamahaMasterEQ = true;
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        auto* eq = p.form->findChild<TStripButton*>(QStringLiteral("Btn_GenosMasterEQ"));
        ASSERT_NE(eq, nullptr);
        ASSERT_TRUE(eq->isVisible());
        QTest::mouseClick(eq, Qt::LeftButton);
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
        auto* w = dynamic_cast<MasterEqWindow*>(p.ctx->effectWindows->Find(EffectModelId::Genos, EffectWindowKind::MasterEQ));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->typeLabel()->text(), german ? QStringLiteral("EQ Typ") : QStringLiteral("Effect type"));
        // "Flat": band 1 shelving at 80Hz with its Q off, band 2 at 250Hz.
        EXPECT_EQ(w->dspName()->text(), QStringLiteral("Flat"));
        const struct {
            int n, value;
            const char* text;
            bool enabled;
        } rows[] = {{1, 64, "+0dB", true},  {2, 12, "80Hz", true},   {3, 7, "----", false},
                    {4, 0, "shelv", true},  {19, 22, "250Hz", true}, {20, 7, "0.7", true}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.n);
            EXPECT_EQ(w->valueLabel(r.n)->text().replace(u',', u'.'), QLatin1String(r.text));
            EXPECT_EQ(w->slider(r.n)->Value(), r.value);
            EXPECT_EQ(w->slider(r.n)->isEnabled(), r.enabled);
            EXPECT_EQ(w->valueLabel(r.n)->isEnabled(), r.enabled);
        }
        EXPECT_TRUE(w->grab().save(windowtest::artifact(QStringLiteral("MasterEq_Genos_first_%1").arg(QLatin1String(lang)))));
        // Opening the song showed it; nothing was written since.
        EXPECT_FALSE(p.ctx->doc.SongChanged);
        w->hide();
        // A song whose master EQ is in use (type 1 on, band 1 at 70): shown at once as well.
        const QString mellow = dir.filePath("mellow.mid");
        ASSERT_TRUE(testutil::writeFileBytes(
            mellow, testutil::withSysexMessages(corpus, {{0, {testutil::hexText("43104C02400001F7"),
                                                               testutil::hexText("43104C02400146F7")}}}, {})));
        ASSERT_TRUE(p.form->OpenChosenFile(mellow));
        QTest::mouseClick(eq, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->dspName()->text(), QStringLiteral("Mellow"));
        EXPECT_EQ(w->valueLabel(1)->text(), QStringLiteral("+6dB"));
        EXPECT_EQ(w->slider(1)->Value(), 70);
        w->hide();
    }
}
