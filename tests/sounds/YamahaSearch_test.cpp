// The search panel of the Yamaha arranger browsers without a window: the
// slide per model with a hand-driven clock, the search over the shown group,
// the searches the radios start, and a hit chosen as it stands.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaBrowserLayout.h"
#include "sounds/browser/YamahaSearch.h"

#include <QTemporaryDir>

#include <deque>

namespace yamahasearchtest {

using namespace vlx;

namespace {

// A clock the test moves by hand: `after` only queues.
struct HandClock {
    std::deque<std::pair<int, std::function<void()>>> Due;
    std::function<void(int, std::function<void()>)> after()
    {
        return [this](int ms, std::function<void()> f) { Due.emplace_back(ms, std::move(f)); };
    }
    void runAll()
    {
        while (!Due.empty()) {
            auto f = std::move(Due.front().second);
            Due.pop_front();
            f();
        }
    }
};

// A Yamaha set from the shipped tables (no user files), its browser on a
// strip, and the search part with the hand clock.
struct Rig {
    QTemporaryDir dir;
    SongDocument doc;
    NoBrowserOutput out;
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;
    HandClock clock;
    std::unique_ptr<YamahaSearch> search;

    explicit Rig(int code)
    {
        QStringList messages;
        set = GroupedSet::create(*groupedSetDesc(code), soundtest::sourceData(), dir.path() + "/", false, GroupedOptions{},
                                 messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        b = std::make_unique<GroupedBrowser>(*set, doc, out);
        OpenRequest r;
        r.Strip = 1;
        b->Prepare(r);
        search = std::make_unique<YamahaSearch>(*b, clock.after());
    }
    int group(const char* token) const
    {
        const auto& g = set->desc().Groups;
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i].Token == QLatin1String(token)) return int(i);
        ADD_FAILURE() << token;
        return 0;
    }
    // The names of group g holding `text` (case ignored), in list order.
    QStringList expected(int g, const QString& text) const
    {
        QStringList out;
        for (const SoundEntry& e : set->Groups[size_t(g)].Sounds.Entries)
            if (e.Name.toLower().contains(text.toLower())) out << e.Name;
        return out;
    }
};

}  // namespace

TEST(YamahaSearchSlide, OpensToEachModelsStopAndClosesToZero)
{
    // Design places: the Panel list 231 high, the with-effects box at 280,
    // the panel at 28.
    struct Case {
        int code;
        int moves;      // steps of 4 before the stop
        int stopsAt;    // the height once stopped
    } cases[] = {
        {41, 60, 240},  // PSR-S900: past 238
        {59, 62, 248},  // PSR-S910: past 231 + 13
        {70, 62, 248},  // PSR-S950
        {31, 62, 247},  // Tyros 2: past 244, then 5 above the box
        {62, 62, 247},  // Tyros 4
        {80, 62, 249},  // PSR-S970: past 231 + 15, then 3 above the box
        {74, 62, 249},  // Tyros 5
        {87, 62, 249},  // Genos
    };
    for (const Case& c : cases) {
        SearchSlide s(yamahaWindowRow(c.code)->Slide);
        s.Toggle();
        int moves = 0;
        SearchSlide::Tick t;
        while ((t = s.Step(231, 280, 28)) == SearchSlide::Tick::Moved) ++moves;
        EXPECT_EQ(t, SearchSlide::Tick::Opened) << c.code;
        EXPECT_EQ(moves, c.moves) << c.code;
        EXPECT_EQ(s.Height, c.stopsAt) << c.code;
        EXPECT_FALSE(s.Running) << c.code;
        EXPECT_EQ(s.Step(231, 280, 28), SearchSlide::Tick::Idle) << c.code;
        s.Toggle();
        while ((t = s.Step(231, 280, 28)) == SearchSlide::Tick::Moved) {
        }
        EXPECT_EQ(t, SearchSlide::Tick::Closed) << c.code;
        EXPECT_EQ(s.Height, 0) << c.code;
    }
}

