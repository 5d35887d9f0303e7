/*
 * These tests check that settings stored in a registry-like file come back in the right fields,
 * that bad or absent data gives defaults, and that a run which could not read its file never
 * overwrites it. Most tests write values through one Settings object and then build a second one
 * on the same file with started(), so only what reached the file can show up. The catalogue rows
 * drive the loops over simple values, while language, routes, chord prefixes and window places are
 * checked by hand. A RegistryStore opened on the same file shows which keys really exist. The last
 * test runs a whole start and shut-down in a forked child and compares the text it sends back
 * through a pipe.
 */
#include "app/Settings.h"

#include "app/AppContext.h"
#include "app/ShutDown.h"
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vlx;

namespace {

// The catalogue of simple values as the program documents it: value name,
// default, and a stored value other than the default. Each row reaches its
// field by name, independently of the program's own table.
struct Row {
    // The name under which the value is stored, which need not match the field:
    // "IntelligentTransposeMode" is held in IntelligentTransp_M and "x64_VSTiEnabled" in
    // VSTiEnabled.
    const char* Name;
    // Wrapping the field in a QVariant lets one loop compare booleans, integers and strings alike.
    std::function<QVariant(const SettingsValues&)> Field;
    // Its type matters as well as its value: the test that writes the samples picks the write
    // function and the expected SettingKind from it.
    QVariant Default;
    // It has to differ from Default, or a field that is never read would still pass. It also has
    // to lie in the range the start-up read accepts: 33 is kept for YamahaAutoVocalHarmonyIdx, but
    // 34 falls back to 1.
    QVariant Sample;
};

// The sample is the negated default, so a default of true is tested with a stored false and the
// other way round.
#define BOOL(name, field, def) Row{name, [](const SettingsValues& s) { return QVariant(s.field); }, QVariant(def), QVariant(!(def))}
// The int casts give fields of other integer types the same QVariant type as Default and Sample,
// which both the comparison and the switch on typeId rely on.
#define INT(name, field, def, sample) \
    Row{name, [](const SettingsValues& s) { return QVariant(int(s.field)); }, QVariant(int(def)), QVariant(int(sample))}
// Adjacent literals are joined, so the sample for UpdateServer is "stored UpdateServer". As it
// contains the name, two string fields mixed up with each other would be noticed.
#define STR(name, field, def) \
    Row{name, [](const SettingsValues& s) { return QVariant(s.field); }, QVariant(QStringLiteral(def)), QVariant(QStringLiteral("stored " name))}

// The table is built on the first call and lives until the program ends, so callers may keep
// references into it.
const std::vector<Row>& catalogueRows()
{
    // The number of rows is compared with SettingsCatalogue(), so a value added to the program's
    // table needs a row here too.
    static const std::vector<Row> rows = {
        BOOL("ConfirmTerminate", ConfirmTerminate, true),
        BOOL("AutoBackupEnabled", AutoBackupEnabled, true),
        BOOL("AutoShowEventEditor", AutoShowEventEditor, false),
        BOOL("InsertSongName", InsertSongName, false),
        BOOL("DontSaveSMF33", DontSaveSMF33, false),
        BOOL("SaveMidiRunningMode", SaveMidiRunningMode, false),
        BOOL("AutoSysex", AutoSysex, true),
        BOOL("SysexsOnExtraTrack", SysexsOnExtraTrack, false),
        BOOL("AutoProgChange", AutoProgChange, true),
        BOOL("GeneralMidiCheck", GeneralMidiCheck, true),
        BOOL("RemoveCountIn", RemoveCountIn, false),
        BOOL("ResetBassDrumReverb", ResetBassDrumReverb, false),
        INT("MinNoteLength", MinNoteLength, 20, 7),
        INT("PrevCommandMode", PrevCommandMode, 0, 1),
        BOOL("WordBoxSearch", WordBoxSearch, false),
        BOOL("PelkoSpezial", PelkoSpezial, false),
        BOOL("SmallerMainFormHeight", SmallerMainFormHeight, false),
        STR("UpdateServer", UpdateServer, ""),
        STR("UpdateDownloadAddress", UpdateDownloadAddress, ""),
        BOOL("MultiMidi", MultiMidi, false),
        STR("MidiInputName", MidiInputName, ""),
        BOOL("GrabMidiDriver", GrabMidiDriver, true),
        BOOL("RecMidiThru", RecMidiThru, true),
        INT("RecMidiMode", RecMidiMode, 1, 0),
        INT("RecLatency", RecLatency, 3, 50),
        INT("RecQuantize", RecQuantize, 0, 4),
        BOOL("IntelligentTranspose", IntelligentTranspose, true),
        INT("IntelligentTransposeMode", IntelligentTransp_M, 1, 2),
        INT("VirtualSynthDelay", VirtualSynthDelay, 0, -40),
        BOOL("DisplayActive", DisplayActive, true),
        BOOL("x64_VSTiEnabled", VSTiEnabled, false),
        BOOL("ShowLyrics", ShowLyrics, true),
        BOOL("ShowXFChords", ShowXFChords, true),
        BOOL("UseGermanChords", UseGermanChords, false),
        BOOL("LyricsExtraWindow", LyricsExtraWindow, true),
        STR("LyricsFontName", LyricsFontName, "Courier New"),
        INT("LyricsFontSize", LyricsFontSize, 17, 22),
        INT("LyricsFontColor", LyricsFontColor, 16777215, 255),
        BOOL("LyricsInsertSpaceAtEOL", LyricsInsertSpaceAtEOL, false),
        BOOL("AlphaGMStructure", AlphaGMStructure, false),
        BOOL("AM32GMStructure", AM32GMStructure, false),
        BOOL("Korgi30GMStructure", Korgi30GMStructure, false),
        BOOL("LimexGMStructure", LimexGMStructure, false),
        BOOL("LimexTE200", LimexTE200, false),
        BOOL("RolandSCDefaultMap", RolandSCDefaultMap, false),
        INT("RolandSCDefaultMapIdx", RolandSCDefaultMapIdx, 0, 3),
        BOOL("KorgDSPsEnabled", KorgDSPsEnabled, false),
        BOOL("YamahaDSPsEnabled", YamahaDSPsEnabled, true),
        BOOL("YamahaDSPShowAllParams", YamahaDSPShowAllParams, false),
        BOOL("YamahaMasterEQ", YamahaMasterEQ, false),
        BOOL("YamahaVocalHarmony", YamahaVocalHarmony, false),
        BOOL("YamahaAutoReverb", YamahaAutoReverb, false),
        BOOL("YamahaAutoChorus", YamahaAutoChorus, false),
        BOOL("YamahaAutoMasterEQ", YamahaAutoMasterEQ, false),
        BOOL("YamahaAutoVocalHarmony", YamahaAutoVocalHarmony, false),
        INT("YamahaAutoVocalHarmonyIdx", YamahaAutoVocalHarmonyIdx, 1, 33),
        BOOL("YamahaAutoRemoveMicVolume", YamahaAutoRemoveMicVolume, false),
        INT("YamahaDSPsMaxMeasure", YamahaDSPsMaxMeasure, 5, 9),
        INT("YamahaXGSxPosition", YamahaXGSxPosition, 20, 30),
        INT("YamahaDSPsFromPosition", YamahaDSPsFromPosition, 100, 120),
        INT("YamahaDSPsSysexDelta", YamahaDSPsSysexDelta, 4, 6),
        BOOL("MotifDSPsEnabled", MotifDSPsEnabled, false),
        BOOL("MotifMasterEQFX", MotifMasterEQFX, true),
        BOOL("MotifAutoReverb", MotifAutoReverb, false),
        BOOL("MotifAutoChorus", MotifAutoChorus, false),
        BOOL("MotifAutoMasterFX", MotifAutoMasterFX, false),
        BOOL("MotifAutoMasterEQ", MotifAutoMasterEQ, false),
        BOOL("MotifAutoPartEQ", MotifAutoPartEQ, false),
        BOOL("MotifAutoRouting", MotifAutoRouting, false),
        BOOL("MotifAlwaysNewRouting", MotifAlwaysNewRouting, false),
        INT("MotifGMSxPosition", MotifGMSxPosition, 20, 21),
        INT("MotifDSPsFromPosition", MotifDSPsFromPosition, 100, 101),
        INT("MotifDSPsSysexDelta", MotifDSPsSysexDelta, 4, 5),
        INT("MotifXFInsertsDelay", MotifXFInsertsDelay, 500, 480),
        INT("MotifXSInsertsDelay", MotifXSInsertsDelay, 500, 490),
        BOOL("RolandIntegra7AutoRouting", RolandIntegra7AutoRouting, false),
        BOOL("RolandIntegra7AlwaysNewRouting", RolandIntegra7AlwaysNewRouting, false),
        INT("RolandIntegra7ReverbLevel", RolandIntegra7ReverbLevel, 0, 64),
        INT("KeyEditor_NoteLengthIdx", KeyEditor_NoteLengthIdx, 3, 11),
        INT("KeyEditor_QNWidth", KeyEditor_QNWidth, 32, 48),
        INT("KeyEditor_RasterIdx", KeyEditor_RasterIdx, 1, 0),
        INT("KeyEditor_WhiteNoteHeight", KeyEditor_WhiteNoteHeight, 24, 12),
        INT("VirtualKeyVelocity", VirtualKeyVelocity, 100, 64),
    };
    return rows;
}

}  // namespace

