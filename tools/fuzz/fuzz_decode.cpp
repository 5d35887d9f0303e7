// libFuzzer target: any byte string given to the reader either decodes into a
// well-formed song or is refused with a message; never a crash or a read past
// the buffer.
#include "core/MidiFileReader.h"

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
        if (ReadMidiData(bytes, song, opt, st, &error)) check(song);
        else if (error.isEmpty()) abort();
    }
    return 0;
}
