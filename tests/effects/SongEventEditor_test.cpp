// The song-event editors without a window: the Sound Canvas insertion effect
// on the events the load pass makes, the Korg Pa and Integra-7 part EQ on
// messages written by hand. Every expected message and checksum below is
// worked out by hand: (128 - (sum of address and data bytes mod 128)) mod 128.
#include "effects/SongEventEditor.h"

#include "sysex/RolandScInsFx.h"
#include "sysex/SysexTestUtil.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vlx;
using sxt::hexOf;
using sxt::hx;

namespace {

struct KeptOut final : ISongEventOutput {
    bool playing = false;
    bool live = false;
    std::vector<QByteArray> sent;                       // at once, in order
    std::vector<std::pair<QByteArray, QByteArray>> kept; // for the next start
    std::vector<std::string> log;                        // live sends and pauses, in order
    bool Playing() const override { return playing; }
    bool SendLive(const QByteArray& body) override
    {
        if (live) {
            sent.push_back(body);
            log.push_back("send " + hexOf(body));
        }
        return live;
    }
    void Space(int ms) override { log.push_back("pause " + std::to_string(ms)); }
    void SendNow(const QByteArray& body) override { sent.push_back(body); }
    void Keep(const QByteArray& key, const QByteArray& body) override
    {
        std::erase_if(kept, [&](const auto& k) { return k.first == key; });
        kept.emplace_back(key, body);
    }
    std::vector<std::string> keptHex() const
    {
        std::vector<std::string> out;
        for (const auto& k : kept) out.push_back(hexOf(k.second));
        return out;
    }
    std::vector<std::string> sentHex() const
    {
        std::vector<std::string> out;
        for (const QByteArray& b : sent) out.push_back(hexOf(b));
        return out;
    }
};

// A Sound Canvas song as the load leaves it: the pass's placeholders, the
// effect off on part 1 with Stereo EQ.
struct ScRig {
    SongDocument doc;
    sxt::Pass p;
    KeptOut out;
    std::unique_ptr<SongEventEditor> ed;
    std::vector<QList<int>> tracks;
    int effects = 0;
    ScRig()
    {
        sxt::makeSong(doc.song(), 3);
        SysexContext ctx{doc.song(), p.opt, p.b};
        EXPECT_TRUE(SearchRolandSCFXInsertSysex(ctx));
        SetScInsertionFromSong(p.b);
        ed = std::make_unique<SongEventEditor>(doc, p.b, SongEventEditorDescOf(SongEventEditorKind::ScInsertion), 1, &out);
        QObject::connect(&doc.notifier(), &SongNotifier::tracksChanged, [this](const QList<int>& t) { tracks.push_back(t); });
        QObject::connect(&doc.notifier(), &SongNotifier::effectsChanged, [this](const EffectBlockRef&) { ++effects; });
    }
    int rowNamed(const char* name) const
    {
        for (int r = 0; r < ed->rowCount(); ++r)
            if (ed->row(r).Name == QLatin1String(name)) return r;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    std::string msgOf(PtrMidiEvent e) const { return e ? hexOf(e->Meta) : std::string("none"); }
};

}  // namespace

// The part assign addresses the GS block of the channel (10 is block 0, 11 to
// 16 are blocks A to F); the type message names the type. Neither marks the
// song changed.
TEST(SongEventEditor, ScPartAssignAndTypeMessages)
{
    struct Channel {
        int channel;
        const char* message;
    } channels[] = {
        {1, "41 10 42 12 40 41 22 01 5C F7"},   // 40+41+22+01 = A4: 80 - 24 = 5C
        {10, "41 10 42 12 40 40 22 01 5D F7"},  // A3: 5D
        {11, "41 10 42 12 40 4A 22 01 53 F7"},  // AD: 53
        {16, "41 10 42 12 40 4F 22 01 4E F7"},  // B2: 4E
    };
    for (const Channel& c : channels) {
        SCOPED_TRACE(c.channel);
        ScRig r;
        r.doc.SongChanged = false;
        ASSERT_TRUE(r.ed->setScChannel(c.channel));
        r.ed->setScOn(true);
        EXPECT_EQ(r.msgOf(r.p.b.RolandInsFxOnSysex), c.message);
        EXPECT_EQ(r.p.b.RolandInsFxOnSysex->DLength, 10);
        EXPECT_EQ(r.ed->scChannel(), c.channel);
        // While the effect is on, neither the channel nor the type can change.
        EXPECT_FALSE(r.ed->setScChannel(2));
        EXPECT_FALSE(r.ed->setScType(kScRotary));
        EXPECT_FALSE(r.doc.SongChanged);
    }
    struct Type {
        int type;
        const char* message;  // 40+03+00+01 = 44, plus the type byte
    } types[] = {{kScAutoWah, "41 10 42 12 40 03 00 01 21 1B F7"},
                 {kScDistortion, "41 10 42 12 40 03 00 01 11 2B F7"},
                 {kScOverdrive, "41 10 42 12 40 03 00 01 10 2C F7"},
                 {kScRotary, "41 10 42 12 40 03 00 01 22 1A F7"},
                 {kScStereoEq, "41 10 42 12 40 03 00 01 00 3C F7"}};
    for (const Type& t : types) {
        SCOPED_TRACE(t.type);
        ScRig r;
        if (t.type == kScStereoEq) ASSERT_TRUE(r.ed->setScType(kScRotary));
        r.out.kept.clear();
        r.doc.SongChanged = false;
        ASSERT_TRUE(r.ed->setScType(t.type));
        EXPECT_EQ(r.msgOf(r.p.b.RolandInsFxTypeSysex), t.message);
        EXPECT_EQ(r.out.keptHex(), std::vector<std::string>{t.message});
        EXPECT_EQ(r.ed->scType(), t.type);
        EXPECT_FALSE(r.doc.SongChanged);
    }
}

// Switched on without touching a row, only the part assign and the type go
// on; each row then writes its message with its checksum, off at the type's
// reset value, and is sent while playing.
TEST(SongEventEditor, ScRowsWriteTheirMessagesOffAtTheReset)
{
    ScRig r;
    ASSERT_TRUE(r.ed->setScType(kScRotary));
    r.ed->setScOn(true);
    SysexBindings& b = r.p.b;
    EXPECT_EQ(b.RolandInsFxOnSysex->DLength, 10);
    EXPECT_EQ(b.RolandInsFxTypeSysex->DLength, 11);
    for (int f = 0; f <= 22; ++f)
        if (PtrMidiEvent e = b.scField(ScInsFxField(f))) EXPECT_EQ(e->DLength, 0) << f;
    // The x 8 rows show the slider value; their events hold it times 8.
    const int lowAccl = r.rowNamed("Low Accl");
    EXPECT_EQ(r.ed->row(lowAccl).Value, 3);
    EXPECT_EQ(r.msgOf(b.RolandInsFxParameter[2]), "41 10 42 12 40 03 05 18 20 F7");
    EXPECT_EQ(r.ed->row(r.rowNamed("Hi Accl")).Value, 11);
    // Rotary's panorama stays off even with the effect on.
    EXPECT_FALSE(r.ed->row(r.rowNamed("Panorama")).Enabled);
    EXPECT_FALSE(r.ed->setValue(r.rowNamed("Panorama"), 70));

    r.out.playing = true;
    r.out.sent.clear();
    r.out.kept.clear();
    r.doc.SongChanged = false;
    const int reverb = r.rowNamed("Reverb");
    struct Step {
        int row, value;
        const char* message;
        bool on;
        const char* text;
    } steps[] = {
        {reverb, 38, "41 10 42 12 40 03 17 26 00 F7", true, "38"},   // 40+03+17+26 = 80: checksum 00
        {reverb, 40, "41 10 42 12 40 03 17 28 7E F7", false, "40"},  // the reset, still sent
        {lowAccl, 15, "41 10 42 12 40 03 05 78 40 F7", true, "15"},
        {lowAccl, 3, "41 10 42 12 40 03 05 18 20 F7", false, "3"},
        {r.rowNamed("Low Slow"), 120, "41 10 42 12 40 03 03 78 42 F7", true, "7.50"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        r.out.sent.clear();
        ASSERT_TRUE(r.ed->setValue(s.row, s.value));
        PtrMidiEvent e = s.row == lowAccl ? b.RolandInsFxParameter[2] : s.row == reverb ? b.RolandInsFxSendReverb
                                                                                          : b.RolandInsFxParameter[0];
        EXPECT_EQ(r.msgOf(e), s.message);
        EXPECT_EQ(e->DLength, s.on ? 10 : 0);
        EXPECT_EQ(r.out.sentHex(), std::vector<std::string>{s.message});
        EXPECT_EQ(r.ed->row(s.row).Text, QLatin1String(s.text));
    }
    EXPECT_TRUE(r.doc.SongChanged);
    EXPECT_TRUE(r.out.kept.empty());
    // The same value again is no change: nothing is sent.
    r.out.sent.clear();
    EXPECT_FALSE(r.ed->setValue(reverb, 40));
    EXPECT_TRUE(r.out.sent.empty());
    // Each edit is one value edit of the events' track and one block notice.
    EXPECT_EQ(r.tracks.back(), QList<int>{b.RolandInsFxOnTrack});
    EXPECT_EQ(r.effects, 5);

    // The speed switch: Fast is on, Slow the reset.
    r.out.sent.clear();
    ASSERT_TRUE(r.ed->toggleScSwitch());
    EXPECT_EQ(r.msgOf(b.RolandInsFxParameter[10]), "41 10 42 12 40 03 0D 7F 31 F7");
    EXPECT_EQ(b.RolandInsFxParameter[10]->DLength, 10);
    EXPECT_EQ(r.ed->scSwitchText(), QLatin1String("Fast"));
    ASSERT_TRUE(r.ed->toggleScSwitch());
    EXPECT_EQ(r.msgOf(b.RolandInsFxParameter[10]), "41 10 42 12 40 03 0D 00 30 F7");
    EXPECT_EQ(b.RolandInsFxParameter[10]->DLength, 0);
    EXPECT_EQ(r.out.sentHex(),
              (std::vector<std::string>{"41 10 42 12 40 03 0D 7F 31 F7", "41 10 42 12 40 03 0D 00 30 F7"}));
}

// The EQ Low row is parameter 10 (address 0C, "M2 Gain", reset 56) with
// Stereo EQ and parameter 17 (address 13, reset 64) with every other type.
TEST(SongEventEditor, ScEqLowRowFollowsTheType)
{
    {
        ScRig r;
        r.ed->setScOn(true);
        const int row = r.rowNamed("M2 Gain");
        ASSERT_TRUE(r.ed->setValue(row, 57));
        EXPECT_EQ(r.msgOf(r.p.b.RolandInsFxParameter[9]), "41 10 42 12 40 03 0C 39 78 F7");
        ASSERT_TRUE(r.ed->setValue(row, 56));
        EXPECT_EQ(r.msgOf(r.p.b.RolandInsFxParameter[9]), "41 10 42 12 40 03 0C 38 79 F7");
        EXPECT_EQ(r.p.b.RolandInsFxParameter[9]->DLength, 0);
        EXPECT_EQ(r.ed->row(row).Text, QLatin1String("-8dB"));
        // Stereo EQ has no switch.
        EXPECT_FALSE(r.ed->toggleScSwitch());
    }
    {
        ScRig r;
        ASSERT_TRUE(r.ed->setScType(kScOverdrive));
        r.ed->setScOn(true);
        const int row = r.rowNamed("EQ Low");
        ASSERT_TRUE(r.ed->setValue(row, 56));
        // 40+03+13+38 = 8E: 80 - 0E = 72
        EXPECT_EQ(r.msgOf(r.p.b.RolandInsFxParameter[16]), "41 10 42 12 40 03 13 38 72 F7");
        EXPECT_EQ(r.p.b.RolandInsFxParameter[16]->DLength, 10);
        EXPECT_EQ(r.ed->row(row).Text, QLatin1String("-8dB"));
        // A double-click puts the reset back.
        ASSERT_TRUE(r.ed->resetRow(row));
        EXPECT_EQ(r.p.b.RolandInsFxParameter[16]->DLength, 0);
        EXPECT_EQ(r.ed->row(row).Text, QLatin1String("+0dB"));
    }
}

// Stopped, every message waits for the next start: the latest of each event,
// in edit order; switching off waits with the part assign 00, so the module
// takes the effect off the part.
TEST(SongEventEditor, ScStoppedEditsWaitForTheStart)
{
    ScRig r;
    ASSERT_TRUE(r.ed->setScType(kScAutoWah));
    r.ed->setScOn(true);
    // The part assign, then the type: the order the module needs them in.
    EXPECT_EQ(r.out.keptHex(), (std::vector<std::string>{"41 10 42 12 40 41 22 01 5C F7", "41 10 42 12 40 03 00 01 21 1B F7"}));
    r.out.kept.clear();
    const int reverb = r.rowNamed("Reverb"), chorus = r.rowNamed("Chorus");
    ASSERT_TRUE(r.ed->setValue(reverb, 50));
    ASSERT_TRUE(r.ed->setValue(chorus, 1));
    ASSERT_TRUE(r.ed->setValue(reverb, 38));
    EXPECT_EQ(r.out.keptHex(), (std::vector<std::string>{"41 10 42 12 40 03 18 01 24 F7", "41 10 42 12 40 03 17 26 00 F7"}));
    EXPECT_TRUE(r.out.sent.empty());
    r.ed->setScOn(false);
    EXPECT_EQ(r.out.keptHex().back(), "41 10 42 12 40 41 22 00 5D F7");
    EXPECT_EQ(r.p.b.RolandInsFxOnSysex->DLength, 0);
    EXPECT_EQ(r.p.b.RolandInsFxSendReverb->DLength, 0);
    // Off, the rows take no edit.
    EXPECT_FALSE(r.ed->setValue(reverb, 60));
    // Switched on again, the edited rows come back on, the others stay off.
    r.ed->setScOn(true);
    EXPECT_EQ(r.p.b.RolandInsFxSendReverb->DLength, 10);
    EXPECT_EQ(r.p.b.RolandInsFxSendChorus->DLength, 10);
    EXPECT_EQ(r.p.b.RolandInsFxSendDelay->DLength, 0);
}

// While playing, switching the effect on sends the part assign and then
// every message of the effect that is on, the part assign first; switching
// it off sends the part assign with 00 alone.
TEST(SongEventEditor, ScSwitchWhilePlaying)
{
    ScRig r;
    ASSERT_TRUE(r.ed->setScType(kScAutoWah));
    r.ed->setScOn(true);
    ASSERT_TRUE(r.ed->setValue(r.rowNamed("Reverb"), 50));
    r.ed->setScOn(false);
    r.out.playing = true;
    r.out.sent.clear();
    r.ed->setScOn(true);
    const std::string assignOn = "41 10 42 12 40 41 22 01 5C F7";
    EXPECT_EQ(r.out.sentHex(), (std::vector<std::string>{assignOn, assignOn, "41 10 42 12 40 03 00 01 21 1B F7",
                                                         "41 10 42 12 40 03 17 32 74 F7"}));
    r.out.sent.clear();
    r.ed->setScOn(false);
    EXPECT_EQ(r.out.sentHex(), std::vector<std::string>{"41 10 42 12 40 41 22 00 5D F7"});
}

// Value texts of the Sound Canvas display kinds.
TEST(SongEventEditor, ScValueTexts)
{
    ScRig r;
    const int lowGain = r.rowNamed("Low Gain"), q = r.rowNamed("M1 Q"), freq = r.rowNamed("M1 Freq");
    struct Case {
        int row, value;
        const char* text;
    } cases[] = {{lowGain, 52, "-12dB"}, {lowGain, 64, "+0dB"}, {lowGain, 76, "+12dB"}, {q, 0, "0.5"},
                 {q, 4, "9.0"},       {freq, 72, "1600"},     {freq, 56, "1000"}};
    for (const Case& c : cases) EXPECT_EQ(r.ed->valueText(c.row, c.value), QLatin1String(c.text));
    ASSERT_TRUE(r.ed->setScType(kScAutoWah));
    const int pan = r.rowNamed("Panorama"), rate = r.rowNamed("#Rate");
    EXPECT_EQ(r.ed->valueText(pan, 0), QLatin1String("L64"));
    EXPECT_EQ(r.ed->valueText(pan, 64), QLatin1String("C"));
    EXPECT_EQ(r.ed->valueText(pan, 127), QLatin1String("R63"));
    EXPECT_EQ(r.ed->valueText(rate, 40), QLatin1String("2.05"));
    EXPECT_EQ(r.ed->valueText(rate, 6), QLatin1String("0.35"));
    EXPECT_EQ(r.ed->valueText(rate, 127), QLatin1String("10.00"));
    EXPECT_EQ(r.ed->scSwitchText(), QLatin1String("Up"));
}

namespace {

const char* const kKorgNeutral = "F0 42 7F 60 00 01 00 10 00 00 00 00 01 00 00 02 00 03 00 04 00 05 00 5A F7";

struct PartRig {
    SongDocument doc;
    SysexBindings b;
    KeptOut out;
    std::unique_ptr<SongEventEditor> ed;
    PartRig(SongEventEditorKind kind, int code)
    {
        sxt::makeSong(doc.song(), 2);
        ed = std::make_unique<SongEventEditor>(doc, b, SongEventEditorDescOf(kind), code, &out);
    }
    void bind() { ed->setPart(ed->part()); }
};

}  // namespace

// Korg: the gain's low 7 bits in its byte, its sign in a bit of byte 13
// (low 20, mid 08, high 02), the other bits kept; always on, sent live.
TEST(SongEventEditor, KorgPartEqGainsAndSigns)
{
    PartRig r(SongEventEditorKind::KorgPartEq, 64);
    PtrMidiEvent e = sxt::addSx(r.doc.song(), 1, 0, kKorgNeutral);
    e->Meta[13] = char(0x40);  // a bit that is not a sign
    r.b.KorgPaXXXPartEQ[0] = e;
    r.bind();
    r.out.live = true;
    const int high = 0, low = 2;
    ASSERT_TRUE(r.ed->setValue(low, -1));
    EXPECT_EQ(hexOf(e->Meta), "42 7F 60 00 01 00 10 00 00 00 00 01 00 60 02 7F 03 00 04 00 05 00 5A F7");
    EXPECT_EQ(r.ed->row(low).Text, QLatin1String("-0.5dB"));
    EXPECT_EQ(r.out.sentHex(), std::vector<std::string>{hexOf(e->Meta)});
    ASSERT_TRUE(r.ed->setValue(low, 0));
    EXPECT_EQ(hexOf(e->Meta), "42 7F 60 00 01 00 10 00 00 00 00 01 00 40 02 00 03 00 04 00 05 00 5A F7");
    EXPECT_EQ(r.ed->row(low).Text, QLatin1String("+0.0dB"));
    ASSERT_TRUE(r.ed->setValue(high, -36));
    EXPECT_EQ(hexOf(e->Meta), "42 7F 60 00 01 00 10 00 00 00 00 01 00 42 02 00 03 00 04 5C 05 00 5A F7");
    EXPECT_EQ(e->DLength, 24);
    // The ends hold.
    EXPECT_FALSE(r.ed->step(high, -1));
    // Filling reads a byte above 63 as byte - 128, whatever byte 13 holds.
    e->Meta[15] = char(0x5C);
    e->Meta[13] = 0;
    r.ed->setPart(0);
    EXPECT_EQ(r.ed->row(low).Value, -36);
}

// The Korg gain text takes the system's decimal separator, whichever
// language the program speaks.
TEST(SongEventEditor, KorgGainTextTakesTheSystemSeparator)
{
    const QLocale before;
    const struct {
        QLocale::Language system;
        bool german;
        const char* three;   // the text of 3
        const char* minus7;  // the text of -7
    } cases[] = {
        {QLocale::German, false, "+1,5dB", "-3,5dB"},
        {QLocale::German, true, "+1,5dB", "-3,5dB"},
        {QLocale::English, true, "+1.5dB", "-3.5dB"},
        {QLocale::English, false, "+1.5dB", "-3.5dB"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << QLocale::languageToString(k.system).toStdString() << (k.german ? " de" : " en"));
        QLocale::setDefault(QLocale(k.system));
        PartRig r(SongEventEditorKind::KorgPartEq, 64);
        r.ed->setGerman(k.german);
        EXPECT_EQ(r.ed->valueText(2, 3), QLatin1String(k.three));
        EXPECT_EQ(r.ed->valueText(2, -7), QLatin1String(k.minus7));
        EXPECT_EQ(r.ed->valueText(2, 0), k.system == QLocale::German ? QLatin1String("+0,0dB") : QLatin1String("+0.0dB"));
    }
    QLocale::setDefault(before);
}

// A row or switch whose message the song lacks is shown as one that takes
// no value (the window greys it, smftool refuses it): nothing is written,
// sent or marked changed.
TEST(SongEventEditor, ScRowWithoutItsMessageTakesNoValue)
{
    ScRig r;
    ASSERT_TRUE(r.ed->setScType(kScRotary));
    r.ed->setScOn(true);
    r.p.b.RolandInsFxSendReverb = nullptr;
    r.p.b.RolandInsFxParameter[10] = nullptr;  // the speed switch
    r.out.kept.clear();
    r.doc.SongChanged = false;
    const int reverb = r.rowNamed("Reverb");
    EXPECT_FALSE(r.ed->row(reverb).HasEvent);
    EXPECT_FALSE(r.ed->row(reverb).Enabled);
    EXPECT_FALSE(r.ed->setValue(reverb, 50));
    EXPECT_FALSE(r.ed->row(r.ed->scSwitchRow()).HasEvent);
    EXPECT_FALSE(r.ed->toggleScSwitch());
    EXPECT_TRUE(r.ed->row(r.rowNamed("Chorus")).HasEvent);
    EXPECT_TRUE(r.out.kept.empty());
    EXPECT_FALSE(r.doc.SongChanged);
}

// A part without its message, or bindings of a replaced song: the slider
// moves, nothing is written, sent or marked changed.
TEST(SongEventEditor, PartWithoutItsEventChangesNothing)
{
    for (auto [kind, code] : {std::pair{SongEventEditorKind::KorgPartEq, 64}, std::pair{SongEventEditorKind::Integra7PartEq, 71}}) {
        PartRig r(kind, code);
        r.out.live = true;
        PtrMidiEvent e = sxt::addSx(r.doc.song(), 1, 0, kKorgNeutral);
        r.b.KorgPaXXXPartEQ[0] = e;
        r.b.Reset();  // the song was replaced
        r.ed->setPart(0);
        EXPECT_FALSE(r.ed->hasEvents());
        EXPECT_FALSE(r.ed->row(0).HasEvent);  // smftool tells it and saves nothing
        EXPECT_FALSE(r.ed->setValue(0, 3));
        EXPECT_EQ(r.ed->row(0).Value, 3);
        EXPECT_FALSE(r.ed->setOutput(4));
        EXPECT_FALSE(r.doc.SongChanged);
        EXPECT_TRUE(r.out.sent.empty());
        EXPECT_EQ(hexOf(e->Meta), hexOf(hx(kKorgNeutral).mid(1)));
    }
}

namespace {

// Part 0's nine Integra-7 events at their neutral values, checksums by hand.
const char* const kIntegraPart0[9] = {
    "F0 41 10 00 00 64 12 18 00 50 06 01 11 F7",  // 0 high freq  18+50+06+01 = 6F: 11
    "F0 41 10 00 00 64 12 18 00 50 07 0F 02 F7",  // 1 high gain  7E: 02
    "F0 41 10 00 00 64 12 18 00 50 01 01 16 F7",  // 2 low freq   6A: 16
    "F0 41 10 00 00 64 12 18 00 50 02 0F 07 F7",  // 3 low gain   79: 07
    "F0 41 10 00 00 64 12 18 00 50 03 07 0E F7",  // 4 mid freq   72: 0E
    "F0 41 10 00 00 64 12 18 00 50 04 0F 05 F7",  // 5 mid gain   7B: 05
    "F0 41 10 00 00 64 12 18 00 50 05 00 13 F7",  // 6 mid Q      6D: 13
    "F0 41 10 00 00 64 12 18 00 50 00 01 17 F7",  // 7 EQ switch  69: 17
    "F0 41 10 00 00 64 12 18 00 20 29 00 1F F7",  // 8 output     61: 1F
};

struct IntegraRig : PartRig {
    std::array<PtrMidiEvent, 9> ev{};
    IntegraRig() : PartRig(SongEventEditorKind::Integra7PartEq, 71)
    {
        for (int k = 0; k < 9; ++k) ev[size_t(k)] = b.RolandIntegra7PartEQ[0][size_t(k)] = sxt::addSx(doc.song(), 1, 10 * k, kIntegraPart0[k], false);
        bind();
        out.live = true;
    }
    std::string at(int k) const { return hexOf(ev[size_t(k)]->Meta); }
    bool on(int k) const { return ev[size_t(k)]->DLength == 13; }
};

}  // namespace

// A gain off 0 dB switches the part's EQ on (the switch message first); flat
// again, the switch goes off unsent; the other rows never touch it.
TEST(SongEventEditor, Integra7GainsDriveTheEqSwitch)
{
    IntegraRig r;
    const int lowGain = 0, midGain = 2, midFreq = 3, hiGain = 5;
    ASSERT_TRUE(r.ed->setValue(lowGain, 16));
    EXPECT_EQ(r.at(3), "41 10 00 00 64 12 18 00 50 02 10 06 F7");  // 18+50+02+10 = 7A: 06
    EXPECT_TRUE(r.on(3));
    EXPECT_TRUE(r.on(7));
    EXPECT_EQ(r.at(7), "41 10 00 00 64 12 18 00 50 00 01 17 F7");
    EXPECT_EQ(r.out.sentHex(), (std::vector<std::string>{r.at(7), r.at(3)}));
    EXPECT_EQ(r.ed->row(lowGain).Text, QLatin1String("+1dB"));

    ASSERT_TRUE(r.ed->setValue(midGain, 17));
    ASSERT_TRUE(r.ed->setValue(hiGain, 16));
    ASSERT_TRUE(r.ed->setValue(hiGain, 15));
    EXPECT_FALSE(r.on(1));
    EXPECT_TRUE(r.on(7));
    ASSERT_TRUE(r.ed->setValue(lowGain, 15));
    EXPECT_TRUE(r.on(7));
    r.out.sent.clear();
    ASSERT_TRUE(r.ed->setValue(midGain, 15));
    for (int k : {1, 3, 5, 7}) EXPECT_FALSE(r.on(k)) << k;
    EXPECT_EQ(r.out.sentHex(), std::vector<std::string>{"41 10 00 00 64 12 18 00 50 04 0F 05 F7"});

    ASSERT_TRUE(r.ed->setValue(midFreq, 8));
    EXPECT_EQ(r.at(4), "41 10 00 00 64 12 18 00 50 03 08 0D F7");  // 73: 0D
    EXPECT_TRUE(r.on(4));
    EXPECT_FALSE(r.on(7));
    EXPECT_EQ(r.ed->row(midFreq).Text, QLatin1String("1250Hz"));
    ASSERT_TRUE(r.ed->setValue(midFreq, 7));
    EXPECT_FALSE(r.on(4));
    EXPECT_EQ(r.ed->row(midFreq).Text, QLatin1String("1000Hz"));
    // Nothing live: written all the same, nothing kept for later.
    r.out.live = false;
    r.out.sent.clear();
    ASSERT_TRUE(r.ed->setValue(hiGain, 20));
    EXPECT_TRUE(r.out.sent.empty());
    EXPECT_TRUE(r.out.kept.empty());
    EXPECT_TRUE(r.doc.SongChanged);
}

// The module needs a breath after each part EQ gain message: the switch, a
// pause, the gain, a pause; the other rows go out without one, and nothing
// that is not sent waits.
TEST(SongEventEditor, Integra7GainSendsArePaced)
{
    IntegraRig r;
    ASSERT_TRUE(r.ed->setValue(0, 16));  // low gain
    EXPECT_EQ(r.out.log, (std::vector<std::string>{"send 41 10 00 00 64 12 18 00 50 00 01 17 F7", "pause 5",
                                                   "send 41 10 00 00 64 12 18 00 50 02 10 06 F7", "pause 5"}));
    r.out.log.clear();
    ASSERT_TRUE(r.ed->setValue(3, 8));  // mid frequency
    EXPECT_EQ(r.out.log, std::vector<std::string>{"send 41 10 00 00 64 12 18 00 50 03 08 0D F7"});
    r.out.log.clear();
    ASSERT_TRUE(r.ed->setOutput(4));
    EXPECT_EQ(r.out.log, std::vector<std::string>{"send 41 10 00 00 64 12 18 00 20 29 04 1B F7"});  // 18+20+29+04 = 65: 1B
    // All flat again: the gain message alone, no switch-off, still paced.
    r.out.log.clear();
    ASSERT_TRUE(r.ed->setValue(0, 15));
    EXPECT_EQ(r.out.log, (std::vector<std::string>{"send 41 10 00 00 64 12 18 00 50 02 0F 07 F7", "pause 5"}));
    r.out.live = false;
    r.out.log.clear();
    ASSERT_TRUE(r.ed->setValue(5, 18));  // high gain
    EXPECT_TRUE(r.out.log.empty());
}

// The output row: element 8, off at Stereo Output A, whose message still goes out.
TEST(SongEventEditor, Integra7OutputAssign)
{
    IntegraRig r;
    ASSERT_TRUE(r.ed->setOutput(11));
    EXPECT_EQ(r.at(8), "41 10 00 00 64 12 18 00 20 29 0B 14 F7");  // 18+20+29+0B = 6C: 14
    EXPECT_TRUE(r.on(8));
    EXPECT_EQ(r.ed->outputText(), QLatin1String("Mono Output 8"));
    ASSERT_TRUE(r.ed->setOutput(0));
    EXPECT_EQ(r.at(8), "41 10 00 00 64 12 18 00 20 29 00 1F F7");
    EXPECT_FALSE(r.on(8));
    EXPECT_EQ(r.out.sentHex(), (std::vector<std::string>{"41 10 00 00 64 12 18 00 20 29 0B 14 F7", r.at(8)}));
    // A byte outside the twelve outputs shows output A.
    r.ev[8]->Meta[10] = char(0x0C);
    r.ed->setPart(0);
    EXPECT_EQ(r.ed->outputText(), QLatin1String("Stereo Output A"));
    EXPECT_EQ(r.ed->desc().Wheel, false);
}

// The editor for each main output code.
TEST(SongEventEditor, EditorsOfTheCodes)
{
    for (int code : {1, 2, 3, 4, 15, 17, 22, 38, 83}) EXPECT_EQ(SongEventEditorFor(code)->Kind, SongEventEditorKind::ScInsertion);
    // Every Korg Pa model but the Pa900 edits its part EQ (the Pa700 and Pa1000 too).
    for (int code : {42, 43, 52, 63, 64, 82, 90, 91, 103}) {
        const SongEventEditorDesc* d = SongEventEditorFor(code);
        ASSERT_NE(d, nullptr) << code;
        EXPECT_EQ(d->Kind, SongEventEditorKind::KorgPartEq) << code;
    }
    EXPECT_EQ(SongEventEditorFor(71)->Kind, SongEventEditorKind::Integra7PartEq);
    for (int code : {0, 75, 87}) EXPECT_EQ(SongEventEditorFor(code), nullptr) << code;
    EXPECT_EQ(SysexHexText(hx("41 10 42 12 40 03 17 28 7E F7")), QLatin1String("41 10 42 12 40 03 17 28 7E F7"));
}

// The shipped table reads whole; a wrong row names its file and line and
// leaves no editor.
TEST(SongEventEditor, EditorTable)
{
    EXPECT_EQ(SongEventEditors().Error, QString());
    const SongEventEditorDesc& korg = SongEventEditorDescOf(SongEventEditorKind::KorgPartEq);
    ASSERT_EQ(korg.Rows.size(), 3u);
    EXPECT_EQ(korg.Rows[2].DataAt, 15);
    EXPECT_EQ(korg.Rows[2].SignBit, 0x20);
    EXPECT_EQ(SongEventEditorDescOf(SongEventEditorKind::Integra7PartEq).Rows.size(), 7u);
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"[K]\nrow = A | range=0,1 text=db15\n", "song-editors.txt, line 2: a row before its editor"},
        {"[K]\neditor = | kind=korg block=part-eq codes=64\nrow = A | range=-36,36 text=half-db byte=30 sign=02\n",
         "song-editors.txt, line 3: a Korg row needs byte=14..22 and sign="},
        {"[K]\neditor = | kind=yamaha block=x codes=1\n", "song-editors.txt, line 2: kind must be sc, korg or integra7"},
        {"[K]\neditor = | kind=integra7 block=part-eq codes=71\nrow = A | range=5,1 text=db15 element=3\n",
         "song-editors.txt, line 3: bad range"},
    };
    for (const Case& c : cases) {
        const SongEventEditorTable t = ParseSongEventEditors(QByteArray(c.text), QStringLiteral("song-editors.txt"));
        EXPECT_EQ(t.Error, QLatin1String(c.why));
        EXPECT_TRUE(t.Editors.empty());
    }
}
