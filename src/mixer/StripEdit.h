#pragma once
// The strip controller edit: the one rule by which a mixer control changes a
// strip's controller value. It stores the value in the strip, writes it into
// the song's event that is in effect for the strip (switching a switched-off
// event on), and sends it to the strip's output now or keeps it for the next
// start of playback. The controller panel, the volume sliders and the
// controller overview differ only in the points named by TEditSource.
#include "core/MixerReset.h"
#include "core/StripControllerWrite.h"

#include <cstdint>

namespace vlx {

struct MixerContext;

enum class TEditSource : uint8_t {
    // The controller panel's sliders: edit the active strip; without an event
    // nothing is sent or marked changed.
    ControllerSlider,
    // The strip volume sliders (controller 7): the strip must be in use; the
    // song is marked changed and the value sent or kept even without an event;
    // the waiting value is the strip's pending volume.
    VolumeSlider,
    // The controller overview's rows: any strip in use; a VST instrument hears
    // the value at once, also while stopped.
    Overview,
};

struct TStripEditResult {
    bool Applied = false;     // the edit ran: a song is loaded and the strip may be edited
    bool HasEvent = false;    // the strip has an event of the controller in effect
    bool SwitchedOn = false;  // that event was switched off and is on now
    bool Sent = false;        // the message went out now
    bool Pending = false;     // the value waits for the next start
};

// Strip `s`, controller `c` (0..127), value `v` (clamped to 0..127). A sound
// browser's voice settings through the controller panel leave the copy
// ahead of an earlier track's note to the browser's OK (`copy`).
TStripEditResult StripControllerEdit(MixerContext& ctx, int s, int c, int v, TEditSource source,
                                     EarlierNoteCopy copy = EarlierNoteCopy::WithTheWrite);

// A song is loaded, strip `s` is in use and has an event of controller `c`
// in effect: an edit of it changes the song.
bool StripHasControllerEvent(const MixerContext& ctx, int s, int c);

// The value the controller panel shows for controller `c` of a strip: the
// strip's value when it has an event of it, else the row's default.
int ControllerPanelValue(const MixerContext& ctx, int s, int c);

// What strip `s`'s volume slider and value label show, after an opening as
// after any later change: the slider can be moved only on a strip in use
// with a volume event. A strip in use shows its volume value, or 100 while
// it has none (no volume event and no edit: the player puts that mark back
// whenever it reads the song's first values again, so the strip must not
// fall to 0 then); the label names the value. A free strip's slider rests
// at 0 and its label is empty.
struct TStripVolumeView {
    bool Enabled = false;
    int Value = 0;
    bool Labelled = false;
};
TStripVolumeView StripVolumeView(const MixerContext& ctx, int s);

}  // namespace vlx
