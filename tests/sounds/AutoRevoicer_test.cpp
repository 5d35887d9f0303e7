// The auto-revoicer: the stored rule list, saving a browser's choice as a
// rule, deleting, and replacing the sounds of a song.
#include "SoundsTestUtil.h"

#include "app/RevoicerStore.h"
#include "app/SongIO.h"
#include "core/EventSwitch.h"
#include "core/MidiFileReader.h"
#include "core/SongDocument.h"
#include "sounds/browser/AutoRevoicer.h"
#include "sounds/browser/SoundBrowser.h"
#include "tools/EditUndo.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <set>

using namespace vlx;

namespace {

struct MapStore : IRevoicerStore {
    std::map<QString, QString> values;  // "subkey/key"
    std::set<QString> integers;         // the values stored as integers
    void setInt(const QString& key, int v)
    {
        values[key] = QString::number(v);
        integers.insert(key);
    }
    int ReadInt(const QString& s, const QString& k, int def) override
    {
        auto it = values.find(s + '/' + k);
        return it == values.end() || !integers.count(it->first) ? def : it->second.toInt();
    }
    QString ReadStr(const QString& s, const QString& k, const QString& def) override
    {
        auto it = values.find(s + '/' + k);
        return it == values.end() || integers.count(it->first) ? def : it->second;
    }
    void WriteInt(const QString& s, const QString& k, int v) override { setInt(s + '/' + k, v); }
    void WriteStr(const QString& s, const QString& k, const QString& v) override
    {
        values[s + '/' + k] = v;
        integers.erase(s + '/' + k);
    }
    void Delete(const QString& s, const QString& k) override
    {
        values.erase(s + '/' + k);
        integers.erase(s + '/' + k);
    }
    StoredValueKind KindOf(const QString& s, const QString& k) override
    {
        if (!values.count(s + '/' + k)) return StoredValueKind::Missing;
        return integers.count(s + '/' + k) ? StoredValueKind::Integer : StoredValueKind::Text;
    }
    QStringList ValueNames(const QString& s) override
    {
        QStringList out;
        for (const auto& [k, v] : values)
            if (k.startsWith(s + '/')) out << k.mid(s.size() + 1);
        return out;
    }
};

struct Recording : IBrowserOutput {
    bool playing = false;
    std::vector<std::array<int, 3>> sent;
    std::map<int, int> kept;
    int keptProgram = -1;
    bool CanSendNow(int, bool) override { return playing; }
    void Send(int, uint8_t s, uint8_t a, uint8_t b) override { sent.push_back({s, a, b}); }
    void KeepController(int, int c, int v) override { kept[c] = v; }
    void KeepProgram(int, int p) override { keptProgram = p; }
    int StripChannel(int s) const override { return s; }
    int StripRoute(int) const override { return 0; }
};

TRevoicerRec rule(int sm, int sl, int sp, int dm, int dl, int dp)
{
    TRevoicerRec r;
    r.SourceVoiceCC00 = sm;
    r.SourceVoiceCC32 = sl;
    r.SourceVoicePatch = sp;
    r.SourceVoiceName = QStringLiteral("Old %1").arg(sp);
    r.DestVoiceCC00 = dm;
    r.DestVoiceCC32 = dl;
    r.DestVoicePatch = dp;
    r.DestVoiceName = QStringLiteral("New %1").arg(dp);
    return r;
}

// Every event of a song as one comparable line per event.
QStringList eventLines(const Song& song)
{
    QStringList out;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(t)
                       .arg(e->Position)
                       .arg(e->Command, 2, 16)
                       .arg(e->Value[0])
                       .arg(e->Value[1])
                       .arg(e->DLength)
                       .arg(QString::fromLatin1(e->Meta.toHex()));
    return out;
}

}  // namespace

