// The browsers of the sets outside the General MIDI order without windows:
// the frame's rules over its policies, the sets' lists and name queries,
// and the opener over the five sets.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/NameQueries.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/SoundSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace vlx;

namespace {

using FrameMsg = std::array<int, 3>;

struct FrameOutput : IBrowserOutput {
    bool playing = false;
    bool vst = false;
    std::vector<FrameMsg> sent;
    std::vector<std::pair<int, int>> kept;  // controller (128: program), value
    std::map<int, int> channels;
    int route = 0;

    bool CanSendNow(int, bool vstAtOnce) override { return vst ? vstAtOnce || playing : playing; }
    void Send(int, uint8_t s, uint8_t a, uint8_t b) override { sent.push_back({s, a, b}); }
    void KeepController(int, int c, int v) override { kept.push_back({c, v}); }
    void KeepProgram(int, int p) override { kept.push_back({128, p}); }
    int StripChannel(int strip) const override { return channels.count(strip) ? channels.at(strip) : strip; }
    int StripRoute(int) const override { return route; }
};

// A settings store in memory.
struct FrameMemoryStore : IRevoicerStore {
    std::map<QString, QString> values;
    int ReadInt(const QString&, const QString& k, int def) override
    {
        return values.count(k) ? values[k].toInt() : def;
    }
    QString ReadStr(const QString&, const QString& k, const QString& def) override
    {
        return values.count(k) ? values[k] : def;
    }
    void WriteInt(const QString&, const QString& k, int v) override { values[k] = QString::number(v); }
    void WriteStr(const QString&, const QString& k, const QString& v) override { values[k] = v; }
    void Delete(const QString&, const QString& k) override { values.erase(k); }
    StoredValueKind KindOf(const QString&, const QString& k) override
    {
        return values.count(k) ? StoredValueKind::Text : StoredValueKind::Missing;
    }
    QStringList ValueNames(const QString&) override
    {
        QStringList n;
        for (const auto& [k, v] : values) n << k;
        return n;
    }
};

std::unique_ptr<SoundSet> shippedListSet(int code, QTemporaryDir& dir)
{
    QStringList messages;
    auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), dir.path() + "/", true, messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    return set;
}

// A song: strip 1 on bank 0/0 program 0; strip 3 with a drum part on 0/0/1;
// strip 9 on the kit `drum` (MSB, LSB, program).
struct ListSetRig {
    QTemporaryDir dir;
    SongDocument doc;
    FrameOutput out;
    std::unique_ptr<SoundSet> set;
    std::unique_ptr<SoundSetBrowser> b;
    std::vector<std::function<void()>> timers;  // the preview's note-offs, run by hand
    std::vector<int> timerMs;

