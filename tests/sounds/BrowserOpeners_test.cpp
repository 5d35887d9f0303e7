// The openers of the twenty GM-ordered browsers: from a strip's bank select,
// program and drum part to the view, caption, rows and kit they select, the
// fallbacks with the automatic sound converter, and the banks and refusals of
// single members.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/browser/SoundBrowser.h"

#include <QTemporaryDir>

using namespace vlx;

namespace {

struct Opened {
    QTemporaryDir dir;
    SongDocument doc;
    NoBrowserOutput out;
    std::unique_ptr<GmOrderedSet> set;
    std::unique_ptr<TSoundBrowser> b;
    QString message;

    Opened(int code, int strip, int msb, int lsb, int program, bool autoProg = false, int label = 0, int drumPart = 0,
           bool userRequest = true)
    {
        QStringList messages;
        set = GmOrderedSet::create(*gmOrderedDesc(code), soundtest::sourceData(), dir.path() + "/", false, messages);
        soundtest::addChannel(doc.song(), strip, msb, lsb, program);
        doc.song().MidiData[size_t(strip)].DrumPart = uint8_t(drumPart);
        b = std::make_unique<TSoundBrowser>(*set, doc, out);
        OpenRequest r;
        r.Strip = strip;
        r.ChannelLabel = label ? label : strip + 1;
        r.AutoProgChange = autoProg;
        r.UserRequest = userRequest;
        message = b->Prepare(r).Message;
    }
    TMidiChannelData& d(int s) { return doc.song().MidiData[size_t(s)]; }
};

// A kit of the member whose program byte no other listed kit shares.
int uniqueKit(const GmOrderedSet& set, const BrowserMember& m, int from, int to)
{
    if (m.Member == GmMember::GM) return 1;
    const TVariations& kits = set.Map[kDrumRow];
    // The GEM kits are found by bank and program together.
    const bool pair = m.KitFind == KitSearch::GemMsbAndProgram;
    auto key = [&](int i) {
        const TPatch& p = kits[size_t(i)];
        return pair ? p.CC00 * 128 + p.CC32 : m.KitKey == ListByte::CC00 ? p.CC00 : p.CC32;
    };
    for (int k = from; k < to; ++k) {
        int same = 0;
        for (int i = from; i < to; ++i) same += key(i) == key(k);
        if (same == 1 && k > 0) return k;
    }
    return -1;
}

}  // namespace

