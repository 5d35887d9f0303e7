// The Motif XF and XS voices' insertion settings: which entry a voice or kit
// takes them from, and what reaching a part writes into its templates and
// editors (checked against template messages built by hand).
#include "SoundsTestUtil.h"

#include "app/SongIO.h"
#include "core/MidiEvent.h"
#include "effects/BlockController.h"
#include "effects/EffectState.h"
#include "effects/RecordStripEffects.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"
#include "sounds/MotifVoiceInserts.h"
#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/MotifInsertHook.h"

#include <QTemporaryDir>

using vlx::FreeMidiEvent;
using vlx::MotifInsertState;
using vlx::MotifInsertSwitches;
using vlx::MotifModel;
using vlx::MotifPartInserts;
using vlx::MotifSlotSetting;
using vlx::MotifVoiceInserts;
using vlx::NewSysexEvent;
using vlx::PtrMidiEvent;
using vlx::TMotifInsertRecord;
using vlx::TMotifXSInsertData;
using vlx::motifValues;

namespace {

std::array<int, 16> dashes()
{
    std::array<int, 16> v;
    v.fill(-1);
    return v;
}

// A rack's insertion templates of part `p`: the Motif XF's (mm 12) or XS's
// (mm 03) effect track of an opened song, part p's templates set to what a
// song's own messages would leave in them: connection 01, types FF FF, all on.
struct PartTemplates {
    QTemporaryDir dir;
    vlx::HeadlessSong h;
    const vlx::EffectModelDescriptor* d;
    MotifInsertState& state;
    std::vector<PtrMidiEvent> owned;
    static vlx::SettingsValues motifEditing()
    {
        vlx::SettingsValues s;
        s.MotifDSPsEnabled = true;
        s.MotifMasterEQFX = false;
        return s;
    }
    static int codeOf(char mm) { return mm == 0x12 ? 69 : 51; }
    void set(PtrMidiEvent e, QByteArray bytes)
    {
        ASSERT_NE(e, nullptr);
        e->Meta = bytes;
        e->DLength = 0;
        owned.push_back(e);
    }
    explicit PartTemplates(int p, char mm = 0x12, bool on = true)
        : h(codeOf(mm), motifEditing()), d(vlx::EffectDescriptor(codeOf(mm))), state(opened(p))
    {
        TMotifInsertRecord& a = state.Inserts[size_t(2 * p)];
        set(a.PartSetControl, QByteArray("\x43\x10\x7F", 3) + mm + QByteArray("\x0D\x00\x00", 3) + char(p) + '\xF7');
        set(a.ConnectType, QByteArray("\x43\x10\x7F", 3) + mm + QByteArray("\x40\x00\x4E\x01\xF7", 5));
        for (int slot = 0; slot < 2; ++slot) {
            const char block = slot == 0 ? '\x03' : '\x04';
            TMotifXSInsertData& dd = state.Inserts[size_t(2 * p + slot)].DSPData;
            set(dd.FxType, QByteArray("\x43\x10\x7F", 3) + mm + '\x40' + block + QByteArray("\x00\xFF\xFF\xF7", 4));
            set(dd.Preset, QByteArray("\x43\x10\x7F", 3) + mm + '\x40' + block + QByteArray("\x02\x00\xF7", 3));
            for (int n = 0; n < 16; ++n)
                set(dd.Parameter[size_t(n)], QByteArray("\x43\x10\x7F", 3) + mm + '\x40' + block + char(2 * (n + 1) + 1) +
                                                 QByteArray("\x00\x00\xF7", 3));
        }
        // Switched on as a song's own messages would leave them.
        if (on)
            for (PtrMidiEvent e : owned) e->DLength = int32_t(e->Meta.size());
    }
    MotifInsertState& opened(int)
    {
        const QString path = effecttest::writeOneTrackSong(
            dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
        return *h.EffectRecords.motifRack(d->Row->Id);
    }
    vlx::BlockController& controller(int dsp)
    {
        return h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, vlx::EffectBlockId::Insertion, dsp);
    }
    std::unique_ptr<vlx::IStripEffects> effects()
    {
        return std::make_unique<vlx::RecordStripEffects>(h.doc, h.EffectRecords.of(d->Row->Id), *d, nullptr, &state);
    }
};

struct Shown {
    int part, slot;
    MotifSlotSetting setting;
    bool operator==(const Shown&) const = default;
};

// The rack's effects as the browsers reach them, with each voice the part
// takes noted as its slots' editors receive it (A, then B).
class NotedEffects final : public vlx::IStripEffects {
public:
    NotedEffects(std::unique_ptr<vlx::IStripEffects> fx, std::vector<Shown>& shown) : m_fx(std::move(fx)), m_shown(shown) {}
    int blockServing(int s) const override { return m_fx->blockServing(s); }
    int freeInsertion() const override { return m_fx->freeInsertion(); }
    vlx::EffectBlockImage readBlock(int dsp) const override { return m_fx->readBlock(dsp); }
    int applyBlock(const vlx::EffectBlockImage& i) override { return m_fx->applyBlock(i); }
    vlx::PartEqImage readPartEq(int s) const override { return m_fx->readPartEq(s); }
    int applyPartEq(int s, const vlx::PartEqImage& i) override { return m_fx->applyPartEq(s, i); }
    bool chooseMotifVoice(int part, const vlx::MotifVoiceChoice& v) override
    {
        if (!m_fx->chooseMotifVoice(part, v)) return false;
        m_shown.push_back({part, 0, {.Type = v.A.FxIndex, .Preset = v.A.Preset, .Values = v.A.Values}});
        m_shown.push_back({part, 1, {.Type = v.B.FxIndex, .Preset = v.B.Preset, .Values = v.B.Values}});
        return true;
    }

private:
    std::unique_ptr<vlx::IStripEffects> m_fx;
    std::vector<Shown>& m_shown;
};

}  // namespace

