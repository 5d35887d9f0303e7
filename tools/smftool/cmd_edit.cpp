// smftool edit IN OUT COMMAND ARGS...: opens the song as the program does,
// runs one song tool on it (the same core function its dialog runs) and
// saves the result (format 1, or --format 0).
#include "cmd_open.h"

#include "app/SongIO.h"
#include "cmd_open.h"
#include "smftool_args.h"
#include "smftool_err.h"
#include "core/SongDocument.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/FadeOut.h"
#include "tools/NewSong.h"
#include "tools/SongLength.h"
#include "tools/TrackTools.h"
#include "tools/TransposeRange.h"
#include "sounds/ProgramNames.h"
#include "core/MidiFileWriter.h"
#include "core/TempoMap.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectPartRelease.h"
#include "effects/PartEqController.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include "core/Lang.h"

#include <cstdio>
#include <initializer_list>

using namespace vlx;

namespace {

void err(const QString& s) { smftoolErr(s); }

const char* kUsage =
    "usage: smftool edit IN OUT [--format 0|1] COMMAND ARGS\n"
    "  delete-range FROM TO          positions as measure.beat (1-based)\n"
    "  copy-range FROM TO DEST\n"
    "  transpose-range FROM TO SEMITONES [--channel N] [--model CODE]\n"
    "  fade-out BAR SECONDS [STEPS [7|11]]\n"
    "  delete-track N [--model CODE] strip N (1-16); with the model, its variation and\n"
    "                                insertion blocks on that channel go off\n"
    "  copy-track N M [--model CODE] strip N's events to the free strip M; with the\n"
    "                                model, M's channel takes the part EQ of N's\n"
    "  move-track N TICKS            strip N's notes TICKS (-999..999) later, earlier when negative\n"
    "  longer | shorter\n"
    "usage: smftool new OUT [--resolution 384|480] [--meter 2/4|3/4|4/4|6/8] [--tempo BPM] [--model CODE]\n";

int usageError()
{
    err(QString::fromLatin1(kUsage));
    return 2;
}

// A whole number of `text` that is one of `choices`.
bool oneOf(const QString& text, std::initializer_list<int> choices, int& value)
{
    const std::optional<int> v = smftoolNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!v || std::find(choices.begin(), choices.end(), *v) == choices.end()) return false;
    value = *v;
    return true;
}

// "12.3" (or "12:3", or "12") to measure and beat texts.
RangeEntry entryOf(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char(':'), QLatin1Char('.'));
    const QStringList parts = t.split(QLatin1Char('.'));
    return {parts.value(0), parts.size() > 1 ? parts.value(1) : QStringLiteral("1")};
}