class SettingsTest : public ::testing::Test {
protected:
    // Every test gets its own fixture object and so its own folder, which is removed afterwards.
    // No test sees values stored by another one.
    QTemporaryDir dir;
    // This only forms the path. The file does not exist until something is written to it.
    QString file() const { return dir.filePath(QStringLiteral("store.ini")); }
    // Nothing has been read into the returned object yet. The tests use it to write values or to
    // call the store functions directly.
    Settings fresh() { return Settings(file()); }
    // A start-up read: language, options and window places.
    Settings started(const QString& systemLanguage = QStringLiteral("english"))
    {
        // A new object on each call keeps the fields of an earlier writer out of the result, so
        // what is checked has to come from the file.
        Settings s(file());
        s.ReadLanguage(systemLanguage);
        s.ReadSettings();
        s.ReadFormPlaces(QRect(0, 0, 1920, 1080));
        return s;
    }
    // Looks at the keys without going through Settings, so a test can tell a key that is absent
    // from a value that merely reads as its default.
    RegistryStore store() const { return RegistryStore(file()); }
};

namespace {

// The last part is the product key and the part before it the maker key. DeleteAllRegistry removes
// only the former, so the two are checked separately.
const QString kProduct = QStringLiteral("SOFTWARE\\Ostrel\\Velmora XI");

}  // namespace

