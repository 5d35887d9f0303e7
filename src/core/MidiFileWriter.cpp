#include "core/MidiFileWriter.h"

#include "core/SongDocument.h"

#include "core/Ansi.h"
#include "core/EffectTrackMerge.h"
#include "core/EventArena.h"
#include "core/FileSave.h"
#include "core/MidiFileReader.h"
#include "core/Lang.h"
#include "core/RoutingTags.h"
#include "core/SmfEncoder.h"
#include "core/SoundSets.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <vector>

namespace vlx {
namespace {

const QString CR = QStringLiteral("\r");
const QChar Q = QLatin1Char('"');

// Which writer speaks: each keeps its own wording of the same faults.
enum class Layout { Copy, Channel, Zero };

// The bytes after F0 of each reset message.
QByteArray resetBytes(ResetMessage m)
{
    auto bytes = [](std::initializer_list<int> l) {
        QByteArray b;
        for (int v : l) b.append(char(v));
        return b;
    };
    switch (m) {
    case ResetMessage::GsReset: return bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
    case ResetMessage::XgOn: return bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    case ResetMessage::KetronReset: return bytes({0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7});
    case ResetMessage::None: return {};
    case ResetMessage::Gm2On: return bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7});
    case ResetMessage::GsResetDevice00: return bytes({0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
    case ResetMessage::GmOn: break;
    }
    return bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7});
}

bool isEndOfTrack(const TypMidiEvent* e) { return e->Command == 0xFF && e->DType == 2 && e->MType == 0x2F; }

QString allocText(bool german, const char* number)
{
    return german ? QString::fromLatin1(number) + QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!")
                  : QStringLiteral("Error allocating memory!");
}

// The song name the target's file name gives: its name in the ANSI code page
// less the last four bytes, whatever they are (normally ".mid").
QByteArray songNameFor(const QString& path)
{
    const QByteArray file = stringToAnsi(QFileInfo(path).fileName());
    return file.size() > 4 ? file.left(file.size() - 4) : QByteArray();
}

bool severalOutputs(const WriterContext& ctx) { return ctx.MultiMidi && ctx.routeCount() > 1; }

bool anyStripRouted(const WriterContext& ctx)
{
    for (int s = 0; s < 16; ++s)
        if (ctx.Realtime[size_t(s)].RouteIndex != 0) return true;
    return false;
}

PtrMidiEvent newMeta(EventArena& arena, const QString& fail, int8_t type, const QByteArray& data, int32_t position)
{
    PtrMidiEvent e = arena.New(fail);
    e->Command = 0xFF;
    e->DType = 2;
    e->MType = type;
    e->Meta = data;
    e->DLength = int32_t(data.size());
    e->Position = position;
    return e;
}

PtrMidiEvent newAnchor(EventArena& arena, const QString& fail) { return newMeta(arena, fail, 0x21, QByteArray(1, '\0'), 0); }

PtrMidiEvent newEnd(EventArena& arena, const QString& fail, int32_t position)
{
    return newMeta(arena, fail, 0x2F, QByteArray(), position);
}

// The route tag of strip `record` (16: the "Sysexs" track), or null when the
// strip's route is not one of the routes in use.
PtrMidiEvent newRouteTag(EventArena& arena, const QString& fail, const Song& song, const WriterContext& ctx, int record)
{
    const TRealtimeOut& rt = ctx.Realtime[size_t(record)];
    if (rt.RouteIndex >= ctx.routeCount()) return nullptr;
    const bool drums = record < 16 && song.MidiData.Peek(size_t(record)).DrumPart != 0;
    const QString text = RouteTagText(rt.OutChannel + 1, ctx.MidiRouting[rt.RouteIndex], drums);
    return newMeta(arena, fail, 0x04, stringToAnsi(text), 0);
}

PtrMidiEvent newDrumTag(EventArena& arena, const QString& fail, int editor)
{
    return newMeta(arena, fail, 0x04, stringToAnsi(DrumEditorTagText(editor)), 0);
}

