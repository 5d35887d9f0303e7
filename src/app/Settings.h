#pragma once
// The program's settings: every option with its stored name, kind and default,
// the stored routing table, the stored window places, and the access functions
// of the settings store. All values live under the product key of the current
// user, "\SOFTWARE\Ostrel\Velmora XI\", and per-model values in subkeys one
// level below it. Nothing is cached: every access opens the store, does one
// thing and closes it; reads never write a default back; Booleans are stored as
// 32-bit integers 0 and 1; value names match without regard to case.
#include "app/FormPlaces.h"
#include "core/Routing.h"
#include "platform/Registry.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

inline constexpr const char* kProductKeyPath = "\\SOFTWARE\\Ostrel\\Velmora XI\\";
inline constexpr const char* kMakerKeyPath = "\\SOFTWARE\\Ostrel\\";
inline constexpr const char* kProductKeyName = "Velmora XI";
// The product key as the settings export names it (below HKEY_CURRENT_USER).
inline constexpr const char* kProductExportKey = "SOFTWARE\\Ostrel\\Velmora XI";

// At most this many chord-line prefixes are read; a larger stored count is
// taken as damaged and the built-in prefixes are used.
constexpr int kMaxChordTexts = 256;
constexpr int kAudioRoutingEntries = 16;

enum class SettingKind : uint8_t { Bool, Int, String };

// Who writes a value back to the store.
enum class StoredBy : uint8_t {
    Nobody,                // the value keeps its default unless it comes from outside
    SettingsWindow,        // OK of the settings window
    OutputRoutes,          // the settings window's output routes
    EffectOptions,         // the settings window's effect options
    SettingsFontPicker,    // the lyrics font controls of the settings window
    SongOpening,           // opening a song (recent files)
    RecordingModeMenu,
    TransposeModeButtons,  // the intelligent-transpose mode buttons of the main window
    SoundBrowserButtons,   // the list-order buttons of one sound browser
    VstWindow,
    ShutDown,
    VirtualKeyboard,       // the virtual keyboard's velocity box
};

struct SettingsValues;

// One simple value directly under the product key.
struct SettingSpec {
    const char* Name;
    SettingKind Kind;
    StoredBy Stored;
    bool SettingsValues::*BoolField = nullptr;
    int32_t SettingsValues::*IntField = nullptr;
    QString SettingsValues::*StringField = nullptr;
    // An index or count outside [Min, Max] would address something that does not
    // exist: such a stored value reads as the default.
    int32_t Min = INT32_MIN;
    int32_t Max = INT32_MAX;
    bool LowByte = false;  // the field keeps only the low 8 bits of the stored integer
};

// The simple values, in reading order. The language ("Lang"), the recent files,
// the chord-line prefixes, the routing table and the two audio-routing families
// are read by Settings::ReadSettings/ReadLanguage themselves.
const std::vector<SettingSpec>& SettingsCatalogue();
const SettingSpec* FindSetting(const QString& name);

// Value names of the families: "MidiInstrument07", "MotifAudioRouting15", ...
QString TwoDigitName(const char* stem, int number);

// The display name of the system's language, lower-cased ("deutsch", "english", ...).
QString GetSystemLanguageName();

// The chord-line prefixes used when none are stored: "*", "Instrumental:", "Intro:", "Refrain:", "Solo:".
QStringList BuiltInChordTexts();

// Every setting field with its default; a default-constructed object is the
// catalogue's default column.
struct SettingsValues {
    // ---- General and files ------------------------------------------------
    bool GermanLanguage = false;
    bool ConfirmTerminate = true;
    bool AutoBackupEnabled = true;
    bool AutoShowEventEditor = false;
    bool InsertSongName = false;
    bool DontSaveSMF33 = false;
    bool SaveMidiRunningMode = false;
    bool AutoSysex = true;
    bool SysexsOnExtraTrack = false;
    bool AutoProgChange = true;
    bool GeneralMidiCheck = true;
    bool RemoveCountIn = false;
    bool ResetBassDrumReverb = false;
    int32_t MinNoteLength = 20;
    int32_t PrevCommandMode = 0;
    bool WordBoxSearch = false;
    bool PelkoSpezial = false;
    bool SmallerMainFormHeight = false;
    QStringList LastMidifilesList;  // newest first
    int32_t ChordTextArrayElm = 5;
    QStringList ChordTextArray = BuiltInChordTexts();
    // Folders of the last opened and saved song; every run starts without them.
    QString SourcePath;
    QString DestPath;
    // The update check's server and the page a newer version is downloaded
    // from; empty until configured (the check then says so).
    QString UpdateServer;
    QString UpdateDownloadAddress;

