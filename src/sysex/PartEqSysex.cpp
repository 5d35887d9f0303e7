// Recognition of the Integra-7 and Korg Pa part EQ messages and of the Tyros
// and Genos organ-flute messages, and the rebuild of an incomplete part EQ set
// at fixed ticks of the SysEx track.
#include "sysex/RolandSysex.h"
#include "sysex/SysexOps.h"

namespace vlx {

using namespace sysex;

namespace {

// Moves a found message to `tick` of the SysEx track (the found event is left
// behind as an empty text event), or creates `neutral` there; past the end of
// a short song the rest go to its end, so that the editor finds every part.
// The field then names the new event; when there is no place it stays as it was.
void MoveOrCreate(SysexContext& ctx, PtrMidiEvent& field, int32_t tick, const QByteArray& neutral, bool createActive)
{
    const bool moving = field != nullptr;
    PtrMidiEvent e = PlaceSysexBeforeEnd(ctx, ctx.song.SysexTrack, tick, moving ? field->Meta : neutral, moving || createActive);
    if (!e) return;
    if (moving) LeaveEmptyText(field);
    field = e;
}

// Slot of the part group for address byte a4 of an EQ message (50 + p), and
// the data of its neutral message.
constexpr int kEqSlot[8] = {7, 2, 3, 4, 5, 6, 0, 1};
constexpr uint8_t kEqNeutral[8] = {0x01, 0x01, 0x0F, 0x07, 0x0F, 0x00, 0x01, 0x0F};
constexpr int kOutputAssignSlot = 8;

QByteArray Integra7Message(uint8_t a3, uint8_t a4, uint8_t data)
{
    return Bytes({0x41, 0x10, 0x00, 0x00, 0x64, 0x12, 0x18, 0x00, a3, a4, data,
                  RolandChecksum({0x18, 0x00, a3, a4, data}), 0xF7});
}

}  // namespace

void SearchRolandIntegra7PartEQSysex(SysexContext& ctx)
{
    SysexBindings& b = ctx.b;
    const SysexPassOptions& o = ctx.opt;
    const bool levels = o.RolandIntegra7ReverbLevel > 0;
    b.RolandIntegra7ChorusEvent = b.RolandIntegra7ReverbEvent = nullptr;
    for (auto& part : b.RolandIntegra7PartEQ) part.fill(nullptr);
    bool ownOutputAssign = false;

    static const QByteArray head = Bytes({0x41, 0x10, 0x00, 0x00, 0x64, 0x12, 0x18, 0x00});
    ForEachScanned(ctx.song, [&](int, PtrMidiEvent e) {
        if (!IsSysexEvent(e) || e->DLength != 13 || e->Meta.size() != 13 || !MetaBegins(e, head)) return;
        const int a3 = MetaByte(e, 8);
        const int a4 = MetaByte(e, 9);
        if (levels && a3 == 0x04) b.RolandIntegra7ChorusEvent = e;
        if (levels && a3 == 0x06) b.RolandIntegra7ReverbEvent = e;
        if (o.RolandIntegra7OutputAssign && a3 >= 0x20 && a3 <= 0x2F && a4 == 0x29) {
            b.RolandIntegra7PartEQ[size_t(a3 - 0x20)][kOutputAssignSlot] = e;
            ownOutputAssign = true;
        }
        if (a3 >= 0x50 && a3 <= 0x5F && a4 <= 0x07) b.RolandIntegra7PartEQ[size_t(a3 - 0x50)][size_t(kEqSlot[a4])] = e;
    });

    bool complete = !levels || (b.RolandIntegra7ChorusEvent && b.RolandIntegra7ReverbEvent);
    for (const auto& part : b.RolandIntegra7PartEQ) {
        for (int k = 0; k < 8; ++k) complete = complete && part[size_t(k)];
        if (o.RolandIntegra7OutputAssign) complete = complete && part[kOutputAssignSlot];
    }

    if (!complete) {
        const int32_t r = ctx.song.RolandGSResetPosition;
        int32_t base = r + 10;
        if (levels) {
            const uint8_t level = uint8_t(o.RolandIntegra7ReverbLevel & 0xFF);
            MoveOrCreate(ctx, b.RolandIntegra7ChorusEvent, r + 15, Integra7Message(0x04, 0x01, level), true);
            MoveOrCreate(ctx, b.RolandIntegra7ReverbEvent, r + 20, Integra7Message(0x06, 0x01, level), true);
            base = r + 20;
        }
        for (int p = 0; p < 16; ++p) {
            auto& part = b.RolandIntegra7PartEQ[size_t(p)];
            for (int a4 = 0; a4 < 8; ++a4)
                MoveOrCreate(ctx, part[size_t(kEqSlot[a4])], base + 5 * (a4 + 1),
                             Integra7Message(uint8_t(0x50 + p), uint8_t(a4), kEqNeutral[a4]), false);
            base += 45;
            if (o.RolandIntegra7OutputAssign) {
                if (part[kOutputAssignSlot]) ownOutputAssign = true;
                MoveOrCreate(ctx, part[kOutputAssignSlot], base, Integra7Message(uint8_t(0x20 + p), 0x29, 0x00), false);
            }
        }
    }

    if (o.RolandIntegra7OutputAssign && o.RolandIntegra7AutoRouting && (o.RolandIntegra7AlwaysNewRouting || !ownOutputAssign)) {
        for (int p = 0; p < 16; ++p) {
            PtrMidiEvent e = b.RolandIntegra7PartEQ[size_t(p)][kOutputAssignSlot];
            if (!e || e->Meta.size() != 13) continue;
            const int32_t route = o.RolandIntegra7AudioRouting[size_t(p)];
            e->DLength = route != 0 ? 13 : 0;
            e->Meta[10] = char(uint8_t(route & 0xFF));
            e->Meta[11] = char(RolandChecksum(e->Meta, 6, 5));
        }
    }
}

void SearchKorgPartEQSysex(SysexContext& ctx)
{
    SysexBindings& b = ctx.b;
    b.KorgPaXXXPartEQ.fill(nullptr);
    static const QByteArray head = Bytes({0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00});
    ForEachScanned(ctx.song, [&](int, PtrMidiEvent e) {
        if (!IsSysexEvent(e) || e->DLength != 24 || e->Meta.size() != 24 || !MetaBegins(e, head)) return;
        const int part = MetaByte(e, 8);
        if (part <= 15) b.KorgPaXXXPartEQ[size_t(part)] = e;
    });
    bool all = true;
    for (PtrMidiEvent e : b.KorgPaXXXPartEQ) all = all && e;
    if (all || !ctx.song.GM2ResetEvent) return;
    const int32_t base = ctx.song.GM2ResetEvent->Position;
    for (int p = 0; p < 16; ++p) {
        const QByteArray neutral = Bytes({0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00, p,    0x00, 0x00, 0x01,
                                          0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x5A, 0xF7});
        MoveOrCreate(ctx, b.KorgPaXXXPartEQ[size_t(p)], base + 10 * (p + 1), neutral, true);
    }
}

void SearchOrganFluteSysex(SysexContext& ctx)
{
    static const QByteArray head = Bytes({0x43, 0x73, 0x01, 0x06, 0x0B, 0x00, 0x00, 0x01, 0x06});
    ForEachScanned(ctx.song, [&](int, PtrMidiEvent e) {
        // The registration the program itself writes is 33 bytes long (21 flute
        // bytes and a checksum); older songs carry 29.
        const bool known = e->DLength == 29 || e->DLength == 33;
        if (!IsSysexEvent(e) || !known || e->Meta.size() != e->DLength || !MetaBegins(e, head)) return;
        const int part = MetaByte(e, 9);
        if (part <= 15) ctx.b.TyrosOrganFluteSysexs[size_t(part)] = e;
    });
}

}  // namespace vlx
