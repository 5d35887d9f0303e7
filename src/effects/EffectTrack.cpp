/*
 * Builds a model's effect track as a linked list of events and keeps the block records pointing at
 * the templates in it. The build clears the links, empties the track header, then appends frame
 * events, templates and the end of track through one helper, storing each template's pointer in
 * its record slot. A template is built with its whole message in Meta but DLength 0, which is what
 * marks it off. The resets put records and windows back kind by kind, and WriteTemplate changes a
 * single template afterwards.
 */
#include "effects/EffectTrack.h"

#include "effects/EffectModels.h"
#include "effects/TemplateEdit.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vlx {

QString AllocFailText(bool german)
{
    return german ? QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!")
                  : QStringLiteral("Error allocating memory!");
}

// Leaves the time base at its default of 480 and SwitchMessage null, so this form copies no
// insertion-switch message, even for a frame that has a switch tick.
void BuildDefaultDspTrack(const EffectModelDescriptor& d, TMyTrack& trk, ModelEffectRecords& rec,
                          int32_t maxSongPosition, bool german, const EffectEventAllocator& alloc,
                          const EffectTrackOptions& opts, VocalLoadCopies* loads)
{
    EffectTrackSong song;
    song.MaxSongPosition = maxSongPosition;
    BuildDefaultDspTrack(d, trk, rec, song, german, alloc, opts, loads);
}

