#pragma once
// The sound sets that keep the General MIDI program order and add variation
// banks on the same program numbers: 128 rows, each a capital tone and its
// variations, a kit row, and per variation bank the list of its sounds in
// program order. One class serves every such set; how a set's lines read,
// which byte carries its banks, how its kits are sent and how its name
// queries answer are the fields of its row.
#include "sounds/DrumKits.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/browser/BrowserFrame.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vlx {

class Song;

// How a source line gives its variations.
enum class GmSourceForm : uint8_t {
    // "capital<TAB>lsb name<TAB>..." : the bank select MSB follows from the
    // name's prefix ("SFX", "GM2", "MegaVoice", else plain), the number is the LSB.
    PrefixFields,
    // "capital<TAB>bank column<TAB>...": one column per variation bank, a
    // column equal to the row's "none" text (empty or "xxx") adds nothing.
    BankColumns,
};

enum class GmBankByte : uint8_t { Msb, Lsb };

// Which strips name and choose kits.
enum class GmDrumTest : uint8_t {
    Strip10,            // the tenth strip alone
    Strip10OrLsb4,      // or any strip on bank select LSB 4
    Strip10OrKitMsb,    // or a strip on a kit bank MSB (62, 120, 126, 127)
};

// What a name query does to every strip it names with the converter on,
// before the lookup.
enum class GmEveryCall : uint8_t { Nothing, Msb0, LsbOff };

struct GmUnknown {
    QString De, En;
};

// Where the banked sets' window (400 x 340) puts what differs between them:
// the bank radios (left edge and width of "GM" and of each bank in column
// order), the solo box's top, the left edges of two buttons, and whether the
// solo box and the radios show the hand cursor, and whether the radios act
// when the mouse button goes down or up.
struct GmBankedLook {
    std::vector<int> BankX{170, 220, 260, 300}, BankW{50, 40, 40, 40};
    int SoloY = 5;
    int RevoicerX = 10, CancelX = 220;
    bool HandCursor = false;
    bool RadiosOnRelease = false;  // the view and bank radios act on the release, else on the press
};

struct GmStructureDesc {
    int Code = 0;
    QString ClassName;
    QString CaptionDe, CaptionEn;             // the window's own caption
    QString SoundPrefixDe, SoundPrefixEn;     // the opener's sound view: + the channel label
    QString KitCaptionDe, KitCaptionEn;       // the opener's kit view, fixed
    GmSourceForm Form = GmSourceForm::BankColumns;
    std::vector<int> Banks;                   // the variation banks, in column order
    QString NoneColumn;                       // a column that names no sound
    GmBankByte BankByte = GmBankByte::Msb;
    int KitMsb = 0, KitLsb = 0;               // what a kit of the bank columns sends with its program
    GmDrumTest Drums = GmDrumTest::Strip10;
    QString ViewSetting;                      // the stored view choice; empty: none
    bool SwitchHidden = false;                // the opener hides the view switch
    bool HasMegaVoices = false;               // the flat list of the MegaVoice entries
    QString KitNamesList;                     // a list of the kit view's own texts; empty: the kit row's
    // Bank-view opening, strip's program missing from the bank: its first
    // entry is chosen always (banks listed here) or only with the converter.
    std::vector<int> BankFallbackAlways;
    // Structure-view opening, no variation on the strip's bank: the MSB 0
    // goes into the channel record only, the bank select event keeping its
    // value (else into both).
    bool StructureFallbackRecordOnly = false;
    GmEveryCall EveryCall = GmEveryCall::Nothing;
    GmUnknown UnknownSound, UnknownKit;
    FramePolicy Policy;
    GmBankedLook Look;
};

const std::vector<GmStructureDesc>& gmStructureDescs();
// The row of `code`; nullptr for a code of another family.
const GmStructureDesc* gmStructureDesc(int code);

// One sound: its bank select and program as a choice sends them.
struct GmEntry {
    int Msb = 0, Lsb = 0, Program = 0;
    QString Name;
};

struct GmBankSound {
    QString Name;  // untrimmed, as the bank list shows it
    int Program = 0;
};

struct GmBank {
    int Number = 0;
    std::vector<GmBankSound> Sounds;  // ascending program
};

// A write into a strip's kept values and its first events of that kind
// (missing events skipped), which a name query hands back for its caller.
struct GmStripWrite {
    int Strip = 0;
    std::optional<int> Msb, Lsb, Program;
    bool LsbOff = false;  // the bank select LSB event is switched off (and its value 0)
    // Only a value that has its event is written (kept value and event alike):
    // a channel without bank select keeps reading the same on every call.
    bool OnlyWithEvents = false;
    bool empty() const { return !Msb && !Lsb && !Program && !LsbOff; }
};

struct GmPatchAnswer {
    QString Name;
    GmStripWrite Repair;  // empty: nothing to write
};

class GmStructureSet final : public KitSource {
public:
    static std::unique_ptr<GmStructureSet> create(const GmStructureDesc& desc, const QString& shippedDir,
                                                  QStringList& messages);
    static std::unique_ptr<GmStructureSet> fromLines(const GmStructureDesc& desc, const QStringList& source,
                                                     const QStringList& drumSet, const QStringList& kitNames);

    const GmStructureDesc& desc() const { return *Desc; }
    QString caption(bool german) const { return german ? Desc->CaptionDe : Desc->CaptionEn; }

    static const QStringList& categories();

    std::array<std::vector<GmEntry>, 128> Map;  // entry 0 the capital tone
    std::vector<GmEntry> Kits;                  // the kit row
    QStringList KitTexts;                        // the kit view's lines
    std::vector<GmBank> Banks;                  // in the row's bank order
    std::vector<GmEntry> MegaVoices;            // sorted by name, case ignored
    QStringList DrumSet;

    const GmBank* bank(int number) const;
    bool isDrumStrip(const Song& song, int strip) const;
    bool isDrumStrip(int strip, int msb, int lsb) const;

    // The entry index in Map[program] / Kits; -1 when none fits.
    int findSound(int msb, int lsb, int program) const;
    int findKit(int msb, int lsb, int program) const;
    // Every kit of the kit row, as a click chooses it.
    std::vector<OfferedKit> offeredKits() const;

    GmPatchAnswer PatchName(const Song& song, int strip, const NameQuerySettings& s) const;
    QString ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const;
    QString DrumsChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const;

    const QStringList* kitList(const QString& name) const override;
    const std::vector<KitRecord>* kitRecords(const QString&) const override { return nullptr; }

private:
    explicit GmStructureSet(const GmStructureDesc& d) : Desc(&d) {}
    QString unknown(const GmUnknown& t, bool german) const { return german ? t.De : t.En; }
    const GmStructureDesc* Desc;
};

// Writes a name query's repair into the song; true when a byte changed.
bool ApplyGmStripWrite(Song& song, const GmStripWrite& w);

}  // namespace vlx
