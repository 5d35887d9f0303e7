#include "effects/EffectImporter.h"

#include "effects/EffectModels.h"

#include <algorithm>
#include <climits>

namespace vlx {

int32_t EffectScanLimit(int32_t maxMeasures, uint16_t timeBase, const ATimeSign& meters)
{
    if (maxMeasures < 0) return -1;
    // The first meter as the file gives it; 4/4 only where there is no meter
    // at all.
    int64_t numerator = 4, denominator = 4;
    if (!meters.empty()) {
        numerator = meters.front().Numerator;
        denominator = meters.front().Denominator;
    }
    // Each beat of the first meter counts as a quarter note, in an
    // eighth-note meter as half of one; other note values count as quarters
    // (a meter of no beats has measures of no length).
    int64_t limit = int64_t(maxMeasures) * int64_t(timeBase) * numerator;
    if (denominator == 8) limit /= 2;
    return int32_t(std::min<int64_t>(limit, INT32_MAX));
}

namespace {

std::vector<EffectMatchHead> matchTables(const EffectModelDescriptor& d, const EffectTrackOptions* opts)
{
    std::vector<EffectMatchHead> heads;
    for (size_t bi = 0; bi < d.Blocks.size(); ++bi) {
        const EffectBlockInstance& b = d.Blocks[bi];
        if (opts && (!b.built(*opts) || !opts->allows(b.Kind->ImportedWith))) continue;
        auto it = std::find_if(heads.begin(), heads.end(), [&](const EffectMatchHead& h) { return h.Head == b.Head; });
        if (it == heads.end()) {
            heads.push_back(EffectMatchHead{b.Head});
            it = heads.end() - 1;
        }
        it->SourceOnHeader = it->SourceOnHeader || b.Kind->SourceOnHeader;
        for (const EffectTemplateRow& r : b.Kind->Rows) {
            it->Whole = it->Whole || r.NoAddress;
            EffectMatchEntry& e = it->ByAddress[r.NoAddress ? 0 : r.Address & 0x7F];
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
            e.IntoLoadCopy = b.Kind->IntoLoadCopies;
            e.Switch = r.Switch;
            e.OnlyIntoOff = r.OnlyIntoOff;
            e.Drop = r.Drop;
        }
    }
    return heads;
}

bool isSysex(const TypMidiEvent* e) { return e->Command == 0xF0 && e->DType == 2 && e->MType == -1; }

// The TrackIndex of a block record that has one; null for the others.
int32_t* recordTrackIndex(ModelEffectRecords& r, EffectRecordKind kind, int index)
{
    switch (kind) {
    case EffectRecordKind::Reverb: return &r.Reverb.TrackIndex;
    case EffectRecordKind::Chorus: return &r.Chorus.TrackIndex;
    case EffectRecordKind::Variation: return &r.Variation.TrackIndex;
    case EffectRecordKind::Insertion:
        return index >= 0 && index < int(r.DSP.size()) ? &r.DSP[size_t(index)].TrackIndex : nullptr;
    case EffectRecordKind::MasterEQ: return &r.MasterEQ.TrackIndex;
    default: return nullptr;
    }
}

// The switch list as one import fills it.
struct SwitchCollector {
    VocalLoadCopies* Loads = nullptr;
    PtrMidiEvent* FirstCopy = nullptr;   // the switch row's load copy
    static constexpr int kMax = 20;

