#pragma once
// The keyboard models whose effect blocks the program edits, one descriptor
// each, read from data/effects/models.txt. With the sound-set code table it is
// the only place that knows a model by its sound-set code: code asks
// EffectModel(code) for the row and reads its fields.
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

// The kinds of effect window a model can have.
enum class EffectWindowKind : uint8_t {
    Chorus,
    Reverb,
    Variation,     // the block the keyboards call DSP1
    Insertion,     // one per insertion block (Dsp names it)
    MultiPart,     // part EQ of the sixteen parts
    MasterEQ,
    MasterEffect,
    VocalHarmony,
    VocalEffect,
    KorgPartEQ,    // shared by every Korg Pa model
    Integra7PartEQ,  // Dsp 0 the plain part EQ, Dsp 1 the one with output routing
};

// The part EQ windows that edit the song's own System Exclusive events
// (Korg Pa, Integra-7), one window per family whichever model of it plays.
constexpr bool IsSongEventPartEq(EffectWindowKind k)
{
    return k == EffectWindowKind::KorgPartEQ || k == EffectWindowKind::Integra7PartEQ;
}

// The setting that switches a model family's effect editing on.
enum class EffectFamilySwitch : uint8_t { Yamaha, Motif, Korg, None };

// How the progress bar is redrawn while the first set-up makes windows.
enum class EffectBarRefresh : uint8_t { None, Repaint, Events };

// The models of the table.
enum class EffectModelId : uint8_t {
    Tyros1, MotifES, Tyros2, PSRS900, MotifXS, Tyros3, PSRS910, Tyros4, MotifXF, PSRS950,
    KorgPa, KorgMP10, Integra7, Tyros5, PSRS970, Genos, PSRSX900,
};

// The header family of a model's effect messages; None: no effect track.
enum class EffectHeaderFamily : uint8_t { None, XG, Motif };

// Which writers merge the vocal harmony switch events into a saved file.
enum class VocalSwitchMerge : uint8_t { None, EveryWriter, FormatZeroOnly };

// The effect panel of the main window.
enum class EffectPanelKind : uint8_t { None, Yamaha, Motif, Genos };

// Which of the two Motif insertion racks of the effect state a model uses.
enum class MotifRack : uint8_t { None, XS, XF };

// The assignable audio outputs a Motif model's routing offers.
enum class MotifAudioOutputs : uint8_t { None, Numbered, LeftRight };

// One window of a model's creation order.
struct EffectWindowSlot {
    EffectWindowKind Kind;
    int Dsp = 0;            // insertion: the block number (Motif: 2 x part + 0 for A, 1 for B)
    bool MasterEqOnly = false;   // made only while the master EQ is in use
    bool VocalOnly = false;      // made only while vocal harmony is in use
    bool operator==(const EffectWindowSlot&) const = default;
};

