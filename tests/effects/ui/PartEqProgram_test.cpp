// The part EQ window in the program: made by the set-up for the Yamaha
// arrangers and the Korg Pa700 and Pa1000, its "Equalizer" label enabled, the active strip's part shown
// when a song opens and whenever another strip becomes active (nothing
// written or sent), named anew after an exchange of channels; and the track
// copy's part EQ through smftool.
#include "app/ui/EffectPanel.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "effects/ui/PartEqWindow.h"
#include "effects/ui/SongEventWindow.h"
#include "mixer/ui/MixerPanel.h"
#include "sounds/SoundsTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/WindowTestUtil.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;

namespace {

PartEqWindow* peqWindow(AppContext& ctx, int code)
{
    const EffectModelDesc* m = EffectModel(code);
    return m ? dynamic_cast<PartEqWindow*>(ctx.effectWindows->Find(m->Id, EffectWindowKind::MultiPart)) : nullptr;
}

// The strips of the song in use, lowest first.
std::vector<int> peqStrips(const Song& song)
{
    std::vector<int> s;
    for (int i = 0; i < 16; ++i)
        if (song.MidiData[size_t(i)].Active) s.push_back(i);
    return s;
}

}  // namespace

TEST(PartEqProgram, TheWindowFollowsTheActiveStrip)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    for (const int code : {9, 87}) {
        SCOPED_TRACE(code);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.YamahaDSPsEnabled = true;
        ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
        PartEqWindow* w = peqWindow(*p.ctx, code);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(p.form->L_TrackEqualizer->isEnabled());
        EXPECT_TRUE(p.form->L_TrackEqualizer->toolTip().isEmpty());
        EXPECT_FALSE(w->isVisible());

        const std::vector<int> strips = peqStrips(p.ctx->song);
        ASSERT_GE(strips.size(), 2u);
        const int first = strips[0], second = strips[1];
        const QString prefix = QStringLiteral("Ch %1 - ").arg((p.ctx->song.MidiData[size_t(first)].MidiChannel & 15) + 1);
        EXPECT_TRUE(w->channelLabel()->text().startsWith(prefix)) << w->channelLabel()->text().toStdString();

        // The second strip's part edited, then the first made active again:
        // the window shows each part's own values and writes nothing.
        p.form->Mixer->SetMidiChannel(second);
        const int ch = p.ctx->song.MidiData[size_t(second)].MidiChannel & 15;
        EXPECT_TRUE(w->channelLabel()->text().startsWith(QStringLiteral("Ch %1 - ").arg(ch + 1)));
        w->controller().SetValue(PartEqController::kBassGain, 90);
        EXPECT_EQ(w->valueLabel(1)->text(), "+5" + QLocale::system().decimalPoint() + "2dB");
        p.ctx->doc.SongChanged = false;
        p.form->Mixer->SetMidiChannel(first);
        EXPECT_EQ(w->valueLabel(1)->text(), "+0" + QLocale::system().decimalPoint() + "0dB");
        p.form->Mixer->SetMidiChannel(second);
        EXPECT_EQ(w->valueLabel(1)->text(), "+5" + QLocale::system().decimalPoint() + "2dB");
        EXPECT_FALSE(p.ctx->doc.SongChanged);

        // The Equalizer label shows it with the arrows on row 1.
        w->controller().ActiveParameter = 3;
        p.form->L_TrackEqualizerClick();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->controller().ActiveParameter, 1);

        // An exchange of the active strip's channel: the shown window names
        // the new channel, and its edits go there.
        const int target = ch == 15 ? 14 : 15;
        p.form->RedirectStripChannel(uint8_t(ch), uint8_t(target));
        ASSERT_EQ(p.ctx->mixer.ActiveMidiChannel, target);
        EXPECT_TRUE(w->channelLabel()->text().startsWith(QStringLiteral("Ch %1 - ").arg(target + 1)))
            << w->channelLabel()->text().toStdString();
        EXPECT_EQ(w->controller().channel(), target);
        w->hide();
    }
}

