// A strip's voice taken, changed (controllers, part EQ, an insertion block)
// and restored: the saved song is the same to the byte, and with the player
// running every message of the restore leaves once.
#include "sounds/browser/StripSnapshot.h"
#include "sounds/browser/ChoiceHistory.h"

#include "app/SongIO.h"
#include "core/EventSwitch.h"
#include "effects/BlockController.h"
#include "effects/RecordStripEffects.h"
#include "sounds/browser/BrowserOutput.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vlx {
namespace {

constexpr int kPsrS970 = 80;

// A playing player's output: every message goes out now.
class LiveStripOutput final : public IBrowserOutput {
public:
    bool Live = true;
    std::vector<std::array<int, 3>> Sent;
    std::vector<std::array<int, 2>> Kept;  // controller (-1: program), value
    bool CanSendNow(int, bool) override { return Live; }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override { Sent.push_back({status, d1, d2}); }
    void KeepController(int, int c, int v) override { Kept.push_back({c, v}); }
    void KeepProgram(int, int p) override { Kept.push_back({-1, p}); }
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

// Strip 1 plays a sound with bank select, program, sound controllers and sends.
QString snapshotSong(const QTemporaryDir& dir)
{
    using testutil::ev;
    QByteArray t1;
    t1 += ev(0, {0xB0, 0, 8}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 5});
    t1 += ev(0, {0xB0, 71, 60}) + ev(0, {0xB0, 72, 61}) + ev(0, {0xB0, 73, 62}) + ev(0, {0xB0, 74, 63});
    t1 += ev(0, {0xB0, 91, 40}) + ev(0, {0xB0, 93, 20}) + ev(0, {0xB0, 94, 10});
    t1 += ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + testutil::eot(960);
    return effecttest::writeOneTrackSong(dir, t1);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A template image with its data byte (after 43 10 4C hh mm ll) changed.
TemplateImage withData(TemplateImage t, int value)
{
    if (t.Message.size() > 6) t.Message[6] = char(value);
    t.On = true;
    return t;
}

struct SnapshotRig {
    QTemporaryDir dir;
    // The sound converter off: it would move the song's bank 8/0, which the
    // model's lists lack, to an XG voice on open.
    HeadlessSong h{kPsrS970, [] {
                       SettingsValues s;
                       s.AutoProgChange = false;
                       return s;
                   }()};
    const EffectModelDescriptor* d = EffectDescriptor(kPsrS970);
    effecttest::SentSysex sysex;
    LiveStripOutput out;
    std::unique_ptr<RecordStripEffects> fx;
    QByteArray before;