TEST(AutoRevoicer, StoredFormLoadingSkipsDamagedRulesSilently)
{
    MapStore store;
    const QString m = QStringLiteral("Yamaha XG Soundset");
    RevoicerRules rules;
    rules.Model = m;
    EXPECT_EQ(rules.SaveChoice(store, rule(0, 0, 5, 0, 1, 6)), 0);
    // The stored form, built by hand: eight TAB-separated fields.
    EXPECT_EQ(store.values[m + "/AutoRevoicerElm"], "1");
    EXPECT_EQ(store.values[m + "/AutoRev000"], "Old 5\t0\t0\t5\tNew 6\t0\t1\t6");
    EXPECT_EQ(RevoicerValueName(1000), "AutoRev1000");

    // Damaged values: too few fields, a number out of range, no number, a
    // missing value; only the good ones load, without a word.
    store.setInt(m + "/AutoRevoicerElm", 6);
    store.values[m + "/AutoRev001"] = "a\t1\t2";
    store.values[m + "/AutoRev002"] = "a\t0\t0\t200\tb\t0\t0\t1";
    store.values[m + "/AutoRev003"] = "a\t0\tx\t1\tb\t0\t0\t1";
    store.values[m + "/AutoRev005"] = "Piano\t0\t0\t0\tStrings\t0\t0\t48\textra";
    // A rule saved from a strip without bank selects keeps -1 as its source
    // bank and reads back; a destination of -1 is damaged.
    store.values[m + "/AutoRev004"] = "Bare\t-1\t-1\t7\tNew\t0\t1\t6";
    store.setInt(m + "/AutoRevoicerElm", 8);
    store.values[m + "/AutoRev006"] = "a\t0\t0\t1\tb\t-1\t0\t1";
    store.values[m + "/AutoRev007"] = "a\t-2\t0\t1\tb\t0\t0\t1";
    rules.LoadRevoiceData(store, m, 19, false);
    ASSERT_EQ(rules.RevoicerArray.size(), 3u);
    EXPECT_EQ(rules.RevoicerArray[1].SourceVoiceCC00, -1);
    EXPECT_EQ(rules.RevoicerArray[1].SourceVoiceCC32, -1);
    EXPECT_EQ(rules.RevoicerArray[1].SourceVoicePatch, 7);
    EXPECT_EQ(rules.RevoicerArray[2].DestVoicePatch, 48);
    EXPECT_EQ(rules.RevoicerArray[2].SourceVoiceName, "Piano");
    EXPECT_TRUE(rules.Messages.isEmpty()) << rules.Messages.join('\n').toStdString();
    EXPECT_EQ(store.values[m + "/AutoRevoicerElm"], "8");  // the store is left as it is
}

// After damaged or missing values were skipped, a save or delete writes
// only the rules' own values and the count: a stored value that held no
// readable rule stays as it was, and a new rule takes a number no stored
// value uses. A damaged count is bounded.
TEST(AutoRevoicer, SavingAfterSkippedRulesKeepsEveryGoodRule)
{
    const QString m = QStringLiteral("GM2 Soundset");
    auto stored = [&](MapStore& store) {
        RevoicerRules back;
        back.LoadRevoiceData(store, m, 18, false);
        QStringList out;
        for (const TRevoicerRec& r : back.RevoicerArray) out << RevoicerNumbers(r.SourceVoiceCC00, r.SourceVoiceCC32, r.SourceVoicePatch) + ">" + QString::number(r.DestVoicePatch);
        out << QString::number(back.Messages.size());
        return out;
    };
    auto fill = [&](MapStore& store, const std::map<QString, QString>& values) {
        for (const auto& [k, v] : values) {
            if (k == "AutoRevoicerElm") store.setInt(m + '/' + k, v.toInt());
            else store.values[m + '/' + k] = v;
        }
    };
    struct Case {
        const char* what;
        std::map<QString, QString> values;
        TRevoicerRec save;
        QStringList after;  // the rules read back, then the number of messages (none)
        int count;
        std::map<QString, QString> kept;
    };
    const Case cases[] = {
        {"damaged value in the middle",
         {{"AutoRevoicerElm", "3"}, {"AutoRev000", "A	0	0	1	B	0	0	2"}, {"AutoRev001", "x	1"},
          {"AutoRev002", "C	0	0	3	D	0	0	4"}},
         rule(0, 0, 9, 0, 0, 10), {"0/0/1>2", "0/0/3>4", "0/0/9>10", "0"}, 4, {{"AutoRev001", "x	1"}}},
        {"damaged first value, saving over the same source",
         {{"AutoRevoicerElm", "3"}, {"AutoRev000", "x	0	0	300	y	0	0	1"}, {"AutoRev001", "A	0	0	1	B	0	0	2"},
          {"AutoRev002", "C	0	0	3	D	0	0	4"}},
         rule(0, 0, 1, 0, 0, 7), {"0/0/1>7", "0/0/3>4", "0"}, 3, {{"AutoRev000", "x	0	0	300	y	0	0	1"}}},
        {"missing value",
         {{"AutoRevoicerElm", "4"}, {"AutoRev000", "A	0	0	1	B	0	0	2"}, {"AutoRev003", "C	0	0	3	D	0	0	4"}},
         rule(0, 0, 9, 0, 0, 10), {"0/0/1>2", "0/0/3>4", "0/0/9>10", "0"}, 5, {}},
        {"a count far too large",
         {{"AutoRevoicerElm", "2147483647"}, {"AutoRev000", "A	0	0	1	B	0	0	2"}},
         rule(0, 0, 9, 0, 0, 10), {"0/0/1>2", "0/0/9>10", "0"}, 2, {}},
    };
    for (const Case& c : cases) {
        MapStore store;
        fill(store, c.values);
        RevoicerRules rules;
        rules.LoadRevoiceData(store, m, 18, false);
        // Neither a damaged or lost value nor a large count is reported.
        EXPECT_TRUE(rules.Messages.isEmpty()) << c.what;
        rules.SaveChoice(store, c.save);
        EXPECT_EQ(stored(store), c.after) << c.what;
        EXPECT_EQ(store.values[m + "/AutoRevoicerElm"], QString::number(c.count)) << c.what;
        for (const auto& [k, v] : c.kept) EXPECT_EQ(store.values[m + '/' + k], v) << c.what;
    }
    // Deleting after a skip moves only the rules' own values; the damaged one stays.
    MapStore store;
    fill(store, cases[0].values);
    RevoicerRules rules;
    rules.LoadRevoiceData(store, m, 18, false);
    EXPECT_TRUE(rules.DeleteRule(store, 1));
    EXPECT_EQ(stored(store), (QStringList{"0/0/1>2", "0"}));
    EXPECT_EQ(store.values[m + "/AutoRev001"], "x	1");
    EXPECT_EQ(store.values.count(m + "/AutoRev002"), 0u);
    EXPECT_EQ(store.values[m + "/AutoRevoicerElm"], "2");
}