TEST_F(SettingsTest, EmptyStoreGivesEveryDefault)
{
    const Settings s = started();
    for (const Row& r : catalogueRows())
        EXPECT_EQ(r.Field(s), r.Default) << r.Name;

    EXPECT_FALSE(s.GermanLanguage);
    EXPECT_TRUE(s.LastMidifilesList.isEmpty());
    // The count and the list are separate members and have to agree: five built-in prefixes, five
    // entries.
    EXPECT_EQ(s.ChordTextArrayElm, 5);
    EXPECT_EQ(s.ChordTextArray, (QStringList{QStringLiteral("*"), QStringLiteral("Instrumental:"),
                                             QStringLiteral("Intro:"), QStringLiteral("Refrain:"),
                                             QStringLiteral("Solo:")}));
    for (const TMidiRouting& r : s.MidiRouteLoad) {
        EXPECT_TRUE(r.Instrument.isEmpty());
        EXPECT_TRUE(r.OutputName.isEmpty());
        EXPECT_EQ(r.Delay, 0);
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s.MotifAudioRouting[size_t(i)], 0);
        EXPECT_EQ(s.RolandIntegra7AudioRouting[size_t(i)], 0);
    }
    EXPECT_TRUE(s.RolandIntegra7OutputAssign);
    EXPECT_TRUE(s.SourcePath.isEmpty());
    EXPECT_TRUE(s.DestPath.isEmpty());
    // A window place that was never stored keeps -9999 in all four numbers and is not visible.
    for (const FormPlace& p : s.FormPlaces) {
        EXPECT_EQ(p.Left, -9999);
        EXPECT_EQ(p.Top, -9999);
        EXPECT_EQ(p.Width, -9999);
        EXPECT_EQ(p.Height, -9999);
        EXPECT_FALSE(p.Vis);
    }
    // Reading wrote nothing back.
    EXPECT_FALSE(store().keyExists(kHKEY_CURRENT_USER, QStringLiteral("SOFTWARE")));
    // Checked after the store was opened for the line above, so neither the start-up read nor a
    // plain key query may create the file.
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(SettingsTest, EveryValueIsReadIntoItsOwnField)
{
    // The program's table holds exactly the documented values.
    EXPECT_EQ(SettingsCatalogue().size(), catalogueRows().size());
    // All samples are written first and read back in a single start, so a value landing in a
    // neighbour's field shows up as a mismatch in that field.
    Settings w = fresh();
    for (const Row& r : catalogueRows()) {
        // The assertion has to stop the test on a null result, because Kind is read through this
        // pointer just below.
        const SettingSpec* setting = FindSetting(QLatin1String(r.Name));
        ASSERT_NE(setting, nullptr) << r.Name;
        const QString name = QLatin1String(r.Name);
        switch (r.Default.typeId()) {
        case QMetaType::Bool:
            EXPECT_EQ(setting->Kind, SettingKind::Bool) << r.Name;
            w.WriteBoolToUserRegistry(name, r.Sample.toBool());
            break;
        case QMetaType::Int:
            EXPECT_EQ(setting->Kind, SettingKind::Int) << r.Name;
            w.WriteIntToUserRegistry(name, r.Sample.toInt());
            break;
        // The three row macros produce only bool, int and QString defaults, so whatever gets here
        // is a string.
        default:
            EXPECT_EQ(setting->Kind, SettingKind::String) << r.Name;
            w.WriteStrToUserRegistry(name, r.Sample.toString());
            break;
        }
    }
    const Settings s = started();
    for (const Row& r : catalogueRows()) {
        // With "AutoSysex" stored False the extra System Exclusive track is off whatever is stored.
        const bool forcedOff = QLatin1String(r.Name) == QLatin1String("SysexsOnExtraTrack");
        EXPECT_EQ(r.Field(s), forcedOff ? QVariant(false) : r.Sample) << r.Name;
    }

    // StoreSetting writes each field back under its own name and kind.
    Settings a = started();
    // At this point the object and the file both hold the samples. The reset puts the defaults
    // into the fields, and StoreSetting then has to carry each one to the file. A value stored
    // under a wrong name would leave its sample behind for the next start to find.
    a.ResetToDefaults();
    for (const Row& r : catalogueRows())
        ASSERT_TRUE(a.StoreSetting(QLatin1String(r.Name))) << r.Name;
    // An unknown name is reported through the return value.
    EXPECT_FALSE(a.StoreSetting(QStringLiteral("NoSuchSetting")));
    const Settings d = started();
    for (const Row& r : catalogueRows())
        EXPECT_EQ(r.Field(d), r.Default) << r.Name;
}

