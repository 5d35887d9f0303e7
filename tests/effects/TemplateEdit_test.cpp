// The one edit rule of the effect editors, on template messages written by
// hand: the data bytes at the positions the block's head gives (XG, Motif,
// Roland), the part-select prefix before the live send, the checksum, the
// switch-off at the default, the loaded-values gate and the one notice per
// operation.
#include "effects/TemplateEdit.h"

#include "support/EffectTestUtil.h"
#include "support/SysexTemplates.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <deque>

using namespace vlx;
using testutil::hexText;

namespace {

struct EditRig {
    SongDocument doc;
    std::deque<TypMidiEvent> events;
    effecttest::SentSysex out;
    std::vector<std::pair<int, QString>> effects;   // every effectsChanged
    std::vector<QList<int>> tracks;                 // every tracksChanged
    EditRig()
    {
        QObject::connect(&doc.notifier(), &SongNotifier::effectsChanged,
                         [this](const EffectBlockRef& b) { effects.emplace_back(b.model, b.name()); });
        QObject::connect(&doc.notifier(), &SongNotifier::tracksChanged, [this](const QList<int>& t) { tracks.push_back(t); });
    }
    PtrMidiEvent make(const char* hex, bool on = true) { return testutil::sysexEvent(events, hexText(hex), on); }
};

QString hexOf(const TypMidiEvent* e) { return QString::fromLatin1(e->Meta.toHex()).toUpper(); }

}  // namespace

// Where the low address and the data go, by the head of the block instance.
TEST(TemplateEdit, LayoutsComeFromTheBlockHead)
{
    struct Case {
        const char* head;
        bool noAddress;
        int low, data, checksum;
    } cases[] = {
        {"43104C0201", false, 5, 6, -1},      // XG chorus: 43 10 4C 02 01 | 42 dd
        {"43107F030000", false, 6, 7, -1},    // Motif: 43 10 7F mm bb cc | aa dd
        {"43104C0400", true, -1, 5, -1},      // a head that is the whole address
        {"411042124001", false, 6, 7, 4},     // Roland GS: 41 10 42 12 | 40 01 30 dd cs
        {"41100000641218", false, 7, 8, 6},   // a Roland model with a longer id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const TemplateLayout l = TemplateLayout::ofHead(hexText(c.head), c.noAddress);
        EXPECT_EQ(l.LowAddressAt, c.low);
        EXPECT_EQ(l.DataFirst, c.data);
        EXPECT_EQ(l.ChecksumFirst, c.checksum);
    }
}