// The count says how many values hold rules: AutoRev000 up to the count
// less one. A value beyond it is not read, a count below 1 or one the store
// cannot read as a number (a dword ffffffff, a text) means no rules, and a
// huge count costs nothing. A rule stored as another value type is skipped
// silently and kept through a save. The program's own settings store answers
// the same as the test's.
TEST(AutoRevoicer, TheCountSaysWhichValuesHoldRules)
{
    const QString m = QStringLiteral("Yamaha XG Soundset");
    const QString rule0 = "A\t0\t0\t1\tB\t0\t0\t2", rule1 = "C\t0\t0\t3\tD\t0\t0\t4",
                  rule2 = "E\t0\t0\t5\tF\t0\t0\t6";
    enum CountKind { Int, Text };
    struct Case {
        CountKind kind;
        int count;
        std::vector<int> dest;  // the destination programs read back
    };
    const Case cases[] = {
        {Int, 4, {2, 4, 6}},  {Int, 3, {2, 4}},        {Int, 2, {2}},      {Int, 1, {2}},     {Int, 0, {}},
        {Int, -1, {}},        {Int, int(0xFFFFFFFFu), {}}, {Int, -5000, {}}, {Text, 3, {}},
        {Int, 2147483647, {2, 4, 6}}, {Int, 1000000, {2, 4, 6}},
    };
    QTemporaryDir dir;
    int run = 0;
    for (const Case& k : cases) {
        for (const bool settingsStore : {false, true}) {
            SCOPED_TRACE(testing::Message() << (k.kind == Text ? "text " : "") << k.count << (settingsStore ? ", settings store" : ""));
            MapStore map;
            Settings settings(dir.path() + QStringLiteral("/store%1.ini").arg(run++));
            SettingsRevoicerStore real(settings);
            IRevoicerStore& store = settingsStore ? static_cast<IRevoicerStore&>(real) : map;
            if (k.kind == Text) store.WriteStr(m, "AutoRevoicerElm", QString::number(k.count));
            else store.WriteInt(m, "AutoRevoicerElm", k.count);
            store.WriteStr(m, "AutoRev000", rule0);
            store.WriteInt(m, "AutoRev001", 7);  // a rule of the wrong value type
            store.WriteStr(m, "AutoRev002", rule1);
            store.WriteStr(m, "AutoRev003", rule2);

            RevoicerRules rules;
            rules.LoadRevoiceData(store, m, 19, false);
            std::vector<int> dest;
            for (const TRevoicerRec& r : rules.RevoicerArray) dest.push_back(r.DestVoicePatch);
            EXPECT_EQ(dest, k.dest);
            EXPECT_TRUE(rules.Messages.isEmpty()) << rules.Messages.join('\n').toStdString();
            // The store is left as it was.
            EXPECT_EQ(store.ReadStr(m, "AutoRev003", {}), rule2);
            EXPECT_EQ(store.ReadInt(m, "AutoRev001", 0), 7);
        }
    }

    // A save after a wrong-typed rule was skipped keeps it and every good rule.
    for (const bool settingsStore : {false, true}) {
        SCOPED_TRACE(settingsStore ? "settings store" : "map");
        MapStore map;
        Settings settings(dir.path() + QStringLiteral("/save%1.ini").arg(run++));
        SettingsRevoicerStore real(settings);
        IRevoicerStore& store = settingsStore ? static_cast<IRevoicerStore&>(real) : map;
        store.WriteInt(m, "AutoRevoicerElm", 3);
        store.WriteStr(m, "AutoRev000", rule0);
        store.WriteInt(m, "AutoRev001", 7);
        store.WriteStr(m, "AutoRev002", rule1);
        RevoicerRules rules;
        rules.LoadRevoiceData(store, m, 19, false);
        ASSERT_EQ(rules.RevoicerArray.size(), 2u);
        EXPECT_EQ(rules.SaveChoice(store, rule(0, 0, 9, 0, 0, 10)), 2);
        EXPECT_EQ(store.ReadStr(m, "AutoRev000", {}), rule0);
        EXPECT_EQ(store.KindOf(m, "AutoRev001"), StoredValueKind::Integer);
        EXPECT_EQ(store.ReadStr(m, "AutoRev002", {}), rule1);
        EXPECT_EQ(store.ReadStr(m, "AutoRev003", {}), RevoicerRuleText(rule(0, 0, 9, 0, 0, 10)));
        EXPECT_EQ(store.ReadInt(m, "AutoRevoicerElm", 0), 4);
        rules.LoadRevoiceData(store, m, 19, false);
        EXPECT_EQ(rules.RevoicerArray.size(), 3u);
        EXPECT_TRUE(rules.Messages.isEmpty());
    }
}

