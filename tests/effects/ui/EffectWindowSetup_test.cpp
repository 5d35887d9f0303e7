// The effect-window set-up on song open, against a factory that records what
// it is asked to make.
#include "effects/ui/EffectWindowSetup.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>
#include <vector>

using namespace vlx;

namespace {

// Drives CreateModelEffectForms through fakes and checks which windows it requests, in which
// order, with which titles and progress steps. FakeFactory logs each request and hands out a
// FakeWindow, whose ResetInsertion writes into the factory's own list, so one object tells both
// what was made and what was reset. Bar stands in for the progress bar in the same way. A test
// that opens a song twice passes the same EffectWindows and factory to both calls, since the
// windows kept from the first call decide what the second does. Tests of a first set-up start with
// fresh ones.
struct FakeWindow : IEffectWindow {
    std::vector<std::tuple<int, bool, QString>>* resets;
    int dsp;
    explicit FakeWindow(std::vector<std::tuple<int, bool, QString>>* r, int d) : resets(r), dsp(d) {}
    void ResetInsertion(int thru, bool partOff, const QString& label) override { resets->emplace_back(thru, partOff, label); }
};

// The windows it makes borrow a pointer to resets, so they may be reset only while the factory is
// alive and at the same address.
struct FakeFactory : IEffectWindowFactory {
    std::vector<EffectWindowRequest> asked;
    std::set<EffectWindowKind> none;  // editors that do not exist yet
    std::vector<std::tuple<int, bool, QString>> resets;
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
    {
        // Logged before the check for a missing editor, so a refused request counts too. The test
        // that refused editors are not asked for again relies on this.
        asked.push_back(q);
        // A null window is the answer for an editor that does not exist; the set-up then marks
        // that window unavailable and leaves it out of Created.
        if (none.count(q.Kind)) return nullptr;
        return std::make_unique<FakeWindow>(&resets, q.Dsp);
    }
    // Titles in request order, those of refused windows included. The list is empty for a model
    // without insertion blocks, so callers check before taking first() or last().
    QStringList insertionTitles() const
    {
        QStringList t;
        for (const auto& q : asked)
            if (q.Kind == EffectWindowKind::Insertion) t << q.Title;
        return t;
    }
};

struct Bar {
    // Stays at -1 until the set-up announces a maximum, so -1 in an expectation means that no bar
    // was started.
    int max = -1;
    std::vector<int> steps;
    EffectSetupProgress progress()
    {
        // Both callbacks capture this, so the Bar has to outlive the call that gets them and must
        // not move meanwhile. The refresh argument is dropped: only positions are compared.
        return {[this](int m) { max = m; }, [this](int p, EffectBarRefresh) { steps.push_back(p); }};
    }
};

// Switches on Motif and Korg editing for every code, so a test picks a model by its code alone.
// AutoSysex and YamahaDSPsEnabled keep their defaults; the tests that need them off clear them
// themselves.
EffectSetupOptions opts(uint8_t code, bool me = false, bool vh = false)
{
    EffectSetupOptions o;
    o.MainCode = code;
    o.YamahaMasterEQ = me;
    o.YamahaVocalHarmony = vh;
    o.MotifDSPsEnabled = true;
    o.KorgDSPsEnabled = true;
    return o;
}

// For each model, the first set-up with master EQ and vocal harmony on: the
// windows requested, the first and last insertion titles, the bar.
TEST(EffectWindowSetup, EachModelRequestsItsWindowsWithTheirTitles)
{
    struct Case {
        uint8_t code;
        int windows;
        const char* firstIns;
        const char* lastIns;
        int barMax;  // -1 no bar
        // The creation order: Chorus, Variation, Insertion (a run "I16" of 16),
        // master Eq, master Fx, Part EQ, Reverb, vocal Harmony, vocal eFfect
        // "X", Korg part EQ, Integra-7 part EQ "7".
        const char* order;
    };
    // The counts in order add up to windows: for code 74, "C V I6 E P R H X" is 1+1+6+5 = 13. Both
    // switches are on in each case, yet codes 9, 31, 41, 59 and 70 get no E, and code 54 gets E
    // but neither H nor X. The bar's maximum need not equal the window count: codes 9 and 31 make
    // 9 windows on a bar of 8.
    const Case cases[] = {
        {9, 9, "Tyros - DSP2", "Tyros - DSP6", 8, "C V I5 P R"},
        {26, 5, "", "", -1, "C E F P R"},
        {31, 9, "Tyros2 - DSP2", "Tyros2 - DSP6", 8, "C V I5 P R"},
        {41, 7, "PSR-S900 - DSP2", "PSR-S900 - DSP4", -1, "C V I3 P R"},
        {51, 37, "Motif-Rack XS Insert A", "Motif-Rack XS Insert B", 37, "C I32 E F P R"},
        {54, 11, "Tyros3 - DSP2", "Tyros3 - DSP7", 11, "C V I6 E P R"},
        {59, 7, "PSR-S910 - DSP2", "PSR-S910 - DSP4", -1, "C V I3 P R"},
        {62, 13, "Tyros4 - DSP2", "Tyros4 - DSP7", 13, "C V I6 E P R H X"},
        {69, 37, "Motif XF Insert A", "Motif XF Insert B", 37, "C I32 E F P R"},
        {70, 7, "PSR-S950 - DSP2", "PSR-S950 - DSP4", -1, "C V I3 P R"},
        {42, 1, "", "", -1, "K"},
        {63, 1, "", "", -1, "K"},
        {71, 1, "", "", -1, "7"},
        {74, 13, "Tyros5 - DSP2", "Tyros5 - DSP7", -1, "C V I6 E P R H X"},
        {80, 10, "PSR-S970 - DSP2", "PSR-S970 - DSP4", -1, "C V I3 E P R H X"},
        {87, 23, "Genos - DSP1", "Genos - DSP16", -1, "C V I16 E P R H X"},
        {97, 13, "PSR-SX900 - DSP1", "PSR-SX900 - DSP6", -1, "C V I6 E P R H X"},
    };
    // Turns the request log into the notation of the table, folding neighbouring insertion
    // requests into one entry. A run broken by another window would give two entries and fail the
    // comparison.
    auto orderOf = [](const std::vector<EffectWindowRequest>& asked) {
        using K = EffectWindowKind;
        QStringList parts;
        for (size_t i = 0; i < asked.size(); ++i) {
            const K k = asked[i].Kind;
            if (k == K::Insertion) {
                size_t n = 0;
                while (i + n < asked.size() && asked[i + n].Kind == K::Insertion) ++n;
                parts << QStringLiteral("I%1").arg(n);
                // The loop's own ++i adds the last step. With "C V I5 P", the run starts at i = 2
                // with n = 5, i becomes 6 here and 7 at the next pass, which is the P.
                i += n - 1;
                continue;
            }
            // Indexed by the enum's numeric value, so a kind inserted or moved in EffectWindowKind
            // needs the same change here, or the orders come out with wrong letters.
            const char* letters = "CRVIPEFHXK7";  // in the order of EffectWindowKind
            parts << QString(QLatin1Char(letters[int(k)]));
        }
        return parts.join(QLatin1Char(' '));
    };
    for (const Case& k : cases) {
        EffectWindows w;
        FakeFactory f;
        EffectSetupFlags flags;
        Bar bar;
        const EffectSetupResult r = CreateModelEffectForms(w, f, opts(k.code, true, true), flags, {}, bar.progress());
        // Has to be an ASSERT: the messages below read r.Model->Name.
        ASSERT_NE(r.Model, nullptr) << int(k.code);
        EXPECT_EQ(r.Created, k.windows) << r.Model->Name.toStdString();
        EXPECT_EQ(w.Count(), k.windows) << r.Model->Name.toStdString();
        EXPECT_TRUE(r.ShowEqualizerLabel);
        const QStringList t = f.insertionTitles();
        // A model without insertion windows yields a null QString here, which compares equal to
        // the table's "".
        EXPECT_EQ(t.isEmpty() ? QString() : t.first(), QLatin1String(k.firstIns)) << r.Model->Name.toStdString();
        EXPECT_EQ(t.isEmpty() ? QString() : t.last(), QLatin1String(k.lastIns)) << r.Model->Name.toStdString();
        EXPECT_EQ(bar.max, k.barMax) << r.Model->Name.toStdString();
        EXPECT_EQ(orderOf(f.asked), QLatin1String(k.order)) << r.Model->Name.toStdString();
        // The first window is the chorus (or the model's only one).
        EXPECT_EQ(f.asked.front().Kind, k.windows == 1 ? f.asked.front().Kind : EffectWindowKind::Chorus);
    }
}

TEST(EffectWindowSetup, NothingRunsWithoutAutoSysexForAnUnknownModelOrWithItsSwitchOff)
{
    struct Case {
        const char* name;
        EffectSetupOptions o;
    };
    EffectSetupOptions noAuto = opts(74);
    noAuto.AutoSysex = false;
    EffectSetupOptions yamahaOff = opts(74);
    yamahaOff.YamahaDSPsEnabled = false;
    EffectSetupOptions korgOff = opts(75);
    korgOff.KorgDSPsEnabled = false;
    const Case cases[] = {{"AutoSysex off", noAuto}, {"General MIDI", opts(0)}, {"code 19", opts(19)},
                          {"Yamaha editing off", yamahaOff}, {"Korg editing off", korgOff}};
    for (const Case& k : cases) {
        EffectWindows w;
        FakeFactory f;
        // Both flags start true while the options hold false, so a set-up that copied the options
        // before deciding to do nothing would be caught.
        EffectSetupFlags flags{true, true};
        const EffectSetupResult r = CreateModelEffectForms(w, f, k.o, flags);
        EXPECT_EQ(r.Model, nullptr) << k.name;
        EXPECT_FALSE(r.ShowEqualizerLabel) << k.name;
        EXPECT_TRUE(f.asked.empty()) << k.name;
        EXPECT_TRUE(flags.UseYamahaMasterEQ && flags.UseYamahaVocalHarmony) << k.name;
    }
}

TEST(EffectWindowSetup, GenosMicInEveryPartMenuAndFlagsCopied)
{
    for (bool on : {true, false}) {
        EffectWindows w;
        FakeFactory f;
        // Starting from the opposite value proves that the flags are written in both directions,
        // not merely left as they were.
        EffectSetupFlags flags{!on, !on};
        const EffectSetupResult r = CreateModelEffectForms(w, f, opts(87, on, on), flags);
        // The three windows that go with the switches are the master EQ, the vocal harmony and the
        // vocal effect: 23 - 3 = 20. The 16 insertion blocks stay either way.
        EXPECT_EQ(r.Created, on ? 23 : 20);
        EXPECT_FALSE(r.BarShown);
        EXPECT_EQ(flags.UseYamahaMasterEQ, on);
        EXPECT_EQ(flags.UseYamahaVocalHarmony, on);
        // Counted so that the checks inside the loop cannot pass by never running.
        int ins = 0;
        for (const auto& q : f.asked)
            if (q.Kind == EffectWindowKind::Insertion) {
                ++ins;
                EXPECT_TRUE(q.PartMenu.MicShown);
                EXPECT_FALSE(q.PartMenu.ChannelsHidden);
                EXPECT_EQ(q.FxIndex, 358);
            }
        EXPECT_EQ(ins, 16);
    }
}

TEST(EffectWindowSetup, MicrophoneBlocksOfferOnlyOffAndMic)
{
    struct Case {
        uint8_t code;
        int dsp;
        bool mic, channelsHidden;
    };
    // The microphone belongs to the last block in most of these models, but code 41 has none even
    // there. Showing it does not imply hiding the channels: code 54 does both on DSP7, code 62
    // only shows the microphone.
    const Case cases[] = {{9, 6, true, true},  {9, 5, false, false}, {54, 7, true, true}, {62, 7, true, false},
                          {62, 6, false, false}, {80, 4, true, false}, {41, 4, false, false}};
    for (const Case& k : cases) {
        // Asks the menu rule directly, without a set-up. The model pointer is dereferenced
        // unchecked, so the table may hold only codes that EffectModel knows.
        const PartMenuShape s = InsertionPartMenu(*EffectModel(k.code), k.dsp);
        EXPECT_EQ(s.MicShown, k.mic) << int(k.code) << " DSP" << k.dsp;
        EXPECT_EQ(s.ChannelsHidden, k.channelsHidden) << int(k.code) << " DSP" << k.dsp;
    }
}

TEST(EffectWindowSetup, SecondOpenCreatesNothingAndResetsTheInsertionWindows)
{
    struct Case {
        uint8_t code;
        int insertions, thru;
        bool partOff;
    };
    const Case cases[] = {{74, 6, 318, true}, {54, 6, 272, false}, {97, 6, 358, true}, {41, 3, 272, false}};
    for (const Case& k : cases) {
        EffectWindows w;
        FakeFactory f;
        EffectSetupFlags flags;
        CreateModelEffectForms(w, f, opts(k.code), flags);
        const size_t asked = f.asked.size();
        // The first set-up makes the windows but resets none; resets are for windows that already
        // exist.
        EXPECT_TRUE(f.resets.empty());
        // Passed to the second call only, so the -1 expected below speaks for the second open
        // alone.
        Bar bar;
        const EffectSetupResult r = CreateModelEffectForms(w, f, opts(k.code), flags, {}, bar.progress());
        EXPECT_EQ(r.Created, 0) << int(k.code);
        EXPECT_EQ(f.asked.size(), asked) << int(k.code);
        EXPECT_EQ(bar.max, -1) << int(k.code);
        EXPECT_EQ(r.Reset, k.insertions) << int(k.code);
        ASSERT_EQ(int(f.resets.size()), k.insertions) << int(k.code);
        for (const auto& [thru, partOff, label] : f.resets) {
            EXPECT_EQ(thru, k.thru);
            EXPECT_EQ(partOff, k.partOff);
        }
    }
}

TEST(EffectWindowSetup, MotifResetKeepsThePartLabelsAndTheBarEndsAt36)
{
    EffectWindows w;
    FakeFactory f;
    EffectSetupFlags flags;
    Bar bar;
    CreateModelEffectForms(w, f, opts(51), flags, {}, bar.progress());
    EXPECT_EQ(bar.max, 37);
    ASSERT_FALSE(bar.steps.empty());
    EXPECT_EQ(bar.steps.front(), 1);
    EXPECT_EQ(bar.steps.back(), 36);
    // Request 0 is the chorus, then each part asks for A and B in turn: part p has requests 2p-1
    // and 2p. Part 1 starts at 1, and B of part 16 is 32.
    EXPECT_EQ(f.asked[1].PartLabel, "Ch. 1");
    EXPECT_EQ(f.asked[32].PartLabel, "Ch. 16");
    EXPECT_EQ(f.asked[32].Title, "Motif-Rack XS Insert B");
    CreateModelEffectForms(w, f, opts(51), flags);
    ASSERT_EQ(f.resets.size(), 32u);
    // Resets cover the insertion windows only, so reset i belongs to request i + 1: reset 31 is
    // request 32, "Ch. 16".
    EXPECT_EQ(f.resets[0], std::make_tuple(53, false, QString("Ch. 1")));
    EXPECT_EQ(f.resets[31], std::make_tuple(53, false, QString("Ch. 16")));
}

// The Motif XF moves the bar to a window's place before making it, the XS
// after: the position the bar shows while each window is asked for.
TEST(EffectWindowSetup, MotifBarStepsBeforeEachWindowOnTheXFAfterOnTheXS)
{
    struct BarAtRequest : FakeFactory {
        std::vector<int>* steps = nullptr;
        std::vector<int> seen;  // the bar's position at each request (0 before any step)
        std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
        {
            // Read before the window is made, since the order of step and request is what the test
            // is about.
            seen.push_back(steps->empty() ? 0 : steps->back());
            return FakeFactory::Create(q);
        }
    };
    struct Case {
        uint8_t code;
        int chorus, insA1, insB1, insB16, masterEq, reverb;
    };
    // Requests: 0 chorus, 1 insertion A of part 1, 2 its B, 32 B of part 16, 33 master EQ, 36 reverb.
    for (const Case& k : {Case{51, 0, 0, 1, 31, 32, 35}, Case{69, 0, 1, 2, 32, 33, 36}}) {
        EffectWindows w;
        BarAtRequest f;
        Bar bar;
        // Needed before the set-up runs, because Create dereferences the pointer at the first
        // request.
        f.steps = &bar.steps;
        EffectSetupFlags flags;
        CreateModelEffectForms(w, f, opts(k.code), flags, {}, bar.progress());
        // The master EQ is among the 37 although opts leaves YamahaMasterEQ off: for the Motifs
        // that switch does not decide it.
        ASSERT_EQ(f.seen.size(), 37u) << int(k.code);
        // At request i the XF shows i and the XS i - 1, with 0 for the chorus on both. For request
        // 32 that is 32 against 31.
        const std::vector<int> got{f.seen[0], f.seen[1], f.seen[2], f.seen[32], f.seen[33], f.seen[36]};
        EXPECT_EQ(got, (std::vector<int>{k.chorus, k.insA1, k.insB1, k.insB16, k.masterEq, k.reverb})) << int(k.code);
        EXPECT_EQ(bar.steps.back(), 36) << int(k.code);
        // One step fewer than there are windows, as the chorus moves nothing. Both models
        // therefore end at 36.
        EXPECT_EQ(bar.steps.size(), 36u) << int(k.code);
    }
}

TEST(EffectWindowSetup, TyrosOneBarIsFullOneStepEarly)
{
    EffectWindows w;
    FakeFactory f;
    EffectSetupFlags flags;
    Bar bar;
    CreateModelEffectForms(w, f, opts(9), flags, {}, bar.progress());
    EXPECT_EQ(bar.max, 8);
    // Nine windows share a bar of eight places, so the last position is reported twice instead of
    // running past the maximum.
    EXPECT_EQ(bar.steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8}));
}

