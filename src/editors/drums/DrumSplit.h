#pragma once
// The drum kit splitter and merger without a window.
//
// The split gives chosen notes of the main drum kit (the first drum part's
// channel D) a channel d of their own: their note events move to d (a new
// "Drum Split 1/2" track, a reused channel track of a song read as format 0,
// or in place in a format 0 song), every control and program change of D is
// copied to d, the notes' drum values go with them, both drum blocks are
// rewritten, d becomes the second (else the third) drum part and, where the
// keyboard needs it, the drum-mode System Exclusive and part EQ follow.
//
// The merge exchanges chosen notes between the main kit and the second or
// third kit in both directions and releases an emptied other kit.
//
// Both run as one edit of the document with a whole-song undo entry; a
// failure half-way (no memory) puts the song back as it was and sets no undo.
#include "core/OpenSong.h"
#include "core/Song.h"
#include "core/SongUndo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vlx {

class SongDocument;
struct SysexBindings;
struct DeleteTrackServices;

// The part-mode and part EQ template events of the main output's Yamaha model
// (its effect track's multi-part records). The effect work that keeps those
// records answers here; without it nothing of them changes.
class IDrumPartTemplates {
public:
    virtual ~IDrumPartTemplates() = default;
    // The XG part-mode message (43 10 4C 08 pp 07 vv F7) of a part (a MIDI
    // channel, whichever strip plays on it), null when none.
    virtual PtrMidiEvent PartMode(int part) = 0;
    // The part EQ events of a part (a MIDI channel, whichever strip plays on
    // it) in slot order: four for the XG models (bass frequency, bass gain,
    // treble frequency, treble gain), seven for the Motif models (low
    // frequency, low gain, mid frequency, mid gain, mid Q, high frequency,
    // high gain); null
    // entries where the song has none.
    virtual std::vector<PtrMidiEvent> PartEQ(int part) = 0;
    // The part's EQ events were changed (an open part EQ window re-reads them).
    virtual void PartEQChanged(int /*part*/) {}
};

struct EffectState;

// Switches an XG part-mode template on (its full eight bytes) with `mode`
// as its value; false when there is no template.
bool SwitchPartModeOn(PtrMidiEvent e, uint8_t mode);

// The multi-part records of the effect state as the split's template
// source: the XG models' part-mode message and part EQ, the Motif models'
// seven part EQ values. The program and smftool both hand the split these.
class EffectStateDrumTemplates : public IDrumPartTemplates {
public:
    explicit EffectStateDrumTemplates(EffectState& effects) : m_effects(effects) {}
    int MainCode = 0;  // sound-set code of the main output, whose records are used
    PtrMidiEvent PartMode(int part) override;
    std::vector<PtrMidiEvent> PartEQ(int part) override;
    void PartEQChanged(int part) override
    {
        if (OnPartEQChanged) OnPartEQChanged(part);
    }
    // The program's part EQ window follows the changed part.
    std::function<void(int part)> OnPartEQChanged;

private:
    EffectState& m_effects;
};

// What the tools need of the program around the song.
struct DrumToolEnv {
    bool German = false;
    int MainCode = 0;  // sound-set code of output route 0
    QString MainInstrument;
    bool AutoSysex = true;
    bool YamahaDSPsEnabled = true;
    bool MotifDSPsEnabled = false;
    bool MultiMidi = false;
    int RouteCount = 1;   // active output routes
    int32_t MainDelay = 0;  // the main route's delay, for a new track
    // The player's route per strip; null: every strip on route 0.
    std::array<uint8_t, 16>* RouteIndex = nullptr;
    // Sound-set code of a route index.
    std::function<int(int route)> RouteCode;
    std::function<QString(int route)> RouteInstrument;
    SysexBindings* Sysex = nullptr;
    IDrumPartTemplates* Yamaha = nullptr;
    // A changed drum-mode message (body after F0) to the main output when it
    // is live now; nothing is kept for later (the song holds it).
    std::function<void(const QByteArray&)> SendSysexNow;
    // Names the strip's 128 drum notes after its kit; returns the kit's name.
    std::function<QString(Song&, int strip)> ReadNames;
    // Ends looping.
    std::function<void()> SwitchLoopOff;
    // Takes a soloed strip's solo away (the mute/solo service).
    std::function<void(int strip)> SoloOff;
    // The merge's release of an emptied kit deletes what is left on its
    // channel through these (the question, the strip's mixer reset).
    const DeleteTrackServices* Delete = nullptr;
};

