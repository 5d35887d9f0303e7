// Shared rules of the pass's operations, the reset and setup inserters of one
// fixed message, the removers, and the dispatch of every operation.
#include "sysex/SysexOps.h"

#include "core/Lang.h"
#include "core/SongChecks.h"
#include "core/StartSetUp.h"

namespace vlx {

// Defined beside their rules.
void InsertGsTypeSysex(SysexContext& ctx, SysexOp op);
void InsertLimexSysex(SysexContext& ctx);
void InsertKetronSD1000Sysex(SysexContext& ctx);
void InsertGsDelaySysex(SysexContext& ctx, uint8_t device);
void SearchKorgPartEQSysex(SysexContext& ctx);
void SearchRolandIntegra7PartEQSysex(SysexContext& ctx);
void SearchOrganFluteSysex(SysexContext& ctx);
void InsertMotifInsertsSysex(SysexContext& ctx, SysexOp op);

namespace sysex {

QByteArray Bytes(std::initializer_list<int> b)
{
    QByteArray out;
    out.reserve(qsizetype(b.size()));
    for (int v : b) out.append(char(uint8_t(v)));
    return out;
}

// DLength is not looked at, so a switched-off message passes as well; callers that want live ones
// compare DLength themselves.
bool IsSysexEvent(const TypMidiEvent* e) { return e->Command == 0xF0 && e->DType == 2 && e->MType == -1; }

bool MetaBegins(const TypMidiEvent* e, const QByteArray& prefix) { return e->Meta.startsWith(prefix); }

// The cast keeps bytes from 80 up positive, so -1 cannot be mistaken for data.
int MetaByte(const TypMidiEvent* e, int i) { return i >= 0 && i < e->Meta.size() ? uint8_t(e->Meta[i]) : -1; }

int SourceTracks(const Song& s)
{
    const int64_t n = std::min<int64_t>(s.NumberOfSourceTracks, int64_t(s.MidiTrack.size()));
    return n < 0 ? 0 : int(n);
}

namespace {
// The track index `i` when it names a track of the song; else the song's format
// number (track 1 of a format 1 song), else track 0. An index left from an
// earlier song must never name a track that is not there.
int ValidTrack(const Song& s, int i)
{
    const int n = SourceTracks(s);
    if (i >= 0 && i < n) return i;
    // With 3 tracks and format 1, index 7 gives track 1; with a single track the format number 1
    // names nothing and the result is 0.
    if (s.MidiFileFormat < n) return s.MidiFileFormat;
    return 0;
}
}  // namespace

int ChooseSysexTrack(const Song& s, const SysexPassOptions& opt, bool pelkoStep)
{
    const int n = SourceTracks(s);
    if (n < 2) return 0;
    // The PelkoSpezial step takes the first track whose TrkMidiIndex is 9 and ignores where the
    // song's own messages were found.
    if (pelkoStep && opt.PelkoSpezial) {
        for (int i = 0; i < n; ++i)
            if (s.MidiTrack[size_t(i)].TrkMidiIndex == 9) return i;
        return ValidTrack(s, s.MidiFileFormat);
    }
    // Index 10 is used only when the song has at least 11 source tracks; below that ValidTrack
    // falls back.
    if (s.MidiFileOrgFormat == 0) return ValidTrack(s, 10);
    return ValidTrack(s, s.SysexFoundOnTrack != -1 ? s.SysexFoundOnTrack : s.MidiFileFormat);
}

PtrMidiEvent FindPlace(Song& s, int t, int32_t tick, bool extendEnd)
{
    if (t < 0 || t >= SourceTracks(s)) return nullptr;
    for (PtrMidiEvent p = s.MidiTrack[size_t(t)].TrkFirstEvent; p; p = p->NextEvent) {
        // This test comes before the tick comparison, so the last event is never returned and
        // nothing is ever placed behind it.
        if (!p->NextEvent) {
            // Moving the end does not give this call a place: it still returns null, and
            // PlaceSysexBeforeEnd relies on the moved end afterwards.
            if (extendEnd && p->Position < s.MaxSongPosition) p->Position = s.MaxSongPosition;
            return nullptr;
        }
        // The strict comparison with the next event puts a new one behind all events of its tick:
        // with events at 0, 2, 2 and 96, tick 2 returns the second event at 2.
        if (p->Position <= tick && p->NextEvent->Position > tick) return p;
    }
    return nullptr;
}

PtrMidiEvent NewPassEvent(const SysexContext& ctx)
{
    return NewMidiEvent(tr2(ctx.opt.GermanLanguage, QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!"),
                            QStringLiteral("Error allocating memory!")));
}

namespace {
PtrMidiEvent NewSysexAfter(SysexContext& ctx, int t, PtrMidiEvent after, int32_t tick, const QByteArray& meta, bool active)
{
    PtrMidiEvent e = NewPassEvent(ctx);
    e->Command = 0xF0;
    e->DType = 2;
    e->MType = -1;
    e->Meta = meta;
    // DLength alone says whether the message is on. Meta keeps its bytes either way, so restoring
    // the length switches the message on again.
    e->DLength = active ? int32_t(meta.size()) : 0;
    e->Position = tick;
    InsertEventAfter(ctx.song.MidiTrack[size_t(t)], after, e);
    return e;
}
}  // namespace

PtrMidiEvent PlaceSysex(SysexContext& ctx, int t, int32_t tick, const QByteArray& meta, bool active, bool extendEnd)
{
    PtrMidiEvent after = FindPlace(ctx.song, t, tick, extendEnd);
    // NewSysexAfter indexes the track unchecked; that holds because FindPlace returns null for a
    // track number out of range.
    return after ? NewSysexAfter(ctx, t, after, tick, meta, active) : nullptr;
}

PtrMidiEvent PlaceSysexBeforeEnd(SysexContext& ctx, int t, int32_t tick, const QByteArray& meta, bool active)
{
    Song& s = ctx.song;
    // A message the file will carry lies as far before the song's end as a
    // read song's last event does, so the saved song reads back with the
    // same end and the next load puts the message at the same tick.
    if (active) MakeRoomBehind(s, tick);
    // This must follow MakeRoomBehind, since FindPlace moves the track's last event to the song's
    // end as it stands at that moment.
    if (PtrMidiEvent after = FindPlace(s, t, tick, true)) return NewSysexAfter(ctx, t, after, tick, meta, active);
    if (t < 0 || t >= SourceTracks(s)) return nullptr;
    PtrMidiEvent last = s.MidiTrack[size_t(t)].TrkLastEvent;
    // An empty track has no last event and a track of one event has no previous one; both end in
    // null below.
    PtrMidiEvent after = last ? last->PrevEvent : nullptr;
    // No event after the tick: with an event at or before it, the tick lies
    // at or past the track's end (else it lies before the track's first event).
    if (!after || after->Position > tick) return nullptr;
    const int32_t end = std::min(last->Position, s.MaxSongPosition);
    // For a switched-off message at tick 100, with events at 0 and 50 and the song's end at 960,
    // FindPlace has moved the last event to 960 and this gives max(0, min(100, 960)) = 100. Tick
    // 2000 would give 960. The outer max keeps the ticks of the track in ascending order.
    return NewSysexAfter(ctx, t, after, std::max(after->Position, std::min(tick, end)), meta, active);
}

PtrMidiEvent FindOrInsertSysex(SysexContext& ctx, const FindOrInsert& what, bool* found)
{
    Song& s = ctx.song;
    if (found) *found = false;
    // This is the track for an insertion; a match further down replaces it with the track of the
    // found message.
    s.SysexTrack = ChooseSysexTrack(s, ctx.opt, what.pelkoStep);
    Walk w;
    w.fromSecond = what.gmWalk;
    w.examineFinal = what.gmWalk;
    w.extendEnd = what.extendEnd;
    const int n = SourceTracks(s);
    const int32_t len = int32_t(what.meta.size());
    for (int t = 0; t < n; ++t) {
        if (s.MidiTrack[size_t(t)].TrkIgnore) continue;
        PtrMidiEvent hit = WalkTrack(s, t, w, [&](PtrMidiEvent e) {
            // Comparing DLength as well as the bytes accepts only a message that is switched on.
            // One that a remover has silenced is passed over, and a new one is inserted.
            return IsSysexEvent(e) && e->DLength == len && e->Meta == what.meta;
        });
        if (hit) {
            s.SysexTrack = t;
            if (found) *found = true;
            if (what.reset) {
                BringResetAheadOfNotes(s, t, hit, false);
                // The recorded bytes are how MoveSetUpBehindFirstReset recognises the song's
                // resets at the end of the pass, so a reset missing here would not be considered
                // there.
                ctx.resets.push_back(what.meta);
            }
            return hit;
        }
    }
    PtrMidiEvent placed = PlaceSysex(ctx, s.SysexTrack, what.tick, what.meta, true, what.extendEnd);
    // Without a place nothing is recorded, so `resets` names only messages that were found or
    // really inserted.
    if (placed && what.reset) {
        BringResetAheadOfNotes(s, s.SysexTrack, placed, false);
        ctx.resets.push_back(what.meta);
    }
    return placed;
}

// The event stays linked in its track, so pointers to it and a walk standing on it remain valid.
// DType keeps its value.
void LeaveEmptyText(PtrMidiEvent e)
{
    e->Command = 0xFF;
    e->DLength = 0;
    e->Meta.clear();
    e->MType = 1;
}

// Steps grow from 5 to 10, 20 and 50 ms, and neighbouring ranges meet at 100, 200 and 500 ms.
// Value 85 gives 100 + 10 * 5 = 150 and value 110 gives 500 + 50 * 5 = 750. The top value 115
// leaves the pattern with 999 instead of 1000.
int GsDelayTimeMs(int t)
{
    if (t < 70 || t > 115) return -1;
    if (t <= 80) return 50 + 5 * (t - 70);
    if (t <= 90) return 100 + 10 * (t - 80);
    if (t <= 105) return 200 + 20 * (t - 90);
    if (t <= 114) return 500 + 50 * (t - 105);
    return 999;
}

}  // namespace sysex

using namespace sysex;

namespace {

struct FixedMessage {
    SysexOp op;
    std::initializer_list<int> wire;  // F0 ... F7
    int32_t tick;
    bool extendEnd;
    PtrMidiEvent SongData::*result;   // GM2ResetEvent / XGResetEvent, else null
};

// RunSysexOp picks a row by its op, so a new row also needs its op among the cases there; an op
// without a row would insert nothing.
const FixedMessage kFixedMessages[] = {
    {SysexOp::InsertGM, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 2, true, nullptr},
    {SysexOp::InsertGM2, {0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7}, 2, true, &SongData::GM2ResetEvent},
    {SysexOp::InsertXG, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 2, true, &SongData::XGResetEvent},
    {SysexOp::InsertKN6000, {0xF0, 0x50, 0x2C, 0x20, 0x7E, 0x1F, 0x00, 0x00, 0x7F, 0x00, 0xF7}, 2, true, nullptr},
    {SysexOp::InsertGSReverb, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x34, 0x5D, 0x2E, 0xF7}, 100, true, nullptr},
    {SysexOp::InsertSonicCellReverbLevel,
     {0xF0, 0x41, 0x10, 0x00, 0x00, 0x25, 0x12, 0x10, 0x00, 0x06, 0x01, 0x7F, 0x7A, 0xF7}, 50, true, nullptr},
    {SysexOp::InsertKetron, {0xF0, 0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7}, 2, false, nullptr},
};

void InsertFixed(SysexContext& ctx, const FixedMessage& m)
{
    if (m.result) ctx.song.*m.result = nullptr;
    FindOrInsert what;
    QByteArray wire = Bytes(m.wire);
    // Meta holds the bytes after F0, so the status byte is dropped here; the closing F7 stays and
    // counts towards DLength.
    what.meta = wire.mid(1);
    what.tick = m.tick;
    what.extendEnd = m.extendEnd;
    // Only GM begins at the second event, examines the final one and may choose its track by the
    // PelkoSpezial step.
    what.gmWalk = what.pelkoStep = m.op == SysexOp::InsertGM;
    // A new row counts as a reset unless it is excluded here, and the channels' set-up may then be
    // moved behind its message.
    what.reset = m.op != SysexOp::InsertGSReverb && m.op != SysexOp::InsertSonicCellReverbLevel;
    PtrMidiEvent e = FindOrInsertSysex(ctx, what, nullptr);
    // The song's pointer becomes null when the message was neither found nor placed.
    if (m.result) ctx.song.*m.result = e;
}

// Decides for one event whether `op` switches it off. The byte strings are static because this
// runs for every scanned event and they need building only once.
bool RemoverTest(SysexOp op, const TypMidiEvent* e)
{
    static const QByteArray gm = Bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7});
    static const QByteArray gm2 = Bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7});
    static const QByteArray gsReset = Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
    static const QByteArray gsModel = Bytes({0x41, 0x10, 0x42});
    static const QByteArray model45 = Bytes({0x41, 0x10, 0x45, 0x12});
    static const QByteArray xgParam = Bytes({0x43, 0x10, 0x4C});
    static const QByteArray gsDelay = Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x01});
    if (e->Command != 0xF0) return false;
    const bool sx = e->DType == 2 && e->MType == -1;
    switch (op) {
    // The length test limits this to a message that is still on, five bytes after F0.
    case SysexOp::RemoveGM: return e->DLength == 5 && e->Meta == gm;
    case SysexOp::RemoveGM2: return e->DLength == 5 && e->Meta == gm2;
    case SysexOp::RemoveRolandGS: return sx && e->DLength == 10 && e->Meta == gsReset;
    // Both prefixes contain device byte 10, so messages with another device byte, such as the 00
    // of the MP11 delay, are left alone.
    case SysexOp::RemoveRoland: return sx && (MetaBegins(e, gsModel) || MetaBegins(e, model45));
    case SysexOp::RemoveRolandButDelay:
        return RemoverTest(SysexOp::RemoveRoland, e) &&
               !(e->Meta.size() == 10 && MetaBegins(e, gsDelay) && (MetaByte(e, 6) == 0x52 || MetaByte(e, 6) == 0x59));
    case SysexOp::RemoveKetron: return e->DLength > 0 && MetaByte(e, 0) == 0x26;
    // The limit spares short messages: the one InsertKetron looks for has 6 bytes after F0, so it
    // survives and can be found again instead of being inserted anew.
    case SysexOp::RemoveBigKetron: return e->DLength > 40 && MetaByte(e, 0) == 0x26;
    case SysexOp::RemoveYamaha: return e->DLength > 0 && MetaByte(e, 0) == 0x43;
    // More than three bytes means that something follows the prefix.
    case SysexOp::RemoveYamahaDSP: return e->DLength > 3 && MetaBegins(e, xgParam);
    default: return false;
    }
}

