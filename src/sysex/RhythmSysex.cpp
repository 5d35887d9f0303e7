// Inserters that make a reset or setup message present and then rebuild the
// song's per-part rhythm messages as one block of sixteen events, and the GS
// delay inserters that bind the delay messages to the main window's sliders.
#include "core/SongChecks.h"
#include "sysex/RolandSysex.h"
#include "sysex/SysexOps.h"

#include <functional>

namespace vlx {

using namespace sysex;

namespace {

struct RhythmBlock {
    std::function<int(const TypMidiEvent*)> slotOf;  // the slot a message is taken for, -1: not taken
    bool emptyTaken = false;                         // a taken message also loses its bytes
    std::function<QByteArray(int)> placeholder;      // the switched-off message of an empty slot
    bool setDrumPart = true;
};

// Collects the rhythm messages of the first eight quarter notes of every track
// (a later one for a part replaces an earlier one), switches them off, and
// puts sixteen events, one per part, into the SysEx track from t0 + 50 on.
// Where a late reset leaves no room for the song's own messages, the song's
// end moves behind the last of them, so that none is lost and a saved copy
// reads back with the same end and the same block; switched-off slots that
// still find no room go before the end.
void RebuildRhythmBlock(SysexContext& ctx, std::array<PtrMidiEvent, 16>& table, int32_t t0, const RhythmBlock& rb)
{
    Song& s = ctx.song;
    table.fill(nullptr);
    std::array<QByteArray, 16> slot;
    std::array<bool, 16> has{};
    Walk w;  // from the first event, limit, the final event not examined
    const int n = SourceTracks(s);
    for (int t = 0; t < n; ++t) {
        if (s.MidiTrack[size_t(t)].TrkIgnore) continue;
        WalkTrack(s, t, w, [&](PtrMidiEvent e) {
            const int k = rb.slotOf(e);
            if (k >= 0 && k < 16) {
                slot[size_t(k)] = e->Meta;
                has[size_t(k)] = true;
                e->DLength = 0;
                if (rb.emptyTaken) e->Meta.clear();
            }
            return false;
        });
    }
    for (int k = 15; k >= 0; --k)
        if (has[size_t(k)]) {
            MakeRoomBehind(s, t0 + 50 + 2 * k);
            break;
        }
    for (int k = 0; k < 16; ++k) {
        const int32_t tick = t0 + 50 + 2 * k;
        const QByteArray meta = has[size_t(k)] ? slot[size_t(k)] : rb.placeholder(k);
        table[size_t(k)] = PlaceSysexBeforeEnd(ctx, s.SysexTrack, tick, meta, has[size_t(k)]);
        if (has[size_t(k)] && rb.setDrumPart) s.MidiData[size_t(k)].DrumPart = uint8_t(slot[size_t(k)][7]);
    }
}

QByteArray GsDataSet(uint8_t device, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t value)
{
    return Bytes({0x41, device, 0x42, 0x12, a1, a2, a3, value, RolandChecksum({a1, a2, a3, value}), 0xF7});
}

}  // namespace

void InsertGsTypeSysex(SysexContext& ctx, SysexOp op)
{
    Song& s = ctx.song;
    const uint8_t d = op == SysexOp::InsertGS ? 0x10 : 0x00;
    auto& table = op == SysexOp::InsertGS        ? ctx.b.RolandDrumSysexArray
                  : op == SysexOp::InsertMBMusic ? ctx.b.MBMusicDrumSysexArray
                                                 : ctx.b.MP11DrumsSysexArray;
    const bool blockByteChecked = op != SysexOp::InsertMP11;

    s.RolandGSResetPosition = ctx.opt.PelkoSpezial ? 62 : 2;
    FindOrInsert reset;
    reset.meta = GsDataSet(d, 0x40, 0x00, 0x7F, 0x00);
    reset.tick = s.RolandGSResetPosition;
    reset.extendEnd = true;
    reset.pelkoStep = true;
    reset.reset = true;
    // Found, or inserted and brought ahead of an early note: the block
    // follows the reset where it stands.
    if (PtrMidiEvent e = FindOrInsertSysex(ctx, reset, nullptr)) s.RolandGSResetPosition = e->Position;

    const QByteArray head = Bytes({0x41, d, 0x42, 0x12, 0x40});
    RhythmBlock rb;
    rb.slotOf = [&](const TypMidiEvent* m) {
        if (!IsSysexEvent(m) || m->DLength != 10 || m->Meta.size() != 10 || !MetaBegins(m, head)) return -1;
        if (MetaByte(m, 6) != 0x15) return -1;
        const int block = MetaByte(m, 5);
        if (blockByteChecked && (block < 0x10 || block > 0x1F)) return -1;
        return GsBlockToPartIndex(block);
    };
    rb.placeholder = [&](int) { return Bytes({0x41, d, 0x42, 0x12, 0x40, 0x10, 0x15, 0x00, 0x00, 0xF7}); };
    RebuildRhythmBlock(ctx, table, s.RolandGSResetPosition, rb);
}

void InsertLimexSysex(SysexContext& ctx)
{
    int32_t t0 = 2;
    FindOrInsert gm;
    gm.meta = Bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7});
    gm.tick = 2;
    gm.extendEnd = false;
    gm.reset = true;
    if (PtrMidiEvent e = FindOrInsertSysex(ctx, gm, nullptr)) t0 = e->Position;

    const QByteArray head = Bytes({0x41, 0x00, 0x42, 0x12, 0x40});
    RhythmBlock rb;
    rb.slotOf = [&](const TypMidiEvent* m) {
        if (!IsSysexEvent(m) || m->DLength != 9 || m->Meta.size() != 9 || !MetaBegins(m, head)) return -1;
        return GsBlockToPartIndex(MetaByte(m, 5));
    };
    rb.emptyTaken = true;
    rb.placeholder = [](int k) {
        int block = 0x10 + k;
        int value = 0;
        if (k <= 8) block = 0x11 + k;
        if (k == 9) {
            block = 0x10;
            value = 0x01;  // part 10 as drum part
        }
        return Bytes({0x41, 0x00, 0x42, 0x12, 0x40, block, 0x15, value, 0xF7});
    };
    RebuildRhythmBlock(ctx, ctx.b.LimexDrumsSysexArray, t0, rb);
}

