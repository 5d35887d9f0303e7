#include "tools/RangeBoundary.h"

#include "core/Lang.h"
#include "core/NotePairing.h"
#include "core/SongDocument.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "playback/Lyrics.h"
#include "playback/LyricTranspose.h"
#include "playback/XFChords.h"

namespace vlx {

namespace {

int toInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
}

}  // namespace

std::optional<RangeBoundary> ConvertRangePosition(const Song& song, const QString& measure, const QString& beat)
{
    return ConvertRangePosition(song, toInt(measure), toInt(beat));
}

std::optional<RangeBoundary> ConvertRangePosition(const Song& song, int measure, int beat)
{
    // Beat 0 counts back to the last beat of the measure before, so 5:00 is
    // 4:04 in 4/4; measure 0 and 1:00 would lie before the song's start. A
    // beat above 256 is no beat of any meter a file can hold.
    if (measure < 1 || beat < 0 || beat > kMaxRangeBeat || (measure == 1 && beat == 0)) return std::nullopt;
    RangeBoundary b;
    if (measure == 1 && beat == 1) {
        b.SongStart = true;
        return b;
    }
    const std::shared_ptr<const ATimeZone> zonesPtr = song.TimeZone;
    const ATimeZone& zones = *zonesPtr;
    const int last = song.TimeZoneElements - 1;
    // At or after the song end: compared as (measure, beat, tick) against
    // the end's position, which the tempo map keeps.
    const auto key = [](int64_t m, int64_t bt, int64_t t) { return (m * 1000 + bt) * 100000 + t; };
    const int64_t k = key(measure, beat, 0);
    if (last < 0 || size_t(last) + 1 >= zones.size() ||
        k >= key(song.MaxSongPositionMeasure, song.MaxSongPositionBeat, song.MaxSongPositionTicks)) {
        b.SongEnd = true;
        b.Ticks = song.MaxSongPosition;
        b.TimeMs = song.MaxSongPositionTime;
        return b;
    }
    // The zone holding the position: the last one that starts at or before it.
    int z = 0;
    for (int i = 0; i <= last; ++i) {
        const TTimeZone& zi = zones[size_t(i)];
        if (key(zi.Measure, zi.Beat, zi.Ticks) <= k) z = i;
        else break;
    }
    const TTimeZone& zone = zones[size_t(z)];
    const int tb = TimeBaseOf(song);
    const ZoneMeter meter = MeterOfZone(zone, tb);
    const int64_t beats = int64_t(measure - zone.Measure) * meter.Numerator + beat - zone.Beat;
    const int64_t ticks = int64_t(zone.SongPosition) + beats * meter.BeatLength - zone.Ticks;
    if (ticks >= song.MaxSongPosition) {
        b.SongEnd = true;
        b.Ticks = song.MaxSongPosition;
        b.TimeMs = song.MaxSongPositionTime;
        return b;
    }
    b.Ticks = int32_t(std::max<int64_t>(0, ticks));
    b.TimeMs = TimeAtTick(zones, b.Ticks);
    return b;
}

bool RangePositionTexts(const Song& song, int32_t timeMs, QString& measure, QString& beat)
{
    int32_t m = 0, b = 0;
    if (!GetMeasureBeatFromTime(song, timeMs, m, b)) return false;
    measure = QString::number(m);
    beat = QString::number(b).rightJustified(2, QLatin1Char('0'));
    return true;
}

QString RangeEntryMessage(RangeField field, bool copyWording, bool german)
{
    if (copyWording) {
        switch (field) {
        case RangeField::From:
            return tr2(german, "Bitte geben Sie im \"Von\"-Feld den Takt und den Schlag ein.",
                       "Please enter measure and beat into the \"From\" field.");
        case RangeField::To:
            return tr2(german, "Bitte geben Sie im \"Bis\"-Feld den Takt und den Schlag ein.",
                       "Please enter measure and beat into the \"End\" field.");
        case RangeField::Dest:
            return tr2(german, "Bitte geben Sie im \"Nach\"-Feld den Takt und den Schlag ein.",
                       "Please enter measure and beat into the \"To\" field.");
        }
    }
    if (field == RangeField::From)
        return tr2(german, "Bitte geben Sie im \"Vom\"-Feld den Takt und den Schlag ein, zB. \"8:04\", \"16:01\".",
                   "Please enter measure and beat into the \"From\" field, e.g. \"8:04\", \"16:01\".");
    return tr2(german, "Bitte geben Sie im \"Bis\"-Feld den Takt und den Schlag ein, zB. \"8:04\", \"16:01\".",
               "Please enter measure and beat into the \"End\" field, e.g. \"8:04\", \"16:01\".");
}