void BuildDefaultDspTrack(const EffectModelDescriptor& d, TMyTrack& trk, ModelEffectRecords& rec,
                          const EffectTrackSong& song, bool german, const EffectEventAllocator& alloc,
                          const EffectTrackOptions& opts, VocalLoadCopies* loads)
{
    const int32_t maxSongPosition = song.MaxSongPosition;
    rec.clearLinks();
    trk.TrkDelay = 0;
    trk.TrkEventCounter = 0;
    trk.TrkFirstEvent = nullptr;
    trk.TrkLastEvent = nullptr;
    trk.TrkListIndex = -1;
    trk.TrkMidiIndex = -1;
    trk.TrkName = d.Row->TrackName;
    trk.TrkPlayEvent = nullptr;
    const QString failText = AllocFailText(german);

    // Appends one event: linked and counted before anything else can fail.
    auto append = [&](uint8_t command, int8_t mtype, const QByteArray& meta, int32_t length, int32_t tick) {
        // An empty allocator falls back to NewMidiEvent. If the call throws, nothing of this event
        // has reached the list or its counter yet.
        PtrMidiEvent e = alloc ? alloc(failText) : NewMidiEvent(failText);
        e->Command = command;
        e->DType = 2;
        e->MType = mtype;
        e->Meta = meta;
        e->DLength = length;
        e->Position = tick;
        AppendEvent(trk, e);
        return e;
    };
    // Load copies and switch events: made once, emptied by every build.
    auto prepare = [&](PtrMidiEvent& e) {
        // Uses loads without a test, so it may run only behind the null check in
        // prepareBlockCopies. An event already in the slot is kept and merely emptied, so pointers
        // to it survive a rebuild.
        if (!e) e = loads->adopt(alloc ? alloc(failText) : NewMidiEvent(failText));
        e->DLength = 0;
        e->Meta.clear();
    };
    auto prepareBlockCopies = [&](const EffectBlockInstance& b) {
        if (!loads || !b.Kind->IntoLoadCopies) return;
        for (const EffectTemplateRow& r : b.Kind->Rows) {
            if (r.ImportOnly) continue;
            if (PtrMidiEvent* slot = RecordSlot(loads->Load, b.Kind->Record, b.RecordIndex, r.Role, r.N)) prepare(*slot);
            if (!r.Switch) continue;
            loads->SwitchCount = 0;
            loads->ModelCode = d.code();
            // Only entries added by the resize start as null; events made by an earlier build stay
            // in place and are just emptied in the loop.
            loads->Switches.resize(VocalLoadCopies::kSwitches, nullptr);
            for (PtrMidiEvent& w : loads->Switches) {
                if (!w) w = loads->adopt(alloc ? alloc(failText) : NewMidiEvent(failText));
                w->Command = 0xF0;
                w->DLength = 0;
                w->DType = 2;
                w->Meta.clear();
                w->MType = -1;
            }
        }
    };
    const EffectFrame& f = *d.Frame;
    append(0xFF, 0x21, QByteArray(1, '\0'), 1, f.PortTick);
    append(0xF0, -1, f.Reset, int32_t(f.Reset.size()), d.ResetTick);
    if (f.SwitchTick >= 0 && song.SwitchMessage && *song.SwitchMessage) {
        // The song's insertion switches move into the track; the song keeps
        // an empty event in their place, and the link follows the copy.
        PtrMidiEvent from = *song.SwitchMessage;
        // The copy is appended before the song's event is emptied: a failed allocation then leaves
        // the song's message and its link as they were, and the bytes and length are still there
        // to be copied.
        PtrMidiEvent copy = append(0xF0, -1, from->Meta, from->DLength, f.SwitchTick);
        from->Command = 0xFF;
        from->DType = 2;
        from->MType = 1;
        from->DLength = 0;
        from->Meta.clear();
        *song.SwitchMessage = copy;
    }
    int32_t tick = f.FirstTemplateTick;
    for (const EffectBlockInstance& b : d.Blocks) {
        if (!b.built(opts)) continue;
        prepareBlockCopies(b);
        // Moves the tick forward only, never back: with StartQuarters 4 and TimeBase 480 the block
        // starts at 1920 if the tick was 300, but stays at 2000 if it was already there. The
        // product is formed in 64 bits and capped at INT32_MAX, so a high time base cannot wrap
        // it.
        if (b.Kind->StartQuarters > 0)
            tick = int32_t(std::min<int64_t>(std::max<int64_t>(tick, int64_t(b.Kind->StartQuarters) * song.TimeBase),
                                             INT32_MAX));
        for (const EffectTemplateRow& r : b.Kind->Rows) {
            if (r.ImportOnly) continue;
            QByteArray meta = b.Head;
            if (!r.NoAddress) meta.append(char(r.Address));
            QByteArray data = r.Data;
            // Data is a copy of the row's bytes, so the instance number goes into this message
            // alone and not into the row, which other blocks of the same kind read too.
            if (r.DataInstanceAt >= 0) data[r.DataInstanceAt] = char(b.Instance);
            meta.append(data);
            meta.append(char(0xF7));
            PtrMidiEvent e = append(0xF0, -1, meta, 0, tick);
            tick += f.TemplateStep;
            // A row without a field in the record still gets its event and uses up its tick step;
            // it is just not linked.
            if (PtrMidiEvent* slot = RecordSlot(rec, b.Kind->Record, b.RecordIndex, r.Role, r.N)) *slot = e;
        }
    }
    append(0xFF, 0x2F, QByteArray(), 0, maxSongPosition);
    trk.TrkPlayEvent = trk.TrkFirstEvent;
}