TEST(BrowserOpeners, EveryMemberOpensOnTheStripsSoundAndKit)
{
    for (const GmOrderedDesc& desc : gmOrderedMembers()) {
        const BrowserMember& m = browserMember(desc.Member);
        const bool gm = m.Member == GmMember::GM;
        const QString model = QString::fromUtf8(m.ModelEn);
        SCOPED_TRACE(testing::Message() << "code " << int(desc.Code));

        // A melodic strip on the capital tone of program 27 (category 3, tone 3).
        {
            Opened o(desc.Code, 1, m.CapitalMsb, m.CapitalLsb, 27);
            EXPECT_TRUE(o.message.isEmpty());
            EXPECT_EQ(o.b->View, BrowserView::Sounds);
            EXPECT_EQ(o.b->Caption, model + " - midi-channel 2");
            EXPECT_EQ(o.b->CategoryRow, 3);
            EXPECT_EQ(o.b->CapitalRow, 3);
            EXPECT_EQ(o.b->VariationRow, gm ? -1 : 0);
            EXPECT_EQ(o.b->MidiIndex, 1);
            EXPECT_EQ(o.b->MidiChannel, 1);
            EXPECT_EQ(o.b->BackupPatch, 27);
            EXPECT_EQ(o.b->BackupCC00, m.CapitalMsb);
            EXPECT_FALSE(o.b->SaveToRevoicerEnabled);
        }

        // The tenth strip, redirected to channel 11, on a kit of the member.
        {
            const int n = gm ? 0 : int(Opened(desc.Code, 1, 0, 0, 0).set->Map[kDrumRow].size());
            const bool g70 = m.Member == GmMember::G70;
            const int k = uniqueKit(*Opened(desc.Code, 1, 0, 0, 0).set, m, 0, g70 ? n - 6 : n);
            ASSERT_GE(k, 0);
            Opened probe(desc.Code, 1, 0, 0, 0);
            const TPatch kit = gm ? TPatch{} : probe.set->Map[kDrumRow][size_t(k)];
            const int program = gm ? probe.set->Drums[size_t(k)].Patch
                                   : (m.KitKey == ListByte::CC00 ? kit.CC00 : kit.CC32);
            // The stored bank that leads to the kit view and finds the kit.
            int msb = 0, lsb = g70 || m.Member == GmMember::DisCover ? 4 : 0;
            if (m.KitFind == KitSearch::GemMsbAndProgram) msb = kit.CC00;
            if (m.KitView & KitMsb126or127) msb = 127;
            Opened o(desc.Code, 9, msb, lsb, program, false, 11);
            ASSERT_EQ(o.b->View, BrowserView::Kits);
            EXPECT_EQ(o.b->DrumRow, k);
            EXPECT_EQ(o.b->Caption, QString(m.KitCaptionBlank ? " " : "") + model + " - midi-channel " +
                                        (m.FixedKitCaption ? "10" : "11"));
            EXPECT_EQ(o.b->MidiChannel, 10);
            EXPECT_FALSE(o.b->SaveToRevoicerVisible);
        }

        // Fallbacks with the converter: a bank no variation of the program
        // has, and a program no kit has.
        if (m.Member != GmMember::Soli) {
            Opened o(desc.Code, 1, 99, 99, 27, true);
            if (gm) {
                EXPECT_EQ(o.b->VariationRow, -1);
            } else {
                EXPECT_EQ(o.b->VariationRow, 0);
                const int wantMsb = m.Fallback == FallbackResets::Lsb ? 99 : 0;
                const int wantLsb = m.Fallback == FallbackResets::Lsb ? 0 : m.Fallback == FallbackResets::Msb ? 99 : 4;
                EXPECT_EQ(o.d(1).CtrlArray[0].CtrlEvent->Value[1], wantMsb);
                EXPECT_EQ(o.d(1).CtrlArray[32].CtrlEvent->Value[1], wantLsb);
                EXPECT_EQ(o.d(1).CtrlArray[32].CtrlValue, wantLsb);
                // Cancel gives back what the strip had.
                EXPECT_EQ(o.b->BackupCC00, 99);
                EXPECT_EQ(o.b->BackupCC32, 99);
            }
            EXPECT_FALSE(o.doc.SongChanged);
        }
        {
            const int msb = (m.KitView & KitMsb126or127) ? 127 : 0;
            Opened none(desc.Code, 9, msb, 0, 126);
            Opened o(desc.Code, 9, msb, 0, 126, true);
            ASSERT_EQ(o.b->View, BrowserView::Kits);
            const bool found = none.b->DrumRow >= 0;
            if (!found) {
                EXPECT_EQ(o.b->DrumRow, 0);
                EXPECT_EQ(o.d(9).Patch, 0);
                EXPECT_EQ(o.d(9).PatchEvent->Value[0], 126);  // the event keeps its program
                EXPECT_EQ(o.b->BackupPatch, 126);
            }
        }
    }
}

TEST(BrowserOpeners, KitViewConditionsBeyondTheTenthStrip)
{
    struct Case {
        int code, strip, msb, drumPart;
        bool kits;
    };
    const Case cases[] = {
        {16, 4, 120, 0, true},  {16, 4, 121, 0, false}, {19, 9, 0, 0, false}, {19, 4, 126, 0, true},
        {7, 4, 127, 0, true},   {37, 2, 127, 0, true},  {37, 2, 126, 0, false}, {14, 4, 120, 0, true},
        {22, 4, 0, 2, true},    {38, 4, 0, 1, true},    {0, 4, 0, 1, false},    {13, 4, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.strip);
        Opened o(c.code, c.strip, c.msb, 0, 0, false, 0, c.drumPart);
        EXPECT_EQ(o.b->View == BrowserView::Kits, c.kits);
    }
}