// Rules have no upper limit: the 1001st is stored as AutoRev1000 and all
// come back without a word.
TEST(AutoRevoicer, AnyNumberOfRulesLoad)
{
    const QString m = QStringLiteral("Yamaha PSR-S910");
    MapStore store;
    RevoicerRules rules;
    rules.Model = m;
    for (int i = 0; i < 1001; ++i) EXPECT_EQ(rules.SaveChoice(store, rule(i % 128, i / 128, 0, 0, 0, i % 128)), i);
    EXPECT_EQ(store.values[m + "/AutoRevoicerElm"], "1001");
    EXPECT_EQ(store.values[m + "/AutoRev1000"], RevoicerRuleText(rule(1000 % 128, 1000 / 128, 0, 0, 0, 1000 % 128)));
    RevoicerRules back;
    back.LoadRevoiceData(store, m, 59, false);
    EXPECT_TRUE(back.Messages.isEmpty()) << back.Messages.join('\n').toStdString();
    ASSERT_EQ(back.RevoicerArray.size(), 1001u);
    EXPECT_EQ(back.RevoicerArray[1000].SourceVoiceCC32, 1000 / 128);
    // The next rule after a reload: AutoRev1001.
    EXPECT_EQ(back.SaveChoice(store, rule(1, 100, 1, 0, 0, 1)), 1001);
    EXPECT_TRUE(store.values.count(m + "/AutoRev1001"));
}

TEST(AutoRevoicer, SaveOverwritesTheSameSourceDeleteRewritesWhatMoved)
{
    MapStore store;
    RevoicerRules rules;
    rules.Model = QStringLiteral("GM2 Soundset");
    rules.SaveChoice(store, rule(121, 0, 0, 121, 1, 0));
    rules.SaveChoice(store, rule(121, 0, 4, 121, 2, 4));
    rules.SaveChoice(store, rule(121, 0, 8, 121, 1, 8));
    // Saving again for the same opening sound overwrites its rule in place.
    EXPECT_EQ(rules.SaveChoice(store, rule(121, 0, 4, 121, 3, 5)), 1);
    ASSERT_EQ(rules.RevoicerArray.size(), 3u);
    EXPECT_EQ(store.values["GM2 Soundset/AutoRev001"], "Old 4\t121\t0\t4\tNew 5\t121\t3\t5");

    // Deleting the last rule rewrites nothing else; an earlier one moves the rest up.
    store.values["GM2 Soundset/AutoRev000"] = "marker";
    EXPECT_TRUE(rules.DeleteRule(store, 2));
    EXPECT_EQ(store.values["GM2 Soundset/AutoRev000"], "marker");
    EXPECT_EQ(store.values.count("GM2 Soundset/AutoRev002"), 0u);
    EXPECT_EQ(store.values["GM2 Soundset/AutoRevoicerElm"], "2");
    EXPECT_TRUE(rules.DeleteRule(store, 0));
    EXPECT_EQ(store.values["GM2 Soundset/AutoRev000"], "Old 4\t121\t0\t4\tNew 5\t121\t3\t5");
    EXPECT_EQ(store.values.count("GM2 Soundset/AutoRev001"), 0u);
    EXPECT_EQ(store.values["GM2 Soundset/AutoRevoicerElm"], "1");
    EXPECT_FALSE(rules.DeleteRule(store, 1));
    EXPECT_FALSE(rules.DeleteRule(store, -1));
}

