// libFuzzer target: the reader with the System Exclusive pass installed. The
// last two bytes of the input also choose the main output's sound-set code and
// the pass's options, so plain MIDI files serve as seeds.
#include "core/MidiFileReader.h"
#include "sysex/SysexPass.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_set>

using namespace vlx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    SysexPassOptions opt;
    opt.SoundSetCode = data[size - 2] % 110;
    const uint8_t f = data[size - 1];
    opt.AutoSysex = !(f & 0x01);
    opt.InsertSongName = f & 0x02;
    opt.SysexsOnExtraTrack = f & 0x04;
    opt.PelkoSpezial = f & 0x08;
    opt.KorgDSPsEnabled = f & 0x10;
    opt.MotifDSPsEnabled = f & 0x20;
    opt.RolandIntegra7ReverbLevel = (f & 0x40) ? 90 : 0;
    opt.RolandIntegra7AutoRouting = opt.RolandIntegra7AlwaysNewRouting = f & 0x80;
    opt.RolandIntegra7AudioRouting.fill(2);
    opt.SongFileName = QStringLiteral("fuzz.mid");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SysexBindings b;
    Song song;
    DecodeOptions dec;
    InstallSysexPass(dec, opt, b);
    DecodeState st;
    QString error;
    if (!ReadMidiData(bytes, song, dec, st, &error)) {
        if (error.isEmpty()) abort();
        return 0;
    }
    std::unordered_set<PtrMidiEvent> all;
    for (const TMyTrack& t : song.MidiTrack) {
        int n = 0;
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent, ++n) {
            all.insert(p);
            if (p->NextEvent && (p->NextEvent->PrevEvent != p || p->NextEvent->Position < p->Position)) abort();
        }
        if (n != t.TrkEventCounter || !t.TrkLastEvent || !t.TrkLastEvent->isMeta(0x2F)) abort();
    }
    b.forEachEventPointer([&](PtrMidiEvent& p) {
        if (p && !all.count(p)) abort();
    });
    return 0;
}