TEST(EffectWindowSetup, MasterEqSwitchedOnLaterMakesOnlyThatWindowWithoutBar)
{
    EffectWindows w;
    FakeFactory f;
    EffectSetupFlags flags;
    CreateModelEffectForms(w, f, opts(62), flags);
    EXPECT_EQ(w.Find(EffectModelId::Tyros4, EffectWindowKind::MasterEQ), nullptr);
    // Drops the requests of the first open, so that the size of 1 below counts the second open
    // alone.
    f.asked.clear();
    Bar bar;
    const EffectSetupResult r = CreateModelEffectForms(w, f, opts(62, true), flags, {}, bar.progress());
    ASSERT_EQ(f.asked.size(), 1u);
    EXPECT_EQ(f.asked[0].Kind, EffectWindowKind::MasterEQ);
    EXPECT_EQ(r.Created, 1);
    EXPECT_FALSE(r.BarShown);
    EXPECT_EQ(bar.max, -1);
    EXPECT_TRUE(flags.UseYamahaMasterEQ);
}

TEST(EffectWindowSetup, InsertionWindowsArePlacedOrCentred)
{
    struct Case {
        int left, top;
        bool centred;
    };
    // Either coordinate at -9999 is enough to centre the window, even when the other is usable.
    // Left and Top are compared only for a window that is not centred.
    for (const Case& k : {Case{-9999, 200, true}, Case{100, -9999, true}, Case{100, 200, false}}) {
        EffectWindows w;
        FakeFactory f;
        EffectSetupFlags flags;
        CreateModelEffectForms(w, f, opts(41), flags, [&](const EffectModelDesc&, int) { return std::make_pair(k.left, k.top); });
        for (const auto& q : f.asked)
            if (q.Kind == EffectWindowKind::Insertion) {
                EXPECT_EQ(q.Centred, k.centred);
                if (!k.centred) EXPECT_EQ(std::make_pair(q.Left, q.Top), std::make_pair(100, 200));
            }
    }
}