void Remove(SysexContext& ctx, SysexOp op)
{
    ForEachScanned(ctx.song, [&](int, PtrMidiEvent e) {
        // Only the length is cleared, so no link or pointer changes during the walk. Removers run
        // before the inserters of a group; in the other order they could silence a message just
        // inserted.
        if (RemoverTest(op, e)) e->DLength = 0;
    });
}

}  // namespace

void RunSysexOp(SysexOp op, SysexContext& ctx)
{
    // The switch has no default, so a compiler that checks enum cases can report an operation left
    // out here.
    switch (op) {
    case SysexOp::RemoveGM:
    case SysexOp::RemoveGM2:
    case SysexOp::RemoveRolandGS:
    case SysexOp::RemoveRoland:
    case SysexOp::RemoveRolandButDelay:
    case SysexOp::RemoveKetron:
    case SysexOp::RemoveBigKetron:
    case SysexOp::RemoveYamaha:
    case SysexOp::RemoveYamahaDSP: Remove(ctx, op); return;
    case SysexOp::InsertGM:
    case SysexOp::InsertGM2:
    case SysexOp::InsertXG:
    case SysexOp::InsertKN6000:
    case SysexOp::InsertKetron:
    case SysexOp::InsertGSReverb:
    case SysexOp::InsertSonicCellReverbLevel:
        for (const FixedMessage& m : kFixedMessages)
            if (m.op == op) InsertFixed(ctx, m);
        return;
    case SysexOp::InsertGS:
    case SysexOp::InsertMBMusic:
    case SysexOp::InsertMP11: InsertGsTypeSysex(ctx, op); return;
    case SysexOp::InsertLimex: InsertLimexSysex(ctx); return;
    case SysexOp::InsertKetronSD1000: InsertKetronSD1000Sysex(ctx); return;
    // The two delay operations share one routine and differ only in the device byte they pass.
    case SysexOp::InsertGSDelay: InsertGsDelaySysex(ctx, 0x10); return;
    case SysexOp::InsertMP11Delay: InsertGsDelaySysex(ctx, 0x00); return;
    // The recogniser's result is dropped here; the pass calls it directly where the answer decides
    // the menu item.
    case SysexOp::SearchRolandSCFXInsert: SearchRolandSCFXInsertSysex(ctx); return;
    case SysexOp::SearchKorgPartEQ: SearchKorgPartEQSysex(ctx); return;
    case SysexOp::SearchRolandIntegra7PartEQ: SearchRolandIntegra7PartEQSysex(ctx); return;
    case SysexOp::SearchOrganFlute: SearchOrganFluteSysex(ctx); return;
    case SysexOp::InsertMotifESInserts:
    case SysexOp::InsertMotifXSInserts:
    case SysexOp::InsertMotifXFInserts: InsertMotifInsertsSysex(ctx, op); return;
    }
}

}  // namespace vlx
