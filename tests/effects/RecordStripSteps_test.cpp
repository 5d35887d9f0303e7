// A browser's step-by-step calls on the effect blocks of a real song: the
// part EQ of any strip through the part EQ controller, saved as the
// keyboard heard it, and a block's type and part through its controller.
#include "effects/RecordStripEffects.h"

#include "effects/BlockController.h"

#include "app/SongIO.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vlx {
namespace {

constexpr int kStepsModel = 80;

QString stepsTwoStrips(const QTemporaryDir& dir)
{
    using testutil::ev;
    QByteArray t = ev(0, {0xC0, 5}) + ev(0, {0xC1, 7}) + ev(0, {0x90, 60, 100}) + ev(0, {0x91, 60, 100});
    t += ev(480, {0x80, 60, 0}) + ev(0, {0x81, 60, 0}) + testutil::eot(960);
    return effecttest::writeOneTrackSong(dir, t);
}

struct StepsRig {
    QTemporaryDir dir;
    HeadlessSong h{kStepsModel};
    const EffectModelDescriptor* d = EffectDescriptor(kStepsModel);
    effecttest::SentSysex sysex;
    std::unique_ptr<RecordStripEffects> fx;
    StepsRig()
    {
        EXPECT_TRUE(h.open(stepsTwoStrips(dir))) << h.Loaded.Message.toStdString();
        fx = std::make_unique<RecordStripEffects>(h.doc, h.EffectRecords.of(d->Row->Id), *d, &sysex);
    }
    testutil::ScannedFile saved(const QString& name)
    {
        QDir(dir.path()).mkpath(name);
        const QString path = dir.filePath(name + QStringLiteral("/saved.mid"));
        EXPECT_TRUE(h.save(1, path).ok());
        return testutil::scanSmf(testutil::readFileBytes(path));
    }
};

// The part EQ messages of MIDI channel `ch`, by hand: bass frequency, bass
// gain, treble frequency, treble gain (after F0, through F7).
std::vector<QByteArray> partEqMessages(int ch, std::array<int, 4> v)
{
    const int address[] = {0x76, 0x72, 0x77, 0x73};
    std::vector<QByteArray> out;
    for (size_t i = 0; i < 4; ++i) out.push_back(testutil::bytes({0x43, 0x10, 0x4C, 0x08, ch, address[i], v[i], 0xF7}));
    return out;
}

TEST(RecordStripSteps, PartEqOfAnyStripIsWrittenOnSentAndSaved)
{
    struct Case {
        const char* what;
        int strip;  // strip 0 is the part the part EQ controller edits
        std::array<int, 4> values;
        bool saved;
    };
    for (const Case& c : {Case{"another strip", 1, {20, 60, 40, 70}, true},
                          Case{"the edited strip without a window", 0, {20, 60, 40, 70}, true},
                          Case{"another strip at the defaults", 1, {12, 64, 54, 64}, false}}) {
        SCOPED_TRACE(c.what);
        StepsRig rig;
        const auto want = partEqMessages(c.strip, c.values);
        for (const QByteArray& m : want) EXPECT_TRUE(testutil::findSysex(rig.saved("before"), m).empty());
        rig.fx->setPartEq(c.strip, c.values);
        // The keyboard hears the values in this order, also those at the default.
        EXPECT_EQ(rig.sysex.Sent, want);
        const testutil::ScannedFile after = rig.saved("after");
        for (const QByteArray& m : want) EXPECT_EQ(testutil::findSysex(after, m).size(), c.saved ? 1u : 0u);
        const TYamahaMultiPart& part = rig.h.EffectRecords.of(rig.d->Row->Id).MultiPart[size_t(c.strip)];
        EXPECT_EQ(part.EQBassFreq->DLength, c.saved ? 8 : 0);
    }
}

TEST(RecordStripSteps, ABlockTakesTypePartAndParameterThroughItsController)
{
    StepsRig rig;
    ASSERT_TRUE(rig.fx->hasBlock(0));  // the variation
    ASSERT_TRUE(rig.fx->hasBlock(2));
    EXPECT_FALSE(rig.fx->hasBlock(5));
    EXPECT_EQ(rig.fx->blockPart(2), 127);
    rig.fx->setBlockType(2, 5);
    rig.fx->setBlockPart(2, 1);
    EXPECT_EQ(rig.fx->blockType(2), 5);
    EXPECT_EQ(rig.fx->blockPart(2), 1);
    EXPECT_EQ(rig.fx->blockLabel(2), QStringLiteral("Ch 2"));
    EXPECT_EQ(rig.fx->blockServing(1), 2);
    // Type then part, each as the keyboard gets it.
    ASSERT_GE(rig.sysex.Sent.size(), 2u);
    EXPECT_EQ(rig.sysex.Sent.back(), testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x0C, 0x01, 0xF7}));
    rig.sysex.Sent.clear();
    const int max = 127;
    EXPECT_TRUE(rig.fx->setBlockParameter(2, 10, max) || rig.fx->setBlockParameter(2, 10, max - 1));
    EXPECT_FALSE(rig.sysex.Sent.empty());
    rig.fx->setBlockPart(2, 127);
    EXPECT_EQ(rig.fx->blockServing(1), 0);
    EXPECT_EQ(rig.fx->blockLabel(2), QStringLiteral("Off"));
}