TEST(EffectWindowSetup, OneKorgWindowKeepsItsFirstTitle)
{
    EffectWindows w;
    FakeFactory f;
    EffectSetupFlags flags;
    EffectSetupOptions o = opts(42);
    // Set for the first open only. The second uses another model and English, so a title renewed
    // on that open would differ from the one expected.
    o.German = true;
    CreateModelEffectForms(w, f, o, flags);
    CreateModelEffectForms(w, f, opts(64), flags);
    ASSERT_EQ(f.asked.size(), 1u);
    EXPECT_EQ(f.asked[0].Title, "Korg Pa800 - Spuren EQ");
    // The Pa700 and Pa1000, whose part EQ messages the load prepares too, get the window.
    for (uint8_t code : {90, 91, 75, 103}) {
        // A fresh set for each code: with the window from above still there, no request would be
        // made and there would be no title to look at.
        EffectWindows w2;
        FakeFactory f2;
        const EffectSetupResult r = CreateModelEffectForms(w2, f2, opts(code), flags);
        ASSERT_EQ(f2.asked.size(), 1u) << int(code);
        EXPECT_TRUE(r.ShowEqualizerLabel);
        EXPECT_TRUE(f2.asked[0].Title.endsWith(" - Part EQ")) << int(code);
    }
    EXPECT_EQ(PartEqTitle(90, false), "Korg Pa700 - Part EQ");
    EXPECT_EQ(PartEqTitle(71, true), "Roland Integra-7 - Spuren EQ");
}