struct DrumToolResult {
    bool Changed = false;      // the song changed (undo entry set)
    bool CloseWindow = false;  // the checks passed: the window closes
    QStringList Messages;      // shown in this order
    std::array<DrumEditorSetup, 3> Parts;  // the drum editors' parts afterwards
    int Dest = -1;             // split: the new channel; merge: the other kit's channel
    int Editor = -1;           // split: the drum part (1, 2) that took d; merge: the other kit's part
                               // when it keeps notes (its editor is shown); -1 none
    int Track = -1;            // split: the track that holds d's events
    bool MainReleased = false; // the main kit has no note left (its editor hides)
    bool OtherReleased = false;// merge: the other kit was emptied and released
};

// An instrument line: note number, one blank, the drum note's name.
QString DrumInstrumentLine(int note, const QString& name);
// The note number a line starts with (text before the first blank); -1 when
// that is no number 0..127.
int DrumInstrumentLineNote(const QString& line);
// The lines of a kit's played, named notes (ascending), leaving out marked notes.
QStringList DrumKitLines(const TMidiChannelData& d, const std::array<bool, 128>* leaveOut = nullptr);

// The per-note statistics of channel c afresh from its note-on events:
// Active, FirstEvent, NotesCnt, MeanVelocity and the channel's ActiveNotes;
// with `skipIgnoredTracks` the tracks that are not played count for nothing.
void RecountDrumNotes(Song& song, int c, bool skipIgnoredTracks = false);
// The track of a drum part's notes: in a format 1 song the first track of
// the channel (else 1, or 0 in a one-track song); 0 in a format 0 song.
int DrumEditorTrackOf(const Song& song, int c);

// "Standard" on midi channel 10, as the splitter names its source kit.
QString SplitterSourceCaption(const QString& kit, int channel, bool german);
// The splitter's destination choices: the channels of no drum part without events.
QStringList SplitterDestinationLines(const Song& song, const std::array<DrumEditorSetup, 3>& parts);

struct DrumSplitRequest {
    std::optional<QString> DestLine;  // the chosen channel's line ("1".."16"); none chosen
    std::array<bool, 128> Move{};     // the chosen notes
};
DrumToolResult DrumSplit(SongDocument& doc, const std::array<DrumEditorSetup, 3>& parts, const DrumSplitRequest& req,
                         const DrumToolEnv& env);

// The merger's kit choices: "Ch.11 - Kit" for the second, then the third part in use.
QStringList MergerKitLines(const std::array<DrumEditorSetup, 3>& parts, const std::array<QString, 3>& kitNames);
// The channel a kit line names; -1 when it names none.
int MergerKitLineChannel(const QString& line);

struct DrumMergeRequest {
    std::optional<QString> KitLine;     // the chosen other kit; none chosen
    std::array<bool, 128> MainMove{};   // main kit notes going to the other kit
    std::array<bool, 128> OtherMove{};  // other kit notes going to the main kit
    // The lines the window's two lists hold now; without a window they are
    // counted from the marks (MergerMainLinesLeft, MergerOtherLinesLeft).
    std::optional<int> MainLines, OtherLines;
};
// How many lines each list keeps after the marks (what the window shows).
int MergerMainLinesLeft(const Song& song, int mainChannel, const DrumMergeRequest& req);
int MergerOtherLinesLeft(const Song& song, int otherChannel, const DrumMergeRequest& req);
DrumToolResult DrumMerge(SongDocument& doc, const std::array<DrumEditorSetup, 3>& parts, const DrumMergeRequest& req,
                         const DrumToolEnv& env);

// ---- Drum-mode messages after a split ------------------------------------------

// Part address byte of a GS-type rhythm-part message for channel c.
uint8_t DrumPartAddress(int c);
// (128 - (sum of Meta bytes 4..7) mod 128) mod 128.
uint8_t RolandDrumChecksum(const QByteArray& meta);
// Switches the drum-mode messages of the channels strip D, the second
// editor's strip and d play on for the main model's family and sets d's
// DrumPart; `editor` 2 or 3 takes d.
void SetSplitDrumParts(Song& song, int D, int d, int editor, int secondChannel, const DrumToolEnv& env);
// The part EQ of part (MIDI channel) d takes that of part D.
void CopySplitPartEQ(int D, int d, const DrumToolEnv& env);

}  // namespace vlx