// Each save writes the rule count first and then the rule's value, whether
// the rule is new or overwrites one with the same opening sound.
TEST(AutoRevoicer, SaveWritesTheCountBeforeTheRule)
{
    struct LoggingStore : MapStore {
        QStringList log;
        void WriteInt(const QString& s, const QString& k, int v) override
        {
            log << k + '=' + QString::number(v);
            MapStore::WriteInt(s, k, v);
        }
        void WriteStr(const QString& s, const QString& k, const QString& v) override
        {
            log << k;
            MapStore::WriteStr(s, k, v);
        }
    };
    LoggingStore store;
    RevoicerRules rules;
    rules.Model = QStringLiteral("XG");
    rules.SaveChoice(store, rule(0, 0, 0, 0, 8, 0));
    rules.SaveChoice(store, rule(0, 0, 4, 0, 8, 4));
    rules.SaveChoice(store, rule(0, 0, 0, 0, 16, 0));  // same opening sound: rule 0 again
    EXPECT_EQ(store.log, (QStringList{"AutoRevoicerElm=1", "AutoRev000", "AutoRevoicerElm=2", "AutoRev001",
                                      "AutoRevoicerElm=2", "AutoRev000"}));
}

TEST(AutoRevoicer, ReplaceFirstRuleOnStripsOfTheMainModel)
{
    SongDocument doc;
    Song& song = doc.song();
    soundtest::addChannel(song, 0, 0, 0, 5);   // matches
    soundtest::addChannel(song, 1, 0, 0, 5);   // routed to another model
    soundtest::addChannel(song, 2, 0, 0, 5);   // a drum part
    soundtest::addChannel(song, 3, 0, 7, 5);   // other LSB
    song.MidiData[2].DrumPart = 1;
    const std::vector<TRevoicerRec> rules{rule(0, 0, 5, 8, 1, 6), rule(0, 0, 5, 9, 9, 9)};
    Recording out;
    out.playing = true;
    ReplaceContext c;
    c.MainCode = 19;
    c.StripCode = [](int s) { return s == 1 ? 16 : 19; };
    c.Output = &out;
    const ReplaceResult r = ReplaceSounds(doc, rules, c);
    EXPECT_EQ(r.Replacements, 1);
    // Named anew: every strip of the model after the first replacement, not
    // the strip of another model nor the drum part.
    EXPECT_EQ(r.StripsChanged, (QList<int>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(r.Message.isEmpty());
    const TMidiChannelData& d = song.MidiData[0];
    EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], 8);
    EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Value[1], 1);
    EXPECT_EQ(d.PatchEvent->Value[0], 6);
    EXPECT_EQ(d.Patch, 6);
    EXPECT_EQ(d.CtrlArray[0].CtrlValue, 8);
    for (int s : {1, 2, 3}) EXPECT_EQ(song.MidiData[size_t(s)].PatchEvent->Value[0], 5);
    EXPECT_EQ(out.sent, (std::vector<std::array<int, 3>>{{0xB0, 0, 8}, {0xB0, 32, 1}, {0xC0, 6, 0}}));
    EXPECT_TRUE(doc.SongChanged);

    // A Sound Canvas model compares MSB and program only; stopped, the sound waits.
    out.playing = false;
    out.sent.clear();
    c.MainCode = 1;
    c.StripCode = [](int) { return 1; };
    const ReplaceResult sc = ReplaceSounds(doc, {rule(0, 0, 5, 0, 3, 10)}, c);
    EXPECT_EQ(sc.Replacements, 2);  // strips 1 and 3; strip 2 is a drum part
    EXPECT_EQ(song.MidiData[3].CtrlArray[32].CtrlEvent->Value[1], 3);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(out.keptProgram, 10);
}