    explicit ListSetRig(int code, std::array<int, 3> drum = {0, 0, 0}, FramePolicy* policy = nullptr)
    {
        set = shippedListSet(code, dir);
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        soundtest::addChannel(doc.song(), 3, 0, 0, 1);
        doc.song().MidiData[3].DrumPart = 1;
        soundtest::addChannel(doc.song(), 9, drum[0], drum[1], drum[2]);
        doc.song().MidiFileLoaded = true;
        BrowserHooks hooks;
        hooks.After = [this](int ms, std::function<void()> done) {
            timerMs.push_back(ms);
            timers.push_back(std::move(done));
        };
        b = std::make_unique<SoundSetBrowser>(*set, doc, out, hooks);
        if (policy) b->Policy = *policy;
    }
    QString open(int strip, bool autoProg = false, bool german = false)
    {
        OpenRequest r;
        r.Strip = strip;
        r.SoundName = QStringLiteral("Piano");
        r.AutoProgChange = autoProg;
        r.German = german;
        return b->Prepare(r).Message;
    }
    TMidiChannelData& strip(int s) { return doc.song().MidiData[size_t(s)]; }
    // The strip's bank MSB, LSB and program, in its events and its kept values.
    TMidiChannelData& setStrip(int s, std::array<int, 3> v)
    {
        TMidiChannelData& d = strip(s);
        d.CtrlArray[0].CtrlValue = d.CtrlArray[0].CtrlEvent->Value[1] = uint8_t(v[0]);
        d.CtrlArray[32].CtrlValue = d.CtrlArray[32].CtrlEvent->Value[1] = uint8_t(v[1]);
        d.Patch = int8_t(v[2]);
        d.PatchEvent->Value[0] = uint8_t(v[2]);
        return d;
    }
    std::array<int, 3> events(int s)
    {
        TMidiChannelData& d = strip(s);
        return {d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1], d.PatchEvent->Value[0]};
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The frame

// Click at once or at OK; live, pending or through a VST at once; the four
// kit message forms; the preview note per click kind.
TEST(BrowserFrame, ChoiceIsWrittenSentOrKeptAsThePolicySays)
{
    struct Case {
        const char* what;
        bool writesAtOnce, vstAtOnce, playing, vst;
        MessageSet kits;
        ClickPreview preview;
        std::vector<FrameMsg> kitSent;
        std::vector<std::pair<int, int>> kitKept;
    };
    // Ketron Event kit row 3 is "Acoustic 2", program 3 (MSB 0, LSB 0); strip 9.
    const Case cases[] = {
        {"live, all three", true, false, true, false, MessageSet::MsbLsbProgram, {},
         {{0xB9, 0, 0}, {0xB9, 32, 0}, {0xC9, 3, 0}}, {}},
        {"pending, all three", true, false, false, false, MessageSet::MsbLsbProgram, {}, {},
         {{0, 0}, {32, 0}, {128, 3}}},
        {"program alone", false, false, true, false, MessageSet::Program, {}, {{0xC9, 3, 0}}, {}},
        {"LSB and program", true, false, true, false, MessageSet::LsbProgram, {}, {{0xB9, 32, 0}, {0xC9, 3, 0}}, {}},
        {"MSB and program", true, false, true, false, MessageSet::MsbProgram, {}, {{0xB9, 0, 0}, {0xC9, 3, 0}}, {}},
        {"VST stopped, at once", true, true, false, true, MessageSet::Program, {}, {{0xC9, 3, 0}}, {}},
        {"VST stopped, not at once", true, false, false, true, MessageSet::Program, {}, {}, {{128, 3}}},
        {"kit preview note", true, false, true, false, MessageSet::Program, {-1, 38, 110, 300},
         {{0xC9, 3, 0}, {0x99, 38, 110}}, {}},
        {"no preview when nothing can be heard", true, false, false, false, MessageSet::Program, {-1, 38, 110, 300},
         {}, {{128, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePolicy p = soundSetDesc(104)->Policy;
        p.WritesAtOnce = c.writesAtOnce;
        p.VstAtOnce = c.vstAtOnce;
        p.Kits = c.kits;
        p.Preview = c.preview;
        ListSetRig rig(104, {0, 0, 0}, &p);
        rig.out.playing = c.playing;
        rig.out.vst = c.vst;
        rig.open(9);
        rig.b->LB_DrumsClick(3);
        EXPECT_EQ(rig.out.sent, c.kitSent);
        EXPECT_EQ(rig.out.kept, c.kitKept);
        EXPECT_EQ(rig.events(9)[2], c.writesAtOnce ? 3 : 0);
        // The preview ends after its time, by the timer, never by waiting.
        if (c.preview.KitNote >= 0 && c.playing) {
            ASSERT_EQ(rig.timers.size(), 1u);
            EXPECT_EQ(rig.timerMs[0], 300);
            rig.timers[0]();
            EXPECT_EQ(rig.out.sent.back(), (FrameMsg{0x89, 38, 0}));
        } else {
            EXPECT_TRUE(rig.timers.empty());
        }
        rig.doc.AutoBackupChanged = false;
        rig.b->Btn_OKClick();
        EXPECT_EQ(rig.events(9)[2], 3);
        EXPECT_TRUE(rig.doc.AutoBackupChanged);
    }
    // A sound click previews the sound note, not the kit note.
    FramePolicy p = soundSetDesc(104)->Policy;
    p.Preview = {60, 38, 110, 300};
    ListSetRig rig(104, {0, 0, 0}, &p);
    rig.out.playing = true;
    rig.open(1);
    rig.b->LB_CategoriesClick(0);
    rig.b->LB_SoundsClick(1);  // "Classic Grand", MSB 10 program 1
    EXPECT_EQ(rig.out.sent, (std::vector<FrameMsg>{{0xB1, 0, 10}, {0xB1, 32, 0}, {0xC1, 1, 0}, {0x91, 60, 110}}));
}

// Cancel restores the opening sound and sends it; OK only ever raises the
// unsaved-changes flag; Enter and Esc with a list focused; a revoicer rule
// for the same opening sound is replaced.
TEST(BrowserFrame, OkCancelKeysAndTheRevoicerRule)
{
    {
        ListSetRig rig(104);
        rig.out.playing = true;
        rig.open(1);
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_SoundsClick(0);  // "Bright Grand" 0/0/1
        rig.b->LB_SoundsClick(1);  // "Classic Grand" 10/0/1
        EXPECT_EQ(rig.events(1), (std::array<int, 3>{10, 0, 1}));
        rig.out.sent.clear();
        rig.b->Btn_CancelClick();
        EXPECT_EQ(rig.events(1), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(rig.strip(1).Patch, 0);
        EXPECT_EQ(rig.strip(1).CtrlArray[0].CtrlEvent->ValueOrg[1], 0);
        EXPECT_EQ(rig.out.sent, (std::vector<FrameMsg>{{0xB1, 0, 0}, {0xB1, 32, 0}, {0xC1, 0, 0}}));
    }
    {
        // OK on the opening sound after clicks leaves an earlier flag raised, and does not raise it.
        for (bool before : {false, true}) {
            ListSetRig rig(104);
            rig.open(1);
            rig.b->LB_CategoriesClick(0);
            rig.b->LB_SoundsClick(1);
            rig.b->LB_SoundsClick(2);  // "Piano" 0/0/0, the opening sound
            rig.doc.AutoBackupChanged = before;
            rig.b->Btn_OKClick();
            EXPECT_EQ(rig.doc.AutoBackupChanged, before);
        }
    }
    {
        // Keys: Enter confirms, Esc cancels, others go to the keyboard; the list's key release chooses (Ketron).
        ListSetRig rig(104);
        rig.open(1);
        rig.b->LB_CategoriesClick(0);
        rig.b->ListKeyUp(BrowserList::Sounds, 1);
        EXPECT_EQ(rig.b->Patch, 1);
        EXPECT_EQ(rig.b->FormKeyDown('A'), KeyAction::ToKeyboard);
        EXPECT_EQ(rig.b->FormKeyDown(27), KeyAction::Cancel);
        EXPECT_EQ(rig.events(1)[0], 0);
        rig.b->ListKeyUp(BrowserList::Sounds, 1);
        EXPECT_EQ(rig.b->FormKeyDown(13), KeyAction::Ok);
        EXPECT_TRUE(rig.doc.AutoBackupChanged);
        EXPECT_EQ(rig.events(1), (std::array<int, 3>{10, 0, 1}));
        // MB Music chooses by click only.
        ListSetRig mb(100);
        mb.open(1);
        mb.b->LB_CategoriesClick(0);
        mb.b->ListKeyUp(BrowserList::Sounds, 2);
        EXPECT_EQ(mb.b->Patch, 0);
        mb.b->LB_SoundsClick(2);  // "Rock B-Grand": program 1, MSB 8
        EXPECT_EQ(mb.events(1), (std::array<int, 3>{8, 0, 1}));
    }
    {
        ListSetRig rig(104);
        rig.open(1);
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_SoundsClick(0);
        EXPECT_TRUE(rig.b->SaveToRevoicerEnabled);
        FrameMemoryStore store;
        RevoicerRules rules;
        NameQuerySettings names;
        EXPECT_EQ(rig.b->SaveChoice(rules, store, names), 0);
        rig.b->LB_SoundsClick(1);
        EXPECT_EQ(rig.b->SaveChoice(rules, store, names), 0);
        ASSERT_EQ(rules.RevoicerArray.size(), 1u);
        EXPECT_EQ(rules.RevoicerArray[0].SourceVoiceName, "Piano");
        EXPECT_EQ(rules.RevoicerArray[0].DestVoiceName, "Classic Grand");
        EXPECT_EQ(rules.RevoicerArray[0].DestVoiceCC00, 10);
        // Another route than the main output: no rule button.
        rig.out.route = 1;
        rig.b->LB_SoundsClick(0);
        EXPECT_FALSE(rig.b->SaveToRevoicerEnabled);
    }
}

// ---------------------------------------------------------------------------
// Lists and name queries

TEST(SoundSetNames, ListsAndQueriesOfTheFiveSets)
{
    QTemporaryDir dir;
    struct Count {
        int code, sounds, categories, kits;
    };
    for (const Count& c : {Count{104, 789, 15, 62}, {101, 711, 16, 62}, {100, 320, 15, 20}, {105, 314, 16, 24},
                           {98, 512, 27, 60}}) {
        SCOPED_TRACE(c.code);
        auto set = shippedListSet(c.code, dir);
        EXPECT_EQ(int(set->Sounds.Entries.size()), c.sounds);
        EXPECT_EQ(set->Sounds.Categories.size(), c.categories);
        EXPECT_EQ(int(set->DrumsArray.size()), c.kits);
    }
    auto event = shippedListSet(104, dir);
    // Shared note lists: "808" (program 5) and "R&B 2" (38) take those of kits 0 and 37.
    auto kit = [&](const SoundSet& s, int program) {
        for (const KitRecord& k : s.DrumsArray)
            if (k.Patch == program) return k;
        return KitRecord{};
    };
    EXPECT_EQ(kit(*event, 5).Data, kit(*event, 0).Data);
    EXPECT_EQ(kit(*event, 38).Data, kit(*event, 37).Data);
    EXPECT_TRUE(kit(*event, 0).Data.contains("36 Bass Drum 1\t"));
    // The drum editors read the note names through the set's kit records.
    const DrumKitNames drums = ReadDrumNames(104, event.get(), 0, 0, 5, {});
    EXPECT_TRUE(drums.Found);
    EXPECT_EQ(drums.KitName, "808");
    EXPECT_EQ(drums.Names[36], "Bass Drum 1");
    auto divo = shippedListSet(105, dir);
    EXPECT_EQ(divo->Sounds.Categories[2], "Gitarren");
    EXPECT_EQ(divo->soundsOf(2).size(), 11);
    EXPECT_EQ(divo->soundsOf(4).size(), 15);
    EXPECT_EQ(kit(*divo, 53).Data, "+\t");
    // Merish 5 kits whose names are not known carry a neutral name from their bank, never a guess.
    auto merish = shippedListSet(98, dir);
    const QStringList knownKits{"Merish Drummer", "Standard Merish", "Standard 1",  "Standard 2",
                                "Pop Charts 3",   "SFX Set",         "CM-64/32 Set"};
    int neutral = 0;
    for (const KitRecord& k : merish->DrumsArray) {
        if (knownKits.contains(k.Name)) continue;
        EXPECT_EQ(k.Name, QStringLiteral("Kit %1-%2").arg(k.CC32).arg(k.Patch));
        ++neutral;
    }
    EXPECT_EQ(neutral, 53);
    EXPECT_EQ(kit(*merish, 53).Data, "+\t");

    struct Q {
        int code;
        int strip;
        std::array<int, 3> values;  // the strip's kept MSB, LSB, program; -1: no bank select
        int drumPart;
        bool autoProg, german;
        const char* name;
        bool repaired;
    };
    const Q queries[] = {
        {104, 9, {0, 0, 4}, 0, true, false, "Standard 1 (SD)", true},   // no kit 4
        {104, 9, {0, 0, 4}, 0, false, true, "Unbek.Drumset", false},
        {104, 9, {0, 0, 4}, 0, false, false, "Unknown drumset", false},
        {104, 9, {0, 0, 38}, 0, false, false, "R&B 2", false},
        {104, 1, {-1, -1, 0}, 0, false, false, "Unknown sound", false},  // no bank select event
        {104, 1, {-1, -1, 0}, 0, true, false, "Piano", false},           // the program's first sound
        {104, 1, {0, 0, 0}, 0, false, false, "Piano", false},
        {104, 3, {0, 0, 1}, 1, false, false, "Standard 2 (SD)", false},  // a drum part
        {100, 1, {0, 0, 0}, 0, false, false, "Grand Piano", false},      // before "Rock Piano"
        {100, 9, {0, 0, 99}, 0, true, false, "Live 1", true},
        {105, 3, {8, 0, 0}, 1, false, false, "Klaviere 1", false},       // DIVO: a drum part is named from the sounds
        {105, 9, {0, 0, 99}, 0, true, false, "Merish Drummer", true},
        {98, 9, {0, 0, 99}, 0, true, false, "Standard Merish", true},
        {98, 9, {1, 0, 0}, 0, false, true, "Unbek.Drumset", false},      // MSB 1 never matches a kit
    };
    for (const Q& q : queries) {
        SCOPED_TRACE(std::to_string(q.code) + " strip " + std::to_string(q.strip) + " " + q.name);
        QTemporaryDir d;
        auto set = shippedListSet(q.code, d);
        Song song;
        soundtest::addChannel(song, q.strip, q.values[0], q.values[1], q.values[2]);
        song.MidiData[size_t(q.strip)].DrumPart = uint8_t(q.drumPart);
        if (q.values[0] < 0) song.MidiData[size_t(q.strip)].CtrlArray[0].CtrlValue = 255;
        if (q.values[1] < 0) song.MidiData[size_t(q.strip)].CtrlArray[32].CtrlValue = 255;
        const NameQuerySettings s{q.autoProg, q.german};
        const PatchAnswer a = NameQueries(*set).PatchName(song, q.strip, s);
        EXPECT_EQ(a.Name, q.name);
        EXPECT_EQ(a.Repair.has_value(), q.repaired);
        // The query itself never writes.
        EXPECT_EQ(song.MidiData[size_t(q.strip)].Patch, q.values[2]);
        if (a.Repair) {
            EXPECT_TRUE(ApplyStripRepair(song, *a.Repair));
            const TMidiChannelData& ch = song.MidiData[size_t(q.strip)];
            EXPECT_EQ(ch.Patch, 0);
            EXPECT_EQ(ch.PatchEvent->Value[0], 0);
            EXPECT_EQ(ch.CtrlArray[0].CtrlEvent->Value[1], 0);
            EXPECT_EQ(ch.CtrlArray[32].CtrlValue, 0);
            EXPECT_FALSE(ApplyStripRepair(song, *a.Repair));  // nothing left to change
        }
    }
    // The other two queries, with the texts of each case.
    const NameQueries ev(*event);
    EXPECT_EQ(ev.DrumsChangeName(0, 0, 4, {false, true}), "Unbek. Drumset");
    EXPECT_EQ(ev.DrumsChangeName(0, 0, 4, {true, true}), "Standard 1 (SD)");
    EXPECT_EQ(ev.ProgramChangeName(0, 0, 0, {}), "Piano");
    EXPECT_EQ(ev.ProgramChangeName(5, 0, 0, {false, true}), "Unbek. Sound");
    EXPECT_EQ(NameQueries(*divo).DrumsChangeName(0, 0, 1, {}), "DiVo Standard 1");
}

// The provider applies a repair as one edit: the song changed, the strip on the default kit.
TEST(SoundSetNames, ProviderAppliesTheConvertersRepair)
{
    QTemporaryDir dir;
    SoundNameProvider names(soundtest::sourceData(), dir.path());
    ASSERT_TRUE(names.createSoundSet(104));
    EXPECT_NE(names.soundSet(104), nullptr);
    EXPECT_EQ(names.kitSource(104), names.soundSet(104));
    Song song;
    soundtest::addChannel(song, 9, 0, 0, 4);
    int changes = 0;
    names.OnSongChanged = [&] { ++changes; };
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(104, song, 9), "Standard 1 (SD)");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(song.MidiData[9].PatchEvent->Value[0], 0);
    EXPECT_EQ(names.PatchName(104, song, 9), "Standard 1 (SD)");
    EXPECT_EQ(changes, 1);  // the kit is known now
    EXPECT_EQ(names.DrumsChangeName(104, 0, 0, 4), "Standard 1 (SD)");
    EXPECT_EQ(song.MidiData[9].Patch, 0);
}

// A user's list replaces the sounds, the kits stay; a bad line stops the list with its message.
TEST(SoundSetNames, UserListFileReplacesTheSounds)
{
    QTemporaryDir dir;
    const QString user = dir.path() + "/";
    soundtest::writeFile(user + "_Ketron_Event.txt", "Mine\tOne\t0\t5\r\n\tTwo\t1\t6\r\nBad\tLine\t0\r\n\tLost\t0\t7\r\n");
    QStringList messages;
    auto set = SoundSet::create(*soundSetDesc(104), soundtest::sourceData(), user, true, messages);
    EXPECT_TRUE(set->FromUserFile);
    EXPECT_EQ(set->Sounds.Entries.size(), 2u);
    EXPECT_EQ(set->Sounds.Categories, QStringList{"Mine"});
    EXPECT_EQ(set->DrumsArray.size(), 62u);
    EXPECT_EQ(set->BuiltInSoundLines.size(), 789);  // "Voices speichern" writes the shipped list
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Fehler in Zeile 3 beim Import der Sounds für Ketron Event\rBad\tLine\t0");

    // Lounge numbers programs from 1: 128 is program 127.
    soundtest::writeFile(user + "_Ketron_Lounge.txt", "Zdouble\tTop\t73\t128\r\n");
    messages.clear();
    auto lounge = SoundSet::create(*soundSetDesc(101), soundtest::sourceData(), user, true, messages);
    ASSERT_EQ(lounge->Sounds.Entries.size(), 1u);
    EXPECT_EQ(lounge->Sounds.Entries[0].Patch, 127);
}

// With the converter on, a bank the list lacks is named by the first sound of
// the program in list order; when a user's list gives that sound no name, the
// strip is unknown, not named after a later sound of the program on another bank.
TEST(SoundSetNames, ProgramFallbackStopsAtTheProgramsFirstSound)
{
    struct Case {
        int code;
        const char* file;
        const char* lines;  // 7 on bank 1 without a name, then "Later" on bank 2
    };
    const Case cases[] = {
        {104, "_Ketron_Event.txt", "Pads\t\t1\t7\r\n\tLater\t2\t7\r\n\tOther\t0\t3\r\n"},
        {101, "_Ketron_Lounge.txt", "Pads\t\t1\t8\r\n\tLater\t2\t8\r\n\tOther\t0\t4\r\n"},
        {100, "_MBMusic_ProMax.txt", "Pads\t\t7\t1\r\n\tLater\t7\t2\r\n\tOther\t3\t0\r\n"},
        {105, "_M-Live_DIVO.txt", "Pads\t\t1\t8\r\n\tLater\t2\t8\r\n\tOther\t0\t4\r\n"},
        {98, "_M-Live_Merish5p.txt", "Pads\t\t1\t8\r\n\tLater\t2\t8\r\n\tOther\t0\t4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QTemporaryDir dir;
        soundtest::writeFile(dir.path() + "/" + c.file, c.lines);
        QStringList messages;
        auto set = SoundSet::create(*soundSetDesc(c.code), soundtest::sourceData(), dir.path() + "/", true, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        ASSERT_EQ(set->Sounds.Entries.size(), 3u);
        ASSERT_EQ(set->Sounds.Entries[0].Patch, 7);
        const NameQueries q(*set);
        // Bank 9 holds no sound: the fallback stops at the unnamed first sound of program 7.
        EXPECT_EQ(q.ProgramChangeName(9, 0, 7, {true, false}), "Unknown sound");
        EXPECT_EQ(q.ProgramChangeName(9, 0, 7, {true, true}), "Unbek. Sound");
        // The exact bank finds the unnamed sound and answers its empty name; the later one its own.
        EXPECT_EQ(q.ProgramChangeName(1, 0, 7, {true, false}), "");
        EXPECT_EQ(q.ProgramChangeName(2, 0, 7, {true, false}), "Later");
        // A program whose first sound has a name is still named through any bank.
        EXPECT_EQ(q.ProgramChangeName(9, 0, 3, {true, false}), "Other");
        Song song;
        soundtest::addChannel(song, 1, 9, 0, 7);
        EXPECT_EQ(q.PatchName(song, 1, {true, false}).Name, "Unknown sound");
    }
}

// Kit lines that do not read: two messages at most per line, the import goes on.
TEST(SoundSetNames, BadKitLinesAreReportedAndPassedOver)
{
    struct K {
        const char* line;
        int code;
        int lsb, program;
        const char* name;
        QStringList messages;
    };
    const K cases[] = {
        {"0 3 Standard 2", 100, 0, 3, "Standard 2",
         {"Fehler in Zeile 1 beim Import der Drums für MB Music PRO.MAX\r0 3 Standard 2"}},
        {"0 53\t+\t", 105, 0, 53, "", {"Fehler in Zeile 1 beim Import der Drums für M-Live Divo\r0 53\t+\t"}},
        {"0 1 GM Set 1\t25 x", 100, 0, 1, "GM Set 1", {}},
        {"x Broken\t1 a", 104, 0, 0, "", {"Fehler in Zeile 1 beim Import der Drums für Ketron Event\rx Broken\t1 a"}},
    };
    for (const K& c : cases) {
        SCOPED_TRACE(c.line);
        QStringList messages;
        auto set = SoundSet::fromLines(*soundSetDesc(c.code), {}, {QString::fromUtf8(c.line), "1 Next\t2 b"}, messages);
        ASSERT_EQ(set->DrumsArray.size(), 2u);
        EXPECT_EQ(set->DrumsArray[0].CC32, c.lsb);
        EXPECT_EQ(set->DrumsArray[0].Patch, c.program);
        EXPECT_EQ(set->DrumsArray[0].Name, QString::fromUtf8(c.name));
        EXPECT_EQ(set->LB_Drums.size(), 2);
        QStringList first;
        for (const QString& m : messages)
            if (m.startsWith("Fehler in Zeile 1 ")) first << m;
        EXPECT_EQ(first, c.messages);
    }
}

// ---------------------------------------------------------------------------
// The opener

TEST(SoundSetOpener, FiveSetsDrumTestCaptionSelectionAndFallbacks)
{
    struct O {
        int code;
        int strip;
        bool german;
        const char* caption;
        const char* heading;
        bool kits;
        int categoryRow, soundRow, kitRow;
    };
    const O cases[] = {
        {104, 1, true, " Ketron Event - Midikanal 2", "Kategorien:", false, 0, 2, -1},
        {104, 9, false, " Ketron Event - midi-channel 10", "Drumsets:", true, -1, -1, 0},
        {104, 3, false, " Ketron Event - midi-channel 10", "Drumsets:", true, -1, -1, 1},  // a drum part
        {101, 1, false, " Ketron Lounge - midi-channel 2", "Categories:", false, 0, 1, -1},
        {100, 1, false, " MB Music PRO.MAX/SX - midi-channel 2", "Categories:", false, 0, 0, -1},
        {100, 9, true, " MB Music PRO.MAX/SX - Midikanal 10", "Drumsets:", true, -1, -1, 0},
        {105, 9, true, " M-Live DIVO - Midikanal 10", "Drumsets:", true, -1, -1, 0},
        {105, 1, false, " M-Live DIVO - midi-channel 2", "Categories:", false, 0, 0, -1},
        {98, 3, false, " M-Live Merish5 plus - midi-channel 10", "Drumsets:", true, -1, -1, 2},
    };
    for (const O& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " strip " + std::to_string(c.strip));
        ListSetRig rig(c.code);
        EXPECT_TRUE(rig.open(c.strip, false, c.german).isEmpty());
        EXPECT_EQ(rig.b->Caption, c.caption);
        EXPECT_EQ(rig.b->View.Heading, c.heading);
        EXPECT_EQ(rig.b->View.Shown == CategoryView::Mode::Kits, c.kits);
        EXPECT_EQ(rig.b->View.SoundsHeading, !c.kits);
        if (c.kits) {
            EXPECT_EQ(rig.b->View.KitRow, c.kitRow);
            EXPECT_FALSE(rig.b->SaveToRevoicerVisible);
        } else {
            EXPECT_EQ(rig.b->View.CategoryRow, c.categoryRow);
            EXPECT_EQ(rig.b->View.SoundRow, c.soundRow);
            if (c.soundRow >= 0)
                EXPECT_EQ(rig.b->View.Sounds[c.soundRow], rig.set->Sounds.Entries[0].Name.isEmpty() ? "" :
                          NameQueries(*rig.set).ProgramChangeName(0, 0, 0, {}));
        }
        EXPECT_EQ(rig.b->BackupPatch, rig.strip(c.strip).Patch);
    }

    // The channel comes from the strip's routing.
    {
        ListSetRig rig(104);
        rig.out.channels[1] = 6;
        rig.open(1);
        EXPECT_EQ(rig.b->Caption, " Ketron Event - midi-channel 7");
        EXPECT_EQ(rig.b->MidiChannel, 6);
    }
    // Fallbacks with the converter on: an unknown kit becomes program 0 in the
    // channel record (the song's events stay), an unknown sound bank MSB 0 in
    // value and event; the unsaved flag and the backup stay.
    struct F {
        int code, strip;
        std::array<int, 3> values;
        std::array<int, 3> after;
        int kitRow;
    };
    const F falls[] = {
        {104, 9, {0, 0, 4}, {0, 0, 0}, 0},
        {98, 9, {0, 1, 99}, {0, 1, 0}, 1},  // 0/1/0 "Standard Merish" is row 1
        {105, 1, {5, 0, 3}, {0, 0, 3}, -1},
    };
    for (const F& f : falls) {
        SCOPED_TRACE(std::to_string(f.code) + " fallback");
        for (bool autoProg : {false, true}) {
            ListSetRig rig(f.code);
            TMidiChannelData& d = rig.strip(f.strip);
            d.CtrlArray[0].CtrlValue = uint8_t(f.values[0]);
            d.CtrlArray[0].CtrlEvent->Value[1] = uint8_t(f.values[0]);
            d.CtrlArray[32].CtrlValue = uint8_t(f.values[1]);
            d.CtrlArray[32].CtrlEvent->Value[1] = uint8_t(f.values[1]);
            d.Patch = int8_t(f.values[2]);
            d.PatchEvent->Value[0] = uint8_t(f.values[2]);
            rig.doc.SongChanged = false;
            rig.open(f.strip, autoProg);
            const bool kit = f.kitRow >= 0;
            const std::array<int, 3> expected = autoProg ? f.after : f.values;
            EXPECT_EQ(rig.events(f.strip), kit ? f.values : expected);
            EXPECT_EQ(d.CtrlArray[0].CtrlValue, expected[0]);
            EXPECT_EQ(d.Patch, expected[2]);
            // A fallback writes the song's bytes but is no edit of the song.
            EXPECT_FALSE(rig.doc.SongChanged);
            EXPECT_EQ(rig.b->BackupPatch, f.values[2]);
            if (f.kitRow >= 0) EXPECT_EQ(rig.b->View.KitRow, autoProg ? f.kitRow : -1);
        }
    }
    // A strip without bank select events: the kept -1, nothing found, Cancel sends no bank.
    {
        ListSetRig rig(104);
        Song& song = rig.doc.song();
        soundtest::addChannel(song, 5, -1, -1, 0);
        song.MidiData[5].CtrlArray[0].CtrlValue = 255;
        song.MidiData[5].CtrlArray[32].CtrlValue = 255;
        rig.out.playing = true;
        rig.open(5);
        EXPECT_EQ(rig.b->BackupCC00, -1);
        EXPECT_EQ(rig.b->View.CategoryRow, -1);
        rig.b->Btn_CancelClick();
        EXPECT_EQ(rig.out.sent, (std::vector<FrameMsg>{{0xC5, 0, 0}}));
        // OK without a choice gives the strip no bank select it never had (least of all 127).
        rig.open(5);
        rig.b->Btn_OKClick();
        EXPECT_EQ(song.MidiData[5].CtrlArray[0].CtrlEvent, nullptr);
        EXPECT_EQ(song.MidiData[5].CtrlArray[32].CtrlEvent, nullptr);
        EXPECT_EQ(song.MidiData[5].PatchEvent->Value[0], 0);
    }
    // OK right after a fallback writes the opening sound back: the song keeps
    // its kit or sound, whatever the window selected.
    {
        struct K {
            int code, strip;
            std::array<int, 3> values, afterOk;
        };
        for (const K& k : {K{104, 9, {0, 0, 4}, {0, 0, 4}}, K{105, 1, {5, 0, 3}, {5, 0, 3}}}) {
            SCOPED_TRACE(k.code);
            ListSetRig rig(k.code);
            TMidiChannelData& d = rig.strip(k.strip);
            d.CtrlArray[0].CtrlValue = d.CtrlArray[0].CtrlEvent->Value[1] = uint8_t(k.values[0]);
            d.Patch = int8_t(k.values[2]);
            d.PatchEvent->Value[0] = uint8_t(k.values[2]);
            rig.open(k.strip, true);
            rig.b->Btn_OKClick();
            EXPECT_EQ(rig.events(k.strip), k.afterOk);
            EXPECT_EQ(d.Patch, k.afterOk[2]);
        }
    }
}

TEST(SoundSetOpener, KorgKitBanksOpenTheKitsOnAnyRow)
{
    // Strip 2 (row 1) plays bank MSB, LSB and program; the Pa1X+XMS-1 takes
    // bank 120 for its kits, the MP10Pro 120 and its XG kits on 127.
    struct K {
        int code;
        std::array<int, 3> values;
        bool autoProg;
        bool kits;
        int kitRow;
        std::array<int, 3> after;
    };
    const K cases[] = {
        {48, {120, 68, 1}, false, true, 88, {120, 68, 1}},  // the XMS-1 kit, not the LSB-0 kit of program 1 (row 1)
        {48, {0, 0, 2}, false, false, -1, {0, 0, 2}},
        {63, {127, 0, 16}, false, true, 35, {127, 0, 16}},  // "Rock Kit XG"
        {63, {120, 0, 16}, false, true, 11, {120, 0, 16}},
        // An unknown XG kit stays on the XG bank: LSB and program 0, the first XG kit.
        {63, {127, 0, 2}, true, true, 32, {127, 0, 0}},
        // No sound of these numbers: the sound view leaves the strip alone.
        {63, {5, 0, 3}, true, false, -1, {5, 0, 3}},
        {48, {5, 9, 3}, true, false, -1, {5, 9, 3}},
    };
    for (const K& k : cases) {
        SCOPED_TRACE(std::to_string(k.code) + " " + std::to_string(k.values[0]) + "/" + std::to_string(k.values[1]) +
                     "/" + std::to_string(k.values[2]));
        ListSetRig rig(k.code);
        TMidiChannelData& d = rig.setStrip(1, k.values);
        rig.open(1, k.autoProg);
        EXPECT_EQ(rig.b->View.Shown == CategoryView::Mode::Kits, k.kits);
        if (k.kits) {
            EXPECT_EQ(rig.b->View.KitRow, k.kitRow);
            // The caption names the strip's own channel, not 10.
            EXPECT_TRUE(rig.b->Caption.endsWith(" sound set - midi-channel 2")) << rig.b->Caption.toStdString();
        }
        EXPECT_EQ(rig.events(1), k.after);
        EXPECT_EQ(int(d.CtrlArray[0].CtrlValue), k.after[0]);
        EXPECT_EQ(d.Patch, k.after[2]);
    }
    // A drum part on channel 4 of a list-file set: its kits, under the caption of channel 4.
    for (int code : {60, 65, 66, 77}) {
        ListSetRig rig(code);
        rig.open(3, false, true);
        EXPECT_EQ(rig.b->View.Shown, CategoryView::Mode::Kits) << code;
        EXPECT_TRUE(rig.b->Caption.endsWith(" Soundset - Midikanal 4")) << rig.b->Caption.toStdString();
    }
}

TEST(SoundSetOpener, KitLineByLeadingNumberAndRefusedBanks)
{
    EXPECT_EQ(FindKitLine({"0 Std\t1 a", "8 Room", "8 Room again", "x 9", "16"}, 8), 1);
    EXPECT_EQ(FindKitLine({"0 Std", "16"}, 16), 1);
    EXPECT_EQ(FindKitLine({"0 Std", "x 9"}, 9), -1);
    EXPECT_EQ(FindKitLine({"0 Std"}, -1), -1);

    // A set that accepts only some banks refuses the others with a message on
    // a user request; the browser then serves the strip without preparing its lists.
    SoundSetDesc d = *soundSetDesc(104);
    d.Opener.AcceptedMsb = {0, 1};
    QStringList messages;
    auto set = SoundSet::fromLines(d, {"A\tOne\t0\t0", "\tTwo\t10\t1"}, {"0 Std\t1 a"}, messages);
    SongDocument doc;
    soundtest::addChannel(doc.song(), 1, 10, 0, 1);
    FrameOutput out;
    SoundSetBrowser b(*set, doc, out);
    OpenRequest r;
    r.Strip = 1;
    r.German = true;
    EXPECT_EQ(b.Prepare(r).Message, "Programm nicht editierbar!");
    EXPECT_TRUE(b.Opened);
    EXPECT_EQ(b.MidiIndex, 1);
    EXPECT_EQ(b.View.CategoryRow, -1);
    r.German = false;
    EXPECT_EQ(b.Prepare(r).Message, "Edit not allowed!");
    r.UserRequest = false;
    EXPECT_EQ(b.Prepare(r).Message, "");
}

// The tenth strip's kit as the opener picks it, and what an unknown kit
// leaves of the strip's banks when the converter is on.
TEST(SoundSetOpener, KitOfTheTenthStripAndTheBanksAnUnknownKitKeeps)
{
    struct K {
        int code;
        std::array<int, 3> values;  // bank MSB, LSB, program of strip 10
        bool autoProg;
        int kitRow;
        std::array<int, 3> after;  // the strip's kept MSB, LSB and program
    };
    const K cases[] = {
        // The Tradition sets' one kit is program 29, on whatever bank.
        {44, {5, 3, 29}, false, 0, {5, 3, 29}},
        {58, {127, 0, 29}, true, 0, {127, 0, 29}},
        {44, {0, 0, 30}, true, -1, {0, 0, 30}},  // no fallback
        // An unknown kit becomes program 0; the bank select values stay.
        {99, {0, 5, 77}, true, 0, {0, 5, 0}},
        {102, {5, 0, 77}, true, 0, {5, 0, 0}},
        {102, {5, 0, 77}, false, -1, {5, 0, 77}},
    };
    for (const K& k : cases) {
        SCOPED_TRACE(std::to_string(k.code) + " " + std::to_string(k.values[0]) + "/" + std::to_string(k.values[1]) +
                     "/" + std::to_string(k.values[2]));
        ListSetRig rig(k.code, k.values);
        rig.open(9, k.autoProg);
        ASSERT_EQ(rig.b->View.Shown, CategoryView::Mode::Kits);
        EXPECT_EQ(rig.b->View.KitRow, k.kitRow);
        TMidiChannelData& d = rig.strip(9);
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch}), k.after);
        EXPECT_EQ(rig.events(9)[0], k.values[0]);
        EXPECT_EQ(rig.events(9)[1], k.values[1]);
    }
}

// A sound that no list holds moves the strip to bank MSB 0 (the Okyweb4 also
// to LSB 0); the window's choice stays the opening sound, which OK keeps.
TEST(SoundSetOpener, UnknownSoundMovesTheStripButNotTheChoice)
{
    struct U {
        int code;
        std::array<int, 3> values;  // strip 2's bank MSB, LSB and program
        std::array<int, 2> moved;   // its kept MSB and LSB after the opening
    };
    const U cases[] = {
        {105, {5, 0, 3}, {0, 0}},
        {99, {5, 5, 3}, {0, 0}},
        {84, {64, 0, 0}, {0, 0}},
    };
    for (const U& u : cases) {
        SCOPED_TRACE(u.code);
        ListSetRig rig(u.code);
        TMidiChannelData& d = rig.setStrip(1, u.values);
        rig.open(1, true);
        ASSERT_EQ(rig.b->View.Shown, CategoryView::Mode::Sounds);
        EXPECT_EQ(rig.b->View.CategoryRow, -1);
        EXPECT_EQ((std::array<int, 2>{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue}), u.moved);
        EXPECT_EQ((std::array<int, 3>{rig.b->CC00, rig.b->CC32, rig.b->Patch}), u.values);
        EXPECT_EQ((std::array<int, 3>{rig.b->BackupCC00, rig.b->BackupCC32, rig.b->BackupPatch}), u.values);
    }
}