PtrMidiEvent newReset(EventArena& arena, const QString& fail, const WriterContext& ctx, int route)
{
    PtrMidiEvent e = arena.New(fail);
    e->Command = 0xF0;
    e->DType = 2;
    e->MType = int8_t(0xFF);
    e->Meta = ResetSysexForSoundSet(ctx.MidiRouting[size_t(route)].InstrumValue);
    e->DLength = int32_t(e->Meta.size());
    return e;
}

// Drum-note remap and velocity offsets, looked up by the channel and note the
// event has in the song.
void adjustNotes(PtrMidiEvent first, const Song& song, const WriterContext& ctx)
{
    for (PtrMidiEvent e = first; e; e = e->NextEvent) {
        if (e->DType != 1 || e->Command >= 0xF0) continue;
        const int kind = e->Command & 0xF0;
        if (kind != 0x80 && kind != 0x90) continue;
        if (e->Value[0] > 127) continue;
        const int c = e->Command & 0x0F;
        const TDrumsRec& d = song.MidiData.Peek(size_t(c)).DrumArray[e->Value[0]];
        if (kind == 0x90) {
            const int v = int(e->Value[1]) + ctx.Realtime[size_t(c)].VelocityOffset + d.DeltaVelocity;
            e->Value[1] = uint8_t(v > 127 ? 127 : v < 1 ? 1 : v);
        }
        const int n = int(e->Value[0]) + d.Transpose;
        if (n >= 0 && n <= 127) e->Value[0] = uint8_t(n);
    }
}

bool anyRedirection(const WriterContext& ctx)
{
    for (int s = 0; s < 16; ++s)
        if (ctx.Realtime[size_t(s)].OutChannel != s) return true;
    return false;
}

// Channel redirection; returns the new channel of the last redirected
// message, or -1 when none was redirected.
int redirect(PtrMidiEvent first, const WriterContext& ctx)
{
    int key = -1;
    for (PtrMidiEvent e = first; e; e = e->NextEvent) {
        if (e->Command < 0x80 || e->Command >= 0xF0) continue;
        const int c = e->Command & 0x0F;
        const int out = ctx.Realtime[size_t(c)].OutChannel & 0x0F;
        if (out == c) continue;
        e->Command = uint8_t((e->Command & 0xF0) | out);
        key = out;
    }
    return key;
}

FileFaultTexts fileTexts(Layout layout, bool german, const QString& path)
{
    const QString quoted = Q + path + Q;
    FileFaultTexts t;
    const QString midi = layout == Layout::Zero ? QStringLiteral("midi file") : QStringLiteral("midifile");
    const QString bytesSaved = layout == Layout::Channel ? QStringLiteral(" Bytes saved") : QStringLiteral(" bytes saved");
    t.ShortWrite = [=](qint64 written, qint64 total) {
        return german ? QStringLiteral("Beim Speichern der Datei ") + quoted + QStringLiteral(" sind nur ") +
                            QString::number(written) + QStringLiteral(" aus ") + QString::number(total) +
                            QStringLiteral(" Bytes gespeichert")
                      : QStringLiteral("Error saving the ") + midi + QLatin1Char(' ') + quoted + CR +
                            QStringLiteral("There were only ") + QString::number(written) + QStringLiteral(" from ") +
                            QString::number(total) + bytesSaved;
    };
    t.WriteFault = tr2(german, QStringLiteral("Fehler beim Schreiben der Datei ") + quoted,
                       QStringLiteral("Error writing the ") + midi + QLatin1Char(' ') + quoted);
    t.OpenFault = tr2(german,
                      QStringLiteral("Fehler: Schreibvorgang der Datei ") + quoted +
                          QStringLiteral(" konnnte nicht eingeleitet werden!"),
                      (layout == Layout::Zero ? QStringLiteral("Error rewriting the midi file ")
                                              : QStringLiteral("Error saving the midifile ")) +
                          quoted + QStringLiteral("!"));
    t.NotAFile = NotAFileMessage(path, german);
    return t;
}