namespace {

// Insertion block `dsp`'s window back to "Through", its part label `label`.
void insertionReset(SongNotifier* notices, const EffectModelDescriptor& d, int dsp, const QString& label)
{
    EffectBlockReset reset;
    reset.ThruIndex = d.Row->ThruIndex;
    reset.PartLabel = label;
    emit notices->effectBlockReset(EffectBlockRef{d.code(), EffectBlockId::Insertion, dsp}, reset);
}

// The Motif part of the resets, in the order master EQ, reverb, chorus, part insertions.
void ResetMotifDspRecords(const EffectModelDescriptor& d, ModelEffectRecords& rec, SongNotifier* notices)
{
    for (const EffectBlockInstance& b : d.Blocks) {
        if (b.Kind->Record != EffectRecordKind::MotifMasterEQ || !notices) continue;
        EffectBlockReset reset;
        // The slider values follow the row order, one per row, from the first data byte.
        // Import-only rows and rows without data add no entry, so a slider's position in the list
        // counts only the rows kept.
        for (const EffectTemplateRow& r : b.Kind->Rows)
            if (!r.ImportOnly && !r.Data.isEmpty()) reset.Sliders.push_back(uint8_t(r.Data[0]));
        emit notices->effectBlockReset(EffectBlockRef{d.code(), EffectBlockId::MasterEq, 0}, reset);
    }
    for (EffectRecordKind k : {EffectRecordKind::MotifReverb, EffectRecordKind::MotifChorus, EffectRecordKind::MotifInsertion})
        for (const EffectBlockInstance& b : d.Blocks) {
            if (b.Kind->Record != k) continue;
            // Runs for each block of the kind, with or without listeners; the tests below hold
            // back only the window notice.
            ResetRecordHead(rec, k, b.RecordIndex);
            if (k != EffectRecordKind::MotifInsertion || !notices || b.Kind->Rows.empty()) continue;
            // Once per insertion: the block that holds its type.
            if (!RecordSlot(rec, k, b.RecordIndex, EffectRole::FxType)) continue;
            bool hasType = false;
            for (const EffectTemplateRow& r : b.Kind->Rows) hasType = hasType || r.Role == EffectRole::FxType;
            if (!hasType) continue;
            insertionReset(notices, d, b.RecordIndex, MotifInsertionPartLabel(b.RecordIndex));
        }
}

}  // namespace

void ResetDspRecords(const EffectModelDescriptor& d, ModelEffectRecords& rec, SongNotifier* notices)
{
    const EffectModelDesc& m = *d.Row;
    if (m.Family == EffectHeaderFamily::XG) {
        // The resets drop the links of the blocks they reset; the part
        // entries and the master EQ, vocal and microphone links are the
        // builder's, which links them anew right after.
        const auto parts = rec.MultiPart;
        const TYamahaVocalHarmony harmony = rec.VocalHarmony;
        const TYamahaVocalEffect vocalEffect = rec.VocalEffect;
        const TYamahaMicSends microphone = rec.Microphone;
        const TYamahaMasterEQ masterEq = rec.MasterEQ;
        // Clears all links at once, so the copies above must be taken before it and written back
        // after it.
        rec.clearLinks();
        rec.MultiPart = parts;
        rec.VocalHarmony = harmony;
        rec.VocalEffect = vocalEffect;
        rec.Microphone = microphone;
        rec.MasterEQ = masterEq;
    } else {
        rec.clearLinks();
    }
    std::vector<EffectRecordKind> order = {EffectRecordKind::Reverb, EffectRecordKind::Chorus,
                                           EffectRecordKind::Variation, EffectRecordKind::Insertion};
    // A model's own order replaces the default one completely: unknown names are skipped, and a
    // kind that is not listed gets no head reset in the loop below.
    if (!m.ResetOrder.empty()) {
        order.clear();
        for (const QString& name : m.ResetOrder) {
            EffectRecordKind k;
            if (EffectRecordKindByName(name, k)) order.push_back(k);
        }
    }
    for (EffectRecordKind k : order) {
        for (const EffectBlockInstance& b : d.Blocks) {
            if (b.Kind->Record != k) continue;
            ResetRecordHead(rec, k, b.RecordIndex);
            if (k == EffectRecordKind::Insertion && notices)
                insertionReset(notices, d, b.RecordIndex, QStringLiteral("Off"));
        }
    }
    ResetMotifDspRecords(d, rec, notices);
}

void WriteTemplate(SongDocument& doc, const EffectBlockRef& block, PtrMidiEvent tmpl, const QByteArray& message, bool on,
                   bool markChanged)
{
    // Returns before the edit object exists, so a null template opens no operation on the block.
    if (!tmpl) return;
    TemplateEdit edit(doc, block);
    // Declared after edit and therefore destroyed before it, at the end of the function, when
    // Wrote has already been set.
    TemplateEdit::Operation op(edit);
    edit.write(tmpl, message, on, markChanged);
    // The block is told also when the flags stay as they are.
    edit.Wrote = true;
}

}  // namespace vlx
