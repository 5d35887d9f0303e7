#pragma once
// The checks of the Edit menu's launchers: whether an editor or tool may open
// in the program's present state, and the message that says why not. One
// function answers for every launcher; the menu and the shortcut keys run it
// before they open anything. Also the choices the editor launchers make: the
// track of the active strip and what the logical editor works on.
#include "editors/logical/LogicalRule.h"

#include <QString>

#include <array>

namespace vlx {

class Song;

enum class EditTool : uint8_t {
    KeyEditor,
    ListEditor,
    LogicalEditor,
    Tempo,
    TrackCopy,
    TrackDelete,
    TrackMove,
    RangeCopy,
    RangeDelete,
    RangeTranspose,
    MidiLonger,
    MidiShorter,
    DrumEditor1,
    DrumEditor2,
    DrumEditor3,
    DrumSplitter,
    DrumMerger,
    FadeOut,
    AutoRevoicer,
    Undo,
    RolandInsertFX,
    VirtualKeyboard,
    Count
};

// The tool's name as smftool prints it ("RangeCopy").
const char* EditToolName(EditTool tool);

// What the launchers' checks read of the program.
struct LaunchState {
    bool Looping = false;
    bool DeleteRangeVisible = false;
    bool CopyRangeVisible = false;
    bool TransposeRangeVisible = false;
    // The channels of the three drum editors' parts; 16: the editor has none.
    std::array<int, 3> DrumChannel{16, 16, 16};
    // Whether that part has a kit: bank select and program values to name
    // it by. A drum channel without them keeps its editor closed.
    std::array<bool, 3> DrumKit{true, true, true};
    // The main output's sound-set code and model name.
    int MainCode = 0;
    QString MainInstrument;
    // Why the song's note check failed or is off (the range tools are then
    // offered disabled); empty when it passed.
    QString RangeMessage;
    // The one-step undo has something to take back.
    bool CanUndo = false;
    // The song selects a Sound Canvas insertion type the editor does not know.
    bool ScInsertUnsupported = false;
    // The automatic System Exclusive handling is on (it finds the song's insertion messages).
    bool AutoSysex = true;
    // "Check program changes" was on when the song was opened: the drum
    // splitter needs the channels' programs and banks it sets right.
    bool AutoProgChange = true;
};

struct LaunchOutcome {
    enum Kind { Open, Message, Nothing } kind = Open;
    QString text;  // Message: shown to the user
    bool operator==(const LaunchOutcome&) const = default;
};

// Whether `tool` may open now; a refusal names its reason in the language.
LaunchOutcome CheckLaunch(EditTool tool, const Song& song, const LaunchState& state, bool german);

// "Please open a midi file."
QString OpenMidiFileFirstText(bool german);

// What keeps the loop from being switched on: the open copy-range window,
// else the delete-range window, else the transpose-range window, named in
// the message; empty when none is open.
QString RangeWindowOpenText(const LaunchState& state, bool german);

// The channels a drum part may be split onto: no drum editor's channel and
// no channel with events.
std::vector<int> FreeSplitterChannels(const Song& song, const std::array<int, 3>& drumChannels);

// The drum splitter entry's caption: plain while it is offered, else naming
// the setting it waits for ("Drum splitter (activate "Check program changes")").
QString DrumSplitterCaption(bool offered, bool german);

// Whether the Edit menu offers the entry enabled now. A disabled entry cannot
// be chosen, so its check never runs: the whole menu waits for a song, the
// range tools for a passed note check, Undo for something to undo, the
// length entries for room to grow or shrink, a drum editor for its part,
// the drum splitter for "Check program changes".
bool EntryEnabled(EditTool tool, const Song& song, const LaunchState& state);

// The track the key and list editors show for a strip: the first track from
// 1 whose channel events are all on the strip; 1 when there is none.
int EditorTrackOfStrip(const Song& song, int strip);

// What the logical editor works on and how its window is captioned.
struct LogicalTarget {
    LogicalSource source;
    int track = -1;  // -1: no track holds the strip's events
    QString caption;
    bool offerSelect = false;  // three functions (with Select), else two
};
// From the key editor when it is shown (with or without a note selection),
// else from the list editor when it is open (all events for one selected
// row, else the selected rows), else the active strip's track: the first
// whose channel events are on the strip, else the first with events of
// several channels.
struct LogicalLaunchInput {
    bool KeyEditorShown = false;
    bool KeyEditorSelection = false;
    int KeyEditorTrack = 1;
    bool ListEditorOpen = false;
    int ListEditorTrack = 0;
    int ListFilter = 0;
    int ListRowTop = 0, ListRowBottom = 0;
    int ActiveMidiIndex = 0;
    int ActiveMidiChannel = 0;
};
LogicalTarget ChooseLogicalTarget(const Song& song, const LogicalLaunchInput& in, bool german);

}  // namespace vlx
