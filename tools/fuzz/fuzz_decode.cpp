// libFuzzer target: any byte string given to the reader either decodes into a
// well-formed song or is refused with a message; never a crash or a read past
// the buffer. A decoded song is written as format 1 (or 0) and must read back.
#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/NotePairing.h"

#include <cstdint>
#include <cstdlib>

using namespace vlx;

static void check(const Song& s)
{
    for (const TMyTrack& t : s.MidiTrack) {
        int n = 0;
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) {
            ++n;
            if (p->NextEvent && (p->NextEvent->PrevEvent != p || p->NextEvent->Position < p->Position)) abort();
        }
        if (n != t.TrkEventCounter || !t.TrkLastEvent || !t.TrkLastEvent->isMeta(0x2F)) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int mode : {0, 1}) {
        Song song;
        DecodeOptions opt;
        opt.PrevCommandMode = mode;
        opt.WordBoxSearch = mode == 1;
        DecodeState st;
        QString error;
        if (!ReadMidiData(bytes, song, opt, st, &error)) {
            if (error.isEmpty()) abort();
            continue;
        }
        check(song);
        // What the writer makes of it must read back.
        for (TMyTrack& t : song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
        WriterContext w;
        QByteArray encoded;
        const SaveResult r = mode == 0 ? EncodeMidiFileFormat1(song, QStringLiteral("f.mid"), w, encoded)
                                       : EncodeMidiFileFormat0(song, QStringLiteral("f.mid"), w, encoded);
        if (!r.ok()) continue;
        Song again;
        DecodeState st2;
        DecodeOptions plain;
        if (!ReadMidiData(encoded, again, plain, st2, &error)) abort();
        check(again);
    }
    return 0;
}
