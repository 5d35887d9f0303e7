#include "effects/EffectImporter.h"

#include <algorithm>
#include <climits>

namespace vlx {

int32_t EffectScanLimit(int32_t maxMeasures, uint16_t timeBase, const ATimeSign& meters)
{
    if (maxMeasures < 0) return -1;
    int64_t numerator = 4, denominator = 4;
    if (!meters.empty() && meters.front().Numerator > 0 && meters.front().Denominator > 0) {
        numerator = meters.front().Numerator;
        denominator = meters.front().Denominator;
    }
    const int64_t limit = int64_t(maxMeasures) * int64_t(timeBase) * 4 * numerator / denominator;
    return int32_t(std::min<int64_t>(limit, INT32_MAX));
}

std::vector<EffectMatchHead> EffectMatchTables(const EffectModelDescriptor& d)
{
    std::vector<EffectMatchHead> heads;
    for (size_t bi = 0; bi < d.Blocks.size(); ++bi) {
        const EffectBlockInstance& b = d.Blocks[bi];
        auto it = std::find_if(heads.begin(), heads.end(), [&](const EffectMatchHead& h) { return h.Head == b.Head; });
        if (it == heads.end()) {
            heads.push_back(EffectMatchHead{b.Head});
            it = heads.end() - 1;
        }
        it->SourceOnHeader = it->SourceOnHeader || b.Kind->SourceOnHeader;
        for (const EffectTemplateRow& r : b.Kind->Rows) {
            EffectMatchEntry& e = it->ByAddress[r.Address & 0x7F];
            e.Record = b.Kind->Record;
            e.RecordIndex = b.RecordIndex;
            e.Role = r.Role;
            e.N = r.N;
            e.Block = int(bi);
            e.Used = true;
            e.StartsSource = r.StartsSource;
            e.RemembersType = r.RemembersType;
            e.TwoByteOnly = r.TwoByteOnly;
            e.PartFrom = b.Kind->PartFrom;
            e.Slot = b.Kind->Slot;
            e.Routing = r.Routing;
        }
    }
    return heads;
}

EffectImportResult ImportSongEffects(const EffectModelDescriptor& d, ModelEffectRecords& rec, Song& song,
                                     int32_t maxMeasures)
{
    EffectImportRules rules;
    rules.MaxMeasures = maxMeasures;
    return ImportSongEffects(d, rec, song, rules);
}

EffectImportResult ImportSongEffects(const EffectModelDescriptor& d, ModelEffectRecords& rec, Song& song,
                                     const EffectImportRules& rules)
{
    EffectImportResult res;
    const std::vector<EffectMatchHead> heads = EffectMatchTables(d);
    std::vector<int> rememberedType(d.Blocks.size(), 0);
    const bool allButLast = d.Frame->ScanAllButLast;
    const int32_t limit = allButLast ? INT32_MAX : EffectScanLimit(rules.MaxMeasures, song.SourceTimeBase, song.TimeSignature);
    const int parts = d.selectableParts();
    int currentPart = 0;
    const int tracks = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    for (int t = 0; t < tracks; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (e->Position > limit) break;
            if (allButLast && e == trk.TrkLastEvent && e != trk.TrkFirstEvent) break;
            if (e->Command != 0xF0 || e->DType != 2 || e->MType != -1) continue;
            const QByteArray& p = e->Meta;
            for (const EffectMatchHead& h : heads) {
                // A message that ends before its address byte matches nothing.
                if (p.size() <= h.Head.size() || !p.startsWith(h.Head)) continue;
                if (h.SourceOnHeader && res.SourceTrack == -1) res.SourceTrack = t;
                const uint8_t address = uint8_t(p[h.Head.size()]);
                if (address > 0x7F) continue;
                const EffectMatchEntry& m = h.ByAddress[address];
                if (!m.Used) continue;
                if (m.TwoByteOnly && !d.Row->twoByteInsertionType(rememberedType[size_t(m.Block)])) continue;
                int index = m.RecordIndex;
                if (m.PartFrom != EffectPartFrom::Address) {
                    if (m.PartFrom == EffectPartFrom::Select) {
                        // The part is the data byte; a part the model lacks selects nothing.
                        const qsizetype at = h.Head.size() + 1;
                        const int part = p.size() > at ? int(uint8_t(p[at])) : 0x80;
                        if (part >= parts) continue;
                        currentPart = part;
                    }
                    index = m.Record == EffectRecordKind::MotifInsertion ? 2 * currentPart + m.Slot : currentPart;
                }
                PtrMidiEvent* slot = RecordSlot(rec, m.Record, index, m.Role, m.N);
                if (!slot || !*slot) continue;
                if (m.Routing && rules.AlwaysNewRouting) {
                    // The routing comes from the program's settings: the song's is dropped.
                    e->DLength = 0;
                    ++res.Taken;
                    continue;
                }
                // Nothing past Meta is ever sent or written: the length stays within it.
                (*slot)->DLength = std::clamp<int32_t>(e->DLength, 0, int32_t(p.size()));
                (*slot)->Meta = p;
                e->DLength = 0;
                ++res.Taken;
                if (m.StartsSource && res.SourceTrack == -1) res.SourceTrack = t;
                if (m.RemembersType) {
                    // A type message without its data byte counts as type 0.
                    const qsizetype at = h.Head.size() + 1;
                    const int data = p.size() > at ? uint8_t(p[at]) : 0;
                    rememberedType[size_t(m.Block)] = data < 0x80 ? data : 0;
                }
            }
        }
    }
    return res;
}

}  // namespace vlx