    // One on/off message; `intoCopy`: the first also fills the load copy.
    void take(PtrMidiEvent e, bool intoCopy)
    {
        if (!Loads || Loads->Switches.size() < size_t(kMax)) return;
        if (intoCopy && Loads->SwitchCount == 0 && FirstCopy && *FirstCopy) {
            (*FirstCopy)->DLength = std::clamp<int32_t>(e->DLength, 0, int32_t(e->Meta.size()));
            (*FirstCopy)->Meta = e->Meta;
        }
        if (Loads->SwitchCount >= kMax) return;
        PtrMidiEvent w = Loads->Switches[size_t(Loads->SwitchCount)];
        if (!w) return;
        w->DLength = std::clamp<int32_t>(e->DLength, 0, int32_t(e->Meta.size()));
        w->Meta = e->Meta;
        w->Position = e->Position;
        ++Loads->SwitchCount;
        e->DLength = 0;
    }
};

}  // namespace

std::vector<EffectMatchHead> EffectMatchTables(const EffectModelDescriptor& d) { return matchTables(d, nullptr); }

std::vector<EffectMatchHead> EffectMatchTables(const EffectModelDescriptor& d, const EffectTrackOptions& opts)
{
    return matchTables(d, &opts);
}

EffectImportResult ImportSongEffects(const EffectModelDescriptor& d, ModelEffectRecords& rec, Song& song,
                                     int32_t maxMeasures, const EffectTrackOptions& opts, VocalLoadCopies* loads)
{
    EffectImportRules rules;
    rules.MaxMeasures = maxMeasures;
    rules.Track = opts;
    rules.Loads = loads;
    return ImportSongEffects(d, rec, song, rules);
}

EffectImportResult ImportSongEffects(const EffectModelDescriptor& d, ModelEffectRecords& rec, Song& song,
                                     const EffectImportRules& rules)
{
    using Last = EffectModelDesc::LastEventScan;
    const EffectTrackOptions& opts = rules.Track;
    VocalLoadCopies* const loads = rules.Loads;
    EffectImportResult res;
    const std::vector<EffectMatchHead> heads = EffectMatchTables(d, opts);
    std::vector<std::pair<int, int>> rememberedType(d.Blocks.size(), {0, 0});
    // A frame that scans the whole song reads every event of a track but its
    // last (a track's only event is read); else the first measures.
    const bool allButLast = d.Frame->ScanAllButLast;
    const int32_t limit =
        allButLast ? INT32_MAX : EffectScanLimit(rules.MaxMeasures, song.SourceTimeBase, song.TimeSignature);
    const int tracks = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    const int parts = d.selectableParts();
    int currentPart = 0;

    // The switch messages: the head and address of the switch row, if any.
    const EffectMatchHead* switchHead = nullptr;
    int switchAddress = -1;
    for (const EffectMatchHead& h : heads)
        for (int a = 0; a < 128 && !switchHead; ++a)
            if (h.ByAddress[size_t(a)].Used && h.ByAddress[size_t(a)].Switch) {
                switchHead = &h;
                switchAddress = a;
            }
    SwitchCollector switches;
    if (switchHead && loads) {
        switches.Loads = loads;
        const EffectMatchEntry& m = switchHead->ByAddress[size_t(switchAddress)];
        switches.FirstCopy = RecordSlot(loads->Load, m.Record, m.RecordIndex, m.Role, m.N);
    }
    auto isSwitch = [&](const TypMidiEvent* e) {
        if (!switchHead || !isSysex(e)) return false;
        const QByteArray& p = e->Meta;
        return p.size() > switchHead->Head.size() && p.startsWith(switchHead->Head) &&
               uint8_t(p[switchHead->Head.size()]) == switchAddress;
    };
    PtrMidiEvent lastSwitch = nullptr;
    int lastSwitchTrack = -1;
    // Templates that hold a message of another form of their address: a later
    // message of that form replaces it (the song's last value is the one the
    // keyboard ends up with), the usual form replaces both.
    std::vector<const TypMidiEvent*> fromOtherForm;

    // Whether a walk that started at `from` looks at `e`: a track's last event
    // only as the model says (the end of track, as a rule).
    const Last lastRule = allButLast ? Last::Alone : d.Row->ScanLastEvent;
    auto examined = [&](const TypMidiEvent* e, const TypMidiEvent* from) {
        if (e->NextEvent) return true;
        return lastRule == Last::Always || (lastRule == Last::Alone && e == from);
    };

    auto takeOver = [&](PtrMidiEvent e, int t) {
        const QByteArray& p = e->Meta;
        for (const EffectMatchHead& h : heads) {
            // A message that ends before its address byte matches nothing.
            if (p.size() <= h.Head.size() || !p.startsWith(h.Head)) continue;
            if (h.SourceOnHeader && res.SourceTrack == -1) res.SourceTrack = t;
            const uint8_t address = h.Whole ? 0 : uint8_t(p[h.Head.size()]);
            if (address > 0x7F) continue;
            const EffectMatchEntry& m = h.ByAddress[address];
            if (!m.Used) continue;
            if (m.Drop) {
                e->DLength = 0;
                ++res.Taken;
                continue;
            }
            if (m.Switch) {
                lastSwitch = e;
                lastSwitchTrack = t;
                switches.take(e, true);
                continue;
            }
            const auto [msb, lsb] = rememberedType[size_t(m.Block)];
            if (m.TwoByteOnly && !IsTwoByteInsertionType(*d.Row, msb, lsb)) continue;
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
            ModelEffectRecords* target = m.IntoLoadCopy ? (loads ? &loads->Load : nullptr) : &rec;
            if (!target) continue;
            PtrMidiEvent* slot = RecordSlot(*target, m.Record, index, m.Role, m.N);
            if (!slot || !*slot) continue;
            if (m.Routing && rules.AlwaysNewRouting) {
                // The routing comes from the program's settings: the song's is dropped.
                e->DLength = 0;
                ++res.Taken;
                continue;
            }
            // Another form of an address fills its template only while that is
            // off or holds the same form.
            const auto other = std::find(fromOtherForm.begin(), fromOtherForm.end(), *slot);
            if (!m.OnlyIntoOff || (*slot)->DLength == 0 || other != fromOtherForm.end()) {
                // Nothing past Meta is ever sent or written: the length stays within it.
                (*slot)->DLength = std::clamp<int32_t>(e->DLength, 0, int32_t(p.size()));
                (*slot)->Meta = p;
                if (m.OnlyIntoOff && other == fromOtherForm.end()) fromOtherForm.push_back(*slot);
                if (!m.OnlyIntoOff && other != fromOtherForm.end()) fromOtherForm.erase(other);
            }
            e->DLength = 0;
            ++res.Taken;
            if (m.StartsSource && res.SourceTrack == -1) res.SourceTrack = t;
            if (m.Role == EffectRole::FxType && d.Row->MarksTakenTypes && !m.IntoLoadCopy)
                if (int32_t* ti = recordTrackIndex(rec, m.Record, index)) *ti = -2;
            if (m.RemembersType) {
                // A data byte the message lacks counts as 0. The end mark F7
                // where the LSB should be is an LSB past every LSB limit of
                // the two-byte rule (read as the highest one, 127), so a type
                // of one data byte is no type whose LSB is below 32.
                const qsizetype at = h.Head.size() + 1;
                const int hi = p.size() > at ? uint8_t(p[at]) : 0;
                const int lo = p.size() > at + 1 ? uint8_t(p[at + 1]) : 0;
                rememberedType[size_t(m.Block)] = {hi < 0x80 ? hi : 0, std::min(lo, 0x7F)};
            }
        }
    };

    for (int t = 0; t < tracks; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore && !d.Row->ScanIgnoredTracks) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (e->Position > limit) break;
            if (!examined(e, trk.TrkFirstEvent)) break;
            if (isSysex(e)) takeOver(e, t);
        }
    }

    // The switch collection goes on past the limit.
    if (switchHead && loads && opts.VocalHarmony) {
        auto walk = [&](PtrMidiEvent from, bool intoCopy) {
            for (PtrMidiEvent e = from; e; e = e->NextEvent) {
                if (!examined(e, from)) break;
                if (isSwitch(e)) switches.take(e, intoCopy);
            }
        };
        if (lastSwitch) {
            // The rest of its track; nothing when it was the track's last event.
            if (lastSwitch->NextEvent) walk(lastSwitch->NextEvent, false);
        } else if (res.SourceTrack == -1) {
            for (int t = 0; t < tracks && loads->SwitchCount == 0; ++t) walk(song.MidiTrack[size_t(t)].TrkFirstEvent, true);
        } else if (res.SourceTrack < tracks) {
            walk(song.MidiTrack[size_t(res.SourceTrack)].TrkFirstEvent, true);
        }
    }
    (void)lastSwitchTrack;
    return res;
}

void CarryLoadCopiesIntoTemplates(const EffectModelDescriptor& d, ModelEffectRecords& rec, VocalLoadCopies& loads)
{
    for (const EffectBlockInstance& b : d.Blocks) {
        if (!b.Kind->IntoLoadCopies) continue;
        for (const EffectTemplateRow& r : b.Kind->Rows) {
            if (r.ImportOnly) continue;
            PtrMidiEvent* copy = RecordSlot(loads.Load, b.Kind->Record, b.RecordIndex, r.Role, r.N);
            PtrMidiEvent* tmpl = RecordSlot(rec, b.Kind->Record, b.RecordIndex, r.Role, r.N);
            if (!copy || !*copy || !tmpl || !*tmpl || (*copy)->DLength <= 0) continue;
            (*tmpl)->Meta = (*copy)->Meta;
            (*tmpl)->DLength = (*copy)->DLength;
        }
    }
}

}  // namespace vlx
