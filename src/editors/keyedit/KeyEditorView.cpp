#include "editors/keyedit/KeyEditorView.h"

#include "core/Song.h"
#include "core/TempoMap.h"
#include "core/Track.h"

#include <algorithm>
#include <limits>

namespace vlx {

namespace {

const TTimeZone* zoneAt(const ATimeZone& zones, int pos)
{
    if (zones.empty()) return nullptr;
    for (size_t i = 0; i + 1 < zones.size(); ++i)
        if (zones[i].SongPosition <= pos && pos < zones[i + 1].SongPosition) return &zones[i];
    return &zones.back();
}

// Beat kind and beat length in ticks of a meter.
int beatKindOf(int denominator) { return denominator == 2 ? 1 : denominator == 8 ? 3 : 2; }

int beatTicks(int kind, int tb) { return kind == 1 ? 2 * tb : kind == 3 ? tb / 2 : tb; }

int beatPixels(int kind, int qnWidth) { return kind == 1 ? qnWidth * 2 : kind == 3 ? qnWidth / 2 : qnWidth; }

}  // namespace

OctaveRange OctaveRangeFor(int t)
{
    struct Row {
        int from, to, value, max;
    };
    static const Row rows[] = {{10, 16, 5, 10}, {17, 26, 4, 9}, {27, 36, 4, 8}, {37, 46, 3, 7}, {47, 56, 3, 6},
                               {57, 66, 3, 5},  {67, 76, 2, 4}, {77, 86, 2, 3}, {87, 96, 1, 2}};
    for (const Row& r : rows)
        if (t >= r.from && t <= r.to) return {r.value, r.max};
    return {1, 1};
}

int ZoomInStep(int q)
{
    if (q >= 384) return q;
    return q + (q < 40 ? 2 : q < 120 ? 4 : 8);
}

int ZoomOutStep(int q)
{
    if (q < 13) return q;
    return q - (q < 40 ? 2 : q < 120 ? 4 : 8);
}

int ZoomVerticalStep(int h, bool larger)
{
    if (larger) return h <= 32 ? h + 4 : h;
    return h >= 16 ? h - 4 : h;
}

const std::array<const char*, 12>& RasterItems()
{
    static const std::array<const char*, 12> items = {" ----- ", "Q 1/4",  "Q 1/8",  "Q 1/16", "Q 1/32", "Q 1/64",
                                                      "Q 1/128", "T 1/8", "T 1/16", "T 1/32", "T 1/64", "T 1/128"};
    return items;
}

int RasterStepTicks(int index, int tb)
{
    static const int divisors[12] = {1, 1, 2, 4, 8, 16, 32, 3, 6, 12, 24, 48};
    const int i = std::clamp(index, 0, 11);
    return std::max(1, tb / divisors[i]);
}

int BlackKeyOffset(int whiteKeyIndex)
{
    static const int offsets[7] = {-1, 1, 0, -1, 0, 1, 0};
    return offsets[((whiteKeyIndex % 7) + 7) % 7];
}

int RowAdjustFor(int pitchClass, int h)
{
    static const int table[12][7] = {
        {1, 0, 1, 0, -1, -2, -3},    // C
        {1, 1, 1, 1, 1, 1, 1},       // C sharp
        {1, 1, 2, 2, 2, 2, 2},       // D
        {1, 1, -1, -1, -1, -1, -1},  // D sharp
        {1, 1, 0, 0, 0, 0, 0},       // E
        {2, 1, -1, -2, -3, -4, -5},  // F
        {2, 2, 0, 0, 0, 0, 0},       // F sharp
        {2, 2, 2, 2, 2, 2, 2},       // G
        {1, 1, -1, -1, -1, -1, -1},  // G sharp
        {1, 1, 1, 1, 1, 1, 1},       // A
        {0, 0, -2, -2, -2, -2, -2},  // A sharp
        {0, 0, 0, 0, 0, 0, 0},       // B
    };
    const int col = h == 12 ? 0 : h == 16 ? 1 : h == 20 ? 2 : h == 24 ? 3 : h == 28 ? 4 : h == 32 ? 5 : 6;
    return table[((pitchClass % 12) + 12) % 12][col];
}

EditedTrack EditedTrackOf(const Song& song, int track)
{
    EditedTrack e;
    if (song.MidiTrack.empty()) return e;
    if (song.MidiFileFormat == 0) {
        e.trackIndex = 0;
        e.strip = track >= 1 && track <= 16 ? track - 1 : -1;
    } else {
        if (track < 0 || track >= int(song.MidiTrack.size())) return e;
        e.trackIndex = track;
        const int idx = song.MidiTrack[size_t(track)].TrkMidiIndex;
        e.strip = idx >= 0 && idx <= 15 ? idx : -1;
    }
    e.channel = e.strip >= 0 ? e.strip : 0;
    e.midiChannel = e.strip >= 0 ? song.MidiData[size_t(e.strip)].MidiChannel & 0x0F : 0;
    return e;
}

std::pair<int, int> NoteSpanOf(const Song& song, const EditedTrack& e)
{
    int lo = -1, hi = -1;
    if (e.trackIndex < 0 || e.trackIndex >= int(song.MidiTrack.size())) return {lo, hi};
    for (PtrMidiEvent ev = song.MidiTrack[size_t(e.trackIndex)].TrkFirstEvent; ev; ev = ev->NextEvent) {
        if (!ev->isChannelMessage() || ev->kind() != 0x90 || ev->DLength < 2 || ev->Value[1] == 0) continue;
        if (song.MidiFileFormat == 0 && ev->channel() != e.channel) continue;
        const int key = ev->Value[0] & 0x7F;
        lo = lo < 0 ? key : std::min(lo, key);
        hi = std::max(hi, key);
    }
    return {lo, hi};
}

int OpeningOctave(int lowest, int highest, int shownOctaves, int max, int fallback)
{
    if (max < 0) return 0;
    if (lowest < 0 || highest < lowest) return std::clamp(fallback, 0, max);
    const int shown = std::max(shownOctaves, 1);
    return std::clamp((lowest + highest) / 2 / 12 - shown / 2, 0, max);
}

KeyEditorView::KeyEditorView()
{
    fBarMap.reserve(600);
    fNoteMap.reserve(4096);
    fCtrlMap.reserve(4096);
    m_selectedCounts.assign(128, 0);
}

int KeyEditorView::OctaveTenths() const
{
    const int denom = WhiteNoteHeight * 7;
    return denom > 0 ? (NoteAreaHeight() * 10) / denom : 0;
}

void KeyEditorView::BuildBarMap(const Song& song)
{
    fBarMap.clear();
    const int tb = TimeBaseOf(song);
    const ATimeZone& zones = *song.TimeZone;
    int pos = std::max(fLeftPosition, 0);
    int x = 0;
    int lastBarTicks = 4 * tb;
    while (PanelWidth > x) {
        const TTimeZone* z = zoneAt(zones, pos);
        int kind = beatKindOf(z ? z->TS_Denominator : 4);
        int beats = z ? z->TS_Numerator : 4;
        // A meter without beats, or beats shorter than a tick or a pixel,
        // counts as 4/4 as it does for the tempo map: the bars must advance.
        if (beats <= 0 || beatTicks(kind, tb) <= 0 || beatPixels(kind, QNWidth) <= 0) {
            kind = 2;
            beats = 4;
        }
        TBarMapRec bar{x, pos, kind, beats, beatPixels(kind, QNWidth)};
        fBarMap.push_back(bar);
        lastBarTicks = beats * beatTicks(kind, tb);
        const int width = beats * bar.BeatWidth;
        if (width <= 0 || lastBarTicks <= 0) break;  // a zero zoom or resolution
        x += width;
        pos += lastBarTicks;
    }
    fEndPosition = pos + std::max(lastBarTicks, 0);
    fLastFullBarPosition = fBarMap.empty() ? int(PanelWidth) : fBarMap.back().PixX;
    BuildKeyRowMap();
}

void KeyEditorView::BuildKeyRowMap()
{
    for (TKeyRowRec& r : KeyRowMap) r = TKeyRowRec{};
    const int b = std::clamp(VertScrollValue, 0, 10);
    const int W = WhiteNoteHeight;
    int bh = W * 3 / 5;
    if (bh % 2 == 0) ++bh;
    const int H = NoteAreaHeight();
    auto set = [&](int entry, int rowY) {
        if (entry < 0 || entry > 128) return;
        KeyRowMap[size_t(entry)].RowY = rowY;
        KeyRowMap[size_t(entry)].RowAdjust = entry == 128 ? 0 : RowAdjustFor(entry % 12, W);
    };
    set(12 * b, H - 1);
    int d = H - W - 1;
    int w = 7 * b;
    int k = 0;  // C D E F G A B as 0..6
    int p = 12 * b;
    if (W <= 0) return;
    while (d > 0) {
        if (w < 74) {
            if (k == 2 || k == 6) {  // E, B: no black key above
                set(p + 1, d);
                p += 1;
            } else {
                const int f = d - bh / 2 - BlackKeyOffset(k);
                set(p + 1, f + bh);
                set(p + 2, f);
                p += 2;
            }
        }
        d -= W;
        k = (k + 1) % 7;
        ++w;
        if (w == 75) {
            set(p + 1, d + W + 1);
            break;
        }
    }
}

void KeyEditorView::BuildNoteMaps(const Song& song, const EditedTrack& edited, std::optional<uint64_t> edits,
                                  const SongDocument* doc)
{
    fNoteMap.clear();
    fCtrlMap.clear();
    fSelectedNoteIdx = fSelectedNoteOrg = -1;
    if (!song.MidiFileLoaded || edited.trackIndex < 0 || edited.trackIndex >= int(song.MidiTrack.size())) return;
    std::fill(m_selectedCounts.begin(), m_selectedCounts.end(), 0);
    const TMyTrack& trk = song.MidiTrack[size_t(edited.trackIndex)];
    const int tb = TimeBaseOf(song);
    const uint8_t noteOn = uint8_t(0x90 | edited.channel);
    auto shownNoteOn = [&](PtrMidiEvent e) { return e->isActive() && e->Command == noteOn && e->Value[1] > 0; };
    auto enterNote = [&](PtrMidiEvent e) {
        TNoteMapRec r;
        r.X1 = SongPosToPix(e->Position, tb);
        r.X2 = SongPosToPix(e->NoteOffEvent ? e->NoteOffEvent->Position : song.MaxSongPosition, tb);
        if (r.X2 < r.X1 + 5) r.X2 = r.X1 + 5;
        r.Y = RowEdge(e->Value[0] & 0x7F);
        r.NoteOnEvent = e;
        r.Selected = e->Selected;
        if (e->Selected) ++m_selectedCounts[size_t(e->Value[0] & 0x7F)];
        fNoteMap.push_back(r);
    };
    // Notes that began before the view and still sound at its left edge.
    auto reaches = [&](PtrMidiEvent e) {
        return shownNoteOn(e) && (!e->NoteOffEvent || e->NoteOffEvent->Position > fLeftPosition);
    };
    PtrMidiEvent e = trk.TrkFirstEvent;
    if (edits) {
        // Indexes of tracks the song no longer has let go of their memory.
        std::erase_if(m_indexes, [&](const auto& kept) { return kept.first >= int(song.MidiTrack.size()); });
        NoteReachIndex& index = m_indexes[edited.trackIndex];
        index.Follow(trk, *edits, doc, edited.trackIndex);
        m_reaching.clear();
        index.Reaching(fLeftPosition, m_reaching);
        for (PtrMidiEvent n : m_reaching)
            if (reaches(n)) enterNote(n);
        e = index.FirstFrom(fLeftPosition);
    } else {
        for (; e && e->Position < fLeftPosition; e = e->NextEvent)
            if (reaches(e)) enterNote(e);
    }
    const uint8_t pitchBend = uint8_t(0xE0 | edited.channel);
    const uint8_t control = uint8_t(0xB0 | edited.channel);
    for (; e && e->NextEvent && e->Position <= fEndPosition; e = e->NextEvent) {
        if (shownNoteOn(e)) {
            enterNote(e);
            continue;
        }
        if (!e->isActive() || fControllerIndex == 0) continue;
        const bool inLane = fControllerIndex == 128 ? e->Command == pitchBend
                                                     : e->Command == control && e->Value[0] == fCtrlValue;
        if (!inLane) continue;
        fCtrlMap.push_back({SongPosToPix(e->Position, tb), e->Value[1], e, false, e->Selected});
    }
    int best = 0;
    for (int n = 0; n < 128; ++n)
        if (m_selectedCounts[size_t(n)] > best) {
            best = m_selectedCounts[size_t(n)];
            fSelectedNoteIdx = fSelectedNoteOrg = n;
        }
}

int KeyEditorView::barIndexForPix(int x) const
{
    int i = 0;
    const int n = int(fBarMap.size());
    while (i < n - 1 && x >= fBarMap[size_t(i + 1)].PixX) ++i;
    return i;
}

int KeyEditorView::PixToSongPos(int x, int tb) const
{
    if (fBarMap.empty()) return 0;
    const TBarMapRec& bar = fBarMap[size_t(barIndexForPix(x))];
    if (bar.BeatWidth <= 0) return bar.SongPos;
    // Half-note beats hold twice the ticks of their pixels, eighth-note beats
    // half; scaled before the division so no precision is lost.
    const int64_t num = int64_t(x - bar.PixX) * tb * (bar.BeatKind == 1 ? 2 : 1);
    const int64_t v = num / (int64_t(bar.BeatWidth) * (bar.BeatKind == 3 ? 2 : 1));
    return int(bar.SongPos + v);
}

int KeyEditorView::SongPosToPix(int tick, int tb) const
{
    if (fBarMap.empty() || tb <= 0) return 0;
    // The last bar that begins before the tick (the first when none does);
    // bars begin ever later, so a binary search finds it.
    const auto later = std::lower_bound(fBarMap.begin() + 1, fBarMap.end(), tick,
                                        [](const TBarMapRec& b, int t) { return b.SongPos < t; });
    const TBarMapRec& bar = *(later - 1);
    const int64_t num = (int64_t(tick) - bar.SongPos) * bar.BeatWidth * (bar.BeatKind == 3 ? 2 : 1);
    const int64_t v = num / (int64_t(tb) * (bar.BeatKind == 1 ? 2 : 1));
    // Far beyond the panel (a note held to the end of a very long song at a
    // wide zoom) the pixel stays far to the right instead of wrapping around.
    constexpr int64_t kFar = int64_t(1) << 30;
    return int(std::clamp<int64_t>(bar.PixX + v, -kFar, kFar));
}

bool KeyEditorView::PixToBarBeatTick(int x, int tb, int& bar, int& beat, int& tick) const
{
    if (fBarMap.empty() || tb <= 0) return false;
    const int i = barIndexForPix(x);
    const TBarMapRec& b = fBarMap[size_t(i)];
    if (b.BeatWidth <= 0) return false;
    beat = (x - b.PixX) / b.BeatWidth;
    int64_t t = (int64_t(x - b.PixX) * tb / b.BeatWidth) % tb;
    if (b.BeatKind == 1) t *= 2;
    else if (b.BeatKind == 3) t /= 2;
    tick = int(t);
    bar = i + HorizScrollValue + 1;
    return true;
}

int KeyEditorView::PixToNote(int y) const
{
    if (y < RowEdge(128)) return -1;
    for (int n = 0; n < 128; ++n)
        if (RowShown(n) && y <= RowEdge(n) && y > RowEdge(n + 1)) return n;
    int lowest = -1;
    for (int n = 0; n < 128; ++n)
        if (RowShown(n) && (lowest < 0 || RowEdge(n) > RowEdge(lowest))) lowest = n;
    return lowest >= 0 && y > RowEdge(lowest) ? lowest : -1;
}

void KeyEditorView::SnapToNoteRow(int& y) const
{
    if (y < RowEdge(127)) {
        y = RowEdge(127);
        return;
    }
    for (int n = 0; n < 128; ++n) {
        if (!RowShown(n) || !(y <= RowEdge(n) && y > RowEdge(n + 1))) continue;
        const int h = RowEdge(n) - RowEdge(n + 1);
        const int d = RowEdge(n) - y;
        y = d <= h / 2 ? RowEdge(n) : RowEdge(n + 1);
        return;
    }
    y = CtrlLaneBottom() - fControllerHeight - 1;
}

void KeyEditorView::snap(int& x, int tb, int index) const
{
    int t = PixToSongPos(x, tb);
    const int s = RasterStepTicks(index, tb);
    const int r = t % s;
    t = r < s / 2 ? t - r : t - r + s;
    x = SongPosToPix(t, tb);
}

bool KeyEditorView::SetLeftPosition(const Song& song, int value)
{
    value = std::max(value, 0);
    if (value == fLeftPosition) return false;
    const int tb = TimeBaseOf(song);
    const ATimeZone& zones = *song.TimeZone;
    const TTimeZone* z = zoneAt(zones, value);
    if (!z) {
        fLeftPosition = value;
        return true;
    }
    // Bars run in the zone's meter, as the bar map draws them.
    int kind = beatKindOf(z->TS_Denominator);
    int beats = z->TS_Numerator;
    if (beats <= 0 || beatTicks(kind, tb) <= 0) {
        kind = 2;
        beats = 4;
    }
    const int64_t barLen = int64_t(beats) * beatTicks(kind, tb);
    // A zone need not begin on a bar line (a tempo change on the second beat
    // is common): its bars are counted from the start of the measure that
    // holds the zone's first tick, the same measure the position texts give it.
    const ZoneMeter m = MeterOfZone(*z, tb);
    const int64_t anchor =
        int64_t(z->SongPosition) - (int64_t(std::max<int>(z->Beat, 1) - 1) * m.BeatLength + z->Ticks);
    const int64_t bars = (int64_t(value) - anchor) / barLen;
    const int64_t left = anchor + bars * barLen;
    fLeftPosition = int(std::clamp<int64_t>(left, 0, value));
    fLeftStartBar = int(std::clamp<int64_t>(int64_t(z->Measure) + bars, 1, std::numeric_limits<int>::max()));
    HorizScrollValue = fLeftStartBar - 1;
    return true;
}

}  // namespace vlx