void InsertKetronSD1000Sysex(SysexContext& ctx)
{
    int32_t t0 = 2;
    FindOrInsert setup;
    setup.meta = Bytes({0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7});
    setup.tick = 2;
    setup.extendEnd = false;
    setup.reset = true;
    if (PtrMidiEvent e = FindOrInsertSysex(ctx, setup, nullptr)) t0 = e->Position;

    const QByteArray head = Bytes({0x26, 0x7B, 0x0F, 0x00});
    RhythmBlock rb;
    rb.slotOf = [&](const TypMidiEvent* m) {
        if (!IsSysexEvent(m) || m->DLength != 7 || m->Meta.size() != 7 || !MetaBegins(m, head)) return -1;
        const int channel = MetaByte(m, 4);
        return channel <= 15 ? channel : -1;  // no slot: the message stays as it is
    };
    rb.placeholder = [](int k) { return Bytes({0x26, 0x7B, 0x0F, 0x00, k, 0x00, 0xF7}); };
    rb.setDrumPart = false;
    RebuildRhythmBlock(ctx, ctx.b.KetronDrumsSysexArray, t0, rb);
}

void InsertGsDelaySysex(SysexContext& ctx, uint8_t d)
{
    Song& s = ctx.song;
    SysexBindings& b = ctx.b;
    b.RolandDelayFeedbackSysexEvent = nullptr;
    b.RolandDelayTimeSysexEvent = nullptr;

    // Only the messages of the keyboard's own device byte (the MP11's is 00):
    // a slider bound to another device's message would edit bytes the
    // keyboard ignores. Such a message stays in the song as it is.
    auto head = [d](const TypMidiEvent* e, uint8_t address) {
        return MetaBegins(e, Bytes({0x41, d, 0x42, 0x12, 0x40, 0x01, address}));
    };
    Walk w;
    w.fromSecond = true;
    w.examineFinal = true;
    w.extendEnd = true;
    // Each message is bound to its own slider: the first delay time message
    // and the first delay feedback message, wherever each lies. The track of
    // the first one found takes the messages the song lacks.
    const int n = SourceTracks(s);
    for (int t = 0; t < n && !(b.RolandDelayTimeSysexEvent && b.RolandDelayFeedbackSysexEvent); ++t) {
        if (s.MidiTrack[size_t(t)].TrkIgnore) continue;
        for (auto [address, bound] : {std::pair{uint8_t(0x52), &b.RolandDelayTimeSysexEvent},
                                      std::pair{uint8_t(0x59), &b.RolandDelayFeedbackSysexEvent}}) {
            if (*bound) continue;
            PtrMidiEvent hit = WalkTrack(s, t, w, [&, address = address](PtrMidiEvent e) {
                return IsSysexEvent(e) && e->DLength == 10 && e->Meta.size() == 10 && head(e, address);
            });
            if (!hit) continue;
            if (!b.RolandDelayTimeSysexEvent && !b.RolandDelayFeedbackSysexEvent) {
                b.RolandDelaySysexTrack = t;
                s.SysexTrack = t;
            }
            *bound = hit;
        }
    }

    SysexSliderState& fb = b.DelayFeedbackSlider;
    if (PtrMidiEvent e = b.RolandDelayFeedbackSysexEvent) {
        const int v = MetaByte(e, 7);
        const int sv = v >= 64 ? v : 127 - v;
        fb.Label = QString::number(sv - 64);
        fb.apply(sv);
        fb.Tag = sv;
        fb.Enabled = true;
    } else {
        fb.Label = QStringLiteral("16");
        fb.apply(80);
        fb.Tag = 80;
        fb.Enabled = false;
        PtrMidiEvent placed = PlaceSysex(ctx, s.SysexTrack, 90, GsDataSet(d, 0x40, 0x01, 0x59, 0x50), false, true);
        if (placed) {
            b.RolandDelayFeedbackSysexEvent = placed;
            b.RolandDelaySysexTrack = s.SysexTrack;
            fb.Enabled = true;
        }
    }

    SysexSliderState& ts = b.DelayTimeSlider;
    if (PtrMidiEvent e = b.RolandDelayTimeSysexEvent) {
        const int t = MetaByte(e, 7);
        ts.apply(t);
        // A value outside the table shows the time of the value the slider took.
        ts.Label = QString::number(GsDelayTimeMs(ts.Value));
        ts.Tag = t;
        ts.Enabled = true;
        return;
    }
    int bpm = 120;
    if (s.SourceTempoElements > 0 && !s.SourceTempo.empty() && s.SourceTempo[0].Tempo != 0) bpm = s.SourceTempo[0].Tempo;
    const int ms = 30000 / bpm;
    int t = -1;
    for (int i = 70; i <= 114; ++i)
        if (GsDelayTimeMs(i) <= ms && ms < GsDelayTimeMs(i + 1)) {
            t = i;
            break;
        }
    if (t < 0) return;
    ts.Label = QString::number(GsDelayTimeMs(t));
    ts.apply(t);
    ts.Tag = t;
    ts.Enabled = false;
    PtrMidiEvent placed = PlaceSysex(ctx, s.SysexTrack, 80, GsDataSet(d, 0x40, 0x01, 0x52, uint8_t(t)), false, true);
    if (placed) {
        b.RolandDelayTimeSysexEvent = placed;
        b.RolandDelaySysexTrack = s.SysexTrack;
        ts.Enabled = true;
    }
}

}  // namespace vlx