// A replacement goes out live only while the song plays (a Sound Canvas VST
// instrument at once); with the song stopped a MIDI port held open does not
// carry it: the new sound waits for the next start like any other.
TEST(AutoRevoicer, StoppedReplacementWaitsAlsoWithAPortHeldOpen)
{
    struct HeldPort : Recording {
        bool vstRoute = false;
        // The browsers' rule: stopped, a port held open (or a VST route
        // with vstAtOnce) sends at once.
        bool CanSendNow(int, bool vstAtOnce) override { return playing || !vstRoute || vstAtOnce; }
        bool PlaysNow(int, bool vstAtOnce) override { return playing || (vstRoute && vstAtOnce); }
    };
    struct Case {
        int code;
        bool vstRoute, playing, live;
    };
    const Case cases[] = {
        {19, false, false, false}, {19, false, true, true}, {19, true, false, false},
        {19, true, true, true},    {1, false, false, false}, {1, true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << ' ' << k.vstRoute << ' ' << k.playing);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 0, 0, 0, 5);
        HeldPort out;
        out.playing = k.playing;
        out.vstRoute = k.vstRoute;
        ReplaceContext c;
        c.MainCode = k.code;
        c.Output = &out;
        ASSERT_EQ(ReplaceSounds(doc, {rule(0, 0, 5, 8, 1, 6)}, c).Replacements, 1);
        if (k.live) {
            EXPECT_EQ(out.sent, (std::vector<std::array<int, 3>>{{0xB0, 0, 8}, {0xB0, 32, 1}, {0xC0, 6, 0}}));
            EXPECT_EQ(out.keptProgram, -1);
        } else {
            EXPECT_TRUE(out.sent.empty());
            EXPECT_EQ(out.kept, (std::map<int, int>{{0, 8}, {32, 1}}));
            EXPECT_EQ(out.keptProgram, 6);
        }
    }
}

// A bank select kept silent in the song (switched off, as a browser's OK
// leaves an LSB the model does not use) is the strip's bank select all the
// same: the rule matches it, and a value the rule changes is played again.
TEST(AutoRevoicer, SilentBankSelectsMatchAndComeBackWhenChanged)
{
    for (int newLsb : {0, 4}) {
        SCOPED_TRACE(newLsb);
        SongDocument doc;
        Song& song = doc.song();
        soundtest::addChannel(song, 0, 3, 0, 5);
        PtrMidiEvent lsb = song.MidiData[0].CtrlArray[32].CtrlEvent;
        SwitchEventOff(lsb, 0);
        ReplaceContext c;
        c.MainCode = 19;
        const ReplaceResult r = ReplaceSounds(doc, {rule(3, 0, 5, 3, newLsb, 6)}, c);
        EXPECT_TRUE(r.Message.isEmpty()) << r.Message.toStdString();
        EXPECT_EQ(r.Replacements, 1);
        EXPECT_EQ(song.MidiData[0].PatchEvent->Value[0], 6);
        EXPECT_EQ(lsb->Value[1], newLsb);
        if (newLsb == 0) {
            EXPECT_EQ(lsb->DLength, 0);  // unchanged: still silent
        } else {
            // Played again as the control change it was, on its channel.
            EXPECT_EQ(lsb->DType, 1);
            EXPECT_EQ(lsb->Command, 0xB0);
            EXPECT_EQ(lsb->DLength, 3);
        }
    }
}

// Replacing sounds makes no undo step: an earlier command's step stays
// as it was and still puts back the whole song it copied.
TEST(AutoRevoicer, ReplacementLeavesTheUndoStepAsItWas)
{
    SongDocument doc;
    Song& song = doc.song();
    soundtest::addChannel(song, 0, 0, 0, 5);
    soundtest::addChannel(song, 1, 0, 0, 5);
    song.MidiFileLoaded = true;
    ReplaceContext c;
    c.MainCode = 19;
    EXPECT_EQ(ReplaceSounds(doc, {rule(1, 1, 1, 0, 0, 0)}, c).Replacements, 0);
    EXPECT_FALSE(doc.Undo.present());
    EXPECT_EQ(ReplaceSounds(doc, {rule(0, 0, 5, 8, 1, 6)}, c).Replacements, 2);
    EXPECT_FALSE(doc.Undo.present());

    doc.setUndo(kUndoDeleteRange, SongUndoLabel(kUndoDeleteRange, false), SongSnapshot::Take(doc.song()));
    EXPECT_EQ(ReplaceSounds(doc, {rule(8, 1, 6, 9, 2, 7)}, c).Replacements, 2);
    ASSERT_TRUE(doc.Undo.present());
    EXPECT_EQ(doc.Undo.Code, kUndoDeleteRange);
    EXPECT_EQ(doc.Undo.Label, "Undo - delete range");
    ASSERT_TRUE(UndoSongTool(doc));
    for (int s : {0, 1}) {
        const TMidiChannelData& d = doc.song().MidiData[size_t(s)];
        EXPECT_EQ(d.PatchEvent->Value[0], 6) << s;
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], 8) << s;
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Value[1], 1) << s;
        EXPECT_EQ(d.Patch, 6) << s;
    }
}

