// A damaged user sound-list file is told in the window, one box per message
// through the program's message prompt, when the model's lists are read: at
// the open of the first song that routes the model, or at the route change
// that first needs them. The lists are read once per run, so a second open
// or the model's browser tells nothing again; valid files, and those the
// program's own list save writes, tell nothing at all.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/LaterBanksSong.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/PlayerTestUtil.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include "support/SmftoolRun.h"
#include "app/ui/SecondOutputSteps.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <utility>
#include <vector>

using namespace vlx;

namespace soundlistboxes {

using Files = std::vector<std::pair<QString, QByteArray>>;

// The user's list files in the data folder for one case (a null text: a
// folder of that name); every file and folder the case added there (the
// tool's saves too) goes again at its end.
struct DataFolderLists {
    QDir folder{userDataDir()};
    QStringList before;
    static constexpr QDir::Filters kEntries = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
    explicit DataFolderLists(const Files& files)
    {
        QDir().mkpath(folder.path());
        before = folder.entryList(kEntries);
        for (const auto& [name, text] : files) {
            if (text.isNull()) QDir().mkpath(folder.filePath(name));
            else apptest::writeFile(folder.filePath(name), text);
        }
    }
    ~DataFolderLists()
    {
        for (const QString& f : folder.entryList(kEntries)) {
            if (before.contains(f)) continue;
            if (QFileInfo(folder.filePath(f)).isDir()) QDir(folder.filePath(f)).removeRecursively();
            else QFile::remove(folder.filePath(f));
        }
    }
};

// The program with its main output on `main` ("Synth A") and, when given,
// a second output on `second` ("Synth B"); the boxes kept in order.
struct ListsProgram {
    QTemporaryDir dir;
    playertest::Recorder rec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList boxes;

    ListsProgram(const char* lang, const QString& main, const QString& second,
                 const std::function<void(Settings&)>& more)
    {
        const QString store = dir.path() + "/config/store.ini";
        QStringList ports{"Synth A"};
        {
            Settings s(store);
            s.WriteStrToUserRegistry("Lang", lang);
            s.WriteStrToUserRegistry("MidiInstrument00", main);
            s.WriteStrToUserRegistry("MidiOutput00", "Synth A");
            if (!second.isEmpty()) {
                s.WriteStrToUserRegistry("MidiInstrument01", second);
                s.WriteStrToUserRegistry("MidiOutput01", "Synth B");
                s.WriteBoolToUserRegistry("MultiMidi", true);
                ports << "Synth B";
            }
            if (more) more(s);
        }
        ctx = std::make_unique<AppContext>(store);
        ctx->MidiPortsFactory = [this, ports] { return std::make_unique<playertest::FakePorts>(rec, ports); };
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [this](const QString& m) { boxes << m; };
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
        QApplication::processEvents();  // the start-up windows' connections
    }
    ~ListsProgram() { form.reset(); }