    // ---- MIDI ports, recording and playback --------------------------------
    bool MultiMidi = false;
    // The routes as stored: read at start-up, rewritten by the settings
    // window's OK with what it stores; route 0 is the main output.
    std::array<TMidiRouting, kMaxMidiRoutes> MidiRouteLoad{};
    QString MidiInputName;
    bool GrabMidiDriver = true;
    bool RecMidiThru = true;
    int32_t RecMidiMode = 1;  // 0 replace, else merge
    int32_t RecLatency = 3;
    int32_t RecQuantize = 0;
    bool IntelligentTranspose = true;
    int32_t IntelligentTransp_M = 1;  // 0..255
    int32_t VirtualSynthDelay = 0;
    bool DisplayActive = true;
    bool VSTiEnabled = false;

    // ---- Lyrics and chords -------------------------------------------------
    bool ShowLyrics = true;
    bool ShowXFChords = true;
    bool UseGermanChords = false;
    bool LyricsExtraWindow = true;
    QString LyricsFontName = QStringLiteral("Courier New");
    int32_t LyricsFontSize = 17;
    int32_t LyricsFontColor = 16777215;
    bool LyricsInsertSpaceAtEOL = false;

    // ---- Sound sets --------------------------------------------------------
    bool AlphaGMStructure = false;
    bool AM32GMStructure = false;
    bool Korgi30GMStructure = false;
    bool LimexGMStructure = false;
    bool LimexTE200 = false;
    bool RolandSCDefaultMap = false;
    int32_t RolandSCDefaultMapIdx = 0;  // 1-based tone map, 0 none
    bool KorgDSPsEnabled = false;

    // ---- Effect management, Yamaha ------------------------------------------
    bool YamahaDSPsEnabled = true;
    bool YamahaDSPShowAllParams = false;
    bool YamahaMasterEQ = false;
    bool YamahaVocalHarmony = false;  // also what the transport calls UseYamahaVocalHarmony
    bool YamahaAutoReverb = false;
    bool YamahaAutoChorus = false;
    bool YamahaAutoMasterEQ = false;
    bool YamahaAutoVocalHarmony = false;
    int32_t YamahaAutoVocalHarmonyIdx = 1;  // user slot 1..33, 0 none
    bool YamahaAutoRemoveMicVolume = false;
    int32_t YamahaDSPsMaxMeasure = 5;
    int32_t YamahaXGSxPosition = 20;
    int32_t YamahaDSPsFromPosition = 100;
    int32_t YamahaDSPsSysexDelta = 4;

    // ---- Effect management, Motif ES, XF and XS ------------------------------
    bool MotifDSPsEnabled = false;
    bool MotifMasterEQFX = true;
    bool MotifAutoReverb = false;
    bool MotifAutoChorus = false;
    bool MotifAutoMasterFX = false;
    bool MotifAutoMasterEQ = false;
    bool MotifAutoPartEQ = false;
    bool MotifAutoRouting = false;
    bool MotifAlwaysNewRouting = false;
    std::array<int32_t, kAudioRoutingEntries> MotifAudioRouting{};
    int32_t MotifGMSxPosition = 20;
    int32_t MotifDSPsFromPosition = 100;
    int32_t MotifDSPsSysexDelta = 4;
    int32_t MotifXFInsertsDelay = 500;
    int32_t MotifXSInsertsDelay = 500;

    // ---- Effect management, Roland Integra-7 ---------------------------------
    bool RolandIntegra7AutoRouting = false;
    bool RolandIntegra7AlwaysNewRouting = false;
    std::array<int32_t, kAudioRoutingEntries> RolandIntegra7AudioRouting{};
    int32_t RolandIntegra7ReverbLevel = 0;
    bool RolandIntegra7OutputAssign = true;  // not stored

    // ---- Key editor view -----------------------------------------------------
    int32_t KeyEditor_NoteLengthIdx = 3;  // 0..11
    int32_t KeyEditor_QNWidth = 32;
    int32_t KeyEditor_RasterIdx = 1;      // 0..11
    int32_t KeyEditor_WhiteNoteHeight = 24;

