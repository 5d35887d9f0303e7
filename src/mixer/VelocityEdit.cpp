/*
 * Holds two separate velocity controls. The offset functions read and write only the player's
 * Realtime record and leave the song alone. The range editor changes the song: OpenVelocityEditor
 * notes the strip, SetVelocityRange maps each loaded velocity in ValueOrg to a new Value, and
 * VelocityMarks turns the loaded figures into panel positions. ValueOrg is only read, so moving
 * the range again and again adds up no rounding errors.
 */
#include "mixer/VelocityEdit.h"

#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "playback/MidiPlayer.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vlx {

int VelocityOffset(const MixerContext& ctx, int s)
{
    return ctx.Player && s >= 0 && s < 16 ? int(ctx.Player->Realtime[size_t(s)].Velocity) : 0;
}

int SetVelocityOffset(MixerContext& ctx, int s, int offset)
{
    if (!ctx.Player || s < 0 || s > 15)
        return 0;
    const int v = std::clamp(offset, -kMaxVelocityOffset, kMaxVelocityOffset);
    ctx.Player->Realtime[size_t(s)].Velocity = int8_t(v);
    return v;
}

int StepVelocityOffset(MixerContext& ctx, int s, int delta)
{
    // The sum is clamped on storing: a step up from 127 returns 127.
    return SetVelocityOffset(ctx, s, VelocityOffset(ctx, s) + delta);
}

bool VelocityTextAcceptable(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'-' || (c >= u'0' && c <= u'9'); });
}

int VelocityOffsetFromText(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok) {
        // A long row of digits is still a number: it takes the limit of its sign.
        if (text.size() > 1 && VelocityTextAcceptable(text) && text.lastIndexOf(u'-') <= 0)
            return text.startsWith(u'-') ? -kMaxVelocityOffset : kMaxVelocityOffset;
        return 0;
    }
    return int(std::clamp<qlonglong>(v, -kMaxVelocityOffset, kMaxVelocityOffset));
}

// Unlike VelocityOffsetFromText, a number too long to convert gives `current`, not the limit.
int VelocityOffsetFromEntry(const QString& entry, int current)
{
    bool ok = false;
    const qlonglong v = entry.toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(v, -kMaxVelocityOffset, kMaxVelocityOffset)) : current;
}

bool OpenVelocityEditor(MixerContext& ctx, int s)
{
    // Cleared first, so each refusal below leaves the editor closed.
    ctx.mixer.VelocityEditorStrip = -1;
    if (!ctx.song.MidiFileLoaded || s < 0 || s > 15)
        return false;
    const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
    // A drum part's velocities are the kit's levels: it has no range to rescale.
    if (!d.Active || d.DrumPart != 0)
        return false;
    ctx.mixer.VelocityEditorStrip = s;
    return true;
}

bool SetVelocityRange(MixerContext& ctx, int s, int lo, int hi, const std::function<int(int)>& random)
{
    Song& song = ctx.song;
    if (!song.MidiFileLoaded || s < 0 || s > 15)
        return false;
    TNotesVelocity& nv = ctx.mixer.NotesVelocities[size_t(s)];
    // Touching a range mark counts as an edit even when the range stays.
    SongEdit edit(ctx.doc, SongEdit::Values);
    bool moved = false;
    if (lo >= 0 && lo != nv.NewMin) {
        nv.NewMin = std::clamp(lo, 1, 127);
        moved = true;
    }
    if (hi >= 0 && hi != nv.NewMax) {
        nv.NewMax = std::clamp(hi, 1, 127);
        moved = true;
    }
    if (!moved || nv.NoteCount <= 0)
        return false;
    nv.NewRange = nv.NewMax - nv.NewMin;

    // The upper end is left out: a range of 40 to 60 picks 40..59. A range of zero or less picks
    // 0, which gives the new minimum.
    auto pick = [&random](int range) {
        if (range <= 0)
            return 0;
        if (random)
            return std::clamp(random(range), 0, range - 1);
        static thread_local std::minstd_rand gen{std::random_device{}()};
        return int(gen() % unsigned(range));
    };
    const uint8_t status = uint8_t(0x90 + s);
    size_t first = 0, last = 0;
    // Format 0 keeps its notes in track 0. Other formats start at track 1 and stop before
    // NumberOfSourceTracks; a count of 1 or less visits no track.
    if (song.MidiFileFormat == 0) {
        last = std::min<size_t>(1, song.MidiTrack.size());
    } else {
        first = 1;
        last = std::min<size_t>(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
    }
    for (size_t t = first; t < last; ++t)
        for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
            // A note-on of velocity 0 ends a note: it keeps its velocity.
            if (e->Command != status || e->DType != 1 || e->ValueOrg[1] == 0)
                continue;
            int v;
            // When all loaded velocities are equal there is nothing to scale by, and the division
            // below would be by zero.
            if (nv.OrgRange == 0)
                v = nv.NewMin + pick(nv.NewRange);
            else
                v = nv.NewMin + (int(e->ValueOrg[1]) - nv.OrgMin) * nv.NewRange / nv.OrgRange;
            // The lower limit is 1, because a note-on of velocity 0 would end the note instead of
            // starting it.
            e->Value[1] = uint8_t(std::clamp(v, 1, 127));
        }
    return true;
}

TVelocityMarks VelocityMarks(const MixerContext& ctx, int s)
{
    const TNotesVelocity& nv = ctx.mixer.NotesVelocities[size_t(s & 15)];
    TVelocityMarks m;
    m.MaxX = int(std::trunc(nv.OrgMax * 2.03)) + 50;
    m.MinX = int(std::trunc(nv.OrgMin * 2.03)) + 40;
    m.MeanX = int(std::trunc(nv.MeanVelocity * 2.03)) + 40;
    // The mean is hidden when the outer marks are too close. With every note at 64 they stand at
    // 169 and 179, less than the 20 apart that must be exceeded.
    m.MeanVisible = m.MaxX > m.MinX + 20;
    return m;
}

}  // namespace vlx
