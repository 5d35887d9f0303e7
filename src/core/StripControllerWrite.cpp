#include "core/StripControllerWrite.h"

#include "core/EventSwitch.h"
#include "core/FirstValues.h"
#include "core/SongDocument.h"

namespace vlx {

StripControllerWritten WriteStripController(SongDocument& doc, int strip, int c, int v, EarlierNoteCopy copy,
                                            bool marksWithoutEvent)
{
    StripControllerWritten out;
    if (strip < 0 || strip > 15 || c < 0 || c > 127) return out;
    Song& song = doc.song();
    TMidiChannelData& d = song.MidiData[size_t(strip)];
    // A note an earlier track plays on the value's tick, ahead of it, takes
    // the value from its own track's event there, or from a copy put ahead
    // of it. (The player thread moves the links while it plays.)
    bool copies = false;
    if (copy == EarlierNoteCopy::WithTheWrite) {
        SongLock lock(song);
        copies = ReachOfFirstValue(song, d.CtrlArray[size_t(c)].CtrlEvent).Before.Event != nullptr;
    }
    SongEdit edit(doc, copies ? SongEdit::ListSurgery : SongEdit::Values);
    d.CtrlArray[size_t(c)].CtrlValue = uint8_t(v & 0x7F);
    PtrMidiEvent ev = d.CtrlArray[size_t(c)].CtrlEvent;
    out.Event = ev;
    if (!ev) {
        if (!marksWithoutEvent) edit.noChange();
        return out;
    }
    FirstNoteReach reach = ReachOfFirstValue(song, ev);
    if (!copies) reach.Before = {};
    ev->Value[1] = uint8_t(v & 0x7F);
    // A switched-off event carries its value from now on.
    if (ev->DLength == 0) out.SwitchedOn = SetChannelEventOn(ev, true, c == 0 ? 1 : 0);
    for (const TrackEvent& e : reach.Settings) {
        e.Event->Value[1] = uint8_t(v & 0x7F);
        SetChannelEventOn(e.Event, true, c == 0 ? 1 : 0);
        edit.touch(e.Track);
    }
    if (CopySettingAhead(song, reach, *ev)) edit.touch(reach.Before.Track);
    return out;
}

}  // namespace vlx
