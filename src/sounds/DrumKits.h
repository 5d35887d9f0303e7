#pragma once
// Drum kits and the names of their notes, as the keyboard model of a drum
// part's route names them. The sound-set code picks the kit family from the
// code table; the family finds the kit in the lists and records the model's
// sound set holds.
//
// A kit line is TAB-separated: a head (program number, blank, kit name; or
// "* " / "x " and the kit name; or the name alone), optionally a marker "+",
// "++" or "+++" (the kit lists only the notes where it differs from a base
// kit of the same list), then note entries "note name" (a name "-" leaves the
// note as it was).
#include "sounds/SoundSetData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace vlx {

// One kit as a record: bank select, program and what the browser keeps with
// it (the kit's fields after its head in `Data`, a list position).
struct KitRecord {
    int CC00 = -1;
    int CC32 = -1;
    int Patch = -1;
    QString Name;
    QString Data;
    int CatIndex = 0;
};

// A kit one of a browser's kit lists offers: the bank select MSB and LSB
// and the program a click on its row writes; -1 for a bank byte the click
// leaves as the strip has it, so that any value of that byte is the kit.
struct OfferedKit {
    int Msb = -1, Lsb = -1, Program = -1;
    bool selectedBy(int msb, int lsb, int program) const
    {
        return (Msb < 0 || Msb == msb) && (Lsb < 0 || Lsb == lsb) && Program == program;
    }
};

// What a sound set holds of its kits, by the names its browser gives its
// lists ("DrumSet", "GM2DrumSets", ...) and record arrays ("PanelDrums", ...).
class KitSource {
public:
    virtual ~KitSource() = default;
    virtual const QStringList* kitList(const QString& name) const = 0;  // null: the set has no such list
    virtual const std::vector<KitRecord>* kitRecords(const QString&) const { return nullptr; }
    // Korg Kronos: the kit index 0..77 of a bank select and program, or -1;
    // the Kronos kit table answers unless a source knows better.
    virtual int kronosKitIndex(int msb, int lsb, int patch) const
    {
        return kronos::GetDrumKitIndex(int8_t(msb), int8_t(lsb), int8_t(patch));
    }
};

// A source filled by hand.
class KitLists final : public KitSource {
public:
    std::map<QString, QStringList> Lists;
    std::map<QString, std::vector<KitRecord>> Records;
    std::function<int(int, int, int)> Kronos;

    const QStringList* kitList(const QString& name) const override;
    const std::vector<KitRecord>* kitRecords(const QString& name) const override;
    int kronosKitIndex(int msb, int lsb, int patch) const override
    {
        return Kronos ? Kronos(msb, lsb, patch) : KitSource::kronosKitIndex(msb, lsb, patch);
    }
};

struct KitLines {
    QString Kit;   // empty: no kit
    QString Base;  // the base kit of a marked kit, or empty
};

// The kit that bank select MSB/LSB and program select on the model of
// `code`; `source` null (the set was never created), a code outside 0..105,
// an index past a list or a negative program find no kit.
KitLines FindDrumKit(int code, const KitSource* source, int8_t msb, int8_t lsb, int8_t patch,
                     bool limexTE200 = false);

struct DrumNameSettings {
    bool GermanLanguage = false;
    bool UseGermanChords = false;
    bool LimexTE200 = false;
};

struct DrumKitNames {
    bool Found = false;
    QString KitName;                 // or "Unknown drum set" / "Unbekanntes Drum Kit"
    std::array<QString, 128> Names;  // per note: the instrument, else the note name in quotes
};

// Names from a kit line and its base: every note first gets its note name
// in double quotes, then the base kit's instruments, then the kit's own.
DrumKitNames DrumNamesFromKit(const KitLines& kit, const DrumNameSettings& s);

// FindDrumKit, then DrumNamesFromKit.
DrumKitNames ReadDrumNames(int code, const KitSource* source, int8_t msb, int8_t lsb, int8_t patch,
                           const DrumNameSettings& s);

}  // namespace vlx