EncodeOptions encodeOptions(Layout layout, const Song& song, const WriterContext& ctx)
{
    EncodeOptions o;
    o.Format = layout == Layout::Zero ? 0 : 1;
    o.Division = song.SourceTimeBase;
    o.DontSaveSMF33 = ctx.DontSaveSMF33;
    o.RunningStatus = ctx.SaveMidiRunningMode;
    o.MainSoundSetCode = ctx.mainSoundSetCode();
    o.GermanLanguage = ctx.GermanLanguage;
    const bool german = ctx.GermanLanguage;
    o.CodingFault = [layout, german](const TypMidiEvent& e, bool badKind) {
        switch (layout) {
        case Layout::Copy:
            return german ? (badKind ? QStringLiteral("Fehler bei der kodierung der MidiDatei!")
                                     : QStringLiteral("Fehler bei der kodierung der MidiDatei: ") + QString::number(e.Command))
                          : QStringLiteral("Error coding midifile!");
        case Layout::Channel:
            return tr2(german, QStringLiteral("Fehler bei der Kodierung der MidiDatei!"), QStringLiteral("Error coding the midifile!"));
        case Layout::Zero:
            break;
        }
        return tr2(german, QStringLiteral("Fehler bei der Kodierung der MidiDatei!"), QStringLiteral("Error coding the midi file!"));
    };
    return o;
}

SaveResult encodeFault(const QString& message)
{
    SaveResult r;
    r.status = SaveResult::EncodeFault;
    r.message = message;
    return r;
}

SaveResult orderFault(const QString& message)
{
    SaveResult r;
    r.status = SaveResult::OrderFault;
    r.message = message;
    return r;
}

// About how many work events a save needs: every song event, plus room for
// the writer's own.
size_t expectedEvents(const Song& song)
{
    size_t n = 64;
    for (const TMyTrack& t : song.MidiTrack) n += size_t(std::max(t.TrkEventCounter, 0)) + 4;
    return n;
}

// ---------------------------------------------------------------- format 1

// One output track while the format-1 writer builds it.
struct WorkTrack {
    TMyTrack trk;
    int content = 0;             // events copied from the song or merged into it
    int key = -1;                // channel layout: channel of its last redirected message
    PtrMidiEvent name = nullptr; // channel layout: its track-name event
    std::vector<PtrMidiEvent> body;  // channel layout: copies in song-track and list order
};

