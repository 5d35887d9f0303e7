#pragma once
// The two GS delay sliders of the controller panel (Roland GS-type models):
// delay time and delay feedback, each kept in the song as one Roland data-set
// message and sent to the keyboard, or kept for the next start.
#include "core/SongDocument.h"
#include "sysex/SysexBindings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace vlx {

enum class GsDelayParam : uint8_t { Time, Feedback };

constexpr int kGsDelayTimeMin = 70, kGsDelayTimeMax = 115;
constexpr int kGsDelayFeedbackMin = 64, kGsDelayFeedbackMax = 127;
// Where the feedback slider goes back to on a double-click of its label.
constexpr int kGsDelayFeedbackDefault = 80;
// Where a slider moved without a song goes back to on release.
constexpr int kGsDelaySnapBack = 70;

// The message after F0 (10 bytes, F7 last): 41 dd 42 12 40 01 52|59 vv cs F7.
QByteArray GsDelayMessage(GsDelayParam param, int value, uint8_t device = 0x10);
// The text of the slider's value label: milliseconds for the time, value - 64 for the feedback.
QString GsDelayValueText(GsDelayParam param, int value);

// The value a double-click on a slider's value label puts back: the delay
// time the song was loaded with, the feedback's default.
int GsDelayResetValue(GsDelayParam param, const SysexBindings& b);

// Sends a message body now, or keeps it as the one System Exclusive message
// of the next start; true when it went out.
using GsDelaySender = std::function<bool(const QByteArray& body)>;

struct GsDelayMove {
    bool Applied = false;    // the song's message was rewritten
    bool Activated = false;  // it was inactive and is saved from now on
    bool Sent = false;       // it went out now (else it waits for the next start)
};

// A move of a slider to `value` (clamped to its range): rewrites the song's
// message as one value edit of its track (the device byte it carries stays),
// makes it active, keeps the slider state and label, and hands the message
// to `send`. Nothing without a loaded song or without the message.
GsDelayMove MoveGsDelaySlider(SongDocument& doc, SysexBindings& b, GsDelayParam param, int value,
                              const GsDelaySender& send);

}  // namespace vlx
