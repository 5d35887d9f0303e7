#include "tools/TransposeRange.h"

#include "core/Ansi.h"
#include "core/Lang.h"
#include "core/SoundSets.h"
#include "playback/ChordNames.h"
#include "playback/LiveTranspose.h"
#include "playback/LyricTranspose.h"
#include "playback/XFChords.h"
#include "tools/EditUndo.h"

#include <algorithm>
#include <initializer_list>

namespace vlx {

namespace {

int fold(int n)
{
    while (n < 0) n += 12;
    while (n > 127) n -= 12;
    return n;
}

struct ChannelRule {
    bool On = false;
    bool Bass = false;
    bool Mega = false;
};

using Counters = std::array<int, 16 * 128>;

bool among(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The kits this dialog leaves alone, by the channel's bank select (a rule
// on a bank applies only where the channel has that bank select). Models
// the table does not name keep the kits the live transposition knows of
// them: a kit's notes moved would play other drums.
bool rangeKit(int code, const ChannelSound& s)
{
    const KitBankRule* r = RangeTransposeKitBanks(code);
    if (!r) return IsKitSound(code, s);
    if (r->Lsb >= 0) return s.Lsb == r->Lsb;
    return s.Msb >= 0 && among(s.Msb, r->Msbs);
}

// Bass voices: the General MIDI bass family, and the Tyros group's own
// (the Tyros 4's only when every channel moves). Stored bank values count
// whether or not the channel has bank select events.
bool rangeBass(int code, const ChannelSound& s, bool all)
{
    if (s.Program >= 32 && s.Program <= 39) return true;
    const ExtraBassVoices list = RangeExtraBassVoicesOf(code);
    if (list == ExtraBassVoices::None || (list == ExtraBassVoices::Tyros4 && !all)) return false;
    return IsExtraBassVoice(list, s);
}

bool rangeMegaVoiceModel(int code, bool all)
{
    return RangeTransposeMegaVoices(code) || (all && MegaVoicesOnlyWhenAllChannels(code));
}

// Counts the notes sounding before `limit`; returns the first event at or after it.
PtrMidiEvent countTo(const TMyTrack& trk, int32_t limit, Counters& n, NoteWarnings& w)
{
    PtrMidiEvent p = trk.TrkFirstEvent;
    const bool de = w.Ctx && w.Ctx->GermanLanguage;
    while (p && p->Position < limit && p->NextEvent) {
        if (IsNoteOnEvent(*p)) ++n[size_t(NoteIndex(*p))];
        else if (IsNoteOffEvent(*p)) {
            int& c = n[size_t(NoteIndex(*p))];
            if (c > 0) --c;
            else w.warn(MissingNoteOnText(de));
        }
        p = p->NextEvent;
    }
    return p;
}

// A chord line of the lyrics moved by `a` semitones, as the song transposition
// moves it. The line goes back into the song, so its names are kept apart: a
// later transposition or reading must still find them.
QString transposeLine(const QString& line, int a, const ChordContext& cc)
{
    auto move = [&](const QString& t) {
        return cc.UseGermanChords ? HyphenTransposeDE(t, a, cc, true) : HyphenTranspose(t, a, cc, true);
    };
    if (IsExtChordLine(line, cc) > 0) return move(line);
    const QString trimmed = line.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank > 1) {
        const qsizetype at = line.indexOf(QLatin1Char(' '));
        const QString head = line.left(at), rest = line.mid(at + 1);
        if (IsExtChordLine(rest, cc) > 0) return head + QLatin1Char(' ') + move(rest);
        for (const QString& word : cc.SectionWords)
            if (!word.isEmpty() && line.startsWith(word)) {
                const QString after = line.mid(word.size());
                if (IsExtChordLine(after, cc) > 0) return word + move(after);
                break;
            }
    }
    return line;
}

ToolResult transposeRun(SongDocument& doc, const TransposeRangeRequest& q, const TransposeRangeMixer& mx, const ToolContext& ctx)
{
    const bool de = ctx.GermanLanguage;
    Song& song = doc.song();
    const auto f = ConvertRangePosition(song, q.From.Measure, q.From.Beat);
    if (!f) return ToolResult::failure({RangeEntryMessage(RangeField::From, false, de), RangeCalcErrorMessage(RangeField::From, de)});
    const auto t = ConvertRangePosition(song, q.To.Measure, q.To.Beat);
    if (!t) return ToolResult::failure({RangeEntryMessage(RangeField::To, false, de), RangeCalcErrorMessage(RangeField::To, de)});
    if (f->Ticks >= song.MaxSongPosition)
        return ToolResult::failure(RangeBeyondEndMessage(RangeField::From, song.MaxSongPositionMeasure, de));
    if (f->Ticks >= t->Ticks) return ToolResult::failure(RangeOrderMessage(de));
    const int32_t F = f->SongStart ? 0 : f->Ticks, T = t->Ticks, W = song.CopyQuantWindow, A = q.Semitones;
    const bool all = q.OnlyStrip < 0;

    // The channels to move and how.
    std::array<ChannelRule, 16> rule{};
    for (int c = 0; c < 16; ++c) {
        const TMidiChannelData& d = song.MidiData[size_t(c)];
        if (all ? c == 9 : c != q.OnlyStrip) continue;
        if (!d.Active || d.DrumPart > 0) continue;
        auto bank = [&d](int ctrl) { return d.CtrlArray[size_t(ctrl)].CtrlValue == 255 ? -1 : int(d.CtrlArray[size_t(ctrl)].CtrlValue); };
        ChannelSound sound;
        sound.Msb = song.FirstControllers[size_t(c)][0] ? bank(0) : -1;
        sound.Lsb = song.FirstControllers[size_t(c)][32] ? bank(32) : -1;
        sound.Program = d.Patch;
        const int code = mx.SoundSetCode[size_t(c)];
        if (rangeKit(code, sound)) continue;
        ChannelRule& r = rule[size_t(c)];
        r.On = true;
        r.Bass = rangeBass(code, ChannelSound{bank(0), bank(32), d.Patch}, all);
        r.Mega = rangeMegaVoiceModel(code, all) && mx.PatchName && mx.PatchName(c).contains(QStringLiteral("MegaVoice"));
    }
    auto transpose = [&](TypMidiEvent& e) {
        const int c = e.Command & 0x0F;
        const ChannelRule& r = rule[size_t(c)];
        if (r.Bass && r.Mega && e.ValueOrg[0] > 95) return;
        // Above the note range the original keeps its octave (the byte holds
        // it), so that transposing back gives the note that was there; only
        // the played note is folded into the range.
        int org = e.ValueOrg[0] + A;
        while (org < 0) org += 12;
        while (org > 255) org -= 12;
        // The MegaVoice's upper keys were kept above, by their note before
        // the move: every other note is played from its new number.
        int played = TransposedNote(r.Bass ? TransposeClass::Bass : TransposeClass::Default, false, org, mx.SongTranspose,
                                    mx.ManualTransposeArray[size_t(c)], r.Bass, 127);
        played = played >= 0 ? fold(played) : e.Value[0];
        // Once the song is transposed, the note plays what the song
        // transposition makes of its new key, as its neighbours do, so that
        // it keeps its place among them now and at every later change.
        if (song.NotesTransposedAt.Applied) played = fold(org);
        SetNoteKey(e, nullptr, KeyFromLoaded(doc, c, org, played));
    };
    auto ours = [&](const TypMidiEvent& e) { return (IsNoteOnEvent(e) || IsNoteOffEvent(e)) && rule[size_t(e.Command & 0x0F)].On; };

    ToolResult res = ToolResult::success();
    res.Touched = true;
    SongEdit edit(doc, SongEdit::StopPlayer);
    NoteWarnings warnings{&ctx};
    for (TMyTrack& trk : song.MidiTrack) {
        if (!trk.TrkFirstEvent) continue;
        bool any = false;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && !any; p = p->NextEvent) any = IsNoteOnEvent(*p) && p->Position >= F - W;
        if (!any) continue;
        Counters S{}, E{};
        PtrMidiEvent first = countTo(trk, F - W, S, warnings);
        PtrMidiEvent last = countTo(trk, T - W, E, warnings);
        if (!first || first == last) continue;
        for (PtrMidiEvent p = first; p && p != last; p = p->NextEvent) {
            if (!ours(*p)) continue;
            int& s = S[size_t(NoteIndex(*p))];
            if (IsNoteOffEvent(*p) && s > 0) --s;
            else transpose(*p);
        }
        for (PtrMidiEvent p = last; p; p = p->NextEvent) {
            if (!ours(*p) || !IsNoteOffEvent(*p)) continue;
            int& s = S[size_t(NoteIndex(*p))];
            int& e = E[size_t(NoteIndex(*p))];
            if (s > 0) {
                --s;
                if (e > 0) --e;
            } else if (e > 0) {
                --e;
                transpose(*p);
            }
        }
    }