SaveResult copyLayout(const Song& song, const QString& path, WriterContext& ctx, QByteArray& out)
{
    const bool de = ctx.GermanLanguage;
    const QString alloc1066 = allocText(de, "1066: ");
    const QString alloc1003 = allocText(de, "1003: ");
    const QString allocPlain = allocText(de, "");
    EventArena arena(expectedEvents(song));

    // The file carries the target's name in the song-name event; the song's
    // own event stays as it is (the caller names the song after a save).
    const QByteArray songName = song.SongNameEvent ? songNameFor(path) : QByteArray();

    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    std::vector<TMyTrack> work(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        TMyTrack& w = work[size_t(i)];
        AppendEvent(w, newAnchor(arena, alloc1066));
        const PtrMidiEvent first = song.MidiTrack[size_t(i)].TrkFirstEvent;
        for (PtrMidiEvent p = first ? first->NextEvent : nullptr; p; p = p->NextEvent) {
            if (p == song.SongNameEvent) {
                if (songName.isEmpty()) continue;
                PtrMidiEvent named = arena.Copy(*p, alloc1066);
                named->Meta = songName;
                named->DLength = int32_t(songName.size());
                AppendEvent(w, named);
            } else if (p->DLength > 0) {
                AppendEvent(w, arena.Copy(*p, alloc1066));
            }
        }
        if (w.TrkLastEvent->MType != 0x2F) AppendEvent(w, newEnd(arena, alloc1066, song.MaxSongPosition));
    }

    if (severalOutputs(ctx) && anyStripRouted(ctx) && n > 0) {
        std::vector<uint8_t> flags(size_t(ctx.routeCount()), ctx.AutoSysex ? 1 : 0);
        for (int s = 0; s < 16; ++s) {
            int target = -1;
            for (int i = n - 1; i >= 0 && target < 0; --i)
                if (song.MidiTrack[size_t(i)].TrkMidiIndex == s) target = i;
            for (int i = n - 1; i >= 1 && target < 0; --i)
                if (song.MidiTrack[size_t(i)].TrkMidiIndex == 16) target = i;
            if (target < 0) target = 0;
            TMyTrack& w = work[size_t(target)];
            const PtrMidiEvent anchor = w.TrkFirstEvent;
            if (PtrMidiEvent tag = newRouteTag(arena, alloc1066, song, ctx, s)) InsertEventAfter(w, anchor, tag);
            if (ctx.DrumsSec.ForceToChannel10 && ctx.DrumsSec.DrumMidiChannel == s)
                InsertEventAfter(w, anchor, newDrumTag(arena, allocPlain, 2));
            if (ctx.DrumsThird.ForceToChannel10 && ctx.DrumsThird.DrumMidiChannel == s)
                InsertEventAfter(w, anchor, newDrumTag(arena, allocPlain, 3));
            const int r = ctx.Realtime[size_t(s)].RouteIndex;
            if (ctx.AutoSysex && r > 0 && r < ctx.routeCount() && flags[size_t(r)]) {
                InsertEventAfter(w, anchor->NextEvent, newReset(arena, alloc1003, ctx, r));
                flags[size_t(r)] = 0;
            }
        }
    }

    for (TMyTrack& w : work) adjustNotes(w.TrkFirstEvent, song, ctx);
    if (anyRedirection(ctx))
        for (TMyTrack& w : work) redirect(w.TrkFirstEvent, ctx);

    if (n > 0 && EffectMergeApplies(MergeVariant::F1, ctx)) {
        const int k = EffectTargetCopyLayout(song, ctx);
        std::vector<TMyTrack*> before;
        for (int t = 0; t < k; ++t) before.push_back(&work[size_t(t)]);
        const MergeOutcome m = MergeEffectTrack(MergeVariant::F1, song, ctx, work[size_t(k)], arena, before);
        if (m.orderFault) return orderFault(m.message);
    }

    std::vector<PtrMidiEvent> firsts;
    firsts.reserve(work.size());
    for (const TMyTrack& w : work) firsts.push_back(w.TrkFirstEvent);
    out = EncodeSmf(firsts, encodeOptions(Layout::Copy, song, ctx));
    return {};
}

// The work track an instrument name goes to: "ch." and a channel number
// before a blank name their channel track; anything else goes to track 1.
int instrumentNameTarget(const TypMidiEvent& e)
{
    const QString text = ansiToString(e.Meta.left(e.DLength)).toLower();
    if (!text.startsWith(QLatin1String("ch."))) return 1;
    const QString rest = text.mid(3);
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    if (blank < 0) return 1;
    bool ok = false;
    const qlonglong v = rest.left(blank).toLongLong(&ok);
    if (!ok) return 1;
    const int n = int(v & 0xFF);
    return n >= 1 && n <= 16 ? n : 1;
}

// The work track a song event goes to, or -1 when it is not written.
int channelLayoutTarget(const TypMidiEvent& e, int sysexTarget)
{
    const uint8_t c = e.Command;
    if (c >= 0x80 && c <= 0xEF) return 1 + (c & 0x0F);
    if (c == 0xF0 || c == 0xF7) return sysexTarget;
    if (c != 0xFF) return -1;
    switch (e.MType) {
    case 0x4B: case 0x51: case 0x54: case 0x58: case 0x59: return 0;
    case 0x03: case 0x2F: return -1;
    case 0x04: return instrumentNameTarget(e);
    default: return 1;
    }
}