// The message names the strip by its index from 0 ("Kanal 0" for the first)
// and has one German text for both languages.
TEST(AutoRevoicer, AProgramChangeWithoutBankSelectsEndsWithTheChannelNamed)
{
    struct Case {
        int strip, msb, lsb;
        const char* message;
    };
    const Case cases[] = {
        {0, 0, -1, "song.mid: Kanal 0 - Ctrl32 fehlt!"},
        {0, -1, -1, "song.mid: Kanal 0 - Ctrl00 fehlt!"},
        {15, -1, 0, "song.mid: Kanal 15 - Ctrl00 fehlt!"},
    };
    for (const Case& k : cases) {
        for (bool german : {false, true}) {
            SongDocument doc;
            soundtest::addChannel(doc.song(), k.strip, k.msb, k.lsb, 5);
            ReplaceContext c;
            c.MainCode = 19;
            c.German = german;
            c.FileName = QStringLiteral("song.mid");
            doc.SongChanged = false;
            const ReplaceResult r = ReplaceSounds(doc, {rule(0, 0, 5, 0, 0, 6)}, c);
            EXPECT_EQ(r.Replacements, 0);
            EXPECT_EQ(r.Message, k.message) << german;
            EXPECT_EQ(doc.song().MidiData[size_t(k.strip)].PatchEvent->Value[0], 5);
            EXPECT_FALSE(doc.SongChanged);
        }
    }
}

