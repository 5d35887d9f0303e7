/*
 * Loads and saves the program's options, one registry value at a time. A catalogue ties each
 * stored name to a field through a member pointer, and ReadSettings and StoreSetting work from
 * that table; lists, routes and window places have their own code. The public access methods end
 * in a few private helpers that point the shared MyRegistry at a key, do one operation and close
 * it. A null subdir means the product key itself. Reading leaves fields without a stored value as
 * they are, so the object should hold its defaults before ReadSettings runs.
 */
#include "app/Settings.h"

#include "app/options/OptionsModel.h"
#include "app/options/OutputNames.h"

#include <QLocale>
#include <QRegularExpression>

namespace vlx {

namespace {

using V = SettingsValues;

// Like the two builders below, sets the one member pointer that matches Kind and leaves the other
// two null. ReadSettings and StoreSetting pick the pointer by Kind and use it without a null test,
// so the two must agree.
SettingSpec B(const char* name, bool V::*field, StoredBy by)
{
    SettingSpec s{name, SettingKind::Bool, by};
    s.BoolField = field;
    return s;
}

// Without explicit limits the range covers every int32_t, so no stored number is rejected. Both
// limits belong to the allowed range.
SettingSpec I(const char* name, int32_t V::*field, StoredBy by, int32_t min = INT32_MIN, int32_t max = INT32_MAX)
{
    SettingSpec s{name, SettingKind::Int, by};
    s.IntField = field;
    s.Min = min;
    s.Max = max;
    return s;
}

SettingSpec S(const char* name, QString V::*field, StoredBy by)
{
    SettingSpec s{name, SettingKind::String, by};
    s.StringField = field;
    return s;
}

// The string in each entry is the name in the store and need not equal the field's name:
// "x64_VSTiEnabled" fills VSTiEnabled. Changing such a string cuts the option off from values
// users have already stored.
std::vector<SettingSpec> buildCatalogue()
{
    using SB = StoredBy;
    // The Sound Canvas tone-map lists have at most four entries; the vocal-harmony
    // user slots are 1 to 33; the key editor's raster and note-length lists hold 12
    // entries. 0 means "none chosen" for the first two.
    constexpr int32_t kMaxToneMap = 4;
    // A count of entries, so the highest index is 12 - 1 = 11. The tone map and vocal harmony
    // limits are used without the subtraction, because there 0 means none and the entries start at
    // 1.
    constexpr int32_t kKeyEditorChoices = 12;
    // A MIDI data byte has its top bit clear, which leaves 0 to 127.
    constexpr int32_t kMaxDataByte = 0x7F;
    std::vector<SettingSpec> c = {
        // General and files
        B("ConfirmTerminate", &V::ConfirmTerminate, SB::Nobody),
        B("AutoBackupEnabled", &V::AutoBackupEnabled, SB::Nobody),
        B("AutoShowEventEditor", &V::AutoShowEventEditor, SB::Nobody),
        B("InsertSongName", &V::InsertSongName, SB::SettingsWindow),
        B("DontSaveSMF33", &V::DontSaveSMF33, SB::Nobody),
        B("SaveMidiRunningMode", &V::SaveMidiRunningMode, SB::Nobody),
        B("AutoSysex", &V::AutoSysex, SB::SettingsWindow),
        B("SysexsOnExtraTrack", &V::SysexsOnExtraTrack, SB::SettingsWindow),
        B("AutoProgChange", &V::AutoProgChange, SB::SettingsWindow),
        B("GeneralMidiCheck", &V::GeneralMidiCheck, SB::Nobody),
        B("RemoveCountIn", &V::RemoveCountIn, SB::SettingsWindow),
        B("ResetBassDrumReverb", &V::ResetBassDrumReverb, SB::Nobody),
        I("MinNoteLength", &V::MinNoteLength, SB::Nobody),
        I("PrevCommandMode", &V::PrevCommandMode, SB::Nobody),
        B("WordBoxSearch", &V::WordBoxSearch, SB::Nobody),
        B("PelkoSpezial", &V::PelkoSpezial, SB::Nobody),
        B("SmallerMainFormHeight", &V::SmallerMainFormHeight, SB::Nobody),
        S("UpdateServer", &V::UpdateServer, SB::Nobody),
        S("UpdateDownloadAddress", &V::UpdateDownloadAddress, SB::Nobody),
        // MIDI ports, recording and playback
        B("MultiMidi", &V::MultiMidi, SB::SettingsWindow),
        S("MidiInputName", &V::MidiInputName, SB::SettingsWindow),
        B("GrabMidiDriver", &V::GrabMidiDriver, SB::SettingsWindow),
        B("RecMidiThru", &V::RecMidiThru, SB::SettingsWindow),
        I("RecMidiMode", &V::RecMidiMode, SB::RecordingModeMenu),
        I("RecLatency", &V::RecLatency, SB::Nobody),
        I("RecQuantize", &V::RecQuantize, SB::Nobody),
        B("IntelligentTranspose", &V::IntelligentTranspose, SB::SettingsWindow),
        I("IntelligentTransposeMode", &V::IntelligentTransp_M, SB::TransposeModeButtons),
        I("VirtualSynthDelay", &V::VirtualSynthDelay, SB::SettingsWindow),
        B("DisplayActive", &V::DisplayActive, SB::Nobody),
        B("x64_VSTiEnabled", &V::VSTiEnabled, SB::VstWindow),
        // Lyrics and chords
        B("ShowLyrics", &V::ShowLyrics, SB::SettingsWindow),
        B("ShowXFChords", &V::ShowXFChords, SB::SettingsWindow),
        B("UseGermanChords", &V::UseGermanChords, SB::SettingsWindow),
        B("LyricsExtraWindow", &V::LyricsExtraWindow, SB::SettingsWindow),
        S("LyricsFontName", &V::LyricsFontName, SB::SettingsFontPicker),
        I("LyricsFontSize", &V::LyricsFontSize, SB::SettingsFontPicker),
        I("LyricsFontColor", &V::LyricsFontColor, SB::Nobody),
        B("LyricsInsertSpaceAtEOL", &V::LyricsInsertSpaceAtEOL, SB::Nobody),
        // Sound sets
        B("AlphaGMStructure", &V::AlphaGMStructure, SB::SoundBrowserButtons),
        B("AM32GMStructure", &V::AM32GMStructure, SB::SoundBrowserButtons),
        B("Korgi30GMStructure", &V::Korgi30GMStructure, SB::SoundBrowserButtons),
        B("LimexGMStructure", &V::LimexGMStructure, SB::SoundBrowserButtons),
        B("LimexTE200", &V::LimexTE200, SB::SettingsWindow),
        B("RolandSCDefaultMap", &V::RolandSCDefaultMap, SB::SettingsWindow),
        I("RolandSCDefaultMapIdx", &V::RolandSCDefaultMapIdx, SB::SettingsWindow, 0, kMaxToneMap),
        B("KorgDSPsEnabled", &V::KorgDSPsEnabled, SB::SettingsWindow),
        // Effect management, Yamaha
        B("YamahaDSPsEnabled", &V::YamahaDSPsEnabled, SB::EffectOptions),
        B("YamahaDSPShowAllParams", &V::YamahaDSPShowAllParams, SB::EffectOptions),
        B("YamahaMasterEQ", &V::YamahaMasterEQ, SB::EffectOptions),
        B("YamahaVocalHarmony", &V::YamahaVocalHarmony, SB::EffectOptions),
        B("YamahaAutoReverb", &V::YamahaAutoReverb, SB::EffectOptions),
        B("YamahaAutoChorus", &V::YamahaAutoChorus, SB::EffectOptions),
        B("YamahaAutoMasterEQ", &V::YamahaAutoMasterEQ, SB::EffectOptions),
        B("YamahaAutoVocalHarmony", &V::YamahaAutoVocalHarmony, SB::EffectOptions),
        I("YamahaAutoVocalHarmonyIdx", &V::YamahaAutoVocalHarmonyIdx, SB::EffectOptions, 0,
          kVocalHarmonySlots),
        B("YamahaAutoRemoveMicVolume", &V::YamahaAutoRemoveMicVolume, SB::Nobody),
        I("YamahaDSPsMaxMeasure", &V::YamahaDSPsMaxMeasure, SB::Nobody),
        I("YamahaXGSxPosition", &V::YamahaXGSxPosition, SB::EffectOptions),
        I("YamahaDSPsFromPosition", &V::YamahaDSPsFromPosition, SB::EffectOptions),
        I("YamahaDSPsSysexDelta", &V::YamahaDSPsSysexDelta, SB::EffectOptions),
        // Effect management, Motif ES, XF and XS
        B("MotifDSPsEnabled", &V::MotifDSPsEnabled, SB::EffectOptions),
        B("MotifMasterEQFX", &V::MotifMasterEQFX, SB::EffectOptions),
        B("MotifAutoReverb", &V::MotifAutoReverb, SB::EffectOptions),
        B("MotifAutoChorus", &V::MotifAutoChorus, SB::EffectOptions),
        B("MotifAutoMasterFX", &V::MotifAutoMasterFX, SB::EffectOptions),
        B("MotifAutoMasterEQ", &V::MotifAutoMasterEQ, SB::EffectOptions),
        B("MotifAutoPartEQ", &V::MotifAutoPartEQ, SB::EffectOptions),
        B("MotifAutoRouting", &V::MotifAutoRouting, SB::EffectOptions),
        B("MotifAlwaysNewRouting", &V::MotifAlwaysNewRouting, SB::EffectOptions),
        I("MotifGMSxPosition", &V::MotifGMSxPosition, SB::EffectOptions),
        I("MotifDSPsFromPosition", &V::MotifDSPsFromPosition, SB::EffectOptions),
        I("MotifDSPsSysexDelta", &V::MotifDSPsSysexDelta, SB::EffectOptions),
        I("MotifXFInsertsDelay", &V::MotifXFInsertsDelay, SB::Nobody),
        I("MotifXSInsertsDelay", &V::MotifXSInsertsDelay, SB::Nobody),
        // Effect management, Roland Integra-7
        B("RolandIntegra7AutoRouting", &V::RolandIntegra7AutoRouting, SB::EffectOptions),
        B("RolandIntegra7AlwaysNewRouting", &V::RolandIntegra7AlwaysNewRouting, SB::EffectOptions),
        // Written as a data byte into the level messages; 0 or less: not managed.
        I("RolandIntegra7ReverbLevel", &V::RolandIntegra7ReverbLevel, SB::Nobody, 0, kMaxDataByte),
        // Key editor view, stored at shut-down with the window places
        I("KeyEditor_NoteLengthIdx", &V::KeyEditor_NoteLengthIdx, SB::ShutDown, 0, kKeyEditorChoices - 1),
        I("KeyEditor_QNWidth", &V::KeyEditor_QNWidth, SB::ShutDown),
        I("KeyEditor_RasterIdx", &V::KeyEditor_RasterIdx, SB::ShutDown, 0, kKeyEditorChoices - 1),
        I("KeyEditor_WhiteNoteHeight", &V::KeyEditor_WhiteNoteHeight, SB::ShutDown),
        // The virtual keyboard's velocity box offers 1..127.
        I("VirtualKeyVelocity", &V::VirtualKeyVelocity, SB::VirtualKeyboard, 1, kMaxDataByte),
    };
    // The builders take no LowByte argument, so the flag is set afterwards. Bool and String
    // entries have a null IntField, which never equals a real member pointer, so they pass through
    // unchanged.
    for (SettingSpec& s : c) {
        if (s.IntField == &V::IntelligentTransp_M)
            s.LowByte = true;
    }
    return c;
}

// Built on the first call and not at program start, since constructing SettingsValues itself calls
// FormPlaceCatalogue and BuiltInChordTexts. ReadSettings takes its replacements for out-of-range
// values from here.
const SettingsValues& defaults()
{
    static const SettingsValues d;
    return d;
}

// The two 16-entry audio-routing families.
struct AudioRoutingFamily {
    const char* Stem;
    std::array<int32_t, kAudioRoutingEntries> V::*Field;
};
constexpr AudioRoutingFamily kAudioRoutingFamilies[] = {
    {"MotifAudioRouting", &V::MotifAudioRouting},
    {"RolandIntegra7AudioRouting", &V::RolandIntegra7AudioRouting},
};

}  // namespace

// The vector is built once and then stays unchanged, so pointers handed out by FindSetting remain
// valid while the program runs.
const std::vector<SettingSpec>& SettingsCatalogue()
{
    static const std::vector<SettingSpec> catalogue = buildCatalogue();
    return catalogue;
}

// Ignores case, as the store does for value names. Returns null for an unknown name, and also for
// "Lang", the routing families and the other values that are not in the catalogue.
const SettingSpec* FindSetting(const QString& name)
{
    for (const SettingSpec& s : SettingsCatalogue()) {
        if (name.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

// Two digits are the minimum width: 7 gives "07" and 12 gives "12", while 100 would keep all three
// digits.
QString TwoDigitName(const char* stem, int number)
{
    return QLatin1String(stem) + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString GetSystemLanguageName()
{
    // ReadLanguage looks for a lower-case "de", so without toLower a system that reports "Deutsch"
    // would not count as German.
    return QLocale::system().nativeLanguageName().left(50).toLower();
}

QStringList BuiltInChordTexts()
{
    return {QStringLiteral("*"), QStringLiteral("Instrumental:"), QStringLiteral("Intro:"),
            QStringLiteral("Refrain:"), QStringLiteral("Solo:")};
}

// ---------------------------------------------------------------------------
// Settings store

Settings::Settings(QString storeFile) : MyRegistry(std::move(storeFile)) {}

// Sets every property anew, so nothing is left over from an earlier access such as the maker path
// of DeleteAllRegistry. A subdir is given without a backslash at its end, because one is added
// here: "Abc" leads to "\SOFTWARE\Ostrel\Velmora XI\Abc\". For the product key itself pass null,
// not an empty string, which would put two backslashes at the end of the path.
void Settings::open(const QString* subdir, bool canCreate)
{
    MyRegistry.CanCreate = canCreate;
    MyRegistry.RootKey = kHKEY_CURRENT_USER;
    MyRegistry.RegPath = QLatin1String(kProductKeyPath);
    if (subdir)
        MyRegistry.RegPath += *subdir + u'\\';
    MyRegistry.SaveNewKey = false;
    MyRegistry.Open();
}

// Turns CanCreate off again, so the permission to create a key does not outlast the write that
// needed it.
void Settings::close()
{
    MyRegistry.Close();
    MyRegistry.CanCreate = false;
}

bool Settings::keyIn(const QString* subdir, const QString& key)
{
    open(subdir, false);
    const bool r = MyRegistry.ValueExists(QString(), key);
    close();
    return r;
}

// Tests for the value before reading, so a missing one gives def directly. The result is kept in a
// local because the key has to be closed before returning. readInt and readStr work the same way.
bool Settings::readBool(const QString* subdir, const QString& key, bool def)
{
    open(subdir, false);
    const bool r = MyRegistry.ValueExists(QString(), key) ? MyRegistry.ReadBool(QString(), key, def) : def;
    close();
    return r;
}

int32_t Settings::readInt(const QString* subdir, const QString& key, int32_t def)
{
    open(subdir, false);
    const int32_t r = MyRegistry.ValueExists(QString(), key) ? MyRegistry.ReadInteger(QString(), key, def) : def;
    close();
    return r;
}

QString Settings::readStr(const QString* subdir, const QString& key, const QString& def)
{
    open(subdir, false);
    const QString r = MyRegistry.ValueExists(QString(), key) ? MyRegistry.ReadString(QString(), key, def) : def;
    close();
    return r;
}

// Opens with canCreate set, as the other writers do, so that a first write can succeed before the
// key exists.
void Settings::writeBool(const QString* subdir, const QString& key, bool value)
{
    open(subdir, true);
    MyRegistry.WriteBool(QString(), key, value);
    close();
}

void Settings::writeInt(const QString* subdir, const QString& key, int32_t value)
{
    open(subdir, true);
    MyRegistry.WriteInteger(QString(), key, value);
    close();
}

bool Settings::writeStr(const QString* subdir, const QString& key, const QString& value)
{
    open(subdir, true);
    // The result is taken before close() so that the caller learns whether the text was stored;
    // the Bool and Int writers return nothing.
    const bool written = MyRegistry.WriteString(QString(), key, value);
    close();
    return written;
}

void Settings::deleteValue(const QString* subdir, const QString& key)
{
    open(subdir, true);
    MyRegistry.DeleteValue(QString(), key);
    close();
}

// These forms pass a null subdir and so address values directly under the product key.
bool Settings::KeyInUserRegistry(const QString& Key) { return keyIn(nullptr, Key); }
bool Settings::ReadBoolFromUserRegistry(const QString& Key, bool DefValue) { return readBool(nullptr, Key, DefValue); }
int32_t Settings::ReadIntFromUserRegistry(const QString& Key, int32_t DefValue) { return readInt(nullptr, Key, DefValue); }
QString Settings::ReadStrFromUserRegistry(const QString& Key, const QString& DefValue) { return readStr(nullptr, Key, DefValue); }
void Settings::WriteBoolToUserRegistry(const QString& Key, bool Contens) { writeBool(nullptr, Key, Contens); }
void Settings::WriteIntToUserRegistry(const QString& Key, int32_t Contens) { writeInt(nullptr, Key, Contens); }
bool Settings::WriteStrToUserRegistry(const QString& Key, const QString& Contens) { return writeStr(nullptr, Key, Contens); }
void Settings::DeleteFromUserRegistry(const QString& Key) { deleteValue(nullptr, Key); }

// These forms pass the address of the caller's string, which the helpers use during the call and
// do not keep.
bool Settings::KeyInUserRegistrySubdir(const QString& Subdir, const QString& Key) { return keyIn(&Subdir, Key); }
bool Settings::ReadBoolFromUserRegistrySubdir(const QString& Subdir, const QString& Key, bool DefValue)
{
    return readBool(&Subdir, Key, DefValue);
}
int32_t Settings::ReadIntFromUserRegistrySubdir(const QString& Subdir, const QString& Key, int32_t DefValue)
{
    return readInt(&Subdir, Key, DefValue);
}
QString Settings::ReadStrFromUserRegistrySubdir(const QString& Subdir, const QString& Key, const QString& DefValue)
{
    return readStr(&Subdir, Key, DefValue);
}
void Settings::WriteBoolToUserRegistrySubdir(const QString& Subdir, const QString& Key, bool Contens)
{
    writeBool(&Subdir, Key, Contens);
}
void Settings::WriteIntToUserRegistrySubdir(const QString& Subdir, const QString& Key, int32_t Contens)
{
    writeInt(&Subdir, Key, Contens);
}
bool Settings::WriteStrToUserRegistrySubdir(const QString& Subdir, const QString& Key, const QString& Contens)
{
    return writeStr(&Subdir, Key, Contens);
}
void Settings::DeleteFromUserRegistrySubdir(const QString& Subdir, const QString& Key) { deleteValue(&Subdir, Key); }

// Does not use open(), because a key is deleted from its parent and RegPath must therefore be the
// maker key. The fields in memory keep their values; ResetToDefaults resets those.
void Settings::DeleteAllRegistry()
{
    MyRegistry.CanCreate = true;
    MyRegistry.RootKey = kHKEY_CURRENT_USER;
    MyRegistry.RegPath = QLatin1String(kMakerKeyPath);
    MyRegistry.SaveNewKey = false;
    // A reset reports nothing, also when there was nothing to remove.
    TMyRegistryError previous = std::move(MyRegistry.OnError);
    MyRegistry.OnError = [](TMyRegistry&, bool, const QString&) {};
    if (MyRegistry.Open())
        MyRegistry.DeleteKey(QString(), QLatin1String(kProductKeyName));
    // The handler has to be put back before the function ends, or later store errors would stay
    // silent too.
    MyRegistry.OnError = std::move(previous);
    close();
}

// ---------------------------------------------------------------------------
// Catalogue

void Settings::ResetToDefaults()
{
    // The cast limits the assignment to the SettingsValues part, so MyRegistry and its store stay
    // as they are. The language, the recent files and the window places are fields of that part
    // and are reset as well.
    static_cast<SettingsValues&>(*this) = defaults();
}

void Settings::ReadLanguage(const QString& systemLanguageName)
{
    const QString lang = QStringLiteral("Lang");
    // A stored value wins even when it is empty, which then counts as not German. The prefix test
    // suits both sources: the stored "de" and the system name "deutsch" match, "en" and "english"
    // do not.
    const QString text = KeyInUserRegistry(lang) ? ReadStrFromUserRegistry(lang, QString()) : systemLanguageName;
    GermanLanguage = text.startsWith(QLatin1String("de"));
}

// The order matters: the catalogue loop comes first, because the Sysex rule and the routes further
// down depend on AutoSysex and MultiMidi as just read. A second call does not reset catalogue
// fields whose values have since been deleted; call ResetToDefaults first for that.
void Settings::ReadSettings()
{
    for (const SettingSpec& s : SettingsCatalogue()) {
        const QString name = QLatin1String(s.Name);
        if (!KeyInUserRegistry(name))
            continue;
        switch (s.Kind) {
        case SettingKind::Bool:
            this->*s.BoolField = ReadBoolFromUserRegistry(name, this->*s.BoolField);
            break;
        case SettingKind::Int: {
            int32_t v = ReadIntFromUserRegistry(name, this->*s.IntField);
            // The mask comes before the range test, so a stored 257 becomes 1 and -1 becomes 255.
            if (s.LowByte)
                v &= 0xFF;
            // A value out of range is replaced by the built-in default and not by the field's
            // present content: a stored VirtualKeyVelocity of 200 reads as 100, and a
            // KeyEditor_RasterIdx of 12 reads as 1.
            this->*s.IntField = (v >= s.Min && v <= s.Max) ? v : defaults().*s.IntField;
            break;
        }
        case SettingKind::String:
            this->*s.StringField = ReadStrFromUserRegistry(name, this->*s.StringField);
            break;
        }
    }
    for (const AudioRoutingFamily& f : kAudioRoutingFamilies) {
        for (int i = 0; i < kAudioRoutingEntries; ++i) {
            const QString name = TwoDigitName(f.Stem, i);
            // A reference into the array, so the assignment below changes the setting itself; a
            // missing value leaves the entry as it is.
            int32_t& entry = (this->*f.Field)[size_t(i)];
            if (!KeyInUserRegistry(name))
                continue;
            // Each entry becomes a data byte of a System Exclusive message;
            // a damaged value must not put a status byte there.
            const int32_t v = ReadIntFromUserRegistry(name, entry);
            entry = (v >= 0 && v <= 0x7F) ? v : (defaults().*f.Field)[size_t(i)];
        }
    }
    // An extra track for the Sysex messages has no use when they are not sent automatically. The
    // field is changed in memory; the stored value stays until something writes it.
    if (!AutoSysex)
        SysexsOnExtraTrack = false;
    // Has no catalogue entry, so it is set by hand on each read.
    RolandIntegra7OutputAssign = true;

    const QString recent = QStringLiteral("LastMidifilesList");
    // Cleared first, so that a missing value gives an empty list and not the names from an earlier
    // read.
    LastMidifilesList.clear();
    if (KeyInUserRegistry(recent)) {
        QString text = ReadStrFromUserRegistry(recent, QString());
        // Entries may also be separated by tabs; as carriage returns they go through the same
        // split.
        text.replace(u'\t', u'\r');
        // "\r\n" has to be the first alternative, or a CR LF pair would count as two breaks with
        // an empty entry between them.
        LastMidifilesList = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // A separator at the end leaves one empty piece: "a.mid\rb.mid\r" splits into three, and
        // the last is dropped. An empty text splits into one empty piece and so ends as an empty
        // list.
        if (!LastMidifilesList.isEmpty() && LastMidifilesList.last().isEmpty())
            LastMidifilesList.removeLast();
    }

    readChordTexts();
    ReadStoredRoutes();

    // Each run starts without remembered folders.
    SourcePath.clear();
    DestPath.clear();
}

// Leaves ChordTextArrayElm equal to the length of ChordTextArray on both paths; code that changes
// one must change the other.
void Settings::readChordTexts()
{
    const QString counter = QStringLiteral("ChordTextCounter");
    int32_t count = -1;
    if (KeyInUserRegistry(counter))
        count = ReadIntFromUserRegistry(counter, count);
    // A stored 0 is valid and means no prefixes at all, unlike a missing counter, which stays -1
    // and brings the five built-in ones. 256 is still accepted, 257 is not.
    if (count < 0 || count > kMaxChordTexts) {
        // -1 asks for the built-in prefixes; anything else out of range is damage.
        ChordTextArray = BuiltInChordTexts();
        ChordTextArrayElm = int32_t(ChordTextArray.size());
        return;
    }
    ChordTextArray.clear();
    for (int i = 0; i < count; ++i) {
        // The number is not padded here: the names run "ChordText0", "ChordText1" and so on,
        // unlike those from TwoDigitName.
        const QString name = QStringLiteral("ChordText%1").arg(i);
        // A missing entry becomes an empty string instead of being skipped, so later prefixes keep
        // their index and the list keeps its counted length.
        ChordTextArray << (KeyInUserRegistry(name) ? ReadStrFromUserRegistry(name, QStringLiteral("Text")) : QString());
    }
    ChordTextArrayElm = count;
}

void Settings::ReadStoredRoutes()
{
    // Resets the whole table first, so routes that the loop does not reach hold defaults and not
    // remains of an earlier read.
    MidiRouteLoad = defaults().MidiRouteLoad;
    // Uses the MultiMidi field as it is in memory, without reading it from the store again.
    const int routes = MultiMidi ? kMaxMidiRoutes : 1;
    for (int r = 0; r < routes; ++r) {
        TMidiRouting& route = MidiRouteLoad[size_t(r)];
        // No delay is read from the store, so each route read here starts with none.
        route.Delay = 0;
        const QString instrument = TwoDigitName("MidiInstrument", r);
        const QString output = TwoDigitName("MidiOutput", r);
        route.Instrument = KeyInUserRegistry(instrument) ? ReadStrFromUserRegistry(instrument, QString()) : QString();
        route.OutputName =
            KeyInUserRegistry(output) ? DecodeOutputName(ReadStrFromUserRegistry(output, QString())) : QString();
    }
    // The model's older name, as stored by earlier versions for the main output.
    if (MidiRouteLoad[0].Instrument == QLatin1String("Ketron SD2"))
        MidiRouteLoad[0].Instrument = QStringLiteral("Ketron SD2/SD4");
}

// The return value tells whether the name is known, not whether the write succeeded. The number is
// written without a range test, so a field outside its Min and Max would read back as the default.
bool Settings::StoreSetting(const QString& name)
{
    // The language is a Boolean field stored as text, which no catalogue kind covers, so it is
    // handled before the lookup.
    if (name.compare(QLatin1String("Lang"), Qt::CaseInsensitive) == 0) {
        WriteStrToUserRegistry(QStringLiteral("Lang"), GermanLanguage ? QStringLiteral("de") : QStringLiteral("en"));
        return true;
    }
    const SettingSpec* s = FindSetting(name);
    if (!s)
        return false;
    // Takes the catalogue's spelling, so the caller's upper and lower case does not reach the
    // store.
    const QString key = QLatin1String(s->Name);
    switch (s->Kind) {
    case SettingKind::Bool:
        WriteBoolToUserRegistry(key, this->*s->BoolField);
        break;
    case SettingKind::Int:
        WriteIntToUserRegistry(key, this->*s->IntField);
        break;
    case SettingKind::String:
        WriteStrToUserRegistry(key, this->*s->StringField);
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Window places

FormPlace& Settings::formPlace(const QString& stem, const QString& subkey)
{
    // Note the argument order: FormPlaceIndex takes the subkey first, this method the stem.
    const int i = FormPlaceIndex(subkey, stem);
    if (i < 0 || size_t(i) >= FormPlaces.size()) {
        // The scratch entry is cleared on each failed lookup and shared by all unknown windows, so
        // what is written to it is lost at the next one and never reaches the store.
        m_scratchPlace = FormPlace();
        return m_scratchPlace;
    }
    return FormPlaces[size_t(i)];
}

void Settings::ReadFormPlaces(const QRect& desktop, const std::function<void(FormPlace&)>& checkLayout)
{
    const std::vector<FormPlaceSpec>& catalogue = FormPlaceCatalogue();
    // Keeps FormPlaces parallel to the catalogue, since both are addressed by the same index.
    FormPlaces.resize(catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const FormPlaceSpec& place = catalogue[i];
        FormPlace& p = FormPlaces[i];
        // An empty subkey must become null here, because open() adds a backslash to any subdir it
        // is given.
        const QString* subdir = place.Subkey.isEmpty() ? nullptr : &place.Subkey;
        // Builds the value name from the stem and the given ending, and leaves the field alone
        // when nothing is stored, so a window keeps its present place.
        auto readInt32 = [&](const char* what, int32_t& field) {
            const QString name = place.Stem + QLatin1String(what);
            if (keyIn(subdir, name))
                field = readInt(subdir, name, field);
        };
        auto readVis = [&] {
            const QString name = place.Stem + QLatin1String("Vis");
            if (keyIn(subdir, name))
                p.Vis = readBool(subdir, name, p.Vis);
        };
        if (place.HasSize)
            readInt32("Height", p.Height);
        readInt32("Left", p.Left);
        readInt32("Top", p.Top);
        if (place.HasVis)
            readVis();
        if (place.HasSize) {
            readInt32("Width", p.Width);
            // Runs after Width, the last of the values, so that the check sees the complete
            // rectangle. Without a checkLayout function the stored place of a sized window is
            // taken unchanged.
            if (checkLayout)
                checkLayout(p);
        } else {
            CheckFormPosition(p.Left, p.Top, desktop);
        }
    }
}

void Settings::WriteFormPlace(int index)
{
    const std::vector<FormPlaceSpec>& catalogue = FormPlaceCatalogue();
    // An index without a catalogue entry or a place is ignored and writes nothing.
    if (index < 0 || size_t(index) >= catalogue.size() || size_t(index) >= FormPlaces.size())
        return;
    const FormPlaceSpec& place = catalogue[size_t(index)];
    const FormPlace& p = FormPlaces[size_t(index)];
    const QString* subdir = place.Subkey.isEmpty() ? nullptr : &place.Subkey;
    // Uses the same HasSize and HasVis tests as ReadFormPlaces, so that what is written here is
    // what is read at the next start. A change to one of the two methods needs the same change in
    // the other.
    if (place.HasSize)
        writeInt(subdir, place.Stem + QLatin1String("Height"), p.Height);
    writeInt(subdir, place.Stem + QLatin1String("Left"), p.Left);
    writeInt(subdir, place.Stem + QLatin1String("Top"), p.Top);
    if (place.HasVis)
        writeBool(subdir, place.Stem + QLatin1String("Vis"), p.Vis);
    if (place.HasSize)
        writeInt(subdir, place.Stem + QLatin1String("Width"), p.Width);
}

}  // namespace vlx