// Which entry gives a voice or kit its settings.
TEST(MotifVoiceInserts, Lookup)
{
    QTemporaryDir dir;
    auto xf = MotifVoiceInserts::create(MotifModel::XF, soundtest::sourceData(), dir.path());
    ASSERT_NE(xf, nullptr);
    EXPECT_EQ(MotifVoiceInserts::create(MotifModel::ES, soundtest::sourceData(), dir.path()), nullptr);
    MotifPartInserts grand;
    grand.A.Type = 47;
    grand.B.Type = 50;
    grand.Connection = 1;
    MotifPartInserts thru;  // the defaults: thru, preset 0, connection 1, nothing set
    MotifPartInserts kitThru;
    kitThru.Connection = 0;
    MotifPartInserts gmKit;
    gmKit.Connection = 2;
    struct Case {
        const char* what;
        int msb, lsb, program;
        bool kit;
        MotifPartInserts want;
    };
    const Case cases[] = {
        {"a preset voice", 63, 0, 0, false, grand},
        {"a GM voice", 0, 0, 3, false, thru},
        {"a user voice", 63, 8, 0, false, thru},
        {"another bank", 5, 0, 0, false, thru},
        {"MSB 127 as a voice is the GM kit", 127, 5, 9, false, gmKit},
        {"63/40 as a voice is a user kit", 63, 40, 0, false, kitThru},
        {"a preset kit", 63, 32, 0, true, kitThru},
        {"a kit on another bank", 0, 0, 0, true, kitThru},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kit) xf->SetDrumsInsertData(c.msb, c.lsb, c.program);
        else xf->SetPatchInsertData(c.msb, c.lsb, c.program);
        EXPECT_EQ(xf->Current, c.want);
        EXPECT_EQ(xf->voiceInserts(c.msb, c.lsb, c.program, c.kit), c.want);
    }
}