TEST_F(SettingsTest, StoreAccessFunctions)
{
    Settings s = fresh();
    const QString genos = QStringLiteral("Yamaha Genos");

    // Reading from a subkey that does not exist gives the default and creates nothing.
    EXPECT_EQ(s.ReadIntFromUserRegistrySubdir(genos, QStringLiteral("X"), 11), 11);
    // Asking for a value in an absent subkey answers false, and the check below shows that it
    // creates no key either.
    EXPECT_FALSE(s.KeyInUserRegistrySubdir(genos, QStringLiteral("X")));
    EXPECT_FALSE(store().keyExists(kHKEY_CURRENT_USER, QStringLiteral("SOFTWARE")));

    // Writing into it creates the maker key, the product key and the subkey.
    s.WriteIntToUserRegistrySubdir(genos, QStringLiteral("DSP1FormLeft"), -9999);
    EXPECT_TRUE(store().keyExists(kHKEY_CURRENT_USER, kProduct + QStringLiteral("\\Yamaha Genos")));
    // The value was written as "DSP1FormLeft" and is looked up as "Dsp1FormLeft": value names are
    // matched without regard to case.
    EXPECT_TRUE(s.KeyInUserRegistrySubdir(genos, QStringLiteral("Dsp1FormLeft")));
    EXPECT_EQ(s.ReadIntFromUserRegistrySubdir(genos, QStringLiteral("Dsp1FormLeft"), 0), -9999);
    EXPECT_FALSE(s.KeyInUserRegistry(QStringLiteral("DSP1FormLeft")));  // not under the product key

    // One value of each kind is set up for the reads below. The string "12" looks like a number on
    // purpose, to show that text is not converted.
    s.WriteStrToUserRegistry(QStringLiteral("Num"), QStringLiteral("12"));
    s.WriteIntToUserRegistry(QStringLiteral("Two"), 2);
    // A null QString is stored as an existing empty value, which is later told apart from a
    // missing one.
    s.WriteStrToUserRegistry(QStringLiteral("Empty"), QString());
    s.WriteBoolToUserRegistrySubdir(genos, QStringLiteral("Flag"), true);
    s.WriteStrToUserRegistrySubdir(genos, QStringLiteral("Text"), QStringLiteral("abc"));
    // A value of another kind reads as the default, silently.
    EXPECT_EQ(s.ReadIntFromUserRegistry(QStringLiteral("Num"), 5), 5);
    // The default passed in is true, so a true result shows that the string was ignored and not
    // parsed.
    EXPECT_TRUE(s.ReadBoolFromUserRegistry(QStringLiteral("Num"), true));
    EXPECT_EQ(s.ReadStrFromUserRegistry(QStringLiteral("Two"), QStringLiteral("d")), QStringLiteral("d"));
    // Integers and booleans are not treated as different kinds: the stored 2 reads as true
    // although the default is false.
    EXPECT_TRUE(s.ReadBoolFromUserRegistry(QStringLiteral("Two"), false));
    EXPECT_TRUE(s.ReadBoolFromUserRegistrySubdir(genos, QStringLiteral("flag"), false));
    EXPECT_EQ(s.ReadStrFromUserRegistrySubdir(genos, QStringLiteral("TEXT"), QString()), QStringLiteral("abc"));
    // An existing empty string is empty; a missing one is the default.
    EXPECT_EQ(s.ReadStrFromUserRegistry(QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(s.ReadStrFromUserRegistry(QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    // The writes above did create keys, yet the flag is false once they are done, as it must be if
    // later reads are to create nothing.
    EXPECT_EQ(s.MyRegistry.CanCreate, false);

    // Deleting a missing value is silent and leaves the (new) key path.
    s.DeleteFromUserRegistrySubdir(QStringLiteral("Yamaha Tyros5"), QStringLiteral("Nothing"));
    EXPECT_TRUE(store().keyExists(kHKEY_CURRENT_USER, kProduct + QStringLiteral("\\Yamaha Tyros5")));
    // Deleting ignores case as well, so "two" removes the value written as "Two".
    s.DeleteFromUserRegistry(QStringLiteral("two"));
    EXPECT_FALSE(s.KeyInUserRegistry(QStringLiteral("Two")));

    // The factory reset removes the product key with its subkeys; the maker key stays.
    s.DeleteAllRegistry();
    EXPECT_FALSE(store().keyExists(kHKEY_CURRENT_USER, kProduct));
    EXPECT_TRUE(store().keyExists(kHKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Ostrel")));
    // The subkey went together with its parent, so a value in it is gone without having been
    // deleted by name.
    EXPECT_FALSE(s.KeyInUserRegistrySubdir(genos, QStringLiteral("DSP1FormLeft")));
    EXPECT_EQ(s.ReadStrFromUserRegistry(QStringLiteral("Num"), QStringLiteral("d")), QStringLiteral("d"));
    s.DeleteAllRegistry();  // nothing left to remove: still silent
}

TEST_F(SettingsTest, StartUpRules)
{
    // This writer is kept for the whole test. It changes the file again between the two starts,
    // and each start reads through an object of its own.
    Settings w = fresh();
    w.WriteBoolToUserRegistry(QStringLiteral("AutoSysex"), false);
    w.WriteBoolToUserRegistry(QStringLiteral("SysexsOnExtraTrack"), true);
    // Only the low byte survives: 258 is 256 + 2, so the field reads 2.
    w.WriteIntToUserRegistry(QStringLiteral("IntelligentTransposeMode"), 258);
    // The count says two, but only "ChordText1" is stored. Entry 0 is therefore expected to be an
    // empty string and not the built-in "*".
    w.WriteIntToUserRegistry(QStringLiteral("ChordTextCounter"), 2);
    w.WriteStrToUserRegistry(QStringLiteral("ChordText1"), QStringLiteral("Bridge:"));
    // Entries are separated by tabs. The doubled tab yields an empty entry in the middle, while
    // the one at the end adds nothing, which makes four entries in all.
    w.WriteStrToUserRegistry(QStringLiteral("LastMidifilesList"),
                             QStringLiteral("/a/one.mid\t/b/two.mid\t\t/c/three.mid\t"));
    // Both folders are stored and still expected to be empty after the start, so the start-up read
    // does not take them over.
    w.WriteStrToUserRegistry(QStringLiteral("SourcePath"), QStringLiteral("/songs"));
    w.WriteStrToUserRegistry(QStringLiteral("DestPath"), QStringLiteral("/out"));
    // Route numbers are written with two digits, from 00 up to 99. Routes 0, 5, 7 and 99 are
    // filled to test both ends and the gaps between them.
    w.WriteStrToUserRegistry(QStringLiteral("MidiInstrument00"), QStringLiteral("Ketron SD2"));
    w.WriteStrToUserRegistry(QStringLiteral("MidiOutput00"), QStringLiteral("Port A"));
    w.WriteStrToUserRegistry(QStringLiteral("MidiInstrument05"), QStringLiteral("Ketron SD2"));
    w.WriteStrToUserRegistry(QStringLiteral("MidiInstrument07"), QStringLiteral("Yamaha Genos"));
    w.WriteStrToUserRegistry(QStringLiteral("MidiOutput99"), QStringLiteral("Port Z"));
    w.WriteIntToUserRegistry(QStringLiteral("MotifAudioRouting09"), 9);
    w.WriteIntToUserRegistry(QStringLiteral("RolandIntegra7AudioRouting15"), 4);

    Settings s = started();
    EXPECT_FALSE(s.AutoSysex);
    EXPECT_FALSE(s.SysexsOnExtraTrack);
    EXPECT_EQ(s.IntelligentTransp_M, 2);
    EXPECT_EQ(s.ChordTextArrayElm, 2);
    // A stored count replaces the whole built-in list, so the missing entry is not filled from it.
    EXPECT_EQ(s.ChordTextArray, (QStringList{QString(), QStringLiteral("Bridge:")}));
    EXPECT_EQ(s.LastMidifilesList, (QStringList{QStringLiteral("/a/one.mid"), QStringLiteral("/b/two.mid"), QString(),
                                                QStringLiteral("/c/three.mid")}));
    EXPECT_TRUE(s.SourcePath.isEmpty());
    EXPECT_TRUE(s.DestPath.isEmpty());
    EXPECT_EQ(s.MotifAudioRouting[9], 9);
    EXPECT_EQ(s.RolandIntegra7AudioRouting[15], 4);
    // Without MultiMidi only route 0 is read; its older model name is renamed.
    EXPECT_EQ(s.MidiRouteLoad[0].Instrument, QStringLiteral("Ketron SD2/SD4"));
    EXPECT_EQ(s.MidiRouteLoad[0].OutputName, QStringLiteral("Port A"));
    // Route 7 has a stored instrument, so its being empty here comes from MultiMidi being off.
    EXPECT_TRUE(s.MidiRouteLoad[7].Instrument.isEmpty());

    // "SysexsOnExtraTrack" is not written again. It reads as true after this change, which shows
    // that the first start forced it off only in memory and left the stored value alone.
    w.WriteBoolToUserRegistry(QStringLiteral("AutoSysex"), true);
    w.WriteBoolToUserRegistry(QStringLiteral("MultiMidi"), true);
    s = started();
    EXPECT_TRUE(s.SysexsOnExtraTrack);
    // Route 5 holds the same older name as route 0 did, but here it stays as stored.
    EXPECT_EQ(s.MidiRouteLoad[5].Instrument, QStringLiteral("Ketron SD2"));
    EXPECT_EQ(s.MidiRouteLoad[7].Instrument, QStringLiteral("Yamaha Genos"));
    EXPECT_EQ(s.MidiRouteLoad[99].OutputName, QStringLiteral("Port Z"));
    // The neighbour of a filled route stays empty, so a shift by one in the route numbers would be
    // caught.
    EXPECT_TRUE(s.MidiRouteLoad[98].OutputName.isEmpty());
}

TEST_F(SettingsTest, Language)
{
    // No language is stored yet, so the system language decides in these three starts.
    EXPECT_TRUE(started(QStringLiteral("deutsch")).GermanLanguage);
    EXPECT_FALSE(started(QStringLiteral("english")).GermanLanguage);
    EXPECT_FALSE(started(QStringLiteral("Deutsch")).GermanLanguage);  // the test is case-sensitive
    // From here on a language is stored, and it wins over the system language in both directions:
    // "en" against "deutsch", and later "de" against "english".
    Settings w = fresh();
    w.WriteStrToUserRegistry(QStringLiteral("Lang"), QStringLiteral("en"));
    EXPECT_FALSE(started(QStringLiteral("deutsch")).GermanLanguage);
    // The field is a boolean but is stored as text, so StoreSetting has to turn true into "de".
    // "Lang" is not one of the catalogue rows, yet StoreSetting accepts it.
    w.GermanLanguage = true;
    w.StoreSetting(QStringLiteral("Lang"));
    EXPECT_EQ(w.ReadStrFromUserRegistry(QStringLiteral("Lang"), QString()), QStringLiteral("de"));
    EXPECT_TRUE(started(QStringLiteral("english")).GermanLanguage);
}

TEST_F(SettingsTest, StoredIndicesAndCountsOutOfRangeReadAsDefaults)
{
    // One stored integer and the field value expected after a start.
    struct Case {
        const char* Name;
        // The full 32-bit range is allowed, so that the extreme values can be tried too.
        int32_t Stored;
        std::function<int32_t(const Settings&)> Field;
        int32_t Expected;
    };
    // Several values lie one step outside the accepted range: 12 is refused for
    // KeyEditor_NoteLengthIdx, while 11 is read back as stored elsewhere. A count of 0 is valid
    // and gives an empty list, not the default of 5. The transposition mode is not replaced by its
    // default but cut to one byte, so -1 becomes 255.
    const std::vector<Case> cases = {
        {"RolandSCDefaultMapIdx", 5, [](const Settings& s) { return s.RolandSCDefaultMapIdx; }, 0},
        {"RolandSCDefaultMapIdx", -1, [](const Settings& s) { return s.RolandSCDefaultMapIdx; }, 0},
        {"YamahaAutoVocalHarmonyIdx", 34, [](const Settings& s) { return s.YamahaAutoVocalHarmonyIdx; }, 1},
        {"YamahaAutoVocalHarmonyIdx", INT32_MIN, [](const Settings& s) { return s.YamahaAutoVocalHarmonyIdx; }, 1},
        {"KeyEditor_NoteLengthIdx", 12, [](const Settings& s) { return s.KeyEditor_NoteLengthIdx; }, 3},
        {"KeyEditor_RasterIdx", -2, [](const Settings& s) { return s.KeyEditor_RasterIdx; }, 1},
        {"ChordTextCounter", INT32_MAX, [](const Settings& s) { return s.ChordTextArrayElm; }, 5},
        {"ChordTextCounter", -7, [](const Settings& s) { return s.ChordTextArrayElm; }, 5},
        {"ChordTextCounter", 0, [](const Settings& s) { return s.ChordTextArrayElm; }, 0},
        {"IntelligentTransposeMode", -1, [](const Settings& s) { return s.IntelligentTransp_M; }, 255},
    };
    for (const Case& c : cases) {
        Settings w = fresh();
        // Removes what the case before has stored, so each case starts from defaults with one
        // value set. On the first pass there is nothing to remove, which is silent.
        w.DeleteAllRegistry();
        w.WriteIntToUserRegistry(QLatin1String(c.Name), c.Stored);
        const Settings s = started();
        EXPECT_EQ(c.Field(s), c.Expected) << c.Name << " " << c.Stored;
        // The list has to follow the corrected count and not the stored one. With INT32_MAX
        // stored, it still has five entries.
        EXPECT_EQ(s.ChordTextArray.size(), s.ChordTextArrayElm);
    }
}

TEST_F(SettingsTest, DamagedStoreFileReadsAsDefaults)
{
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes come from a formula and not from a random source, so each run tests the same file.
    // The factor is odd, so every 256 steps go through all byte values, line ends and zero bytes
    // included.
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    // Well-formed looking entries follow the garbage. They must not be picked up: the count stays
    // 5 instead of 2000000000, and AutoSysex keeps its default of true.
    garbage += "\n[HKEY_CURRENT_USER]\nSOFTWARE\\Ostrel\\Velmora%20XI\\ChordTextCounter=2000000000\n"
               "SOFTWARE\\Ostrel\\Velmora%20XI\\AutoSysex=0\n";
    f.write(garbage);
    f.close();
    // The system language is German here so that its use can be seen: with no readable "Lang",
    // GermanLanguage has to come from this argument.
    const Settings s = started(QStringLiteral("deutsch"));
    for (const Row& r : catalogueRows())
        EXPECT_EQ(r.Field(s), r.Default) << r.Name;
    EXPECT_EQ(s.ChordTextArrayElm, 5);
    EXPECT_TRUE(s.GermanLanguage);
}

TEST_F(SettingsTest, DefaultStoreFollowsTheConfigFolder)
{
    // The environment belongs to the whole process, so the former value is kept and put back for
    // the tests that follow.
    const QByteArray old = qgetenv("VELMORA_CONFIG_DIR");
    qputenv("VELMORA_CONFIG_DIR", dir.filePath(QStringLiteral("cfg")).toUtf8());
    // Built without a path, so the variable has to be set before this line for the store to end up
    // in the test's folder.
    Settings s;
    // The "cfg" folder is not created by the test, so this write has to make the folder as well as
    // the file.
    s.WriteIntToUserRegistry(QStringLiteral("X"), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("cfg/Velmora XI.ini"))));
    qputenv("VELMORA_CONFIG_DIR", old);
}

// A start whose settings cannot be read into the store's private copy (here
// a limit on the size of files below the settings file's): the user is told
// once, the run goes on with every default, and the shut-down's writes leave
// the settings file as it was instead of writing those defaults over it.
TEST(SettingsWithoutACopy, TheStartTellsOnceAndTheShutDownWritesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Velmora XI.ini"));
    {
        // The stored values all differ from what the child should report: German, no confirmation,
        // and a window at 300. A value that slips through from the file therefore changes the
        // report. The block ends the writer's life before the file is read below.
        Settings s(file);
        s.WriteStrToUserRegistry(QStringLiteral("Lang"), QStringLiteral("de"));
        s.WriteBoolToUserRegistry(QStringLiteral("ConfirmTerminate"), false);
        s.WriteIntToUserRegistrySubdir(QStringLiteral("Yamaha Genos"), QStringLiteral("ChorusFormLeft"), 300);
        // A hundred strings of 40 characters make 4000 characters, and their names take the file
        // past the limit of 4096 bytes.
        for (int i = 0; i < 100; ++i)
            s.WriteStrToUserRegistry(QStringLiteral("ChordText%1").arg(i), QString(40, u'c'));
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept to compare the file byte by byte after the child has ended.
    const QByteArray stored = f.readAll();
    f.close();
    constexpr rlim_t kLimit = 4096;
    ASSERT_GT(stored.size(), qsizetype(kLimit));
    // Takes the notices that earlier tests may have left in this process. The child starts with a
    // copy of its memory and would otherwise report them as its own.
    TakeRegistryDamageNotices();

    // Carries the child's findings back, because a failed expectation inside the child would not
    // reach this process's test result.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // The file size limit, the ignored signal and the changed environment stay in the child and
    // cannot disturb other tests.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The alarm ends a child that hangs after 60 seconds. Its end of the pipe closes then, so the
    // parent cannot wait forever.
    if (pid == 0) {
        ::alarm(60);
        ::close(out[0]);
        // The working copy is to be made in this folder, which is why the expected message names
        // it. Exceeding a file size limit normally kills the process with SIGXFSZ; with the signal
        // ignored, the write fails with EFBIG instead.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kLimit;
        // Only the soft limit is lowered. The separate exit code tells a failed preparation from a
        // failure in the code under test.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(5);
        // The context comes after the limit, so that every attempt to copy the settings file runs
        // into it. The pipe is not a regular file and is not limited.
        AppContext ctx(file);
        QStringList boxes;
        // Only messages meant for a box are counted. The handler is in place before the start, so
        // the count covers the start and the shut-down together.
        ctx.settings.MyRegistry.OnError = [&](TMyRegistry&, bool isBox, const QString& m) {
            if (isBox) boxes << m;
        };
        QStringList told;
        StartupInput in;
        in.ApplicationPath = dir.filePath(QStringLiteral("app/"));
        in.DataPathCandidate = dir.filePath(QStringLiteral("data/"));
        in.SystemLanguageName = QStringLiteral("english");
        in.Desktop = QRect(0, 0, 1920, 1080);
        in.Arguments = {QStringLiteral("velmora")};
        in.Tell = [&](const QString& m) { told << m; };
        ReadStartupState(ctx, in);
        // Name and subkey together lead to the value stored above as "ChorusFormLeft" under
        // "Yamaha Genos".
        const FormPlace& chorus = ctx.settings.formPlace(QStringLiteral("Chorus"), QStringLiteral("Yamaha Genos"));
        // Booleans become "0" or "1" here. The values are taken before the shut-down, so they show
        // the state the start has left.
        QStringList lines = {QString::number(ctx.settings.GermanLanguage), QString::number(ctx.settings.ConfirmTerminate),
                             QString::number(chorus.Left), QString::number(ctx.settings.ChordTextArrayElm)};
        // Each message adds a line, so a second one, or none, breaks the comparison with the
        // expected text.
        lines << told;
        WriteShutDownSettings(ctx.settings, [](const QString&, const QString&) { return true; });
        // Notices still pending at this point would add lines after the box count. The expected
        // text ends with that count, so the start must already have taken and told them.
        lines << QString::number(boxes.size()) << TakeRegistryDamageNotices();
        // The child leaves through _exit, which runs no destructors. A normal return would let its
        // copy of the temporary folder object delete the folder that the parent still needs.
        const QByteArray text = lines.join(u'\n').toUtf8();
        (void)!::write(out[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent has closed its own write end first, since read reports the end of the data only
    // when no write end is left open.
    QByteArray text;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    ::close(out[0]);
    int status = 0;
    // Waiting comes after the pipe has been read to its end, so a child with much to write cannot
    // block on a full pipe while the parent waits for it.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // False when a signal ended the child, as the alarm does, so a hang is reported as a failure.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // All three parts are put in by one arg call, so a percent sign in a path is not taken for a
    // placeholder. The reason is asked from strerror because its wording depends on the system.
    const QString message = QStringLiteral("The settings file \"%1\" cannot be read: no working copy of it can be "
                                           "written in the folder \"%2\" (%3). The program goes on with its default "
                                           "settings for this run. The file stays as it is, and no setting is stored in "
                                           "it until the program is started again.")
                                .arg(file, dir.path(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    // English, the default ConfirmTerminate, an unstored window place and
    // the built-in chord prefixes; one notice; one box for the shut-down.
    EXPECT_EQ(QString::fromUtf8(text), (QStringList{"0", "1", "-9999", "5", message, "1"}.join(u'\n')));
    // The parent has no size limit, so it can compare the whole file. Equal bytes show that
    // neither the start nor the shut-down has touched it.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stored);
}