    if (all && song.XF_Format && song.XF_Track >= 0 && size_t(song.XF_Track) < song.MidiTrack.size()) {
        const TMyTrack& xt = song.MidiTrack[size_t(song.XF_Track)];
        size_t i = 0;
        for (PtrMidiEvent p = xt.TrkFirstEvent; p && p->Position < T - W; p = p->NextEvent) {
            if (!IsXFChordEvent(*p)) continue;
            if (p->Position >= F - W && i < song.XF_ChordsArray.size() && p->Meta.size() >= 7) {
                const TXF_Chords& c = song.XF_ChordsArray[i];
                if (c.ChordOrgValue < 0x7F) p->Meta[3] = char(TransposedXFChordByte(c.ChordOrgValue, A, true));
                if (c.BassOrgValue < 0x7F) p->Meta[5] = char(TransposedXFChordByte(c.BassOrgValue, A, true));
            }
            ++i;
        }
    }
    if (all && song.ChordsFoundInLyrics) {
        const int n = std::min<int>(song.HyphenArrayElements, int(song.BackupHyphenArray.size()));
        for (int k = 1; k + 1 < n; ++k) {
            THyphens& h = song.BackupHyphenArray[size_t(k)];
            if (h.TickPosition < F || h.TickPosition >= T - 8) continue;
            if (song.BackupHyphenArray[size_t(k - 1)].Text != QLatin1String("\r") ||
                song.BackupHyphenArray[size_t(k + 1)].Text != QLatin1String("\r"))
                continue;
            const QString moved = transposeLine(h.Text, A, ctx.Chords);
            if (moved == h.Text || !h.MidiEvent) continue;
            // The event may hold more than the line (its break, the next
            // line): only the line's own text is replaced.
            QString text = ansiToString(h.MidiEvent->Meta);
            const qsizetype at = text.indexOf(h.Text);
            text = at < 0 ? moved : text.left(at) + moved + text.mid(at + h.Text.size());
            h.Text = moved;
            h.MidiEvent->Meta = stringToAnsi(text);
            h.MidiEvent->DLength = int32_t(h.MidiEvent->Meta.size());
        }
    }
    if (const QString check = FinishSongEdit(doc, ctx); !check.isEmpty()) res.Messages << check;
    return res;
}

}  // namespace

