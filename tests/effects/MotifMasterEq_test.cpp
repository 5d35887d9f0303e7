// The master EQ of the Motif ES, XF and XS without a window: hand-built
// songs opened with Motif editing on, then the controller's texts, template
// bytes (43 10 7F mm 36 10 aa vv F7), live sends, button and keys against
// messages written out by hand.
#include "effects/MasterEqController.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

constexpr int kMeqES = 26, kMeqXF = 69, kMeqXS = 51;

struct MeqRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    static SettingsValues settings()
    {
        SettingsValues s;
        s.MotifDSPsEnabled = true;
        s.MotifMasterEQFX = true;
        return s;
    }
    explicit MeqRig(int code, const std::vector<std::string>& msgs = {}) : h(code, settings()), d(EffectDescriptor(code))
    {
        QByteArray t1;
        for (const std::string& m : msgs) t1 += testutil::sysex(0, hexText(m.c_str()));
        t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
        EXPECT_TRUE(h.open(effecttest::writeOneTrackSong(dir, t1))) << h.Loaded.Message.toStdString();
    }
    TMotifMasterEQ& rec() { return h.EffectRecords.of(d->Row->Id).Motif.MasterEQ; }
    MasterEqController& c()
    {
        MasterEqController& m = h.EffectRecords.of(d->Row->Id).masterEqController(h.doc, *d);
        m.edit().setOutput(&out);
        return m;
    }
};

}  // namespace

// The three editors of the data file: one layout, the XF's names at x 20,
// the XF and XS showing a song's shape before its Q.
TEST(MotifMasterEq, ThreeEditorsFromTheDataFile)
{
    ASSERT_TRUE(MasterEqEditors().Error.isEmpty()) << MasterEqEditors().Error.toStdString();
    const struct {
        const char* model;
        const char* caption;
        int nameX;
        int third;   // the third slider shown after a load
    } cases[] = {
        {"MotifES", "Motif-Rack ES - Master EQ", 21, 3},
        {"MotifXF", "Motif XF - Master EQ", 20, 4},
        {"MotifXS", "Motif-Rack XS - Master EQ", 21, 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.model);
        const MasterEqEditor* e = MasterEqEditorOf(QLatin1String(k.model));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->Motif);
        EXPECT_EQ(e->Caption, QLatin1String(k.caption));
        EXPECT_EQ(e->sliderCount(), 17);
        EXPECT_EQ(e->Width, 420);
        EXPECT_EQ(e->Height, 497);
        EXPECT_EQ(e->NameX, k.nameX);
        EXPECT_EQ(e->LoadOrder[2], k.third);
        EXPECT_TRUE(e->Presets.empty());
        EXPECT_EQ(e->slider(15)->Min, 28);
        EXPECT_EQ(e->slider(17)->Row, 399);
        EXPECT_EQ(e->slider(1)->LabelDy, 1);
        EXPECT_EQ(e->Defaults, (std::vector<int>{64, 12, 7, 0, 64, 20, 7, 64, 28, 7, 64, 44, 7, 64, 52, 7, 0}));
    }
    // A default outside its slider's range, or a load order that misses a slider, is refused.
    const QByteArray layout = "[layout m]\nsize = 420 497 425\nslider 1 = G | 3 gain 52 76 0dB\nslider 2 = F | 26 freq 4 40 80Hz\n";
    EXPECT_TRUE(ParseMasterEqTable(layout + "[M]\nlayout = m\ndefaults = 64 12\nload-order = 2 1\nflags = motif\n", "t").Error.isEmpty());
    EXPECT_FALSE(ParseMasterEqTable(layout + "[M]\nlayout = m\ndefaults = 64 3\nload-order = 1 2\nflags = motif\n", "t").Error.isEmpty());
    EXPECT_FALSE(ParseMasterEqTable(layout + "[M]\nlayout = m\ndefaults = 64 12\nload-order = 1 1\nflags = motif\n", "t").Error.isEmpty());
}