// Reaching part p: the connection bytes and template, the type bytes, the
// editors' entries, every template of the part off; nothing else touched.
TEST(MotifVoiceInserts, UpdateInsertsWritesThePart)
{
    QTemporaryDir dir;
    auto xf = MotifVoiceInserts::create(MotifModel::XF, soundtest::sourceData(), dir.path());
    ASSERT_NE(xf, nullptr);
    const int p = 5;
    PartTemplates t(p);
    std::vector<Shown> shown;
    NotedEffects fx(t.effects(), shown);
    const MotifInsertSwitches on{true, true};

    xf->Current = MotifPartInserts{};
    xf->Current.A = {.Type = 47, .Preset = 2, .Values = motifValues("64,-,-,-,64,18,-,-,-,-,-,-,-,-,1,-")};
    xf->Current.B = {.Type = 53, .Preset = 0, .Values = dashes()};
    xf->Current.Connection = 1;
    const std::optional<QString> mark = xf->UpdateInserts(p, on, &fx);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(*mark, "->");
    EXPECT_EQ(t.state.Connection[2 * p], 1);
    EXPECT_EQ(t.state.Connection[2 * p + 1], 1);
    const TMotifInsertRecord& a = t.state.Inserts[2 * p];
    EXPECT_EQ(a.ConnectType->Meta, QByteArray("\x43\x10\x7F\x12\x40\x00\x4E\x01\xF7", 9));
    EXPECT_EQ(a.ConnectType->DLength, 0);
    // VCM EQ 501 is 13/0; Thru 0/0.
    EXPECT_EQ(a.DSPData.FxType->Meta, QByteArray("\x43\x10\x7F\x12\x40\x03\x00\x0D\x00\xF7", 10));
    EXPECT_EQ((std::array<int, 2>{a.DSPData.MSB, a.DSPData.LSB}), (std::array<int, 2>{13, 0}));
    const TMotifInsertRecord& b = t.state.Inserts[2 * p + 1];
    EXPECT_EQ(b.DSPData.FxType->Meta, QByteArray("\x43\x10\x7F\x12\x40\x04\x00\x00\x00\xF7", 10));
    // Every type, preset and parameter template of both slots is off; the
    // part select keeps its state.
    for (int slot = 0; slot < 2; ++slot) {
        const TMotifXSInsertData& d = t.state.Inserts[size_t(2 * p + slot)].DSPData;
        EXPECT_EQ(d.FxType->DLength, 0);
        EXPECT_EQ(d.Preset->DLength, 0);
        for (PtrMidiEvent e : d.Parameter) EXPECT_EQ(e->DLength, 0);
    }
    EXPECT_EQ(a.PartSetControl->DLength, 9);
    // The editors get A then B: values 1, 5, 6 and 15 set, the rest not.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Shown{p, 0, xf->Current.A}));
    EXPECT_EQ(shown[1], (Shown{p, 1, xf->Current.B}));
    std::vector<int> set;
    for (int n = 0; n < 16; ++n)
        if (shown[0].setting.Values[size_t(n)] >= 0) set.push_back(n + 1);
    EXPECT_EQ(set, (std::vector<int>{1, 5, 6, 15}));
}

TEST(MotifVoiceInserts, MarksAndSwitches)
{
    QTemporaryDir dir;
    auto xs = MotifVoiceInserts::create(MotifModel::XS, soundtest::sourceData(), dir.path());
    ASSERT_NE(xs, nullptr);
    struct Case {
        int connection;
        const char* mark;
        char byte;
    };
    for (const Case c : {Case{0, "||", 0}, Case{1, "->", 1}, Case{2, "<-", 2}, Case{7, "", 7}}) {
        SCOPED_TRACE(c.connection);
        PartTemplates t(0, 0x03);
        xs->Current = MotifPartInserts{};
        xs->Current.Connection = c.connection;
        EXPECT_EQ(xs->UpdateInserts(0, {true, true}, t.effects().get()).value_or("none"), c.mark);
        EXPECT_EQ(t.state.Inserts[0].ConnectType->Meta[7], c.byte);
    }
    // Settings off, or no effect track: nothing at all, not even the mark.
    for (const MotifInsertSwitches off : {MotifInsertSwitches{false, true}, MotifInsertSwitches{true, false}}) {
        PartTemplates t(0, 0x03);
        std::vector<Shown> calls;
        NotedEffects fx(t.effects(), calls);
        EXPECT_FALSE(xs->Step(0, 63, 0, 0, false, off, &fx));
        EXPECT_EQ(calls.size(), 0u);
        EXPECT_EQ(t.state.Inserts[0].DSPData.FxType->DLength, 10);
        EXPECT_EQ(t.state.Inserts[0].DSPData.FxType->Meta, QByteArray("\x43\x10\x7F\x03\x40\x03\x00\xFF\xFF\xF7", 10));
    }
    EXPECT_FALSE(xs->UpdateInserts(0, {true, true}, nullptr));
    // The step looks the voice up first: a GM kit choice on part 9.
    PartTemplates t(9, 0x03);
    EXPECT_EQ(xs->Step(9, 127, 0, 0, true, {true, true}, t.effects().get()).value_or("none"), "<-");
    EXPECT_EQ(t.state.Connection[18], 2);
}