QString RangeCalcErrorMessage(RangeField field, bool german)
{
    if (field == RangeField::From)
        return tr2(german, "Fehler beim Berechnen der \"Von\"-Position.", "Error calculating the \"from\" position");
    return tr2(german, "Fehler beim Berechnen der \"Bis\"-Position.", "Error calculating the \"to\" position");
}

QString RangeBeyondEndMessage(RangeField field, int songEndMeasure, bool german)
{
    const QString m = QString::number(songEndMeasure);
    switch (field) {
    case RangeField::From:
        return tr2(german, "\"Von-Position\" muss kleiner als \"Ende des Songs = " + m + "\" sein!",
                   "\"Start-Position\" must be smaller than \"End of song = " + m + "\"!");
    case RangeField::To:
        return tr2(german, "\"Bis-Position\" muss kleiner als \"Ende des Songs = " + m + "\" sein!",
                   "\"End-Position\" must be smaller than \"End of song = " + m + "\"!");
    case RangeField::Dest:
        break;
    }
    return tr2(german, "\"Nach-Position\" muss kleiner als \"Ende des Songs = " + m + "\" sein!",
               "\"To-Position\" must be smaller than \"End of song = " + m + "\"!");
}

QString RangeOrderMessage(bool german)
{
    return tr2(german, "\"Von-Position\" muss kleiner als \"Bis-Position\" sein!",
               "\"Start-Position\" must be smaller than \"End-Position\"!");
}

QString RangeTooLowMessage(RangeField field, bool german)
{
    if (field == RangeField::Dest)
        return tr2(german, "Die \"Nach\"-Position ist zu klein!", "The \"To\" position is too low!");
    return tr2(german, "Die \"Von\"-Position ist zu klein!", "The \"From\" position is too low!");
}

bool IsNoteOnEvent(const TypMidiEvent& e)
{
    return e.DType == 1 && (e.Command & 0xF0) == 0x90 && e.Value[1] > 0;
}

bool IsNoteOffEvent(const TypMidiEvent& e)
{
    return e.DType == 1 && ((e.Command & 0xF0) == 0x80 || ((e.Command & 0xF0) == 0x90 && e.Value[1] == 0));
}

void NoteWarnings::warn(const QString& text)
{
    if (!Show || !Ctx) return;
    if (!Ctx->ask(text)) Show = false;
}

QString DoubleNoteOnText(bool german)
{
    return tr2(german, "Doppelte NoteOn gefunden ...\nSoll diese Fehlermeldung weiterhin gezeigt werden?",
               "Double NoteOn found ...\nContinue to show this error message?");
}

QString DoubleNoteOffText(bool german)
{
    return tr2(german, "Doppelte NoteOff gefunden ...\nSoll diese Fehlermeldung weiterhin gezeigt werden?",
               "Double NoteOff found ...\nContinue to show this error message?");
}

QString MissingNoteOnText(bool german)
{
    return tr2(german, "Fehlende NoteOn gefunden ...\nSoll diese Fehlermeldung weiterhin gezeigt werden?",
               "Missing NoteOn found ...\nContinue to show this error message?");
}