// The variation block's menu entry and the channel it serves: choosing
// System keeps the channel it served before, Off frees it.
TEST(RecordStripSteps, TheVariationBlockKeepsItsChannelWhenSystemIsChosen)
{
    using B = BlockController;
    StepsRig rig;
    ASSERT_TRUE(rig.fx->hasBlock(0));
    struct Step {
        int part, menu, channel;
    };
    for (const Step& s : {Step{1, 1, 1}, Step{B::kPartSystem, B::kPartSystem, 1}, Step{0, 0, 0},
                          Step{B::kPartOff, B::kPartOff, B::kPartOff}, Step{B::kPartSystem, B::kPartSystem, B::kPartOff}}) {
        SCOPED_TRACE(s.part);
        rig.fx->setBlockPart(0, s.part);
        EXPECT_EQ(rig.fx->blockPart(0), s.menu);
        EXPECT_EQ(rig.fx->blockChannel(0), s.channel);
    }
    EXPECT_EQ(rig.fx->blockChannel(5), -1);
}

// The label a browser gives a block is the block's own until its part is
// set by anyone else: a browser moving the part keeps it, the editor's part
// menu, another caller's part and a new song go back to the part's label.
TEST(RecordStripSteps, ABlockKeepsTheLabelABrowserGaveIt)
{
    using B = BlockController;
    struct Case {
        const char* what;
        int dsp;
        std::function<void(StepsRig&, BlockController&)> run;
        int part;            // the part afterwards
        const char* label;   // the label afterwards
    };
    const Case cases[] = {
        {"label, then the browser's part", 2,
         [](StepsRig& r, B&) {
             r.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
             r.fx->setBlockPart(2, 1);
         },
         1, "Ch 2 - Piano"},
        {"the browser's part, then the label", 2,
         [](StepsRig& r, B&) {
             r.fx->setBlockPart(2, 1);
             r.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
         },
         1, "Ch 2 - Piano"},
        {"a block let go and named after the strip", 2,
         [](StepsRig& r, B&) {
             r.fx->setBlockPart(2, 1);
             r.fx->setBlockPart(2, B::kPartOff);
             r.fx->setBlockLabel(2, QStringLiteral("Ch 2"));
         },
         B::kPartOff, "Ch 2"},
        {"the variation block", 0,
         [](StepsRig& r, B&) {
             r.fx->setBlockPart(0, B::kPartSystem);
             r.fx->setBlockLabel(0, QStringLiteral("Ch 1 - Strings"));
         },
         B::kPartSystem, "Ch 1 - Strings"},
        {"an empty text: the part's own", 2,
         [](StepsRig& r, B&) {
             r.fx->setBlockPart(2, 1);
             r.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
             r.fx->setBlockLabel(2, QString());
         },
         1, "Ch 2"},
        {"the editor's part menu", 2,
         [](StepsRig& r, B& c) {
             r.fx->setBlockPart(2, 1);
             r.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
             c.SetPartItem(B::kItemOff);
         },
         B::kPartOff, "Off"},
        {"the editor's part menu on the same part", 2,
         [](StepsRig& r, B& c) {
             r.fx->setBlockPart(2, 1);
             r.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
             c.SetPartItem(1);
         },
         1, "Ch 2"},
        {"a part set by another caller (a part released)", 2,
         [](StepsRig& r, B& c) {
             r.fx->setBlockPart(2, 1);
             r.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
             c.SetDSPPartNumber(0);
         },
         0, "Ch 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepsRig rig;
        ModelEffectRecords& rec = rig.h.EffectRecords.of(rig.d->Row->Id);
        BlockController& block = rec.blockController(rig.h.doc, *rig.d,
                                                     c.dsp ? EffectBlockId::Insertion : EffectBlockId::Variation, c.dsp);
        c.run(rig, block);
        EXPECT_EQ(rig.fx->blockPart(c.dsp), c.part);
        EXPECT_EQ(rig.fx->blockLabel(c.dsp), QLatin1String(c.label));
        // The panel button's hint: the type, then the label.
        EXPECT_EQ(block.buttonTag(), block.button().Tag + u'\r' + QLatin1String(c.label));
    }
}

// A label is no part of the song: it marks nothing changed, leaves the
// saved file as it was, tells the block's window and button once, and a
// song opened afterwards shows the parts' own labels.
TEST(RecordStripSteps, ALabelIsNoPartOfTheSong)
{
    StepsRig rig;
    rig.fx->setBlockPart(2, 1);
    const QByteArray before = [&] {
        rig.saved("before");
        return testutil::readFileBytes(rig.dir.filePath(QStringLiteral("before/saved.mid")));
    }();
    rig.h.doc.SongChanged = false;
    int notices = 0;
    QString noticed;
    QObject::connect(&rig.h.doc.notifier(), &SongNotifier::effectsChanged, [&](const EffectBlockRef& block) {
        ++notices;
        noticed = block.name();
    });
    rig.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(noticed, QStringLiteral("insertion2"));
    // The same text again tells nobody.
    rig.fx->setBlockLabel(2, QStringLiteral("Ch 2 - Piano"));
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(rig.h.doc.SongChanged);
    rig.saved("after");
    EXPECT_EQ(testutil::readFileBytes(rig.dir.filePath(QStringLiteral("after/saved.mid"))), before);

    ASSERT_TRUE(rig.h.open(stepsTwoStrips(rig.dir)));
    EXPECT_EQ(rig.fx->blockLabel(2), QStringLiteral("Off"));
}

// A block put back as it stood after a voice of the same type changed one
// of its parameters the block holds switched off: only the type message
// gives the keyboard that parameter's default, so it goes out again,
// followed by every parameter the block holds switched on, changed or not.
// The parameters switched off are not sent: their bytes are placeholders.
TEST(RecordStripSteps, ABlockPutBackUnderTheSameTypeGivesTheKeyboardItsParametersBack)
{
    StepsRig rig;
    rig.fx->setBlockType(2, 5);
    rig.fx->setBlockPart(2, 1);
    // A parameter's template switched on with data byte `v`.
    const auto on = [](TemplateImage i, int v) {
        i.On = true;
        i.Message[i.Message.size() - 2] = char(v);
        return i;
    };
    std::vector<TemplateImage> song = rig.fx->readBlockTemplates(2);
    ASSERT_EQ(song.size(), 23u);  // type, sixteen parameters, five controllers, part
    ASSERT_TRUE(song[0].On);
    ASSERT_FALSE(song[11].On) << "parameter 10 at the type's default";
    song[1] = on(song[1], 33);  // the song's own parameter 0
    rig.fx->applyBlockTemplates(2, song);
    ASSERT_EQ(rig.fx->readBlockTemplates(2), song);
    // The tried voice: the same type, parameter 0 as the song's, parameter 10 its own.
    std::vector<TemplateImage> voice = song;
    voice[11] = on(voice[11], 99);
    rig.fx->applyBlockTemplates(2, voice);
    rig.sysex.Sent.clear();

    rig.fx->applyBlockTemplates(2, song);
    EXPECT_EQ(rig.fx->readBlockTemplates(2), song) << "the block as it stood";
    std::string sent;
    for (const QByteArray& m : rig.sysex.Sent) sent += m.toHex(' ').toStdString() + " | ";
    // The block's type again, then the song's parameter 0; nothing of the
    // voice's parameter 10 and no placeholder of a parameter switched off.
    const std::vector<QByteArray> want = {testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x00, 0x01, 0x06, 0xF7}),
                                          testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x02, 0x21, 0xF7})};
    EXPECT_EQ(rig.sysex.Sent, want) << sent;
}

}  // namespace
}  // namespace vlx
