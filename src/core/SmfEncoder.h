#pragma once
// The one encoder of both MIDI file writers: two passes over the finished
// tracks, a counting pass and a filling pass into one buffer of exactly the
// counted size, then the file written whole, by the one rule every writer
// follows (core/FileSave.h).
#include "core/MidiEvent.h"
#include "core/WriterContext.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace vlx {

// An event whose tick lies before the tick of the event ahead of it in its
// track: a list out of order. It is never written (a delta cannot go back),
// and the save that meets it fails with this error instead of moving every
// later event of the track.
class EEventOrderError : public EMidiError {
public:
    using EMidiError::EMidiError;
};

struct EncodeOptions {
    uint8_t Format = 1;
    uint16_t Division = 480;       // ticks per quarter note
    bool DontSaveSMF33 = false;    // leave out port metas with one data byte
    bool RunningStatus = false;    // SaveMidiRunningMode
    int MainSoundSetCode = 0;      // decides the lyric underscore rule
    bool GermanLanguage = false;
    // The writer's text for an event it cannot encode: `badKind` when its kind
    // (DType) is unknown, else its status byte does not fit its kind.
    std::function<QString(const TypMidiEvent& ev, bool badKind)> CodingFault;
};

// Encodes the tracks given by their first events, in order, as a Standard MIDI
// File. Raises EMidiError with the writer's text on an event it cannot encode,
// and on a number too large for a variable-length quantity (2^28 or more);
// EEventOrderError on an event before the one ahead of it. All are found by
// the counting pass, before any byte is stored.
QByteArray EncodeSmf(const std::vector<PtrMidiEvent>& tracks, const EncodeOptions& opt);

// The writer's texts for faults of the file itself.
struct FileFaultTexts {
    std::function<QString(qint64 written, qint64 total)> ShortWrite;
    QString WriteFault;  // an input/output error while writing or closing
    QString OpenFault;   // any other fault: cannot create, read-only, bad path
    QString NotAFile;    // the target is a device, pipe or folder: refused
};

// Writes `data` to the target by the one rule of core/FileSave.h: a new file
// renamed over the target where that is safe, else written into the existing
// file. The result carries the writer's message on a fault, followed by the
// system's reason on a line of its own where there is one.
SaveResult WriteSmfFile(const QString& path, const QByteArray& data, const FileFaultTexts& texts);

}  // namespace vlx