TEST(YamahaSearchSlide, TurnsRoundMidSlideAndAResizeOpensItFully)
{
    SearchSlide s(yamahaWindowRow(74)->Slide);
    s.Toggle();
    for (int i = 0; i < 10; ++i) s.Step(231, 280, 28);
    EXPECT_EQ(s.Height, 40);
    s.Toggle();  // closing from 40
    EXPECT_FALSE(s.Opening);
    for (int i = 0; i < 5; ++i) s.Step(231, 280, 28);
    EXPECT_EQ(s.Height, 20);
    s.Toggle();  // opening again from 20
    s.Step(231, 280, 28);
    EXPECT_EQ(s.Height, 24);
    // A resize while opening: at once 5 above the box, the slide stopped.
    s.Fit(235, 28);
    EXPECT_EQ(s.Height, 202);
    EXPECT_FALSE(s.Running);
    // A closing or closed panel stays as it is.
    s.Toggle();
    s.Step(231, 235, 28);
    s.Fit(300, 28);
    EXPECT_EQ(s.Height, 198);
    s.Shut();
    EXPECT_EQ(s.Height, 0);
    EXPECT_FALSE(s.Opening);
}

TEST(YamahaSearch, ThreeCharactersSearchTheShownGroupInListOrder)
{
    Rig r(59);
    r.b->SwitchGroup(r.group("panel"));
    r.search->Btn_SearchClick();
    EXPECT_TRUE(r.b->Search.Open);
    EXPECT_EQ(r.b->Search.Lines, QStringList{"    "});
    // The blank row is no hit.
    const int8_t msb = r.b->CC00, program = r.b->Patch;
    EXPECT_FALSE(r.search->HitClick(0));
    EXPECT_EQ(r.b->CC00, msb);
    EXPECT_EQ(r.b->Patch, program);

    struct Case {
        const char* text;
        bool hits;
    } cases[] = {{"pi", false}, {"pia", true}, {"PIANO", true}, {"live", true}, {" (l", true}, {"(l ", false}, {"zzzq", false}};
    for (const Case& c : cases) {
        r.search->TextChanged(QString::fromUtf8(c.text));
        const QStringList want = QString(c.text).size() < 3 ? QStringList() : r.expected(r.group("panel"), c.text);
        EXPECT_EQ(r.b->Search.Lines, want) << c.text;
        EXPECT_EQ(!want.isEmpty(), c.hits) << c.text;
        EXPECT_EQ(r.b->Search.Hits.size(), size_t(want.size())) << c.text;
    }
    // The tags are part of the names: "live" finds the "(Live!)" voices.
    r.search->TextChanged("live");
    for (const QString& n : r.b->Search.Lines) EXPECT_TRUE(n.toLower().contains("live")) << n.toStdString();
    // Closing keeps text and hits; opening again empties both.
    const QStringList kept = r.b->Search.Lines;
    r.search->Btn_SearchClick();
    EXPECT_FALSE(r.b->Search.Open);
    EXPECT_EQ(r.b->Search.Lines, kept);
    r.search->Btn_SearchClick();
    EXPECT_EQ(r.b->Search.Text, "");
    EXPECT_EQ(r.b->Search.Lines, QStringList{"    "});
}

TEST(YamahaSearch, RadioPressAndReleaseSearchPerModel)
{
    // From XG/GM to a pressed radio with "pia" typed and the panel open.
    struct Case {
        int code;
        const char* pressed;
        bool atOnce;  // the press searches the XG group again at once
    } cases[] = {
        {41, "panel", true},  {41, "gm2", true},     {59, "panel", false}, {59, "gm2", true},
        {70, "gm2", true},    {62, "gm2", true},     {62, "panel", false}, {31, "custom", true},
        {31, "panel", true},  {54, "gm2", false},    {80, "gm2", false},   {97, "panel", false},
        {74, "gm2", false},   {87, "custom", false},
    };
    for (const Case& c : cases) {
        Rig r(c.code);
        const int xg = r.group("xg"), to = r.group(c.pressed);
        r.b->SwitchGroup(xg);
        r.search->Btn_SearchClick();
        r.search->Slide.Height = 100;
        r.search->TextChanged("pia");
        r.b->Search.Lines = {"sentinel"};
        r.search->RadioPress(to);
        EXPECT_EQ(r.b->Search.Lines, c.atOnce ? r.expected(xg, "pia") : QStringList{"sentinel"}) << c.code;
        r.b->SwitchGroup(to);
        r.search->RadioRelease();
        ASSERT_EQ(r.clock.Due.size(), 1u) << c.code;
        EXPECT_EQ(r.clock.Due.front().first, 100) << c.code;
        r.clock.runAll();
        EXPECT_EQ(r.b->Search.Lines, r.expected(to, "pia")) << c.code;
        EXPECT_EQ(r.search->HitGroup(), to) << c.code;
    }
    // A shut panel: no search at the press, none after the release.
    Rig r(62);
    r.search->TextChanged("pia");
    r.b->Search.Lines = {"sentinel"};
    r.search->RadioPress(r.group("gm2"));
    r.search->RadioRelease();
    EXPECT_TRUE(r.clock.Due.empty());
    EXPECT_EQ(r.b->Search.Lines, QStringList{"sentinel"});
}