// XG one- and two-byte values: clamped, written in place (a new low address
// where given), on unless at the default, sent, one notice per operation and
// no track notice.
TEST(TemplateEdit, XgOneAndTwoByteWritesTellTheBlockOnce)
{
    EditRig r;
    TemplateEdit edit(r.doc, EffectBlockRef{80, EffectBlockId::Chorus}, &r.out, TemplateLayout::ofHead(hexText("43104C0201")));
    PtrMidiEvent pan = r.make("43104C02014240F7", false);
    PtrMidiEvent p1 = r.make("43104C02010B0000F7", false);
    {
        TemplateEdit::Operation op(edit);
        EXPECT_TRUE(edit.writeValue(pan, 10, 1, 127, false, 64));
        EXPECT_TRUE(edit.writeValue(pan, 300, 1, 127, false, 64));   // clamped to 127
        EXPECT_TRUE(edit.writeValue(p1, 1000, 0, 16383, true, 0, 0x42));
    }
    EXPECT_EQ(hexOf(pan), "43104C0201427FF7");
    EXPECT_EQ(pan->DLength, 8);
    EXPECT_EQ(hexOf(p1), "43104C0201420768F7");   // 1000 = 7 x 128 + 104, at low address 42
    EXPECT_EQ(p1->DLength, 9);
    ASSERT_EQ(r.out.Sent.size(), 3u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C0201420AF7"));
    EXPECT_EQ(r.out.Sent[2], hexText("43104C0201420768F7"));
    ASSERT_EQ(r.effects.size(), 1u);
    EXPECT_EQ(r.effects[0].first, 80);
    EXPECT_EQ(r.effects[0].second, QStringLiteral("chorus"));
    EXPECT_EQ(r.tracks.size(), 0u);
    EXPECT_TRUE(r.doc.SongChanged);
    EXPECT_EQ(TemplateValue(p1->Meta, edit.layout(), true), 1000);
    EXPECT_EQ(TemplateValue(pan->Meta, edit.layout(), false), 127);
}

// The default switches the template off but keeps its bytes and is sent all
// the same; while loaded values are shown nothing is written, sent, marked
// or told.
TEST(TemplateEdit, OffAtDefaultAndTheLoadedValuesGate)
{
    EditRig r;
    TemplateEdit edit(r.doc, EffectBlockRef{80, EffectBlockId::Reverb}, &r.out);
    PtrMidiEvent ret = r.make("43104C02010C50F7");
    edit.writeValue(ret, 64, 0, 127, false, 64);
    EXPECT_EQ(hexOf(ret), "43104C02010C40F7");
    EXPECT_EQ(ret->DLength, 0);
    EXPECT_EQ(r.out.Sent.size(), 1u);

    r.doc.SongChanged = false;
    r.out.Sent.clear();
    r.effects.clear();
    edit.SettingValues = true;
    {
        TemplateEdit::Operation op(edit);
        EXPECT_FALSE(edit.writeValue(ret, 90, 0, 127, false, 64));
        edit.switchOff(ret);
    }
    EXPECT_EQ(hexOf(ret), "43104C02010C40F7");
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_FALSE(r.doc.SongChanged);
    EXPECT_EQ(r.effects.size(), 0u);
}

// A Motif block: the value at byte 7 of 43 10 7F mm bb cc aa, and the part
// select goes out before every live send of the block.
TEST(TemplateEdit, MotifHeadWithPartSelectBeforeTheLiveSend)
{
    EditRig r;
    TemplateEdit edit(r.doc, EffectBlockRef{150, EffectBlockId::Insertion, 1}, &r.out, TemplateLayout::ofHead(hexText("43107F030800")));
    edit.Prefix = hexText("43107F03000000004000F7");
    PtrMidiEvent e = r.make("43107F0308000500F7", false);
    edit.writeValue(e, 0x21, 0, 127, false, 0);
    EXPECT_EQ(hexOf(e), "43107F0308000521F7");
    ASSERT_EQ(r.out.Sent.size(), 2u);
    EXPECT_EQ(r.out.Sent[0], edit.Prefix);
    EXPECT_EQ(r.out.Sent[1], hexText("43107F0308000521F7"));
    // Nothing live: nothing is sent, the prefix neither.
    r.out.Sent.clear();
    edit.setOutput(nullptr);
    edit.writeValue(e, 0x22, 0, 127, false, 0);
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_EQ(hexOf(e), "43107F0308000522F7");
}

// A Roland message in a named song track: the checksum is recomputed, the
// edit is one of that track (the list editor shows the row again), and the
// block is told too.
TEST(TemplateEdit, RolandChecksumOnASongEventOfANamedTrack)
{
    EditRig r;
    r.doc.song().MidiTrack.resize(3);
    r.doc.song().MidiTrack[2].TrkName = QStringLiteral("Sound Canvas");
    TemplateEdit edit(r.doc, EffectBlockRef{40, EffectBlockId::SongInsertion}, &r.out, TemplateLayout::ofHead(hexText("411042124001")));
    // Reverb macro 40 01 30 = 0: 40 + 01 + 30 + 00 = 71, checksum 0F.
    PtrMidiEvent e = r.make("41104212400130000FF7");
    {
        TemplateEdit::Operation op(edit);
        EXPECT_TRUE(edit.writeSongEvent(QStringLiteral("Sound Canvas"), e, 4, 0, 7, false));
    }
    // 40 + 01 + 30 + 04 = 75: checksum 0B.
    EXPECT_EQ(hexOf(e), "41104212400130040BF7");
    EXPECT_EQ(e->DLength, 10);
    ASSERT_EQ(r.out.Sent.size(), 1u);
    EXPECT_EQ(r.out.Sent[0], hexText("41104212400130040BF7"));
    ASSERT_EQ(r.tracks.size(), 1u);
    EXPECT_EQ(r.tracks[0], QList<int>{2});
    EXPECT_EQ(r.effects.size(), 1u);
    // No such track: nothing changes.
    EXPECT_FALSE(edit.writeSongEvent(QStringLiteral("Korg"), e, 5, 0, 7, false));
    EXPECT_EQ(hexOf(e), "41104212400130040BF7");
}