    // Strip 4 routed to route `r` through the mixer's routing menu.
    void routeStrip4(int r) { secondoutput::routeStrip4(*ctx, *form, r); }
    // The settings window: the main output's model, OK.
    void chooseMainModel(const QString& model)
    {
        secondoutput::chooseModelOf(*ctx, *form, QStringLiteral("Synth A"), model, 0, 1);
    }
    // The settings window: the second output's model, OK.
    void chooseSecondModel(const QString& model) { secondoutput::chooseSecondModel(*ctx, *form, model); }
    // The sound window opened on strip 4, as a right-click on its fader does.
    void showStrip4Sounds()
    {
        auto* sounds = static_cast<TPatchesForm*>(form->ensureWindow(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->DisplayInstrumentPatches(3, true);
    }
};

QByteArray lines(const QStringList& l) { return l.join(u'\n').toUtf8() + '\n'; }

// A Pa80 user bank file in list form: its first line and `names` names.
QByteArray pa80Bank(int names)
{
    QStringList l{"list"};
    for (int i = 1; i <= names; ++i) l << QStringLiteral("Mine %1").arg(i);
    return lines(l);
}

const Files kronosDamaged{
    {"_Korg_Kronos_GM2.txt",
     lines({"Keyboard\tA.Piano\tGM2 Piano 1\t121\t0\t1", "Keyboard\tA.Piano\tGM2 Piano 2\t121\tx\t2",
            "Keyboard\tA.Piano\tGM2 Piano 3", "Keyboard\tA.Piano\tGM2 Piano 4\t121\t0\t4"})},
    {"_Korg_Kronos.txt", lines({"Cat2\tP4\tx\t0"})},
    {"_Korg_Kronos_User.txt", lines({"U1\tUser A\t0\t8", "U\tx"})},
};
const QStringList kronosBoxes{
    QString::fromUtf8("Fehler in Zeile 2 beim Import der GM2-Sounds für Korg Kronos\r"
                      "Keyboard\tA.Piano\tGM2 Piano 2\t121\tx\t2"),
    QString::fromUtf8("Fehler in Zeile 3 beim Import der GM2-Sounds für Korg Kronos"),
    QString::fromUtf8("Fehler in Zeile 1 beim Import der Voices für Korg Kronos\rCat2\tP4\tx\t0"),
    QString::fromUtf8("Fehler in Zeile 2 beim Import der User-Sounds für Korg Kronos"),
};
const Files pa4xFactoryDamaged{
    {"_Korg_Pa4Xm_Factory.txt", lines({"Piano\tGood\t121\t0\t0", "Piano\tBad\t121\tzz\t1", "Piano\tShort\t121",
                                       "Piano\tGood2\t121\t0\t2"})},
};
const QStringList pa4xFactoryBoxes{
    QString::fromUtf8("Fehler 2 in Zeile 2 beim Import der Factory-Sounds für Korg Pa4Xm\rPiano\tBad\t121\tzz\t1"),
    QString::fromUtf8("Fehler 1 in Zeile 3 beim Import der Factory-Sounds für Korg Pa4Xm"),
};
// Sorted, the Panel file's bad line comes first.
const Files s970Damaged{
    {"_Yamaha_PSR-S970_Panel.txt", lines({"Strings\tMy Strings\t0\t0\t2", "Piano\tMy Piano\tx\t0\t1"})},
    {"_Yamaha_PSR-S970_CustomDrums.txt", lines({"My Kit\t3\t5", "Bad\tx\t1"})},
};
QStringList s970Boxes(int panelLine)
{
    return {QString::fromUtf8("Fehler in Zeile 2 beim Import der Custom Drums für PSR-S970\rBad\tx\t1"),
            QString::fromUtf8("Fehler in Zeile %1 beim Import der Panel Sounds für PSR-S970\rPiano\tMy Piano\tx\t0\t1")
                .arg(panelLine)};
}
std::function<void(Settings&)> s970Sorting(bool on)
{
    return [on](Settings& s) { s.WriteBoolToUserRegistrySubdir("Yamaha PSR-S970", "SortSounds", on); };
}

}  // namespace soundlistboxes

TEST(SoundListMessages, EachFaultOfTheUsersListsIsOneBoxWhenTheListsAreFirstRead)
{
    using namespace soundlistboxes;
    // How the model comes to a strip: the first open with it on the main
    // output; or a GM song open, then the settings window's OK puts the
    // model on the second output that strip 4 plays on; or the settings
    // window puts it there first and the mixer then routes strip 4 to it;
    // or, before any song was opened, the settings window's OK puts it on
    // the main output.
    enum class Way { Open, SettingsOk, MixerRoute, SettingsBeforeOpen };
    struct Case {
        const char* what;
        const char* lang;
        QString model;
        Files files;
        QStringList boxes;
        Way way = Way::Open;
        std::function<void(Settings&)> settings = {};
        std::vector<QStringList> saves = {};  // smftool runs that write list files first
    };
    const Case cases[] = {
        // German only, in an English window too; in the order the banks are read.
        {"Kronos", "en", "Korg Kronos", kronosDamaged, kronosBoxes},
        {"PSR-S970 sorted", "en", "Yamaha PSR-S970", s970Damaged, s970Boxes(1), Way::Open, s970Sorting(true)},
        {"PSR-S970 unsorted", "en", "Yamaha PSR-S970", s970Damaged, s970Boxes(2), Way::Open, s970Sorting(false)},
        // The GM-ordered sets speak the window's language.
        {"Pa80 short bank, English", "en", "Korg Pa60/Pa80", {{"_Korg_Pa80_User_B1s.txt", pa80Bank(127)}},
         {"\"_Korg_Pa80_User_B1s.txt\" must have 129 lines!"}},
        {"Pa80 short bank, German", "de", "Korg Pa60/Pa80", {{"_Korg_Pa80_User_B1s.txt", pa80Bank(127)}},
         {"\"_Korg_Pa80_User_B1s.txt\" muss 129 Zeilen haben!"}},
        {"Pa4X Factory", "en", "Korg Pa4X Musikant", pa4xFactoryDamaged, pa4xFactoryBoxes},
        {"route change in the settings", "en", "Korg Pa4X Musikant", pa4xFactoryDamaged, pa4xFactoryBoxes,
         Way::SettingsOk},
        {"route change in the mixer", "en", "Korg Kronos", kronosDamaged, kronosBoxes, Way::MixerRoute},
        // The window's language also where the lists are read before any song.
        {"settings before any open, Pa80 short bank, German", "de", "Korg Pa60/Pa80",
         {{"_Korg_Pa80_User_B1s.txt", pa80Bank(127)}}, {"\"_Korg_Pa80_User_B1s.txt\" muss 129 Zeilen haben!"},
         Way::SettingsBeforeOpen},
        {"settings before any open, Kronos folder, German", "de", "Korg Kronos", {{"_Korg_Kronos.txt", QByteArray()}},
         {"\"_Korg_Kronos.txt\" kann nicht gelesen werden!"}, Way::SettingsBeforeOpen},
        {"settings before any open, Kronos folder, English", "en", "Korg Kronos",
         {{"_Korg_Kronos.txt", QByteArray()}}, {"\"_Korg_Kronos.txt\" cannot be read!"}, Way::SettingsBeforeOpen},
        {"valid files", "en", "Korg Kronos",
         {{"_Korg_Kronos_GM2.txt", lines({"Keyboard\tA.Piano\tGM2 Piano 1\t121\t0\t1"})},
          {"_Korg_Kronos.txt", lines({"Cat2\tP4\t4\t0"})},
          {"_Korg_Kronos_User.txt", lines({"U1\tUser A\t0\t8"})}},
         {}},
        {"a valid Pa80 bank", "en", "Korg Pa60/Pa80", {{"_Korg_Pa80_User_B1s.txt", pa80Bank(128)}}, {}},
        {"valid files at a route change", "en", "Korg Pa60/Pa80", {{"_Korg_Pa80_User_B1s.txt", pa80Bank(128)}}, {},
         Way::SettingsOk},
        {"the Pa4X's own saved lists", "en", "Korg Pa4X Musikant", {}, {}, Way::Open, {},
         {{"sounds", "save-list", "82", "--group", "factory"},
          {"sounds", "save-list", "82", "--group", "legacy"},
          {"sounds", "save-list", "82", "--group", "gm"},
          {"sounds", "save-list", "82", "--group", "user"}}},
        {"the PSR-S970's own saved lists", "en", "Yamaha PSR-S970", {}, {}, Way::Open, {},
         {{"sounds", "--sorted", "save-list", "80", "--group", "panel"},
          {"sounds", "--sorted", "save-list", "80", "--group", "legacy"},
          {"sounds", "--sorted", "save-list", "80", "--group", "xg"},
          {"sounds", "--sorted", "save-list", "80", "--group", "gm2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFolderLists files(c.files);
        for (const QStringList& args : c.saves) {
            const testutil::ToolRun run = testutil::runSmftool(args);
            ASSERT_EQ(run.code, 0) << run.err.toStdString();
        }
        const bool route = c.way != Way::Open;
        const bool second = route && c.way != Way::SettingsBeforeOpen;
        ListsProgram p(c.lang, route ? QStringLiteral("GM Soundset") : c.model,
                       second ? QStringLiteral("GM Soundset") : QString(), c.settings);
        EXPECT_EQ(p.boxes, QStringList()) << "at start-up";
        if (c.way == Way::SettingsBeforeOpen) {
            ASSERT_NO_FATAL_FAILURE(p.chooseMainModel(c.model));
            EXPECT_EQ(p.boxes, c.boxes) << "at the settings' OK, no song yet";
        }
        const QString song = apptest::writeFile(p.dir.filePath("three.mid"), laterbanks::threeSoundsSong());
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        if (c.way == Way::SettingsOk) {
            ASSERT_NO_FATAL_FAILURE(p.routeStrip4(1));
            EXPECT_EQ(p.boxes, QStringList()) << "before the model changed";
            ASSERT_NO_FATAL_FAILURE(p.chooseSecondModel(c.model));
        } else if (c.way == Way::MixerRoute) {
            // The second output has the model from the settings' OK on:
            // its lists are read then, though no strip plays there yet, and
            // the strip routed to it tells nothing again.
            ASSERT_NO_FATAL_FAILURE(p.chooseSecondModel(c.model));
            EXPECT_EQ(p.boxes, c.boxes) << "at the settings' OK, no strip on the output";
            ASSERT_NO_FATAL_FAILURE(p.routeStrip4(1));
        }
        EXPECT_EQ(p.boxes, c.boxes);
        // Read once in the run: the model's browser and the next open tell nothing again.
        p.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(p.showStrip4Sounds());
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        EXPECT_EQ(p.boxes, QStringList()) << "after the first reading";
    }
}

// The Tyros 5 and Genos XG lists from a user file whose lines stand out of
// order, one of them with a bank that is no number: with the sort option at
// its default (on) the browser lists the categories in alphabetical order,
// and the message counts the bad line where it stands after sorting, whether
// a song's open or the settings' OK before any song reads the lists first.
TEST(SoundListMessages, TheArrangersUserListsAreSortedWhicheverReadsThemFirst)
{
    using namespace soundlistboxes;
    struct Model {
        const char* name;
        int code;
        const char* file;
        const char* word;
    };
    const QStringList unsorted{"Piano\tBad Piano\tx\t0\t1", "Strings\tMy Strings\t0\t0\t48",
                               "bass\tMy Bass\t0\t0\t32", "Piano\tMy Piano\t0\t0\t0",
                               "Organ\tMy Organ\t0\t0\t16"};
    for (const Model& m : {Model{"Yamaha Tyros 5", 74, "_Yamaha_Tyros5_XG.txt", "Tyros5"},
                           Model{"Yamaha Genos", 87, "_Yamaha_Genos_XG.txt", "Genos"}}) {
        for (const bool settingsFirst : {false, true}) {
            SCOPED_TRACE(std::string(m.name) + (settingsFirst ? ", the settings' OK before any song" : ", an open"));
            const DataFolderLists files({{QString::fromLatin1(m.file), lines(unsorted)}});
            ListsProgram p("en", settingsFirst ? QStringLiteral("GM Soundset") : QString::fromLatin1(m.name), QString(),
                           {});
            if (settingsFirst) ASSERT_NO_FATAL_FAILURE(p.chooseMainModel(QString::fromLatin1(m.name)));
            const QString song = apptest::writeFile(p.dir.filePath("three.mid"), laterbanks::threeSoundsSong());
            ASSERT_TRUE(p.form->OpenChosenFile(song));
            // Sorted: bass, Organ, the two Piano lines, Strings; the bad line is the third.
            EXPECT_EQ(p.boxes, QStringList{QString::fromUtf8("Fehler in Zeile 3 beim Import der XG Sounds für %1\r%2")
                                               .arg(QLatin1String(m.word), unsorted[0])});
            ASSERT_NO_FATAL_FAILURE(p.showStrip4Sounds());
            auto* sounds = static_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
            TGroupedBrowserForm* w = sounds ? sounds->groupedWindow(m.code) : nullptr;
            ASSERT_NE(w, nullptr);
            const int xg = w->browser().Set.groupIndex(QStringLiteral("xg"));
            ASSERT_GE(xg, 0);
            w->RB_Groups[size_t(xg)]->click();
            QStringList categories;
            for (int r = 0; r < w->LB_Categories->count(); ++r) categories << w->LB_Categories->item(r)->text();
            EXPECT_EQ(categories, (QStringList{"bass", "Organ", "Piano", "Strings"}));
        }
    }
}