SaveResult channelLayout(const Song& song, const QString& path, WriterContext& ctx, QByteArray& out)
{
    const bool de = ctx.GermanLanguage;
    const QString alloc1066 = allocText(de, "1066: ");
    const QString alloc1003 = allocText(de, "1003: ");
    const QString allocPlain = allocText(de, "");
    EventArena arena(expectedEvents(song));
    const int nt = ctx.SysexsOnExtraTrack ? 17 : 16;
    const bool several = severalOutputs(ctx);
    const bool routed = anyStripRouted(ctx);

    std::vector<uint8_t> flags(size_t(ctx.routeCount()), 0);
    if (ctx.AutoSysex && several) std::fill(flags.begin(), flags.end(), 1);

    std::array<WorkTrack, 18> work;
    for (int t = 0; t <= nt; ++t) {
        WorkTrack& w = work[size_t(t)];
        w.trk.TrkPatchNumber = -1;
        AppendEvent(w.trk, newAnchor(arena, alloc1066));
        const QByteArray name = t == 0 ? songNameFor(path) : t == 17 ? QByteArray("Sysexs") : QByteArray();
        w.name = newMeta(arena, alloc1003, 0x03, name, 0);
        AppendEvent(w.trk, w.name);
        --w.trk.TrkEventCounter;  // the name does not count
        if (t >= 1 && several) {
            const int record = t - 1;
            if (routed)
                if (PtrMidiEvent tag = newRouteTag(arena, alloc1003, song, ctx, record)) AppendEvent(w.trk, tag);
            if (ctx.DrumsSec.ForceToChannel10) {
                AppendEvent(w.trk, newDrumTag(arena, allocPlain, 2));
                --w.trk.TrkEventCounter;
            }
            if (ctx.DrumsThird.ForceToChannel10) {
                AppendEvent(w.trk, newDrumTag(arena, allocPlain, 3));
                --w.trk.TrkEventCounter;
            }
            const int r = ctx.Realtime[size_t(record)].RouteIndex;
            if (ctx.AutoSysex && r > 0 && r < ctx.routeCount() && flags[size_t(r)]) {
                AppendEvent(w.trk, newReset(arena, alloc1003, ctx, r));
                flags[size_t(r)] = 0;
            }
        }
    }

    const int sysexTarget = SysexTargetChannelLayout(song, ctx);
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    // The load puts the song's start reset into a channel's track, ahead of
    // that channel's note at its tick, where the System Exclusive track
    // would hand it on after that note: it stays with that channel, and the
    // song's other messages go with it, where the next open, finding the
    // reset there, puts the messages it inserts.
    int resetTarget = -1;
    if (song.StartResetTick >= 0 && song.StartResetTrack >= 0 && song.StartResetTrack < n) {
        const int c = song.MidiTrack[size_t(song.StartResetTrack)].TrkMidiIndex;
        if (c >= 0 && c <= 15 && 1 + c < sysexTarget) resetTarget = 1 + c;
    }
    const int songSysexTarget = resetTarget >= 0 ? resetTarget : sysexTarget;
    for (int i = 0; i < n; ++i) {
        PtrMidiEvent p = song.MidiTrack[size_t(i)].TrkFirstEvent;
        if (p && p->MType == 0x21) p = p->NextEvent;
        for (; p; p = p->NextEvent) {
            if (p->DLength == 0) continue;
            const int t = channelLayoutTarget(*p, songSysexTarget);
            if (t < 0 || t > nt) continue;
            WorkTrack& w = work[size_t(t)];
            PtrMidiEvent e = arena.Copy(*p, alloc1066);
            if (p->Command < 0xF0) {
                e->Meta.clear();
                if ((p->Command & 0xF0) == 0xC0 && song.MidiData.Peek(size_t(p->Command & 0x0F)).Active &&
                    w.trk.TrkPatchNumber == -1)
                    w.trk.TrkPatchNumber = int8_t(p->Value[0] & 0x7F);
            }
            w.body.push_back(e);
            ++w.content;
        }
    }
    // Each work track gets its copies after its own header events, in tick
    // order; at one tick in song-track and then list order. One sort per
    // work track keeps saving linear in the number of song tracks.
    for (WorkTrack& w : work) {
        std::stable_sort(w.body.begin(), w.body.end(),
                         [](const TypMidiEvent* a, const TypMidiEvent* b) { return a->Position < b->Position; });
        for (PtrMidiEvent e : w.body) AppendEvent(w.trk, e);
        w.body.clear();
    }

    UnknownSoundNames unknown;
    ISoundNameProvider& names = ctx.SoundNames ? *ctx.SoundNames : static_cast<ISoundNameProvider&>(unknown);
    for (int t = 0; t <= nt; ++t) {
        WorkTrack& w = work[size_t(t)];
        if (t >= 1 && t <= 16 && w.trk.TrkPatchNumber >= 0) {
            const int route = ctx.Realtime[size_t(t - 1)].RouteIndex;
            const int code = route < ctx.routeCount() ? ctx.MidiRouting[size_t(route)].InstrumValue : 0;
            // The writer only reads the song; a name lookup that adapts the
            // strip's values to the model does so as its provider's own edit
            // of the song (its EditSong hook), as every other lookup does.
            w.name->Meta = stringToAnsi(names.PatchName(code, const_cast<Song&>(song), t - 1));
            w.name->DLength = int32_t(w.name->Meta.size());
        }
        if (w.trk.TrkLastEvent->MType != 0x2F) AppendEvent(w.trk, newEnd(arena, alloc1066, song.MaxSongPosition));
    }

    for (int t = 0; t <= nt; ++t) adjustNotes(work[size_t(t)].trk.TrkFirstEvent, song, ctx);
    if (anyRedirection(ctx)) {
        for (int t = 0; t <= nt; ++t) work[size_t(t)].key = redirect(work[size_t(t)].trk.TrkFirstEvent, ctx);
        // Tracks whose messages now play on other channels move so that the
        // channel tracks stay roughly in channel order. Track 0 never moves.
        bool exchanged = true;
        for (int round = 0; exchanged && round < 18 * 18 * 18; ++round) {
            exchanged = false;
            for (int i = 0; i < nt; ++i) {
                if (i + 1 == nt && work[size_t(i)].key == -1) break;
                const int p = work[size_t(i + 1)].key == -1 ? i + 2 : i + 1;
                if (p > nt) break;
                if (work[size_t(p)].key < work[size_t(i)].key) {
                    std::swap(work[size_t(i)], work[size_t(p)]);
                    exchanged = true;
                    break;
                }
            }
        }
    }

    // The effect messages go to the track that stands at the System Exclusive
    // index now, after the redirected tracks changed places.
    if (EffectMergeApplies(MergeVariant::F01, ctx) && sysexTarget >= 0 && sysexTarget <= nt) {
        WorkTrack& w = work[size_t(sysexTarget)];
        std::vector<TMyTrack*> before;
        for (int t = 0; t < sysexTarget; ++t) before.push_back(&work[size_t(t)].trk);
        const MergeOutcome m = MergeEffectTrack(MergeVariant::F01, song, ctx, w.trk, arena, before);
        if (m.orderFault) return orderFault(m.message);
        w.content += m.merged;
    }

    // A track is written when it carries anything of the song; a track with
    // only set-up events is judged by the place it stands at now, after the
    // redirected tracks changed places: written for an active strip there.
    std::vector<PtrMidiEvent> firsts;
    for (int t = 0; t <= nt; ++t) {
        const WorkTrack& w = work[size_t(t)];
        const bool byRule = w.trk.TrkEventCounter >= 3 &&
                            ((t == 17 && ctx.SysexsOnExtraTrack) || (t >= 1 && t <= 16 && song.MidiData.Peek(size_t(t - 1)).Active) ||
                             (t == 1 && song.HyphenArrayElements != 0));
        if (t == 0 || w.content > 0 || byRule) firsts.push_back(w.trk.TrkFirstEvent);
    }
    out = EncodeSmf(firsts, encodeOptions(Layout::Channel, song, ctx));
    return {};
}

