#pragma once
// What the copy-, delete- and move-track dialogs are given: the language,
// the message and question boxes, the keys they pass to the virtual
// keyboard, and what the mixer does around a run (strips, player, windows).
#include "tools/ToolLists.h"
#include "tools/TrackTools.h"

#include <QString>

#include <functional>

class QKeyEvent;

namespace vlx {

struct TrackDialogServices {
    bool German = false;
    std::function<void(const QString&)> Message;
    std::function<void(QKeyEvent*)> KeyPress;
    std::function<void(QKeyEvent*)> KeyRelease;

    // Copy track: the main output's delay for the new track, and the mixer's
    // part after the copy (route, player state, controls, loop off).
    std::function<int32_t()> MainDelay;
    std::function<void(int source, int dest)> Copied;
    // The parts' EQ messages the loaded song's System Exclusive pass linked,
    // which the copy leaves where they are (null: none).
    const SysexBindings* PartEqLinks = nullptr;

    // Delete track: the soloed strip's solo switched off before the
    // question; the routine's services; what follows its outcome.
    std::function<void(int strip)> Unsolo;
    std::function<DeleteTrackServices()> DeleteServices;
    std::function<int()> ActiveStrip;
    std::function<void(const DeleteTrackResult&)> Deleted;

    // Move track: after the notes moved.
    std::function<void()> Moved;
};

}  // namespace vlx