struct EffectModelDesc {
    EffectModelId Id;
    QString Name;                      // "Tyros 5"
    QString Prefix;                    // window titles and class names: "Tyros5"
    std::vector<uint8_t> Codes;        // sound-set codes of the main output
    EffectFamilySwitch Switch = EffectFamilySwitch::None;
    std::vector<EffectWindowSlot> Windows;  // in creation order
    int ThruIndex = -1;                // index of "Through" in the insertion type table; -1 none
    int InsFirst = 0, InsLast = -1;    // insertion blocks made (Motif: 0..31)
    bool Motif = false;                // Motif XS/XF: insertion A and B per part
    // Progress bar: the maximum, and what each copied setting adds; 0 no bar.
    int BarMax = 0, BarPlusMasterEq = 0, BarPlusVocal = 0;
    EffectBarRefresh Refresh = EffectBarRefresh::None;
    bool BarStepsFirst = false;        // the bar moves before each window is made (else after)
    bool PartOffOnReset = false;       // an existing insertion window also gets part Off
    bool CopiesMasterEq = false;       // copies the master EQ setting at each set-up
    bool CopiesVocal = false;          // copies the vocal harmony setting at each set-up
    // Channel exchange: the variation block and insertion blocks FollowFirst..
    // FollowLast follow the two strips; with MovesInsertions an insertion block
    // of a strip moved onto an empty channel moves into that channel's block.
    bool FollowsParts = false;
    int FollowFirst = 0, FollowLast = -1;
    bool MovesInsertions = false;
    // The main-window buttons of the insertion blocks (Genos, PSR-SX900): 0 none.
    int InsertionButtons = 0;
    // The effect track of template events: its name, empty when the model has
    // none, and the header family of its messages.
    QString Track;
    EffectHeaderFamily Family = EffectHeaderFamily::None;
    bool TrackListed = false;          // the list editor offers the effect track among the song's tracks
    // The model's name in a writer's order-fault text: format 0, channel
    // layout, copy layout.
    std::array<QString, 3> SaveTags;
    bool OrganFlutes = false;          // the load looks for the organ flute message
    VocalSwitchMerge VocalSwitches = VocalSwitchMerge::None;
    EffectPanelKind Panel = EffectPanelKind::None;
    int PanelWidth = 0;                // the Yamaha panel's picture
    bool PanelDsp5Hidden = false;      // the Yamaha panel has no DSP 5 button
    // The effect-track engine's row: the track's TrkName, its blocks in
    // template order (kinds of data/effects/blocks.txt with their instance
    // range), and the effect-type MSBs whose first ten insertion parameters
    // take two data bytes. An empty layout: the engine builds no track.
    QString TrackName;
    struct LayoutItem {
        QString Kind;
        int First = 0, Last = 0;   // instances (the part, the insertion block's address byte)
        bool operator==(const LayoutItem&) const = default;
    };
    std::vector<LayoutItem> Layout;
    std::vector<std::pair<int, int>> TwoByteTypes;   // MSB ranges
    // Motif models: the bytes that follow the family header in every message
    // of the model (its model byte), and the tick of the reset message when
    // it is not the frame's (-1).
    QByteArray HeaderTail;
    int ResetTick = -1;
    std::vector<int> TwoByteLsbBelow;                // per range: the LSB must be below this (128: any)
    // How the import walks the song's tracks: ignored tracks too, and
    // whether it looks at a track's last event (always, only when it is the
    // track's only event, never).
    enum class LastEventScan : uint8_t { Always, Alone, Never };
    bool ScanIgnoredTracks = true;
    LastEventScan ScanLastEvent = LastEventScan::Always;
    // The order of the block resets by record name ("reverb", "chorus",
    // "variation", "insertion"); empty: that order.
    std::vector<QString> ResetOrder;
    // The import marks a block whose type message it took: the record's
    // TrackIndex becomes -2.
    bool MarksTakenTypes = false;
    // The block editors' user slots: the blocks ("chorus", "reverb") that
    // keep one in the settings store, under the subkey UserSlotKey
    // ("Yamaha Tyros 3"); and the blocks whose editor writes its one-block
    // MIDI file.
    std::vector<QString> UserSlotBlocks;
    QString UserSlotKey;
    // The blocks whose "No Effect" slot recalls nothing after the type: the
    // stored pan, return and send are not applied.
    std::vector<QString> NoEffectSlotEnds;
    std::vector<QString> ExportBlocks;
    // The variation rows from this index on are never exported (0: every row).
    int VariationExportBelow = 0;
    // The effect sync on load shows an active part 64 of the variation / of
    // every insertion block as "Mic", whether or not the part menu offers it
    // (else only where the menu does; "Off" elsewhere).
    bool LoadMicVariation = false;
    bool LoadMicInsertion = false;
    // The keyboard's own parts after the microphone that the load names on
    // the insertion blocks: part bytes 65, 66, ... in order ("Right1", ...).
    std::vector<QString> LoadKeyboardParts;
    // The load moves an insertion block that serves the microphone (part
    // 64, a known type) from block MicMoveFrom into block MicMoveTo when that
    // one is free; 0: no move.
    int MicMoveFrom = 0, MicMoveTo = 0;
    // The master EQ as the effect sync on load reads it: the preset names by
    // preset number, the band parameters it reads (1..MasterEqBands), and
    // when it switches an off type template on as preset 0 for a block in
    // use: MasterEqFlatCheck > 0 when one of the first that many bands is
    // off, 0 only when every band is off.
    std::vector<QString> MasterEqPresets;
    int MasterEqBands = 0;
    int MasterEqFlatCheck = 0;
    // The insertion windows' title, "%n" the block number, "%ab" A or B (even
    // or odd block); empty: the name without blanks and " - DSP%n".
    QString InsertionTitle;
    // The insertion blocks whose part menu offers "Mic": every block, or
    // block MicBlock (-1 none), that one without the sixteen channel items
    // with MicOnly.
    bool MicAllBlocks = false;
    int MicBlock = -1;
    bool MicOnly = false;
    // Where the windows keep their places in the settings store.
    QString PlacesKey;
    // The part EQ window names the active strip's part in its channel label.
    bool PartEqFollowsStrip = false;
    // The master EQ window stays open when the effect panel is switched off.
    bool MasterEqOutlivesPanel = false;
    // The Motif insertion rack of the effect state (XS or XF settings too).
    MotifRack Rack = MotifRack::None;
    // The Yamaha panel's vocal buttons open this model's vocal windows.
    bool YamahaPanelVocal = true;
    // The model's two-byte effect types answer where no model is given.
    bool GenericTwoByteTypes = false;
    MotifAudioOutputs AudioOutputs = MotifAudioOutputs::None;
    // The settings window offers the Motif auto master EQ.
    bool OffersAutoMasterEq = false;
    bool hasUserSlot(const QString& block) const
    {
        return !UserSlotKey.isEmpty() && std::find(UserSlotBlocks.begin(), UserSlotBlocks.end(), block) != UserSlotBlocks.end();
    }
    bool noEffectSlotEnds(const QString& block) const
    {
        return std::find(NoEffectSlotEnds.begin(), NoEffectSlotEnds.end(), block) != NoEffectSlotEnds.end();
    }
    bool exportsBlock(const QString& block) const
    {
        return std::find(ExportBlocks.begin(), ExportBlocks.end(), block) != ExportBlocks.end();
    }