// ---------------------------------------------------------------- format 0

SaveResult mixdown(const Song& song, const QString& path, WriterContext& ctx, QByteArray& out)
{
    const QString alloc = allocText(ctx.GermanLanguage, "");
    EventArena arena(expectedEvents(song));
    TMyTrack list;
    AppendEvent(list, newAnchor(arena, alloc));
    if (ctx.InsertSongName) AppendEvent(list, newMeta(arena, alloc, 0x03, songNameFor(path), 0));
    if (severalOutputs(ctx)) {
        if (anyStripRouted(ctx))
            for (int s = 0; s < 16; ++s)
                if (PtrMidiEvent tag = newRouteTag(arena, alloc, song, ctx, s)) AppendEvent(list, tag);
        if (ctx.DrumsSec.ForceToChannel10) AppendEvent(list, newDrumTag(arena, alloc, 2));
        if (ctx.DrumsThird.ForceToChannel10) AppendEvent(list, newDrumTag(arena, alloc, 3));
    }
    AppendEvent(list, newEnd(arena, alloc, song.MaxSongPosition));

    // The copies of every track, in track order and each track's list order,
    // then one stable sort by tick: the same result as merging the tracks one
    // by one, without walking the list once per track.
    std::vector<PtrMidiEvent> merged;
    merged.reserve(expectedEvents(song));
    const PtrMidiEvent end = list.TrkLastEvent;
    // A song read from a one-track file has no per-track header events: its
    // tracks are the reader's split, and what leads them is the file's own.
    const bool splitSong = song.MidiFileOrgFormat == 0;
    bool copyrightKept = false;
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    for (int i = 0; i < n; ++i) {
        const TMyTrack& trk = song.MidiTrack[size_t(i)];
        if (i != 0 && trk.TrkEventCounter < 3) continue;
        PtrMidiEvent p = trk.TrkFirstEvent;
        auto leading = [&](const TypMidiEvent* e) {
            if (e->Command != 0xFF) return false;
            // The name the writer gives the song replaces the names that
            // lead its tracks, also those a one-track file brought.
            if (splitSong) return e->MType == 0x21 || (ctx.InsertSongName && e->MType == 0x03);
            return e->MType == 0x03 || e->MType == 0x04 || e->MType == 0x20 || e->MType == 0x21 ||
                   (e->MType == 0x02 && copyrightKept);
        };
        while (p && leading(p)) p = p->NextEvent;
        if (p && p->Command == 0xFF && p->MType == 0x02) copyrightKept = true;

        for (; p && !isEndOfTrack(p) && p->Position <= end->Position; p = p->NextEvent) {
            const bool emptyMeta = p->Command == 0xFF && p->DType == 2 && p->DLength == 0;
            const bool channelName = p->Command == 0xFF && p->MType == 0x04 && p->Meta.startsWith("ch.");
            // The song-name event stands for the name of the header, wherever
            // it stands in track 0.
            const bool songName = ctx.InsertSongName && p == song.SongNameEvent;
            if (emptyMeta || channelName || songName) continue;
            PtrMidiEvent x = arena.Copy(*p, alloc);
            if (x->DType == 1 || x->DLength == 0) x->Meta.clear();
            merged.push_back(x);
            const PtrMidiEvent next = p->NextEvent;
            if (next && next->Position < p->Position) {
                return orderFault(QStringLiteral("F0-Mixdown: Falsches Event bei Position ") + QString::number(p->Position) +
                                  CR + QStringLiteral("EventCmd ") + QString::number(p->Command) + CR +
                                  QStringLiteral("Eventtyp ") + QString::number(int(p->MType)));
            }
        }
    }
    // A stable merge by tick: at one tick track 0's events, then track 1's,
    // and so on, each track's in its list order, whatever their kind.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TypMidiEvent* a, const TypMidiEvent* b) { return a->Position < b->Position; });
    for (PtrMidiEvent x : merged) InsertEventBefore(list, end, x);

    adjustNotes(list.TrkFirstEvent, song, ctx);
    redirect(list.TrkFirstEvent, ctx);

    const MergeOutcome m = MergeEffectTrack(MergeVariant::F0, song, ctx, list, arena);
    if (m.orderFault) return orderFault(m.message);

    out = EncodeSmf({list.TrkFirstEvent}, encodeOptions(Layout::Zero, song, ctx));
    return {};
}