    // ---- Virtual keyboard ----------------------------------------------------
    int32_t VirtualKeyVelocity = 100;  // 1..127

    // ---- Window places, parallel to FormPlaceCatalogue() ------------------------
    std::vector<FormPlace> FormPlaces = std::vector<FormPlace>(FormPlaceCatalogue().size());
};

class Settings : public SettingsValues {
public:
    explicit Settings(QString storeFile = RegistryFilePath());

    // The registry component that every access below goes through.
    TMyRegistry MyRegistry;

    // ---- Settings store ---------------------------------------------------
    // Tests for a value (not a key) under the product key.
    bool KeyInUserRegistry(const QString& Key);
    bool ReadBoolFromUserRegistry(const QString& Key, bool DefValue);
    int32_t ReadIntFromUserRegistry(const QString& Key, int32_t DefValue);
    QString ReadStrFromUserRegistry(const QString& Key, const QString& DefValue);
    void WriteBoolToUserRegistry(const QString& Key, bool Contens);
    void WriteIntToUserRegistry(const QString& Key, int32_t Contens);
    // False when the value could not be written; the store's box has told why.
    bool WriteStrToUserRegistry(const QString& Key, const QString& Contens);
    void DeleteFromUserRegistry(const QString& Key);
    // The same under the subkey `Subdir` of the product key.
    bool KeyInUserRegistrySubdir(const QString& Subdir, const QString& Key);
    bool ReadBoolFromUserRegistrySubdir(const QString& Subdir, const QString& Key, bool DefValue);
    int32_t ReadIntFromUserRegistrySubdir(const QString& Subdir, const QString& Key, int32_t DefValue);
    QString ReadStrFromUserRegistrySubdir(const QString& Subdir, const QString& Key, const QString& DefValue);
    void WriteBoolToUserRegistrySubdir(const QString& Subdir, const QString& Key, bool Contens);
    void WriteIntToUserRegistrySubdir(const QString& Subdir, const QString& Key, int32_t Contens);
    bool WriteStrToUserRegistrySubdir(const QString& Subdir, const QString& Key, const QString& Contens);
    void DeleteFromUserRegistrySubdir(const QString& Subdir, const QString& Key);
    // Factory reset: removes the product key with all values and subkeys; the maker key stays.
    void DeleteAllRegistry();

    // ---- Reading and storing the catalogue ---------------------------------
    // Every field back to its default.
    void ResetToDefaults();
    // "Lang" when stored, else the system language name: German when it begins with "de".
    void ReadLanguage(const QString& systemLanguageName);
    // Every option of the catalogue, the recent files, the chord-line prefixes and the
    // stored routing table. Missing values keep their defaults.
    void ReadSettings();
    // The stored routing table `MidiRouteLoad` read again, as the next start
    // reads it (routes 1 and up only with several outputs).
    void ReadStoredRoutes();
    // Every stored window place; positions are fitted to `desktop` right after they are
    // read, windows with a size by `checkLayout` when given.
    void ReadFormPlaces(const QRect& desktop, const std::function<void(FormPlace&)>& checkLayout = {});
    // Writes one window's values (Left, Top, then Vis; with a size Height, Left, Top, Vis, Width).
    void WriteFormPlace(int index);
    // Writes a catalogue value (or "Lang": "de"/"en") from its field. False for unknown names.
    bool StoreSetting(const QString& name);

    // A window's place; names match without case. Unknown windows get a scratch entry.
    FormPlace& formPlace(const QString& stem, const QString& subkey = QString());

private:
    void open(const QString* subdir, bool canCreate);
    void close();
    bool keyIn(const QString* subdir, const QString& key);
    bool readBool(const QString* subdir, const QString& key, bool def);
    int32_t readInt(const QString* subdir, const QString& key, int32_t def);
    QString readStr(const QString* subdir, const QString& key, const QString& def);
    void writeBool(const QString* subdir, const QString& key, bool value);
    void writeInt(const QString* subdir, const QString& key, int32_t value);
    bool writeStr(const QString* subdir, const QString& key, const QString& value);
    void deleteValue(const QString* subdir, const QString& key);
    void readChordTexts();

    FormPlace m_scratchPlace;
};

}  // namespace vlx