// copy-track N M --model CODE: the target's channel takes the source
// channel's part EQ, each message once in the saved file.
TEST(PartEqProgram, SmftoolCopyTrackCopiesThePartEq)
{
    // A song with one channel per track, strip 1 in use and strip 16 free.
    const QString song = QStringLiteral("%1/chuggachugga.mid").arg(QLatin1String(testutil::kCorpus));
    ASSERT_TRUE(QFile::exists(song));
    QTemporaryDir dir;
    const QString edited = dir.filePath("edited.mid"), copied = dir.filePath("copied.mid");
    // The first strip's part (channel 1) set, then its track copied to the free strip 16.
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", song, edited, "--model", "62", "--block", "part-eq",
                                                "--part", "1", "--bass-gain", "90", "--treble-freq", "30"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"edit", edited, copied, "copy-track", "1", "16", "--model", "62"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(copied));
    for (const char* m : {"43104C0800725AF7", "43104C080077 1EF7", "43104C080F725AF7", "43104C080F771EF7"}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(testutil::findSysex(f, testutil::hexText(QByteArray(m).replace(' ', "").constData())).size(), 1u);
    }
    // The target's other two stay off, as the source's are.
    EXPECT_TRUE(testutil::findSysex(f, testutil::hexText("43104C080F760CF7")).empty());
}

// The same on the Motif XF: the seven EQ rows travel, frequencies with both
// bytes, the output choice stays the target's.
TEST(PartEqProgram, SmftoolCopyTrackCopiesTheMotifPartEq)
{
    const QString song = QStringLiteral("%1/chuggachugga.mid").arg(QLatin1String(testutil::kCorpus));
    ASSERT_TRUE(QFile::exists(song));
    QTemporaryDir dir;
    const QString edited = dir.filePath("edited.mid"), copied = dir.filePath("copied.mid");
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", song, edited, "--model", "69", "--block", "part-eq",
                                                "--part", "1", "--bass-gain", "70", "--mid-freq", "200",
                                                "--output", "64"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"edit", edited, copied, "copy-track", "1", "16", "--model", "69"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(copied));
    for (const char* m : {"43107F1237003346F7", "43107F123700350148F7", "43107F1237001F40F7", "43107F12370F3346F7",
                          "43107F12370F350148F7"}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(testutil::findSysex(f, testutil::hexText(m)).size(), 1u);
    }
    EXPECT_TRUE(testutil::findSysex(f, testutil::hexText("43107F12370F1F40F7")).empty());
}

// The same on the Korg Pa3X: the target part's message takes the source's EQ
// data and keeps its own part byte. Strip 11's track (channel 11, part 10)
// is not the one that holds the song's setup messages.
TEST(PartEqProgram, SmftoolCopyTrackCopiesTheKorgPartEqMessage)
{
    const QString song = QStringLiteral("%1/chuggachugga.mid").arg(QLatin1String(testutil::kCorpus));
    ASSERT_TRUE(QFile::exists(song));
    QTemporaryDir dir;
    const QString edited = dir.filePath("edited.mid"), copied = dir.filePath("copied.mid");
    // Part 11's low gain -1 (sign bit 20 in byte 13, 7F in byte 15), then strip 11 copied to strip 16.
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", song, edited, "--model", "64", "--block", "part-eq",
                                                "--part", "11", "--bass-gain", "-1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"edit", edited, copied, "copy-track", "11", "16", "--model", "64"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(copied));
    for (const char* m : {"427F6000010010000A0000010020027F0300040005005AF7", "427F6000010010000F0000010020027F0300040005005AF7"}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(testutil::findSysex(f, testutil::hexText(m)).size(), 1u);
    }
    // The target part's neutral message is gone.
    EXPECT_TRUE(testutil::findSysex(f, testutil::hexText("427F6000010010000F000001000002000300040005005AF7")).empty());
}