// Only the song's own tracks are walked. Once a sound was replaced, every
// later strip of the model is named again; a program change without bank
// selects ends the command and names again only the strips before it, and
// its own strip when that strip's sounds changed before.
TEST(AutoRevoicer, ReplacementWalksTheSongsTracksAndNamesTheStripsItPassed)
{
    // A track of one strip: bank selects and program 5 and a note; with
    // Orphan a second program 5 without bank selects of its own follows;
    // Bare has no bank selects at all.
    enum Kind { Plain, Orphan, Bare };
    auto track = [](Song& song, int ch, Kind kind) {
        const int bank = kind == Bare ? -1 : 0;
        soundtest::addChannel(song, ch, bank, bank, 5);
        if (kind != Orphan) return;
        TMyTrack& t = song.MidiTrack.back();
        PtrMidiEvent last = t.TrkFirstEvent;
        while (last->NextEvent) last = last->NextEvent;
        UnlinkEvent(t, last);
        PtrMidiEvent pc = NewChannelEvent(uint8_t(0xC0 | ch), 5, 0, 50);
        pc->DLength = 2;
        AppendEvent(t, pc);
        AppendEvent(t, NewChannelEvent(uint8_t(0x90 | ch), 62, 100, 60));
        AppendEvent(t, last);
    };
    auto range = [](int from, int to) {
        QList<int> out;
        for (int s = from; s <= to; ++s) out << s;
        return out;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, Kind>> strips;
        int songTracks;                            // NumberOfSourceTracks; -1: all
        int replacements;
        QList<int> named;
        QString message;
    };
    const Case cases[] = {
        {"a track beyond the song's own", {{0, Plain}, {1, Plain}}, 1, 1, range(0, 15), {}},
        {"every strip after the first replacement", {{2, Plain}, {5, Plain}}, -1, 2, range(2, 15), {}},
        {"ended on a strip that changed", {{0, Plain}, {3, Orphan}, {6, Plain}}, -1, 2, range(0, 3),
         "s.mid: Kanal 3 - Ctrl00 fehlt!"},
        {"ended before any replacement", {{2, Bare}, {6, Plain}}, -1, 0, {}, "s.mid: Kanal 2 - Ctrl00 fehlt!"},
        {"ended on a strip without a change of its own", {{1, Plain}, {4, Bare}}, -1, 1, range(1, 3),
         "s.mid: Kanal 4 - Ctrl00 fehlt!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SongDocument doc;
        Song& song = doc.song();
        for (auto [strip, kind] : k.strips) track(song, strip, kind);
        if (k.songTracks >= 0) song.NumberOfSourceTracks = k.songTracks;
        ReplaceContext c;
        c.MainCode = 19;
        c.FileName = QStringLiteral("s.mid");
        const ReplaceResult r = ReplaceSounds(doc, {rule(0, 0, 5, 0, 0, 6)}, c);
        EXPECT_EQ(r.Replacements, k.replacements);
        EXPECT_EQ(r.StripsChanged, k.named);
        EXPECT_EQ(r.Message, k.message);
        EXPECT_EQ(r.Finished(), k.replacements > 0 && k.message.isEmpty());
        if (k.songTracks >= 0)
            for (size_t t = size_t(k.songTracks); t < song.MidiTrack.size(); ++t)
                EXPECT_EQ(song.MidiData[size_t(k.strips[t].first)].PatchEvent->Value[0], 5);
    }
}

// Rules saved from a browser, read again from a fresh settings store, applied
// to a corpus song: the saved file differs only in the replaced sounds.
TEST(AutoRevoicer, BrowserRulesSurviveARestartAndChangeOnlyTheMatchingSounds)
{
    const QStringList files = soundtest::corpusSongs();
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing";
    QTemporaryDir dir;
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    const QString storeFile = dir.path() + "/store.ini";
    const QString model = QStringLiteral("Yamaha XG Soundset");

    HeadlessSong t(19);
    ASSERT_TRUE(t.open(files.first()));
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s)
        if (s != 9 && t.song.MidiData[size_t(s)].Active && t.song.MidiData[size_t(s)].Patch >= 0 &&
            t.song.MidiData[size_t(s)].DrumPart == 0)
            strip = s;
    ASSERT_GE(strip, 0);
    const QString before = dir.path() + "/before.mid";
    ASSERT_EQ(t.save(1, before).status, SaveResult::Saved);

    SongDocument doc;
    doc.song() = std::move(t.song);
    t.Names.createSoundSet(19);
    Recording out;
    TSoundBrowser b(*t.Names.gmOrderedSet(19), doc, out);
    OpenRequest req;
    req.Strip = strip;
    req.ChannelLabel = strip + 1;
    b.Prepare(req);
    const int from = b.Patch;
    const int to = (from + 9) % 128;
    b.LB_CategoriesClick(to / 8);
    b.LB_CapitalTonesClick(to % 8);
    {
        Settings settings(storeFile);
        SettingsRevoicerStore store(settings);
        RevoicerRules rules;
        rules.LoadRevoiceData(store, model, 19, false);
        rules.SaveChoice(store, b.ChoiceAsRule({}));
        rules.SaveChoice(store, rule(5, 5, 5, 0, 0, 0));  // matches nothing in the song
    }
    b.Btn_CancelClick();

    Settings settings(storeFile);  // the store read afresh
    SettingsRevoicerStore store(settings);
    RevoicerRules rules;
    rules.LoadRevoiceData(store, model, 19, false);
    ASSERT_EQ(rules.RevoicerArray.size(), 2u);
    EXPECT_EQ(rules.RevoicerArray[0].SourceVoicePatch, from);
    EXPECT_EQ(rules.RevoicerArray[0].DestVoicePatch, to);
    EXPECT_FALSE(rules.RevoicerArray[0].DestVoiceName.isEmpty());

    ReplaceContext c;
    c.MainCode = 19;
    c.StripCode = [](int) { return 19; };
    const ReplaceResult r = ReplaceSounds(doc, rules.RevoicerArray, c);
    ASSERT_TRUE(r.Message.isEmpty()) << r.Message.toStdString();
    EXPECT_GE(r.Replacements, 1);
    t.song = std::move(doc.song());
    const QString after = dir.path() + "/after.mid";
    ASSERT_EQ(t.save(1, after).status, SaveResult::Saved);

    Song a, z;
    DecodeOptions opt;
    DecodeState st1, st2;
    ASSERT_TRUE(ReadMidiFile(before, a, opt, st1, nullptr));
    ASSERT_TRUE(ReadMidiFile(after, z, opt, st2, nullptr));
    const QStringList la = eventLines(a), lz = eventLines(z);
    ASSERT_EQ(la.size(), lz.size());
    int programs = 0;
    for (qsizetype i = 0; i < la.size(); ++i) {
        if (la[i] == lz[i]) continue;
        // Only program changes of the rule's source sound (on any strip of
        // the model; their bank selects hold the same values before and after
        // here) may differ.
        const QStringList fa = la[i].split(' '), fz = lz[i].split(' ');
        EXPECT_EQ(fa[2].toInt(nullptr, 16) & 0xF0, 0xC0) << la[i].toStdString() << " / " << lz[i].toStdString();
        EXPECT_EQ(fa[3].toInt(), from);
        EXPECT_EQ(fz[3].toInt(), to);
        EXPECT_EQ(fa[1], fz[1]);
        ++programs;
    }
    EXPECT_EQ(programs, r.Replacements);
}
