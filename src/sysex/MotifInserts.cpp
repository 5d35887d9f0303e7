// The Motif insertion-switch message: which of the sixteen parts use an
// insertion effect. Found in the song or created with parts 1 to 8 on.
#include "sysex/SysexOps.h"

namespace vlx {

using namespace sysex;

void InsertMotifInsertsSysex(SysexContext& ctx, SysexOp op)
{
    Song& s = ctx.song;
    SysexBindings& b = ctx.b;
    const int model = op == SysexOp::InsertMotifESInserts ? 0x00 : op == SysexOp::InsertMotifXFInserts ? 0x12 : 0x03;
    const int low = op == SysexOp::InsertMotifESInserts ? 0x60 : 0x4D;
    const QByteArray head = Bytes({0x43, 0x10, 0x7F, model, 0x36, 0x00, low});

    s.SysexTrack = ChooseSysexTrack(s, ctx.opt, false);
    b.MotifSysex = nullptr;

    Walk w;
    w.firstAlways = true;
    w.extendEnd = true;
    const int n = SourceTracks(s);
    for (int t = 0; t < n && !b.MotifSysex; ++t) {
        if (s.MidiTrack[size_t(t)].TrkIgnore) continue;
        PtrMidiEvent hit = WalkTrack(s, t, w, [&](PtrMidiEvent e) {
            // The switches are bytes 8 to 10; a shorter message is left alone.
            return IsSysexEvent(e) && MetaBegins(e, head) && e->Meta.size() >= 12;
        });
        if (!hit) continue;
        b.MotifSysex = hit;
        if (op != SysexOp::InsertMotifESInserts) s.SysexTrack = t;
    }

    if (PtrMidiEvent e = b.MotifSysex) {
        const int b8 = MetaByte(e, 8), b9 = MetaByte(e, 9), b10 = MetaByte(e, 10);
        for (int i = 0; i < 7; ++i) {
            b.MotifInsertsArray[size_t(i)] = (b10 >> i) & 1;
            b.MotifInsertsArray[size_t(7 + i)] = (b9 >> i) & 1;
        }
        b.MotifInsertsArray[14] = b8 & 1;
        b.MotifInsertsArray[15] = (b8 >> 1) & 1;
        return;
    }
    for (int i = 0; i < 16; ++i) b.MotifInsertsArray[size_t(i)] = i < 8;
    b.MotifSysex = PlaceSysex(ctx, s.SysexTrack, 95, head + Bytes({0x00, 0x00, 0x01, 0x7F, 0xF7}), true, true);
}

}  // namespace vlx