PtrMidiEvent WalkToBoundary(const TMyTrack& trk, int32_t limit, NoteTable& open, NoteWarnings& warnings)
{
    const bool german = warnings.Ctx && warnings.Ctx->GermanLanguage;
    PtrMidiEvent p = trk.TrkFirstEvent;
    if (!p) return nullptr;
    while (p->Position < limit && p->NextEvent) {
        if (IsNoteOffEvent(*p)) {
            OpenNote& n = open[size_t(NoteIndex(*p))];
            if (n.Open) n = OpenNote{};
            else warnings.warn(DoubleNoteOffText(german));
        } else if (IsNoteOnEvent(*p)) {
            OpenNote& n = open[size_t(NoteIndex(*p))];
            if (!n.Open) {
                n.Open = true;
                n.OnTick = p->Position;
                n.On = p;
                n.Value[0] = p->Value[0];
                n.Value[1] = p->Value[1];
                n.ValueOrg[0] = p->ValueOrg[0];
                n.ValueOrg[1] = p->ValueOrg[1];
            } else {
                warnings.warn(DoubleNoteOnText(german));
            }
        }
        p = p->NextEvent;
    }
    return p;
}

int CountOpen(const NoteTable& open)
{
    int n = 0;
    for (const OpenNote& e : open) n += e.Open ? 1 : 0;
    return n;
}

PtrMidiEvent CarriedTempo::newEvent(int32_t position) const
{
    PtrMidiEvent e = NewMetaEvent(0x51, Meta, position);
    e->OwnTempo = OwnTempo;
    return e;
}

void TracedState::clear()
{
    for (auto& c : Ch) c.fill(255);
    Tempo = {};
    TimeSign.clear();
}

void TracedState::trace(const TypMidiEvent& e)
{
    const int kind = e.Command & 0xF0;
    const size_t ch = size_t(e.Command & 0x0F);
    if (e.DType == 1 && kind == 0xB0) {
        for (size_t i = 0; i < kTracedControllers.size(); ++i)
            if (kTracedControllers[i] == e.Value[0]) Ch[ch][i] = e.Value[1] & 0x7F;
    } else if (e.DType == 1 && kind == 0xC0) {
        Ch[ch][14] = e.Value[0] & 0x7F;
    } else if (e.DType == 1 && kind == 0xE0) {
        Ch[ch][15] = e.Value[0] & 0x7F;
        Ch[ch][16] = e.Value[1] & 0x7F;
    } else if (e.Command == 0xFF && e.MType == 0x51 && !e.Meta.isEmpty()) {
        Tempo = CarriedTempo::Of(e);
    } else if (e.Command == 0xFF && e.MType == 0x58 && !e.Meta.isEmpty()) {
        TimeSign = e.Meta;
    }
}

void InsertBeforeFirstAtOrAfter(TMyTrack& trk, PtrMidiEvent ev)
{
    PtrMidiEvent p = trk.TrkFirstEvent;
    if (!p) {
        AppendEvent(trk, ev);
        return;
    }
    // The head event stays first.
    p = p->NextEvent;
    while (p && p->Position < ev->Position) p = p->NextEvent;
    if (!p) p = trk.TrkLastEvent;
    InsertEventBefore(trk, p, ev);
}

QString FinishSongEdit(SongDocument& doc, const ToolContext& ctx)
{
    Song& song = doc.song();
    const int32_t length = UpdateTimeZoneData(song);
    for (size_t t = 1; t < song.MidiTrack.size(); ++t) SetNoteOnOffPointers(song.MidiTrack[t].TrkFirstEvent);
    // The check only reports here; delete and copy range repair overlapping
    // notes after it (FinishRangeEdit).
    QString message;
    if (CheckForNoteOnsNoteOffs(song, ctx.Checks, message)) message.clear();
    // XF chords counted again: a copy can bring chords into a song, a cut take them all.
    song.XF_ChordsArrayElements = 0;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent)
            if (IsXFChordEvent(*p)) {
                song.XF_Format = true;
                song.XF_Track = int32_t(t);
                ++song.XF_ChordsArrayElements;
            }
    if (song.XF_ChordsArrayElements > 0) ReadXFChords(song, ctx.Chords.UseGermanChords);
    else song.XF_ChordsArray.clear();
    if (song.HyphenArrayElements > 0) {
        ReadHyphensOptions opt;
        opt.SongLength = length;
        opt.Chords = ctx.Chords;
        opt.LyricsInsertSpaceAtEOL = ctx.LyricsInsertSpaceAtEOL;
        ReadHyphens(doc, opt);
        if (ctx.TextTranspose != 0) TextTransposeChange(song, ctx.TextTranspose, ctx.Chords);
    }
    return message;
}

}  // namespace vlx