TEST(YamahaSearch, AHitChoosesItsVoiceAndLeavesTheListsAlone)
{
    Rig r(62);
    const int panel = r.group("panel"), xg = r.group("xg");
    int flutes = 0;
    r.b->Yamaha->OrganFlutesStep = [&flutes](YamahaExtras&, const QString&) { ++flutes; };
    r.b->SwitchGroup(panel);
    r.b->LB_CategoriesClick(0);
    r.b->LB_SoundsClick(1);
    EXPECT_EQ(flutes, 1);  // every Panel click runs the step; it writes only for an Organ Flutes voice
    flutes = 0;
    const CategoryView before = r.b->current();
    r.search->Btn_SearchClick();
    r.search->Slide.Height = 100;
    r.search->TextChanged("balladorgan");
    ASSERT_EQ(r.b->Search.Hits.size(), 1u);
    const int entry = r.search->HitEntries()[0];
    const SoundEntry& e = r.set->Groups[size_t(panel)].Sounds.Entries[size_t(entry)];
    ASSERT_EQ(e.Name, "BalladOrgan (OrganFlutes)");
    ASSERT_NE(e.CatIndex, before.CategoryRow);
    // The voice as the hit holds it; no Organ Flutes message; the group,
    // its category and its voice row as they were.
    ASSERT_TRUE(r.search->HitClick(0));
    EXPECT_EQ(r.b->CC00, int8_t(e.CC00));
    EXPECT_EQ(r.b->CC32, int8_t(e.CC32));
    EXPECT_EQ(r.b->Patch, int8_t(e.Patch));
    EXPECT_EQ(flutes, 0);
    EXPECT_EQ(r.b->View.Current, panel);
    EXPECT_EQ(r.b->current().CategoryRow, before.CategoryRow);
    EXPECT_EQ(r.b->current().SoundRow, before.SoundRow);
    EXPECT_EQ(r.b->current().Sounds, before.Sounds);
    EXPECT_EQ(r.b->Search.Picked, 0);
    EXPECT_EQ(r.b->Yamaha->NewVoiceCaption, e.Name);
    EXPECT_EQ(r.b->Yamaha->LastChoice.Category, before.CategoryRow);
    EXPECT_EQ(r.b->Yamaha->LastChoice.Row, before.SoundRow);
    // New Voice chooses the hit again, as the hit did.
    ASSERT_TRUE(r.b->Yamaha->ReplayHit());
    EXPECT_EQ(r.b->Patch, int8_t(e.Patch));
    EXPECT_EQ(flutes, 0);
    EXPECT_EQ(r.b->current().SoundRow, before.SoundRow);
    // The same voice clicked in its list writes the message.
    r.b->LB_CategoriesClick(e.CatIndex);
    r.b->LB_SoundsClick(int(r.b->current().Sounds.indexOf(e.Name)));
    EXPECT_EQ(flutes, 1);

    // A hit of the group left during the 100 ms: its voice, the checked group kept.
    r.search->TextChanged("organ");
    ASSERT_GT(r.b->Search.Hits.size(), 2u);
    r.b->SwitchGroup(xg);
    ASSERT_TRUE(r.search->HitClick(0));
    EXPECT_EQ(r.b->View.Current, xg);
    const SoundEntry& first = r.set->Groups[size_t(panel)].Sounds.Entries[size_t(r.search->HitEntries()[0])];
    EXPECT_EQ(r.b->Patch, int8_t(first.Patch));
    // Past the hits: nothing.
    EXPECT_FALSE(r.search->HitClick(int(r.b->Search.Hits.size())));
    EXPECT_FALSE(r.search->HitClick(-1));
}

TEST(YamahaSearch, CustomHitsAreBank63RowPrograms)
{
    for (int code : {31, 54, 62}) {
        Rig r(code);
        const int custom = r.group("custom");
        r.b->SwitchGroup(custom);
        r.search->TextChanged("custom voice 12");
        ASSERT_FALSE(r.b->Search.Hits.empty()) << code;
        for (size_t i = 0; i < r.b->Search.Hits.size(); ++i) {
            const SoundEntry& h = r.b->Search.Hits[i];
            EXPECT_EQ(int(h.CC00), 63) << code;
            EXPECT_EQ(int(h.CC32), 0) << code;
            EXPECT_EQ(int(h.Patch), r.search->HitEntries()[i]) << code;
        }
    }
}

}  // namespace yamahasearchtest