// The Korg Pa700 and Pa1000 (Musikant) have the Korg part EQ window, titled
// by the model in the program's language: the "Equalizer" label is enabled
// and opens it, and its keys rewrite the active part's message in the song
// as on the other Pa models.
TEST(PartEqProgram, KorgPa700AndPa1000OpenTheKorgWindow)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    const struct {
        int code;
        const char* instrument;
        const char* german;
        const char* english;
        const char* shot;
    } models[] = {
        {90, "Korg Pa700", "Korg Pa700 - Spuren EQ", "Korg Pa700 - Part EQ", "korg_pa700_part_eq"},
        {91, "Korg Pa1000 (Musikant)", "Korg Pa1000 (Musikant) - Spuren EQ", "Korg Pa1000 (Musikant) - Part EQ",
         "korg_pa1000_part_eq"},
    };
    for (const auto& m : models) {
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::to_string(m.code) + (german ? " de" : " en"));
            windowtest::Program p(german ? "de" : "en");
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
            p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
            p.ctx->settings.AutoSysex = true;
            p.ctx->settings.KorgDSPsEnabled = true;
            ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
            QLabel* label = p.form->L_TrackEqualizer;
            EXPECT_FALSE(label->isHidden());
            EXPECT_TRUE(label->isEnabled());
            EXPECT_TRUE(label->toolTip().isEmpty());
            const EffectModelDesc* d = EffectModel(m.code);
            ASSERT_NE(d, nullptr);
            auto* w = dynamic_cast<SongEventWindow*>(p.ctx->effectWindows->Find(d->Id, EffectWindowKind::KorgPartEQ));
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->isVisible());
            QTest::mouseClick(label, Qt::LeftButton);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(w->captionLabel()->text(), QLatin1String(german ? m.german : m.english));

            // The active part's message as the load made it, then its low
            // gain one step down: 7F in byte 15, sign bit 20 in byte 13.
            const int part = p.ctx->mixer.ActiveMidiChannel;
            ASSERT_GE(part, 0);
            ASSERT_LE(part, 15);
            const PtrMidiEvent e = p.ctx->sysexBindings.KorgPaXXXPartEQ[size_t(part)];
            ASSERT_NE(e, nullptr);
            // The message with the part byte, then 00 00 01 00, `rest` (byte 13 to 19) and 05 00 5A F7.
            const auto message = [part](const char* rest) {
                return QByteArray::fromHex(QByteArray("427F600001001000") + QByteArray::number(part, 16).rightJustified(2, '0') +
                                           "00000100" + QByteArray(rest) + "05005AF7");
            };
            EXPECT_EQ(e->Meta, message("00020003000400"));
            QTest::keyClick(w, Qt::Key_Down);
            QTest::keyClick(w, Qt::Key_Down);
            QTest::keyClick(w, Qt::Key_Left);
            EXPECT_EQ(e->Meta, message("20027F03000400"));
            EXPECT_EQ(e->DLength, 24);
            EXPECT_TRUE(p.ctx->doc.SongChanged);
            // The longest title, the Pa1000's German one, stays whole too.
            effecttest::checkLabelsFit(*w, [](const QLabel* l) { return l->objectName().startsWith(QLatin1String("L_Row")); });
            EXPECT_TRUE(w->grab().save(windowtest::artifact(QLatin1String(m.shot) + (german ? "_de" : "_en"))));
            QTest::mouseClick(label, Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
        }
    }
}

// The Pa900 has no part EQ window: its "Equalizer" label looks greyed and
// shows no hand. A Pa900 song opened first does not keep the Pa700 and the
// Pa1000, opened after it in the same run, from getting theirs.
TEST(PartEqProgram, APa900SongFirstLeavesThePa700ItsWindow)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    for (const auto& [code, instrument] : {std::pair<int, const char*>{90, "Korg Pa700"}, {91, "Korg Pa1000 (Musikant)"}}) {
        SCOPED_TRACE(code);
        windowtest::Program p("en");
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.KorgDSPsEnabled = true;
        p.ctx->MidiRouting[0].InstrumValue = 75;
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Korg Pa900 (Musikant)");
        ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
        QLabel* label = p.form->L_TrackEqualizer;
        EXPECT_FALSE(label->isHidden());
        EXPECT_FALSE(label->isEnabled());
        EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
        EXPECT_NE(label->palette().color(QPalette::Disabled, QPalette::WindowText),
                  label->palette().color(QPalette::Active, QPalette::WindowText));
        if (code == 90) EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("pa900_equalizer_greyed"))));

        p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(instrument);
        ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
        const EffectModelDesc* d = EffectModel(code);
        ASSERT_NE(d, nullptr);
        auto* w = dynamic_cast<SongEventWindow*>(p.ctx->effectWindows->Find(d->Id, EffectWindowKind::KorgPartEQ));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(label->isEnabled());
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->captionLabel()->text(), QLatin1String(instrument) + QLatin1String(" - Part EQ"));
    }
}