using Builder = SaveResult (*)(const Song&, const QString&, WriterContext&, QByteArray&);

SaveResult runGuarded(Builder build, const Song& song, const QString& path, WriterContext& ctx, QByteArray& out)
{
    try {
        return build(song, path, ctx, out);
    } catch (const EEventOrderError& e) {
        return orderFault(e.Message);
    } catch (const EMidiError& e) {
        return encodeFault(e.Message);
    } catch (const std::bad_alloc&) {
        return encodeFault(allocText(ctx.GermanLanguage, ""));
    }
}

SaveResult save(Builder build, Layout layout, const Song& song, const QString& path, WriterContext& ctx)
{
    QByteArray data;
    SaveResult r = runGuarded(build, song, path, ctx, data);
    if (!r.ok()) return r;
    return WriteSmfFile(path, data, fileTexts(layout, ctx.GermanLanguage, path));
}

Builder format1Builder(const Song& song) { return song.MidiFileOrgFormat == 1 ? copyLayout : channelLayout; }

}  // namespace

void TakeSavedSongName(SongDocument& doc, const QString& path, int format)
{
    const Song& song = doc.song();
    const PtrMidiEvent e = song.SongNameEvent;
    if (format != 1 || song.MidiFileOrgFormat != 1 || !e) return;
    const QByteArray name = songNameFor(path);
    int track = -1;
    for (size_t t = 0; t < song.MidiTrack.size() && track < 0; ++t)
        for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent)
            if (p == e) {
                track = int(t);
                break;
            }
    if (track < 0 || (e->Meta == name && e->DLength == int32_t(name.size()))) return;
    SongEdit edit(doc, SongEdit::Values, {track});
    edit.keepFlags();
    edit.keepsSnapshots();
    e->Meta = name;
    e->DLength = int32_t(name.size());
}

QByteArray ResetSysexForSoundSet(int code) { return resetBytes(SavedResetMessage(code)); }

SaveResult EncodeMidiFileFormat1(const Song& song, const QString& targetPath, WriterContext& ctx, QByteArray& out)
{
    return runGuarded(format1Builder(song), song, targetPath, ctx, out);
}

SaveResult EncodeMidiFileFormat0(const Song& song, const QString& targetPath, WriterContext& ctx, QByteArray& out)
{
    return runGuarded(mixdown, song, targetPath, ctx, out);
}

SaveResult SaveMidiFileFormat1(const Song& song, const QString& path, WriterContext& ctx)
{
    return save(format1Builder(song), song.MidiFileOrgFormat == 1 ? Layout::Copy : Layout::Channel, song, path, ctx);
}

SaveResult SaveMidiFileFormat0(const Song& song, const QString& path, WriterContext& ctx)
{
    return save(mixdown, Layout::Zero, song, path, ctx);
}

}  // namespace vlx
