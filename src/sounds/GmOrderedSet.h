#pragma once
// The sound sets whose lists follow the General MIDI program order (General
// MIDI, GM2, XG and the sets of several makers). One class serves all twenty;
// each member is a descriptor with its list files, its bank numbering and the
// texts it answers for sounds its lists lack. The tables are what the member's
// browser shows and what its name queries search.
#include "sounds/DrumKits.h"
#include "sounds/SoundLists.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

class Song;

enum class GmMember : uint8_t {
    GM, GM2, GEM, GEMS, GEMGMX, HDS, X1, SGX, Soli, DisCover, G70,
    Pa1X, Pa80, DoX1, MU90, XG, PSR8000, PSR9000, PSR9000Pro, PSR3000,
};

// German and English twin; De == nullptr: the query always answers a name.
struct UnknownText {
    const char* De = nullptr;
    const char* En = nullptr;
};

struct GmOrderedDesc {
    uint8_t Code;
    GmMember Member;
    const char* ClassName;
    const char* Unit;
    const char* Caption;          // window title
    const char* EnglishCaption;   // nullptr: the same in English
    const char* ListFile;         // the 129-line source list
    const char* DrumSetFile;      // the kit instrument lists
    ListRule Programs;            // capital tones and variations
    ListRule Kits;                // the drum row
    ListByte KitProgram;          // the drum-row byte that holds a kit's program
    UnknownText PatchKit;         // PatchName, kit not found
    UnknownText PatchSound;       // PatchName, sound not found
    UnknownText DrumsChange;      // DrumsChangeName, kit not found
    UnknownText ProgramChange;    // ProgramChangeName, sound not found
};

constexpr int kGmOrderedCount = 20;
const std::vector<GmOrderedDesc>& gmOrderedMembers();
// The member that serves `code`; nullptr for codes with a browser of another
// family. Code 0 and codes outside 1..105 give the General MIDI member.
const GmOrderedDesc* gmOrderedDesc(int code);

struct TypMidiEvent;

struct NameQuerySettings {
    bool AutoProgChange = false;  // adapt unknown sounds to the model
    bool GermanLanguage = false;
    // PatchName: the strip's Organ Flutes registration event (the entry of
    // its MIDI channel), or none.
    const TypMidiEvent* OrganFluteEvent = nullptr;
    // PatchName: false gives the answer only, with no repair written into
    // the strip or the song.
    bool WriteRepairs = true;
};

struct GmKit {
    QString Name;
    uint8_t Patch = 0;
};

class GmOrderedSet final : public KitSource {
public:
    // Builds the member's tables from its lists: a list file of the same name
    // in the user's data folder replaces the shipped one; the Korg Pa1X and
    // Pa80 also read their user bank files. Messages for the user (a user
    // file that cannot be used, skipped entries) are appended to `messages`;
    // creation never fails.
    static std::unique_ptr<GmOrderedSet> create(const GmOrderedDesc& desc, const QString& shippedDir,
                                                const QString& userDir, bool german, QStringList& messages);

    const GmOrderedDesc& desc() const { return *Desc; }
    QString caption(bool german) const;
    bool listsBuilt() const { return Built; }

    // The sound strip `MChannel` selects now. With `AutoProgChange` a sound
    // the lists lack may be replaced in the channel's record and its first
    // bank select and program change events; `changed` is set when anything
    // in the song was written.
    QString PatchName(Song& song, int MChannel, const NameQuerySettings& s, bool& changed) const;
    QString ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const;
    QString DrumsChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const;

    // Tables (what the browser shows).
    TPatchMap Map;                 // program rows and the drum row (all members but GM)
    QStringList GmNames;           // GM: the 128 program names
    std::vector<GmKit> Drums;      // GM: the kits
    std::vector<TVariations> MapUser, MapEXB1, MapEXB2;  // 0..255 sounds, 256 the kits
    QStringList LB_User, LB_EXB1, LB_EXB2;
    QStringList LB_Drums;          // GEM: the kit names in drum-row order
    QStringList LB_SRG01;          // G-70: the 76 SR-G01 card voices
    QStringList DrumSet, SRGDrumSet;
    std::vector<KitRecord> GemKitMap;  // GEM: each kit's bank select MSB and program, in DrumSet order

    // The kit lists: "DrumSet" (all), "SRGDrumSet" (G-70); records "Map1" (GEM).
    const QStringList* kitList(const QString& name) const override;
    const std::vector<KitRecord>* kitRecords(const QString& name) const override;
    int SkippedFields = 0;

private:
    explicit GmOrderedSet(const GmOrderedDesc& d) : Desc(&d) {}
    const GmOrderedDesc* Desc;
    bool Built = false;
};

}  // namespace vlx