// delete-track N --model CODE: the song opened for the model with its
// effect track, so that the blocks serving the strip's channel go off as the
// program's delete-track does.
int deleteTrackWithModel(const QString& in, const QString& out, int format, QStringList args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--model"));
    int code = 0;
    if (at + 1 >= args.size() || !smftoolModelCode(args[at + 1], code)) return usageError();
    args.remove(at, 2);
    int strip = 0;
    if (args.size() != 1 || !smftoolStrip(args[0], strip)) return usageError();
    SettingsValues settings;
    // As `effects set`: a Motif model's song is opened with its effect track.
    settings.MotifDSPsEnabled = true;
    HeadlessSong h(code, settings);
    if (!smftoolOpen(h, in)) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    const EffectModelDescriptor* d = EffectDescriptor(code);
    DeleteTrackServices sv;
    sv.StripDeleted = [&](int strip) {
        if (d)
            ReleaseEffectBlocksOfChannel(h.doc, h.EffectRecords.of(d->Row->Id), *d,
                                         h.song.MidiData[size_t(strip)].MidiChannel, nullptr);
    };
    const DeleteTrackResult r = DeleteMidiIndex(h.doc, strip, strip, sv);
    if (!r.Message.isEmpty()) err(r.Message + QLatin1Char('\n'));
    if (r.Outcome == DeleteTrackOutcome::Inactive) err(QStringLiteral("strip %1 plays nothing\n").arg(strip + 1));
    if (r.Outcome != DeleteTrackOutcome::Deleted) return 1;
    const SaveResult s = h.save(format, out);
    if (!s.ok()) {
        err(s.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

// copy-track N M --model CODE: the song opened for the model with its effect
// track, so that the target's channel takes the source channel's part EQ as
// the program's track copy does.
int copyTrackWithModel(const QString& in, const QString& out, int format, QStringList args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--model"));
    int code = 0;
    if (at + 1 >= args.size() || !smftoolModelCode(args[at + 1], code)) return usageError();
    args.remove(at, 2);
    int from = 0, to = 0;
    if (args.size() != 2 || !smftoolStrip(args[0], from) || !smftoolStrip(args[1], to)) return usageError();
    SettingsValues settings;
    // As `effects set`: a Motif model's song is opened with its effect track,
    // a Korg Pa model's with its part EQ messages.
    settings.MotifDSPsEnabled = true;
    settings.KorgDSPsEnabled = true;
    HeadlessSong h(code, settings);
    if (!smftoolOpen(h, in)) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    if (h.song.MidiData[size_t(to)].Active) {
        err(QStringLiteral("strip %1 is in use\n").arg(to + 1));
        return 1;
    }
    const CopyTrackResult c = CopyTrackToStrip(h.doc, from, to, 0, false, &h.Bindings);
    if (!c.Message.isEmpty()) err(c.Message + QLatin1Char('\n'));
    if (!c.Ok) return 1;
    const PartEqGate gate{code, settings.AutoSysex, settings.YamahaDSPsEnabled, settings.MotifDSPsEnabled,
                          settings.KorgDSPsEnabled};
    CopyStripPartEq(h.doc, h.EffectRecords, gate, from, to);
    CopyStripLinkedPartEq(h.doc, h.Bindings, gate, from, to);
    const SaveResult s = h.save(format, out);
    if (!s.ok()) {
        err(s.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

}  // namespace

int smftoolEdit(const QStringList& argsIn)
{
    QStringList args = argsIn;
    int format = 1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--format")); at >= 0) {
        if (!oneOf(args.value(at + 1), {0, 1}, format)) return usageError();
        args.remove(at, 2);
    }
    if (args.size() < 3) return usageError();
    const QString in = args.takeFirst(), out = args.takeFirst(), cmd = args.takeFirst();

    // The choices the dialogs offer, checked before the song is read.
    TransposeRangeRequest transpose;
    TransposeRangeMixer transposeMixer;
    int loadCode = 0;  // the model the song is opened for, as the program opens it
    FadeOutRequest fade;
    if (cmd == QLatin1String("transpose-range")) {
        if (args.size() < 3 || args.size() % 2 == 0) return usageError();
        transpose = {entryOf(args[0]), entryOf(args[1]), 0, -1};
        if (!smftoolNumber(args[2], -12, 12, transpose.Semitones)) return usageError();
        for (int i = 3; i + 1 < args.size(); i += 2) {
            int v = 0;
            if (args[i] == QLatin1String("--channel") && smftoolStrip(args[i + 1], v))
                transpose.OnlyStrip = v;
            else if (args[i] == QLatin1String("--model") && smftoolModelCode(args[i + 1], v)) {
                transposeMixer.SoundSetCode.fill(uint8_t(v));
                loadCode = v;
            }
            else
                return usageError();
        }
    } else if (cmd == QLatin1String("fade-out")) {
        if (args.size() < 2 || args.size() > 4) return usageError();
        fade.Bar = args[0];
        fade.Seconds = args[1];
        if (args.size() > 2 && !oneOf(args[2], {16, 24, 32, 48, 64}, fade.Steps)) return usageError();
        if (args.size() > 3 && !oneOf(args[3], {7, 11}, fade.Controller)) return usageError();
    }

    if (cmd == QLatin1String("delete-track") && args.contains(QStringLiteral("--model")))
        return deleteTrackWithModel(in, out, format, args);
    if (cmd == QLatin1String("copy-track") && args.contains(QStringLiteral("--model")))
        return copyTrackWithModel(in, out, format, args);

    // Opened for the model whose kits the transposition knows: opened for
    // General MIDI, the bank selects it tests would read as 0.
    HeadlessSong h(loadCode);
    if (!smftoolOpen(h, in)) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    SongDocument doc;
    doc.song() = std::move(h.song);
    ToolContext ctx;
    ctx.GermanLanguage = false;
    // Chord names as the program's tools read them (the lyrics' chord lines).
    ctx.Chords = ChordContextOf(LyricsSettingsOf(h.Settings));
    // Note warnings are printed once; the run goes on.
    ctx.AskYesNo = [](const QString& q) {
        err(q.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'));
        return false;
    };
    ctx.Checks.ShowMessage = [](const QString& m) { err(m + QLatin1Char('\n')); };

    ToolResult r = ToolResult::failure(QString::fromLatin1(kUsage));
    if (cmd == QLatin1String("delete-range") && args.size() == 2) {
        r = DeleteRange(doc, entryOf(args[0]), entryOf(args[1]), ctx);
    } else if (cmd == QLatin1String("copy-range") && args.size() == 3) {
        CopyRangeEntries e{entryOf(args[0]), entryOf(args[1]), entryOf(args[2])};
        r = CopyRange(doc, e, ctx);
    } else if (cmd == QLatin1String("transpose-range")) {
        // The dialog never offers a drum channel: the tool leaves drums as they are.
        const int strip = transpose.OnlyStrip;
        if (strip >= 0 && (strip == 9 || doc.song().MidiData[size_t(strip)].DrumPart > 0)) {
            err(QStringLiteral("channel %1 plays drums: drums are not transposed\n").arg(strip + 1));
            return 1;
        }
        // The sound names tell a MegaVoice, as the mixer names the strips.
        if (loadCode > 0)
            transposeMixer.PatchName = [&h, &doc, loadCode](int strip) {
                return StripPatchName(h.Names, doc.song(), strip, loadCode);
            };
        r = TransposeRange(doc, transpose, transposeMixer, ctx);
    } else if (cmd == QLatin1String("fade-out")) {
        r = FadeOut(doc, fade, ctx);
    } else if (cmd == QLatin1String("delete-track") && args.size() == 1) {
        int strip = 0;
        if (!smftoolStrip(args[0], strip)) return usageError();
        const DeleteTrackResult d = DeleteMidiIndex(doc, strip, strip, DeleteTrackServices{});
        r.Ok = d.Outcome == DeleteTrackOutcome::Deleted;
        r.Messages = d.Message.isEmpty() ? QStringList{} : QStringList{d.Message};
        if (d.Outcome == DeleteTrackOutcome::Inactive) r.Messages << QStringLiteral("strip %1 plays nothing").arg(strip + 1);
    } else if (cmd == QLatin1String("copy-track") && args.size() == 2) {
        int from = 0, to = 0;
        if (!smftoolStrip(args[0], from) || !smftoolStrip(args[1], to)) return usageError();
        // The dialog offers only free strips as the destination.
        if (doc.song().MidiData[size_t(to)].Active) {
            err(QStringLiteral("strip %1 is in use\n").arg(to + 1));
            return 1;
        }
        // Opened for General MIDI: the song has no part EQ messages linked.
        const CopyTrackResult c = CopyTrackToStrip(doc, from, to, 0, false, nullptr);
        r = c.Ok ? ToolResult::success() : ToolResult::failure(c.Message);
        if (c.Ok && !c.Message.isEmpty()) r.Messages << c.Message;
    } else if (cmd == QLatin1String("move-track") && args.size() == 2) {
        // The dialog's tick box runs from -999 to 999.
        int strip = 0, ticks = 0;
        if (!smftoolStrip(args[0], strip) || !smftoolNumber(args[1], -999, 999, ticks)) return usageError();
        r = MoveTrackNotes(doc, strip, ticks) ? ToolResult::success() : ToolResult::failure(QStringLiteral("no note moved"));
    } else if (cmd == QLatin1String("longer") && args.isEmpty()) {
        r = SongLonger(doc) ? ToolResult::success() : ToolResult::failure(QStringLiteral("the song cannot be made longer"));
    } else if (cmd == QLatin1String("shorter") && args.isEmpty()) {
        r = SongShorter(doc) ? ToolResult::success() : ToolResult::failure(QStringLiteral("nothing to cut"));
    } else {
        err(QString::fromLatin1(kUsage));
        return 2;
    }
    for (const QString& m : r.Messages) err(m + QLatin1Char('\n'));
    if (!r.Ok) return 1;
    h.song = std::move(doc.song());
    const SaveResult s = h.save(format, out);
    if (!s.ok()) {
        err(s.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

int smftoolNew(const QStringList& argsIn)
{
    QStringList args = argsIn;
    NewSongParams p;
    const std::optional<QString> meter = smftoolTakeOption(args, QStringLiteral("--meter"));
    const std::optional<QString> tempo = smftoolTakeOption(args, QStringLiteral("--tempo"));
    int resolution = p.Resolution;
    if (!smftoolTakeNumber(args, QStringLiteral("--resolution"), 384, 480, resolution) ||
        (resolution != 384 && resolution != 480) || !smftoolTakeModel(args, p.SoundSetCode) || args.size() != 1 ||
        (meter && !QStringList{"2/4", "3/4", "4/4", "6/8"}.contains(*meter)))
        return usageError();
    p.Resolution = resolution;
    if (meter) p.Meter = *meter;
    // The dialog's tempo box: an empty one is no tempo either.
    if (tempo) p.Tempo = ReadNewSongTempo(*tempo);
    if (const QString e = NewSongTempoError(p.Tempo, false); !e.isEmpty()) {
        err(e + QLatin1Char('\n'));
        return 1;
    }
    // Through the load pipeline as File > New does: the System Exclusive pass
    // puts the model's reset and set-up messages in.
    HeadlessSong h(p.SoundSetCode);
    p.TrackDelay = h.Main.Delay;
    if (!h.create([&p](OpenSongHooks& hooks) { InstallNewSongHook(hooks, p); })) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    const SaveResult s = h.save(1, args[0]);
    if (!s.ok()) {
        err(s.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}
