#include "editors/listedit/NotePreview.h"

#include "editors/listedit/CellEdit.h"

namespace vlx {

std::optional<PreviewNote> ResolvePreviewNote(const Song& song, const QString& channelText, const QString& noteText,
                                              const QString* valueText, bool useGermanChords)
{
    int64_t channel = 0;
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
        p.Velocity = int(std::min<int64_t>(v - 1, 127));
    }
    return p;
}

void TNotePreview::AllOff()
{
    for (int n = 0; n < 128; ++n) {
        int& strip = fStrip[size_t(n)];
        if (strip < 0) continue;
        fSend(strip, 0x80, uint8_t(n), 64);
        strip = -1;
    }
}

void TNotePreview::NoteOn(const PreviewNote& p)
{
    AllOff();
    if (fSend(p.Strip, 0x90, uint8_t(p.Note), uint8_t(p.Velocity))) fStrip[size_t(p.Note)] = p.Strip;
}

void TNotePreview::NoteOff(const PreviewNote& p)
{
    if (fSend(p.Strip, 0x80, uint8_t(p.Note), 64)) fStrip[size_t(p.Note)] = -1;
}

}  // namespace vlx
