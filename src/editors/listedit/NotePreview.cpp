/*
 * Resolves the texts of a note row and plays the note through a queue of steps. NoteOn and NoteOff
 * only append steps; pump sends them until a pause begins, and the timer callback calls pump
 * again. fStrip remembers where each note sounds, and raising fGeneration makes pending callbacks
 * void.
 */
#include "editors/listedit/NotePreview.h"

#include "editors/listedit/CellEdit.h"

namespace vlx {

std::optional<PreviewNote> ResolvePreviewNote(const Song& song, const QString& channelText, const QString& noteText,
                                              const QString* valueText, bool useGermanChords)
{
    int64_t channel = 0;
    // This range check must come first, as the channel indexes MidiData below.
    if (!CellNumber(channelText, channel) || channel < 1 || channel > 16) return std::nullopt;
    PreviewNote p;
    p.Strip = int(channel - 1);
    if (song.MidiData[size_t(p.Strip)].DrumPart != 0) {
        int64_t n = -1;
        if (!CellNumber(noteText.section(QChar(' '), 0, 0), n)) return std::nullopt;
        p.Note = int(n);
    } else {
        p.Note = NoteNameIndex(noteText, useGermanChords);
    }
    if (p.Note < 0 || p.Note > 127) return std::nullopt;
    if (valueText) {
        int64_t v = 0;
        if (!CellNumber(*valueText, v) || v < 1) return std::nullopt;
        // A shown 100 becomes 99, and anything above 128 is capped at 127.
        p.Velocity = int(std::min<int64_t>(v - 1, 127));
    }
    return p;
}

TNotePreview::~TNotePreview() { ++*fGeneration; }

// The generation is raised so that a pending callback does nothing; fWaiting must then be cleared
// here, or the queue would stay blocked.
void TNotePreview::AllOff()
{
    ++*fGeneration;
    fWaiting = false;
    fQueue.clear();
    for (int n = 0; n < 128; ++n) {
        int& strip = fStrip[size_t(n)];
        if (strip < 0) continue;
        fSend(strip, 0x80, uint8_t(n), 64);
        strip = -1;
    }
}

void TNotePreview::NoteOn(const PreviewNote& p)
{
    // A note-on still waiting is overtaken: it would only sound after this one.
    std::erase_if(fQueue, [](const Step& s) { return s.kind == Step::On; });
    fQueue.push_back({Step::SilenceMarked, {}});
    fQueue.push_back({Step::On, p});
    pump();
}

void TNotePreview::NoteOff(const PreviewNote& p)
{
    // Queued rather than sent directly, so it cannot overtake its own note-on behind a pause.
    fQueue.push_back({Step::Off, p});
    pump();
}

void TNotePreview::pump()
{
    while (!fWaiting && !fQueue.empty()) {
        Step& step = fQueue.front();
        if (step.kind == Step::SilenceMarked) {
            // The step stays at the front until no note is marked: with 60 and 64 sounding, pump
            // sends off 60, pauses, sends off 64, pauses, then goes on.
            int n = 0;
            while (n < 128 && fStrip[size_t(n)] < 0) ++n;
            if (n == 128) {
                fQueue.erase(fQueue.begin());
                continue;
            }
            // One marked note off, then the pause before the next step.
            fSend(fStrip[size_t(n)], 0x80, uint8_t(n), 64);
            fStrip[size_t(n)] = -1;
            if (!fSchedule) continue;
            fWaiting = true;
            fSchedule(kOffPauseMs, [this, alive = std::weak_ptr<int>(fGeneration), generation = *fGeneration] {
                const std::shared_ptr<int> g = alive.lock();
                if (!g || *g != generation) return;
                fWaiting = false;
                pump();
            });
            return;
        }
        // Copied because the erase invalidates the reference.
        const Step s = step;
        fQueue.erase(fQueue.begin());
        if (s.kind == Step::On) {
            if (fSend(s.note.Strip, 0x90, uint8_t(s.note.Note), uint8_t(s.note.Velocity)))
                fStrip[size_t(s.note.Note)] = s.note.Strip;
        } else if (fSend(s.note.Strip, 0x80, uint8_t(s.note.Note), 64)) {
            fStrip[size_t(s.note.Note)] = -1;
        }
    }
}

}  // namespace vlx