QString TransposeChannelMessage(int ch, bool german)
{
    return tr2(german,
               QStringLiteral("Der Midikanal ") + QString::number(ch) +
                   QStringLiteral(" kann nicht transponiert werden, da keine Noten vorhanden sind."),
               QStringLiteral("The MIDI channel ") + QString::number(ch) + QStringLiteral(" can't be transposed."));
}

ToolResult TransposeRange(SongDocument& doc, const TransposeRangeRequest& q, const TransposeRangeMixer& mx, const ToolContext& ctx)
{
    if (q.Semitones == 0 || q.Semitones < -12 || q.Semitones > 12)
        return ToolResult::failure(
            tr2(ctx.GermanLanguage, QStringLiteral("Bitte geben Sie die Anzahl der Halbt\u00F6ne an."), QStringLiteral("Please enter the semitones value")));
    if (q.OnlyStrip >= 0 && (q.OnlyStrip > 15 || !doc.song().MidiData[size_t(q.OnlyStrip)].Active))
        return ToolResult::failure(TransposeChannelMessage(std::clamp(q.OnlyStrip, 0, 15) + 1, ctx.GermanLanguage));
    return RunSongTool(doc, kUndoTransposeRange, SongUndoLabel(kUndoTransposeRange, ctx.GermanLanguage),
                       [&] { return transposeRun(doc, q, mx, ctx); });
}

}  // namespace vlx
