#pragma once
// The Roland Sound Canvas sets: two to four GS maps, each 128 programs of a
// capital tone and its variations plus a kit row. The bank select LSB names
// the map, the MSB the variation. One class serves all seven models; how
// their name queries, map buttons and sending differ are fields of a row.
#include "sounds/DrumKits.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/GmStructureSet.h"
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

struct ScText {
    QString De, En;
    QString pick(bool german) const { return german ? De : En; }
};

struct ScMapButton {
    QString Caption;   // "SC-55", ...
    QString Question;  // the name in the all-channels question: "Map 55", ...
};

// How the switch of every channel to one map is heard; each form asks the
// port of the browser's own strip and sends on each changed strip's route.
enum class ScAllChannelsSend : uint8_t {
    PortTest,       // the port is opened for it (held or not): sent; else neither sent nor kept
    LiveOrPending,  // playing or the held port opens (VST route: the member's rule): sent; else kept
    Always,         // sent without a test, nothing kept
};

struct SoundCanvasDesc {
    int Code = 0;
    QString ClassName;
    QString FormCaption;                  // the window's own caption
    ScText OpenerCaption;                 // + the channel label
    ScText VstOpenerCaption;              // on a VST route; empty: OpenerCaption
    int Maps = 4;                         // also the own map
    std::vector<ScMapButton> Buttons;     // index 0: map 1
    // PatchName, a miss with the converter off: the unknown text (else the capital tone).
    bool UnknownOnMiss = false;
    // The Sound Canvas VA: a miss in map 3 or 4 with MSB 64/65 goes to map 2/1.
    bool UserMsbFallsBack = false;
    // The drum branch's default-map and own-map steps also set the MSB to 0.
    bool KitStepsClearMsb = false;
    // The opener's first-kit fallback also becomes the window's own program
    // (the SC-880), so that OK writes program 0 into the song.
    bool KitFallbackIsChoice = false;
    // ProgramChangeName: the default map only with the converter on, and a
    // miss outside it with the converter off is unknown.
    bool ProgramNameNeedsConverter = false;
    ScText Unknown;
    bool ButtonsOnRelease = false;        // the map buttons act on release
    // A click in the capital-tone list that hits no tone writes the sound
    // the browser holds into the strip again before it is heard (the SC-88
    // and SC-88Pro); else it is only heard.
    bool EmptyCapitalClickWrites = false;
    ScAllChannelsSend AllChannelsSend = ScAllChannelsSend::PortTest;
    bool HeadingsWithoutColon = false;    // the German list headings end without a colon
    bool MapHeadingColon = true;          // "Sound-Sets:" over the map buttons, else "Sound-Sets"
    // The window: its client size, the widths of its three lists, its map
    // buttons in one row (else in two columns, the newest maps above) and
    // the width of its go-to-note button.
    int ClientWidth = 400, ClientHeight = 335;
    std::array<int, 3> ListWidths{120, 120, 130};
    bool MapButtonsInOneRow = false;
    int FirstNoteWidth = 35;
    FramePolicy Policy;
};

const std::vector<SoundCanvasDesc>& soundCanvasDescs();
const SoundCanvasDesc* soundCanvasDesc(int code);

// The default map the settings give.
struct ScDefaultMap {
    bool On = false;      // RolandSCDefaultMap
    int Index = 0;        // RolandSCDefaultMapIdx, counted from 1
};

struct ScPatch {
    int CC00 = 0;  // variation MSB, or a kit's program
    int CC32 = 0;  // the map
    QString Name;
};
using ScVariations = std::vector<ScPatch>;
using ScMap = std::array<ScVariations, 129>;

// A name query's writes: the GM-structure sets' write, for values that have
// their events only.
using ScStripWrite = GmStripWrite;
using ScPatchAnswer = GmPatchAnswer;

class SoundCanvasSet final : public KitSource {
public:
    static std::unique_ptr<SoundCanvasSet> create(const SoundCanvasDesc& desc, const QString& shippedDir,
                                                  QStringList& messages);
    // lists[m-1]: SourceData<m>, SourceDrums<m>, DrumSet<m>.
    static std::unique_ptr<SoundCanvasSet> fromLines(const SoundCanvasDesc& desc,
                                                     const std::vector<QStringList>& sourceData,
                                                     const std::vector<QStringList>& sourceDrums,
                                                     const std::vector<QStringList>& drumSets);

    const SoundCanvasDesc& desc() const { return *Desc; }
    static const QStringList& categories();

    std::vector<ScMap> Maps;                 // Maps[m-1] is map m
    std::vector<QStringList> SourceDrums;    // the kit list's texts per map
    std::vector<QStringList> DrumSets;

    int mapCount() const { return Desc->Maps; }
    const ScMap& map(int m) const { return Maps[size_t(m - 1)]; }
    // The map the browser shows for a bank select LSB: 1 .. own-1 as given, else the own.
    int mapForLsb(int lsb) const;
    int defaultMap(const ScDefaultMap& d) const;
    // The element of entry `program` with MSB `msb`; -1 when none.
    int findVariation(int m, int program, int msb) const;
    int findKit(int m, int program) const;
    // Every kit of every map, as a click chooses it: the map's LSB and the
    // kit's program, the MSB left as the strip has it.
    std::vector<OfferedKit> offeredKits() const;

    ScPatchAnswer PatchName(const Song& song, int strip, const NameQuerySettings& s, const ScDefaultMap& d) const;
    QString ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s,
                              const ScDefaultMap& d) const;
    QString DrumsChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const ScDefaultMap& d) const;

    const QStringList* kitList(const QString& name) const override;
    const std::vector<KitRecord>* kitRecords(const QString&) const override { return nullptr; }

private:
    explicit SoundCanvasSet(const SoundCanvasDesc& d) : Desc(&d) {}
    bool namesMap(int lsb) const { return int8_t(lsb) >= 1 && int8_t(lsb) <= Desc->Maps; }
    QString capital(int m, int p) const;
    const SoundCanvasDesc* Desc;
};

}  // namespace vlx