    bool hasTrackLayout() const { return !Layout.empty(); }
    bool hasWindow(EffectWindowKind kind) const
    {
        return std::any_of(Windows.begin(), Windows.end(), [&](const EffectWindowSlot& w) { return w.Kind == kind; });
    }
    bool twoByteInsertionType(int msb, int lsb = 0) const
    {
        for (size_t i = 0; i < TwoByteTypes.size(); ++i) {
            const auto& [a, b] = TwoByteTypes[i];
            const int below = i < TwoByteLsbBelow.size() ? TwoByteLsbBelow[i] : 128;
            if (msb >= a && msb <= b && lsb < below) return true;
        }
        return false;
    }

    bool hasEffectTrack() const { return Family != EffectHeaderFamily::None; }
    // The model keeps its effect track's vocal harmony switch events.
    bool hasVocalSwitches() const { return VocalSwitches != VocalSwitchMerge::None; }
};

// The whole table, in the order the set-up tests the models: read from the
// shipped data folder at first use. Empty when the file cannot be read or is
// damaged; EffectModelsError() then tells why.
const std::vector<EffectModelDesc>& EffectModels();
QString EffectModelsError();

// The model of a main output's sound-set code; null when it has none.
const EffectModelDesc* EffectModel(int code);
// The row of a model identity; null when the table has none.
const EffectModelDesc* EffectModelOf(EffectModelId id);

// Whether the code's model keeps an effect track of XG (Yamaha arrangers) or
// Motif messages.
bool HasXgEffectTrack(int code);
bool HasMotifEffectTrack(int code);

// The descriptor file's place: <shipped data>/effects/models.txt.
QString EffectModelsPath();

// Reading the descriptor file. `Error` names the file and line of the first
// fault ("models.txt, line 12: unknown key \"sizes\""); the models are then
// empty.
struct EffectModelsRead {
    std::vector<EffectModelDesc> Models;
    QString Error;
};
EffectModelsRead ParseEffectModels(const QByteArray& text, const QString& fileName);
EffectModelsRead ReadEffectModels(const QString& path);

}  // namespace vlx