// The browsers' hook: only a strip on the main output's XF or XS takes part;
// Cancel brings the opening voice's settings back, not the last tried one's.
TEST(MotifVoiceInserts, BrowserHookAndCancel)
{
    QTemporaryDir dir;
    PartTemplates t(2);
    std::vector<Shown> shown;
    std::vector<std::pair<int, QString>> marks;
    vlx::MotifInsertHookEnv env;
    env.MainCode = [] { return 69; };
    env.StripCode = [](int strip) { return strip == 3 ? 26 : 69; };
    bool on = true;
    env.Switches = [&on] { return MotifInsertSwitches{on, true}; };
    env.Effects = [&] { return std::make_unique<NotedEffects>(t.effects(), shown); };
    env.ShowMark = [&](int part, const QString& mark) { marks.push_back({part, mark}); };
    env.ShippedDir = soundtest::sourceData();
    env.UserDir = dir.path();
    auto hook = std::make_shared<vlx::MotifInsertHook>(env);
    (*hook)(3, 63, 0, 0, false);  // another output's model
    on = false;
    (*hook)(2, 63, 0, 0, false);  // switches off
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(marks.empty());
    on = true;

    QStringList messages;
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(69), soundtest::sourceData(), dir.path() + "/", false,
                                       vlx::GroupedOptions{}, messages);
    vlx::SongDocument doc;
    soundtest::addChannel(doc.song(), 2, 63, 0, 0);  // Full Concert Grand: A VCM EQ 501, B Damper Resonance
    vlx::NoBrowserOutput out;
    vlx::BrowserHooks hooks;
    hooks.VoiceApplied = [hook](int s, int m, int l, int p, bool kit) { (*hook)(s, m, l, p, kit); };
    vlx::GroupedBrowser b(*set, doc, out, hooks);
    vlx::OpenRequest r;
    r.Strip = 2;
    b.Prepare(r);
    b.SwitchGroup(set->groupIndex("gm"));
    b.LB_CategoriesClick(0);
    b.LB_SoundsClick(1);  // a GM voice: thru on both slots
    EXPECT_EQ(t.state.Inserts[4].DSPData.FxType->Meta.mid(7, 2), QByteArray("\x00\x00", 2));
    b.Btn_CancelClick();
    EXPECT_EQ(t.state.Inserts[4].DSPData.FxType->Meta.mid(7, 2), QByteArray("\x0D\x00", 2));
    EXPECT_EQ(t.state.Inserts[5].DSPData.FxType->Meta.mid(7, 2), QByteArray("\x0D\x30", 2));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2].setting.Type, 47);
    EXPECT_EQ(shown[3].setting.Type, 50);
    EXPECT_EQ(marks, (std::vector<std::pair<int, QString>>{{2, "->"}, {2, "->"}}));
}

// Opening the browser and cancelling without trying a voice leaves the
// part's insertion settings as the song has them: its own messages stay on.
TEST(MotifVoiceInserts, CancelWithNothingTriedKeepsThePart)
{
    QTemporaryDir dir;
    PartTemplates t(2);
    std::vector<Shown> noted;
    vlx::MotifInsertHookEnv env;
    env.MainCode = [] { return 69; };
    env.StripCode = [](int) { return 69; };
    env.Switches = [] { return MotifInsertSwitches{true, true}; };
    env.Effects = [&] { return std::make_unique<NotedEffects>(t.effects(), noted); };
    env.ShippedDir = soundtest::sourceData();
    env.UserDir = dir.path();
    auto hook = std::make_shared<vlx::MotifInsertHook>(env);
    QStringList messages;
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(69), soundtest::sourceData(), dir.path() + "/", false,
                                       vlx::GroupedOptions{}, messages);
    vlx::SongDocument doc;
    soundtest::addChannel(doc.song(), 2, 63, 0, 0);
    vlx::NoBrowserOutput out;
    vlx::BrowserHooks hooks;
    hooks.VoiceApplied = [hook](int s, int m, int l, int p, bool kit) { (*hook)(s, m, l, p, kit); };
    vlx::GroupedBrowser b(*set, doc, out, hooks);
    vlx::OpenRequest r;
    r.Strip = 2;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        b.Prepare(r);
        b.Btn_CancelClick();
        EXPECT_EQ(noted.size(), 0u);
        for (PtrMidiEvent e : t.owned) EXPECT_EQ(e->DLength, e->Meta.size()) << e->Meta.toHex().toStdString();
        EXPECT_EQ(t.state.Inserts[4].ConnectType->Meta, QByteArray("\x43\x10\x7F\x12\x40\x00\x4E\x01\xF7", 9));
        EXPECT_EQ(t.state.Inserts[4].DSPData.FxType->Meta, QByteArray("\x43\x10\x7F\x12\x40\x03\x00\xFF\xFF\xF7", 10));
    }
    // A voice tried in an earlier opening does not count for the next one.
    b.Prepare(r);
    b.SwitchGroup(set->groupIndex("gm"));
    b.LB_CategoriesClick(0);
    b.LB_SoundsClick(1);
    b.Btn_CancelClick();
    EXPECT_EQ(noted.size(), 4u);
    for (PtrMidiEvent e : t.owned) e->DLength = int32_t(e->Meta.size());
    b.Prepare(r);
    b.Btn_CancelClick();
    EXPECT_EQ(noted.size(), 4u);
    for (PtrMidiEvent e : t.owned) EXPECT_EQ(e->DLength, e->Meta.size());
}