TEST(MotifMasterEq, ValueTexts)
{
    const MasterEqEditor& e = *MasterEqEditorOf(QStringLiteral("MotifXF"));
    const struct {
        int n, v;
        const char* text;
    } cases[] = {
        {1, 64, "0dB"},     {1, 70, "+6dB"},    {1, 52, "-12dB"},   {14, 76, "+12dB"},
        {2, 4, "32Hz"},     {2, 12, "80Hz"},    {2, 34, "1.0kHz"},  {2, 40, "2.0kHz"},
        {6, 14, "100Hz"},   {6, 54, "10.0kHz"}, {15, 28, "500Hz"},  {15, 58, "16.0kHz"},
        {2, 61, "61Hz"},    {3, 7, "0.7"},      {16, 120, "12.0"},  {3, 0, "----"},
        {4, 0, "shelv"},    {17, 1, "peak"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(MasterEqValueText(e, k.n, k.v, u'.'), QLatin1String(k.text)) << k.n << " " << k.v;
    EXPECT_EQ(MasterEqValueText(e, 7, 15, u','), QStringLiteral("1,5"));
}

// An edit writes the row's byte, goes on away from the default and off at
// it, is sent either way and lights the button while any row is on.
TEST(MotifMasterEq, EditBytesSendsAndButton)
{
    const struct {
        int code;
        const char* on;
        const char* off;
    } cases[] = {
        {kMeqES, "43107F0036100046F7", "43107F0036100040F7"},
        {kMeqXF, "43107F1236100046F7", "43107F1236100040F7"},
        {kMeqXS, "43107F0336100046F7", "43107F0336100040F7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        MeqRig rig(k.code);
        MasterEqController& c = rig.c();
        ASSERT_TRUE(c.hasTrack());
        rig.h.doc.SongChanged = false;
        EXPECT_TRUE(c.SetValue(1, 70));
        EXPECT_EQ(rig.rec().Parameter[0]->Meta, hexText(k.on));
        EXPECT_EQ(rig.rec().Parameter[0]->DLength, 9);
        EXPECT_TRUE(c.buttonOn());
        EXPECT_TRUE(rig.h.doc.SongChanged);
        EXPECT_TRUE(c.SetValue(1, 64));
        EXPECT_EQ(rig.rec().Parameter[0]->Meta, hexText(k.off));
        EXPECT_EQ(rig.rec().Parameter[0]->DLength, 0);
        EXPECT_FALSE(c.buttonOn());
        EXPECT_EQ(rig.out.Sent, (std::vector<QByteArray>{hexText(k.on), hexText(k.off)}));
        EXPECT_EQ(c.buttonHint(), QStringLiteral("Master EQ"));
    }
    // The frequency of band 5 at its address 11; the double click restores 52 and switches it off.
    MeqRig rig(kMeqES);
    MasterEqController& c = rig.c();
    EXPECT_TRUE(c.SetValue(15, 58));
    EXPECT_EQ(rig.rec().Parameter[14]->Meta, hexText("43107F003610113AF7"));
    EXPECT_EQ(c.slider(15).Text, QStringLiteral("16.0kHz"));
    EXPECT_TRUE(c.ResetToDefault(15));
    EXPECT_EQ(rig.rec().Parameter[14]->DLength, 0);
    EXPECT_FALSE(c.ResetToDefault(15));
}

// Shelving dashes the Q, moves it to 7 (written, so off) and disables it;
// peaking shows and enables it. The arrow keys still step a disabled Q.
TEST(MotifMasterEq, ShapeCouplesItsQ)
{
    MeqRig rig(kMeqES);
    MasterEqController& c = rig.c();
    EXPECT_EQ(c.slider(3).Text, QStringLiteral("0.7"));
    EXPECT_FALSE(c.slider(3).Enabled);
    EXPECT_TRUE(c.SetValue(4, 1));
    EXPECT_TRUE(c.slider(3).Enabled);
    EXPECT_EQ(c.slider(3).Text, QStringLiteral("0.7"));
    EXPECT_TRUE(c.SetValue(3, 10));
    EXPECT_EQ(rig.rec().Parameter[2]->DLength, 9);
    EXPECT_TRUE(c.SetValue(4, 0));
    EXPECT_EQ(c.slider(3).Value, 7);
    EXPECT_EQ(c.slider(3).Text, QStringLiteral("0.7"));
    EXPECT_FALSE(c.slider(3).Enabled);
    EXPECT_EQ(rig.rec().Parameter[2]->Meta, hexText("43107F0036100207F7"));
    EXPECT_EQ(rig.rec().Parameter[2]->DLength, 0);
    EXPECT_EQ(rig.rec().Parameter[3]->DLength, 0);

    c.ActiveParameter = 3;
    EXPECT_TRUE(c.StepActive(+1));
    EXPECT_EQ(rig.rec().Parameter[2]->Meta, hexText("43107F0036100208F7"));
    EXPECT_EQ(rig.rec().Parameter[2]->DLength, 9);
    EXPECT_EQ(c.slider(3).Text, QStringLiteral("0.8"));
}

// The reset before a song is shown sets each shape before its Q: a shelving
// band's Q reads "0.7" where the reset moves it back to 7 (and after the
// first open, where it moves there from no value), "----" where it stood at
// 7 already; it stays disabled either way and nothing is written.
TEST(MotifMasterEq, ResetSetsEachShapeBeforeItsQ)
{
    const struct {
        const char* name;
        int code;
        int shape, q, qBefore;   // the band's shape and Q rows, its Q before the reset (0: as opened)
        const char* text;
    } cases[] = {
        {"ES band 1 as opened", kMeqES, 4, 3, 0, "0.7"},
        {"XF band 5 as opened", kMeqXF, 17, 16, 0, "0.7"},
        {"ES band 1 peaking at Q 10", kMeqES, 4, 3, 10, "0.7"},
        {"XS band 5 peaking at Q 10", kMeqXS, 17, 16, 10, "0.7"},
        {"XF band 1 peaking at Q 7", kMeqXF, 4, 3, 7, "----"},
        {"ES band 5 peaking at Q 7", kMeqES, 17, 16, 7, "----"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        MeqRig rig(k.code);
        MasterEqController& c = rig.c();
        if (k.qBefore) {
            EXPECT_TRUE(c.SetValue(k.shape, 1));
            c.SetValue(k.q, k.qBefore);
            rig.h.doc.SongChanged = false;
            c.ResetSliders();
        }
        EXPECT_EQ(c.slider(k.shape).Text, QStringLiteral("shelv"));
        EXPECT_EQ(c.slider(k.q).Value, 7);
        EXPECT_EQ(c.slider(k.q).Text, QLatin1String(k.text));
        EXPECT_FALSE(c.slider(k.q).Enabled);
        if (k.qBefore) EXPECT_FALSE(rig.h.doc.SongChanged);
    }
}

// No row is active from creation; Down selects row 1, Up stays there, Down
// stops at 17. The wheel turned away lowers, and does nothing with Shift
// or the left button held.
TEST(MotifMasterEq, KeysAndWheel)
{
    MeqRig rig(kMeqXS);
    MasterEqController& c = rig.c();
    EXPECT_EQ(c.ActiveParameter, 0);
    EXPECT_FALSE(c.StepActive(+1));
    c.MoveActive(true);
    EXPECT_EQ(c.ActiveParameter, 1);
    c.MoveActive(false);
    EXPECT_EQ(c.ActiveParameter, 1);
    for (int i = 0; i < 20; ++i) c.MoveActive(true);
    EXPECT_EQ(c.ActiveParameter, 17);

    EXPECT_FALSE(c.Wheel(1, 120, true, false));
    EXPECT_FALSE(c.Wheel(1, 120, false, true));
    EXPECT_EQ(c.slider(1).Value, 64);
    EXPECT_TRUE(c.Wheel(1, 120, false, false));
    EXPECT_EQ(c.slider(1).Value, 63);
    EXPECT_TRUE(c.Wheel(1, -120, false, false));
    EXPECT_EQ(c.slider(1).Value, 64);
    EXPECT_TRUE(c.SetValue(1, 52));
    EXPECT_FALSE(c.Wheel(1, 120, false, false));
}

// A song's values are shown, on or off, clamped to the sliders, and
// nothing is written back, sent or marked changed; a message too short
// for its value byte counts as not set.
TEST(MotifMasterEq, LoadSetsTheSongValuesAsEdits)
{
    MeqRig rig(kMeqES, {"43107F0036100046F7", "43107F0036100164F7", "43107F0036100402F7", "43107F00361005F7"});
    // The open wrote the song's values back as the sliders hold them.
    EXPECT_TRUE(rig.h.doc.SongChanged);
    EXPECT_EQ(rig.rec().Parameter[1]->Meta, hexText("43107F0036100128F7"));
    MasterEqController& c = rig.c();
    rig.h.doc.SongChanged = false;
    rig.out.Sent.clear();
    c.LoadFromTrack();
    EXPECT_EQ(c.slider(1).Value, 70);
    EXPECT_EQ(c.slider(1).Text, QStringLiteral("+6dB"));
    EXPECT_EQ(c.slider(2).Value, 40);   // 100 held at the top of 4..40, and written so
    EXPECT_EQ(rig.rec().Parameter[1]->Meta, hexText("43107F0036100128F7"));
    EXPECT_EQ(c.slider(5).Value, 52);
    EXPECT_EQ(c.slider(6).Value, 20);   // the short message
    EXPECT_TRUE(c.buttonOn());
    // Each slider that moved from its default ran the edit: sent, the song changed.
    EXPECT_EQ(rig.out.Sent, (std::vector<QByteArray>{hexText("43107F0036100046F7"), hexText("43107F0036100128F7"),
                                                     hexText("43107F0036100434F7")}));
    EXPECT_TRUE(rig.h.doc.SongChanged);
    for (int n : {1, 2, 5}) EXPECT_GT(rig.rec().Parameter[size_t(n - 1)]->DLength, 0) << n;

    // The reset of the next build shows the defaults, writing nothing.
    rig.h.doc.SongChanged = false;
    c.ResetSliders();
    EXPECT_EQ(c.slider(1).Value, 64);
    EXPECT_EQ(c.slider(1).Text, QStringLiteral("0dB"));
    EXPECT_EQ(rig.rec().Parameter[0]->DLength, 9);
    EXPECT_FALSE(rig.h.doc.SongChanged);
}

// A song value outside its row's range: the open holds it at the range's
// end, writes that back, switches the event on and marks the song changed,
// on every rack; a value the slider takes at its default leaves its event
// as the song brought it and the song unchanged.
TEST(MotifMasterEq, OpenWritesBackWhatItClamps)
{
    const struct {
        const char* name;
        int code;
        const char* song;   // the song's message
        int row;
        int shown;
        const char* saved;  // the template after the open
        bool changed;
    } cases[] = {
        {"ES frequency 1 above its range", kMeqES, "43107F0036100164F7", 2, 40, "43107F0036100128F7", true},
        {"XF frequency 1 above its range", kMeqXF, "43107F1236100164F7", 2, 40, "43107F1236100128F7", true},
        {"XS frequency 1 above its range", kMeqXS, "43107F0336100164F7", 2, 40, "43107F0336100128F7", true},
        {"ES frequency 2 below its range", kMeqES, "43107F0036100503F7", 6, 14, "43107F003610050EF7", true},
        {"XF frequency 5 above its range", kMeqXF, "43107F1236101146F7", 15, 58, "43107F123610113AF7", true},
        {"XS gain 3 below its range", kMeqXS, "43107F0336100810F7", 8, 52, "43107F0336100834F7", true},
        {"ES Q 1 at 0", kMeqES, "43107F0036100200F7", 3, 1, "43107F0036100201F7", true},
        {"XF shape 5 above its range", kMeqXF, "43107F1236101305F7", 17, 1, "43107F1236101301F7", true},
        {"XS gain 1 within its range", kMeqXS, "43107F0336100046F7", 1, 70, "43107F0336100046F7", true},
        {"ES gain 1 at its default", kMeqES, "43107F0036100040F7", 1, 64, "43107F0036100040F7", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        MeqRig rig(k.code, {k.song});
        const PtrMidiEvent e = rig.rec().Parameter[size_t(k.row - 1)];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(rig.c().slider(k.row).Value, k.shown);
        EXPECT_EQ(e->Meta, hexText(k.saved));
        EXPECT_EQ(e->DLength, 9);
        EXPECT_TRUE(rig.c().buttonOn());
        EXPECT_EQ(rig.h.doc.SongChanged, k.changed);
    }
}

// Without a Motif track (editing off when the song was opened) an edit only changes its text.
TEST(MotifMasterEq, NoTrackOnlyShows)
{
    QTemporaryDir dir;
    HeadlessSong h(kMeqXF);
    ASSERT_TRUE(h.open(effecttest::writeOneTrackSong(dir, testutil::ev(0, {0x90, 60, 100}) + testutil::eot(480))));
    const EffectModelDescriptor* d = EffectDescriptor(kMeqXF);
    MasterEqController& c = h.EffectRecords.of(d->Row->Id).masterEqController(h.doc, *d);
    EXPECT_FALSE(c.hasTrack());
    h.doc.SongChanged = false;
    EXPECT_TRUE(c.SetValue(1, 70));
    EXPECT_EQ(c.slider(1).Text, QStringLiteral("+6dB"));
    EXPECT_FALSE(h.doc.SongChanged);
    EXPECT_FALSE(c.buttonOn());
}