TEST(EffectWindowSetup, Integra7NeedsOnlyAutoSysex)
{
    EffectWindows w;
    FakeFactory f;
    EffectSetupFlags flags;
    EffectSetupOptions o = opts(71);
    // All three editing switches are off while AutoSysex keeps its default, so the one window
    // requested depends on none of them.
    o.YamahaDSPsEnabled = o.MotifDSPsEnabled = o.KorgDSPsEnabled = false;
    CreateModelEffectForms(w, f, o, flags);
    ASSERT_EQ(f.asked.size(), 1u);
    EXPECT_EQ(f.asked[0].Kind, EffectWindowKind::Integra7PartEQ);
    EXPECT_EQ(f.asked[0].Dsp, 1);  // the part EQ with output routing
    EXPECT_EQ(f.asked[0].Title, "Roland Integra-7 - Part EQ");
}

TEST(EffectWindowSetup, EditorsThatDoNotExistYetStayUnavailableAndAreNotAskedAgain)
{
    EffectWindows w;
    FakeFactory f;
    f.none = {EffectWindowKind::Reverb, EffectWindowKind::Insertion};
    EffectSetupFlags flags;
    const EffectSetupResult r = CreateModelEffectForms(w, f, opts(80), flags);
    // Seven windows are asked for: chorus, variation, three insertions, part EQ and reverb. The
    // factory refuses the insertions and the reverb, which leaves 7 - 4 = 3.
    EXPECT_EQ(r.Created, 3);  // chorus, variation, part EQ
    EXPECT_TRUE(r.ShowEqualizerLabel);
    EXPECT_TRUE(w.Unavailable(EffectModelId::PSRS970, EffectWindowKind::Reverb));
    EXPECT_TRUE(w.Unavailable(EffectModelId::PSRS970, EffectWindowKind::Insertion, 3));
    EXPECT_FALSE(w.Unavailable(EffectModelId::PSRS970, EffectWindowKind::Chorus));
    const size_t asked = f.asked.size();
    const EffectSetupResult again = CreateModelEffectForms(w, f, opts(80), flags);
    EXPECT_EQ(f.asked.size(), asked);
    // No insertion window was ever made, so the second open has nothing to reset.
    EXPECT_EQ(again.Reset, 0);
    // Another model's windows are left alone.
    CreateModelEffectForms(w, f, opts(70), flags);
    EXPECT_NE(w.Find(EffectModelId::PSRS970, EffectWindowKind::Chorus), nullptr);
    EXPECT_NE(w.Find(EffectModelId::PSRS950, EffectWindowKind::Chorus), nullptr);
}

}  // namespace
