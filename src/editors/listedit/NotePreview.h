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
#include <optional>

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

class TNotePreview {
public:
    // kind 0x80 or 0x90; true when it was sent.
    using SendFn = std::function<bool(int strip, uint8_t kind, uint8_t note, uint8_t velocity)>;
    explicit TNotePreview(SendFn send) : fSend(std::move(send)) {}

    void NoteOn(const PreviewNote& p);
    void NoteOff(const PreviewNote& p);
    // Silences every previewed note still sounding.
    void AllOff();

    bool Sounding(int note) const { return note >= 0 && note < 128 && fStrip[size_t(note)] >= 0; }

private:
    SendFn fSend;
    std::array<int, 128> fStrip = filled();  // the strip a note sounds on, -1 none
    static std::array<int, 128> filled()
    {
        std::array<int, 128> a;
        a.fill(-1);
        return a;
    }
};

}  // namespace vlx