TEST(BrowserOpeners, BanksCardAndRefusal)
{
    // Korg banks by the stored LSB.
    {
        Opened o(14, 1, 121, 65, 5);
        EXPECT_EQ(o.b->View, BrowserView::User);
        EXPECT_EQ(o.b->UserRow, 133);
        EXPECT_EQ(o.b->Bank, KorgBank::User);
    }
    {
        Opened o(14, 1, 121, 70, 5);
        EXPECT_EQ(o.b->View, BrowserView::EXB2);
        EXPECT_EQ(o.b->Exb2Row, 5);
    }
    {
        Opened o(36, 1, 121, 68, 5);  // the Pa80 has no expansion banks
        EXPECT_EQ(o.b->View, BrowserView::Sounds);
        EXPECT_EQ(o.b->Bank, KorgBank::GM2);
    }
    // Kit view with LSB 65: the User button, the GM2 kits listed; a kit click
    // takes the kit the list shows, with LSB 0.
    {
        Opened o(14, 9, 120, 65, 0);
        EXPECT_EQ(o.b->Bank, KorgBank::User);
        EXPECT_EQ(o.b->Drums.size(), qsizetype(o.set->Map[kDrumRow].size()));
        o.b->LB_DrumsClick(1);
        EXPECT_EQ(o.b->CC32, 0);
        EXPECT_EQ(o.b->Patch, o.set->Map[kDrumRow][1].CC32);
    }
    // G-70 card: program 75 the last card sound; 80 becomes 0 whatever the converter says.
    {
        Opened o(22, 1, 93, 25, 75);
        EXPECT_EQ(o.b->View, BrowserView::Card);
        EXPECT_EQ(o.b->CardRow, 75);
        EXPECT_TRUE(o.b->SRG01Mode);
        Opened far(22, 1, 93, 25, 80);
        EXPECT_EQ(far.b->CardRow, 0);
        EXPECT_EQ(far.d(1).Patch, 0);
        // "Interne Sounds" after a card sound: no category, empty lists.
        o.b->RB_InternalSounds();
        EXPECT_EQ(o.b->View, BrowserView::Sounds);
        EXPECT_EQ(o.b->CategoryRow, -1);
        EXPECT_TRUE(o.b->Variations.isEmpty());
        o.b->RB_SRG01();
        EXPECT_EQ(o.b->CardRow, 75);
    }
    // Soli: MSB 0 and 20..24 open, every other is refused (a message only on request).
    {
        Opened ok(21, 1, 20, 0, 27);
        EXPECT_TRUE(ok.message.isEmpty());
        EXPECT_EQ(ok.b->View, BrowserView::Sounds);
        for (int msb : {1, 19, 25}) {
            Opened refused(21, 1, msb, 0, 27);
            EXPECT_EQ(refused.message, "Edit not allowed!");
            EXPECT_EQ(refused.b->CategoryRow, -1);  // the lists stay as they were
            EXPECT_EQ(refused.b->BackupCC00, msb);  // the strip's fields are set all the same
            Opened refresh(21, 1, msb, 0, 27, false, 0, 0, false);
            EXPECT_TRUE(refresh.message.isEmpty());
        }
        Opened kit(21, 9, 1, 0, 0);  // the tenth strip opens on its kits whatever the MSB
        EXPECT_EQ(kit.b->View, BrowserView::Kits);
        // A refused strip opened after another keeps that opening's caption
        // and lists, while the browser's channel fields follow the new strip.
        const QString before = ok.b->Caption;
        ASSERT_EQ(before, "Soli Tradition XL - midi-channel 2");
        const int row = ok.b->CategoryRow;
        soundtest::addChannel(ok.doc.song(), 4, 25, 0, 3);
        OpenRequest r;
        r.Strip = 4;
        r.ChannelLabel = 12;
        r.UserRequest = true;
        EXPECT_EQ(ok.b->Prepare(r).Message, "Edit not allowed!");
        EXPECT_EQ(ok.b->Caption, before);
        EXPECT_EQ(ok.b->CategoryRow, row);
        EXPECT_EQ(ok.b->MidiChannel, 11);
        EXPECT_EQ(ok.b->MidiIndex, 4);
        EXPECT_EQ(ok.b->BackupCC00, 25);
    }
}

// Where a kit list holds a program twice (a drum kit and an SFX kit, or a
// GM2 kit), the stored bank decides which one the tenth strip opens on:
// MSB 126 (the SFX bank) searches from the end, and the PSR-3000 looks for a
// GM2 bank's or SFX bank's kit only among the kits of that name.
TEST(BrowserOpeners, TheStoredBankChoosesAmongKitsOfOneProgram)
{
    struct Case {
        int code, msb, program;
        const char* kit;  // nullptr: no kit selected
    };
    const Case cases[] = {
        {5, 126, 0, "SFX Kit 1"},   {5, 127, 0, "Kit 001"},      {5, 0, 1, "Kit 002"},
        {19, 126, 1, "SFX Kit 2"},  {19, 127, 1, "Kit 002"},     {7, 126, 0, "SFX Kit 1"},
        {18, 120, 8, "GM2 Room Set"}, {18, 120, 0, "GM2 Standard"}, {18, 126, 0, "SFX Kit 1"},
        {18, 0, 8, "Kit 009"},      {18, 120, 1, nullptr},       {18, 126, 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " MSB " << c.msb << " program " << c.program);
        Opened o(c.code, 9, c.msb, 0, c.program);
        ASSERT_EQ(o.b->View, BrowserView::Kits);
        if (!c.kit) {
            EXPECT_EQ(o.b->DrumRow, -1);
            // With the converter the first kit is taken; only the channel record changes.
            Opened fallback(c.code, 9, c.msb, 0, c.program, true);
            EXPECT_EQ(fallback.b->DrumRow, 0);
            EXPECT_EQ(fallback.d(9).Patch, 0);
            EXPECT_EQ(fallback.d(9).PatchEvent->Value[0], c.program);
            continue;
        }
        ASSERT_GE(o.b->DrumRow, 0);
        EXPECT_EQ(o.b->Drums.value(o.b->DrumRow), QLatin1String(c.kit));
    }
}
