// `smftool split IN OUT CHANNEL NOTE... [--model CODE]`: the drum splitter's
// OK on a file: the notes NOTE of the first drum part move to MIDI channel
// CHANNEL (1..16), the song is saved to OUT in the format it was read in.
// `smftool merge IN OUT [--model CODE] [--kit 2|3] [--to-other NOTE...]
// [--to-main NOTE...]`: the drum merger's OK: notes of the main kit go to the
// second (or third) kit and back.
// CODE is the sound-set code every strip plays through (default 19, the XG set).
#include "cmd_open.h"
#include "smftool_args.h"

#include "app/SongIO.h"
#include "cmd_open.h"
#include "core/SongDocument.h"
#include "smftool_err.h"
#include "editors/drums/DrumNames.h"
#include "editors/drums/DrumSplit.h"
#include "tools/TrackTools.h"

#include <QString>
#include <QStringList>

#include "core/Lang.h"

#include <cstdio>
#include <optional>

namespace {

// Takes "--model CODE" out of the arguments; false on a bad value.
bool takeModel(QStringList& args, int& code)
{
    const qsizetype i = args.indexOf(QLatin1String("--model"));
    if (i < 0) return true;
    if (!smftoolModelCode(args.value(i + 1), code)) return false;
    args.remove(i, 2);
    return true;
}

// The song of IN on a document, with the tools' environment and its save.
struct DrumToolRun {
    vlx::HeadlessSong t;
    vlx::SongDocument doc;
    vlx::ReferenceRegistration bindings;
    std::array<uint8_t, 16> routes{};
    vlx::DeleteTrackServices remove;
    vlx::DrumToolEnv env;
    // The Yamaha part-mode and part EQ templates of the song's effect track,
    // as the program hands them to the split and the merge.
    vlx::EffectStateDrumTemplates templates{t.EffectRecords};
    int code;

    explicit DrumToolRun(int c) : t(c), code(c) { templates.MainCode = c; }

    bool open(const QString& path)
    {
        if (!smftoolOpen(t, path)) {
            smftoolErr(t.Loaded.Message + u'\n');
            return false;
        }
        doc.song().swap(t.song);
        doc.song().MidiFileLoaded = true;
        bindings = vlx::ReferenceRegistration(
            doc, [this](const vlx::EventPointerVisitor& fn) { t.Bindings.forEachEventPointer(fn); });
        env.German = t.Settings.GermanLanguage;
        env.MainCode = code;
        env.MainInstrument = t.Main.Instrument;
        env.AutoSysex = t.Settings.AutoSysex;
        env.YamahaDSPsEnabled = t.Settings.YamahaDSPsEnabled;
        env.MotifDSPsEnabled = t.Settings.MotifDSPsEnabled;
        env.MultiMidi = t.Settings.MultiMidi;
        env.MainDelay = t.Main.Delay;
        env.RouteIndex = &routes;
        env.RouteCode = [this](int) { return code; };
        env.Sysex = &t.Bindings;
        env.Yamaha = &templates;
        env.ReadNames = [this](vlx::Song& song, int strip) {
            return vlx::ReadChannelDrumNames(song, strip, code, t.Names, vlx::DrumNameSettings{});
        };
        remove.GermanLanguage = env.German;  // no question: the rest of an emptied kit goes
        env.Delete = &remove;
        // The kits' notes get their names, as the drum editors name them when
        // they open: the merger counts only named notes as a kit's lines.
        for (const vlx::DrumEditorSetup& part : t.Loaded.DrumEditors)
            if (part.Strip >= 0 && part.Strip <= 15) env.ReadNames(doc.song(), part.Strip);
        return true;
    }

    int finish(const vlx::DrumToolResult& r, const QString& outPath)
    {
        for (const QString& m : r.Messages) smftoolErr(m + u'\n');
        t.song.swap(doc.song());
        if (!r.Changed) return 1;
        t.Loaded.DrumEditors = r.Parts;
        const vlx::SaveResult saved = t.save(t.song.MidiFileOrgFormat == 0 ? 0 : 1, outPath);
        if (saved.status != vlx::SaveResult::Saved) {
            smftoolErr(saved.message + u'\n');
            return 1;
        }
        return 0;
    }
};

}  // namespace

int smftoolSplit(const QStringList& argsIn)
{
    using namespace vlx;
    const QString usage = QStringLiteral("usage: smftool split IN OUT CHANNEL NOTE... [--model CODE]\n");
    QStringList args = argsIn;
    int code = 19;
    if (!takeModel(args, code) || args.size() < 4) {
        smftoolPrint(stderr, usage);
        return 2;
    }
    DrumSplitRequest req;
    req.DestLine = args[2];
    for (const QString& n : args.mid(3)) {
        const std::optional<int> note = smftoolNumber(n, 0, 127);
        if (!note) {
            smftoolPrint(stderr, usage);
            return 2;
        }
        req.Move[size_t(*note)] = true;
    }
    DrumToolRun run(code);
    if (!run.open(args[0])) return 1;
    // The splitter lists only the notes the kit plays.
    const int source = run.t.Loaded.DrumEditors[0].Strip;
    std::array<bool, 128> listed{};
    const bool kit = source >= 0 && source <= 15;
    if (kit)
        for (const QString& line : DrumKitLines(run.doc.song().MidiData[size_t(source)]))
            if (const int n = DrumInstrumentLineNote(line); n >= 0) listed[size_t(n)] = true;
    for (int n = 0; n < 128 && kit; ++n)
        if (req.Move[size_t(n)] && !listed[size_t(n)]) {
            smftoolErr(QStringLiteral("the first drum part plays no note %1\n").arg(n));
            smftoolPrint(stderr, usage);
            return 2;
        }
    const DrumToolResult r = DrumSplit(run.doc, run.t.Loaded.DrumEditors, req, run.env);
    return run.finish(r, args[1]);
}

int smftoolMerge(const QStringList& argsIn)
{
    using namespace vlx;
    const QString usage = QStringLiteral(
        "usage: smftool merge IN OUT [--model CODE] [--kit 2|3] [--to-other NOTE...] [--to-main NOTE...]\n");
    QStringList args = argsIn;
    int code = 19;
    if (!takeModel(args, code) || args.size() < 2) {
        smftoolPrint(stderr, usage);
        return 2;
    }
    int kit = 0;
    bool bad = false;
    DrumMergeRequest req;
    std::array<bool, 128>* marks = nullptr;
    for (int i = 2; i < args.size() && !bad; ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--kit")) {
            const std::optional<int> k = smftoolNumber(args.value(++i), 2, 3);
            bad = !k;
            kit = k.value_or(0);
        } else if (a == QLatin1String("--to-other")) {
            marks = &req.MainMove;
        } else if (a == QLatin1String("--to-main")) {
            marks = &req.OtherMove;
        } else {
            const std::optional<int> n = smftoolNumber(a, 0, 127);
            bad = !n || !marks;
            if (!bad) (*marks)[size_t(*n)] = true;
        }
    }
    if (bad) {
        smftoolPrint(stderr, usage);
        return 2;
    }
    DrumToolRun run(code);
    if (!run.open(args[0])) return 1;
    const std::array<DrumEditorSetup, 3>& parts = run.t.Loaded.DrumEditors;
    const int strip = kit == 3 || (kit == 0 && parts[1].Strip > 15) ? parts[2].Strip : parts[1].Strip;
    if (strip >= 0 && strip <= 15) req.KitLine = QStringLiteral("Ch.%1").arg(strip + 1);
    const DrumToolResult r = DrumMerge(run.doc, parts, req, run.env);
    return run.finish(r, args[1]);
}