    SnapshotRig()
    {
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(h.open(snapshotSong(dir))) << h.Loaded.Message.toStdString();
        fx = std::make_unique<RecordStripEffects>(h.doc, h.EffectRecords.of(d->Row->Id), *d, &sysex);
        before = saved("before");
    }
    // The song saved under one file name (the save names the song after its
    // file) in a folder of its own.
    QByteArray saved(const QString& folder)
    {
        QDir(dir.path()).mkpath(folder);
        const QString path = dir.filePath(folder + QStringLiteral("/saved.mid"));
        EXPECT_TRUE(h.save(1, path).ok());
        return fileBytes(path);
    }
    // Every kind of change a voice with effects makes.
    void changeEverything(const StripSnapshot& taken)
    {
        StripSnapshot voice = taken;
        voice.setValue(0, 0);
        voice.setValue(32, 112);
        voice.setProgram(20);
        for (int c : {71, 72, 73, 74, 91, 93, 94}) voice.setValue(c, 100);
        PartEqImage eq = taken.partEq();
        for (size_t i = 0; i < eq.Bands.size(); ++i) eq.Bands[i] = withData(eq.Bands[i], 70 + int(i));
        voice.setPartEq(eq);
        voice.apply(h.doc, out, fx.get());
        // The free block gets another type, a value and the strip as its part.
        BlockController b(h.doc, h.EffectRecords.of(d->Row->Id), *d, EffectBlockId::Insertion, taken.block().Dsp,
                          &sysex, false);
        ASSERT_TRUE(b.LoadFromTrack());
        b.ChooseType(b.thruRow() == 1 ? 2 : 1);
        b.SetValue(1, b.control(1).Max);
        b.SetDSPPartNumber(0);
    }
};

TEST(StripSnapshot, RestoreAfterVoiceWithEffectsGivesTheSongBackByteForByte)
{
    SnapshotRig rig;
    const StripSnapshot taken = StripSnapshot::take(rig.h.doc.song(), 0, rig.fx.get());
    ASSERT_TRUE(taken.hasEffects());
    ASSERT_NE(taken.block().Dsp, 0) << "a free insertion block";
    EXPECT_EQ(taken.controller(71).value(), 60);
    EXPECT_EQ(taken.controller(94).value(), 10);
    EXPECT_EQ(taken.program().value(), 5);
    for (const TemplateImage& band : taken.partEq().Bands) EXPECT_TRUE(band.Present);

    rig.changeEverything(taken);
    const StripSnapshot changed = StripSnapshot::take(rig.h.doc.song(), 0, rig.fx.get());
    EXPECT_FALSE(changed == taken);
    EXPECT_EQ(changed.block().Dsp, taken.block().Dsp) << "the block serves the strip now";
    EXPECT_EQ(changed.controller(72).value(), 100);
    EXPECT_EQ(changed.program().value(), 20);
    EXPECT_NE(rig.saved("changed"), rig.before);

    rig.out.Sent.clear();
    rig.sysex.Sent.clear();
    taken.restore(rig.h.doc, rig.out, rig.fx.get());
    EXPECT_TRUE(StripSnapshot::take(rig.h.doc.song(), 0, rig.fx.get()) == taken);
    EXPECT_EQ(rig.saved("restored"), rig.before);

    // Each message of the restore went out once: bank select, program, then
    // the controllers, each with the value it had; the block and EQ templates
    // that changed, each once.
    const std::vector<std::array<int, 3>> want = {{0xB0, 0, 8},   {0xB0, 32, 0},  {0xC0, 5, 0},   {0xB0, 71, 60},
                                                  {0xB0, 72, 61}, {0xB0, 73, 62}, {0xB0, 74, 63}, {0xB0, 91, 40},
                                                  {0xB0, 93, 20}, {0xB0, 94, 10}};
    EXPECT_EQ(rig.out.Sent, want);
    EXPECT_TRUE(rig.out.Kept.empty());
    ASSERT_FALSE(rig.sysex.Sent.empty());
    for (size_t i = 0; i < rig.sysex.Sent.size(); ++i)
        for (size_t k = i + 1; k < rig.sysex.Sent.size(); ++k)
            EXPECT_NE(rig.sysex.Sent[i].left(6), rig.sysex.Sent[k].left(6)) << "one message per template";
    // A second restore finds nothing to put back and sends nothing.
    rig.out.Sent.clear();
    rig.sysex.Sent.clear();
    EXPECT_EQ(taken.restore(rig.h.doc, rig.out, rig.fx.get()), 0);
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_TRUE(rig.sysex.Sent.empty());
}

TEST(StripSnapshot, StoppedPlayerKeepsTheRestoredValuesForTheNextStart)
{
    SnapshotRig rig;
    const StripSnapshot taken = StripSnapshot::take(rig.h.doc.song(), 0, nullptr);
    EXPECT_FALSE(taken.hasEffects());
    StripSnapshot voice = taken;
    voice.setValue(91, 90);
    voice.setProgram(7);
    voice.apply(rig.h.doc, rig.out, nullptr);
    rig.out.Live = false;
    rig.out.Sent.clear();
    EXPECT_EQ(taken.restore(rig.h.doc, rig.out, nullptr), 0);
    EXPECT_TRUE(rig.out.Sent.empty());
    const std::vector<std::array<int, 2>> kept = {{-1, 5}, {91, 40}};
    EXPECT_EQ(rig.out.Kept, kept);
    EXPECT_EQ(rig.saved("restored"), rig.before);
}

// A program change the song holds switched off still carries its program:
// the snapshot reads it, and a voice choice writes the new program into it,
// plays it again and sends it.
TEST(StripSnapshot, SwitchedOffProgramChangeTakesTheChosenProgram)
{
    SnapshotRig rig;
    TypMidiEvent* pc = rig.h.doc.song().MidiData[0].PatchEvent;
    ASSERT_NE(pc, nullptr);
    ASSERT_TRUE(SetChannelEventOn(pc, false, 0));
    const StripSnapshot taken = StripSnapshot::take(rig.h.doc.song(), 0, nullptr);
    EXPECT_EQ(taken.program().value(), 5);
    StripSnapshot voice = taken;
    voice.setProgram(20);
    voice.apply(rig.h.doc, rig.out, nullptr);
    EXPECT_EQ(pc->Value[0], 20);
    EXPECT_EQ(ChannelStatusOf(*pc), 0xC0);
    EXPECT_NE(pc->DLength, 0) << "the chosen program plays";
    const std::vector<std::array<int, 3>> sent = {{0xC0, 20, 0}};
    EXPECT_EQ(rig.out.Sent, sent);
    // Restored, it is switched off again with its old program, as saved before.
    taken.restore(rig.h.doc, rig.out, nullptr);
    EXPECT_EQ(pc->DLength, 0);
    EXPECT_EQ(StripSnapshot::take(rig.h.doc.song(), 0, nullptr).program().value(), 5);
}

// Old Voice and New Voice switch the strip between the voice before the
// last choice and the voice it chose, each a whole restore.
TEST(StripSnapshot, OldAndNewVoiceSwitchBetweenTheLastTwoVoices)
{
    SnapshotRig rig;
    ChoiceHistory h;
    EXPECT_TRUE(h.Empty());
    EXPECT_EQ(h.OldVoice(), nullptr);
    const StripSnapshot before = StripSnapshot::take(rig.h.doc.song(), 0, rig.fx.get());
    rig.changeEverything(before);
    h.Chose(before, StripSnapshot::take(rig.h.doc.song(), 0, rig.fx.get()));
    const QByteArray chosen = rig.saved("chosen");
    ASSERT_NE(h.OldVoice(), nullptr);
    h.OldVoice()->restore(rig.h.doc, rig.out, rig.fx.get());
    EXPECT_EQ(rig.saved("old"), rig.before);
    h.NewVoice()->restore(rig.h.doc, rig.out, rig.fx.get());
    EXPECT_EQ(rig.saved("new"), chosen);
    h.Clear();
    EXPECT_TRUE(h.Empty());
}

}  // namespace
}  // namespace vlx
