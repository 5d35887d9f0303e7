#pragma once
// Hearing a note row of the list: the row's channel, note and velocity texts
// resolved to a strip, a note and a velocity, and a note-on that first
// silences every note an earlier preview left sounding. Sending is one call
// handed in (the live output decides whether and where it goes, and which
// channel a strip sends on); a note that was not sent is not marked.
#include "core/Song.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vlx {

struct PreviewNote {
    int Strip = 0;      // 0..15
    int Note = 0;       // 0..127
    int Velocity = 0;   // the shown velocity minus one, at most 127
};

// The row's channel text (1..16), note text (a note name, or on a drum part
// the number before the drum's name) and velocity text; none when a text
// does not resolve or the velocity is 0. With `valueText` null only strip and
// note are resolved (for the note-off).
std::optional<PreviewNote> ResolvePreviewNote(const Song& song, const QString& channelText, const QString& noteText,
                                              const QString* valueText, bool useGermanChords);

// Sounds previewed notes one at a time. Before a note-on, every note an
// earlier preview left sounding gets its note-off, each followed by a short
// pause so a sound module can let go of it first; the pause is waited out on
// a timer (the `Schedule` hook), never by blocking the caller. Sends waiting
// behind a pause keep their order; a note-on that a newer one overtakes
// before it went out is dropped.
class TNotePreview {
public:
    // kind 0x80 or 0x90; true when it was sent.
    using SendFn = std::function<bool(int strip, uint8_t kind, uint8_t note, uint8_t velocity)>;
    // Runs `then` after `ms` milliseconds (the window: a single-shot timer).
    using ScheduleFn = std::function<void(int ms, std::function<void()> then)>;
    static constexpr int kOffPauseMs = 10;

    explicit TNotePreview(SendFn send, ScheduleFn schedule = {})
        : fSend(std::move(send)), fSchedule(std::move(schedule))
    {
    }
    TNotePreview(const TNotePreview&) = delete;
    TNotePreview& operator=(const TNotePreview&) = delete;
    ~TNotePreview();

    void NoteOn(const PreviewNote& p);
    void NoteOff(const PreviewNote& p);
    // Silences every previewed note still sounding, at once, and drops what
    // waits behind a pause.
    void AllOff();

    bool Sounding(int note) const { return note >= 0 && note < 128 && fStrip[size_t(note)] >= 0; }
    // A pause is being waited out (sends are queued behind it).
    bool Waiting() const { return fWaiting; }

private:
    struct Step {
        enum Kind : uint8_t { SilenceMarked, On, Off } kind;
        PreviewNote note;
    };
    void pump();

    SendFn fSend;
    ScheduleFn fSchedule;
    std::vector<Step> fQueue;
    bool fWaiting = false;
    // Tells a timer that fires after this preview is gone, or after AllOff, to do nothing.
    std::shared_ptr<int> fGeneration = std::make_shared<int>(0);
    std::array<int, 128> fStrip = filled();  // the strip a note sounds on, -1 none
    static std::array<int, 128> filled()
    {
        std::array<int, 128> a;
        a.fill(-1);
        return a;
    }
};

}  // namespace vlx
