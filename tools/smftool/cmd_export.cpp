// smftool export: renders a song through one VST instrument into a WAV or MP3
// file with the same core functions as the export window, and reports the
// speed as a multiple of real time.
#include "app/SongIO.h"
#include "cmd_open.h"
#include "cmd_convert.h"
#include "cmd_export.h"
#include "core/PathBytes.h"

#include "playback/Lyrics.h"
#include "playback/export/AudioExport.h"
#include "playback/export/Mp3LyricsTags.h"
#include "smftool_err.h"

#include <QElapsedTimer>

#include <cstdio>
#include <limits>

using namespace vlx;

namespace {

void out(const QString& s) { smftoolPrint(stdout, s); }
void err(const QString& s) { smftoolErr(s); }

// Removes the first occurrence of the option together with its value. When the name is the last
// argument there is no value: the result is empty and the name stays in args, where
// smftoolExport's count of two file names or its check of the extension turns it down. A repeated
// option is caught the same way.
QString takeOption(QStringList& args, const QString& name, bool* present = nullptr)
{
    const qsizetype at = args.indexOf(name);
    if (present) *present = at >= 0;
    if (at < 0 || at + 1 >= args.size()) return QString();
    const QString v = args[at + 1];
    args.remove(at, 2);
    return v;
}

// Removes each copy, so giving the flag twice does no harm.
bool takeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

// Returns the exit code for wrong arguments, so a caller can print and leave in one statement.
int usage()
{
    err(QStringLiteral("usage: smftool export IN OUT.wav|OUT.mp3 --plugin PATH [--format 16|16d|32] [--mono]"
                       " [--bitrate 128|160|192|256|320] [--start MS]\n"));
    return 2;
}

}  // namespace

int smftoolExport(const QStringList& argsIn)
{
    QStringList args = argsIn;
    bool hasPlugin = false, hasFormat = false, hasBitrate = false, hasStart = false;
    const QString plugin = takeOption(args, QStringLiteral("--plugin"), &hasPlugin);
    const QString format = takeOption(args, QStringLiteral("--format"), &hasFormat);
    const QString bitrate = takeOption(args, QStringLiteral("--bitrate"), &hasBitrate);
    const QString startText = takeOption(args, QStringLiteral("--start"), &hasStart);
    const bool mono = takeFlag(args, QStringLiteral("--mono"));
    if (args.size() != 2 || plugin.isEmpty()) return usage();
    const QString outFile = args[1];
    // The extension alone picks the encoder, in upper or lower case; other endings are refused
    // before the song is opened.
    const bool mp3 = outFile.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
    if (!mp3 && !outFile.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) return usage();
    // The encoder and the tags take the file by a name Qt holds: a name that
    // is no UTF-8 would be written as another file.
    if (!PathStoresAsText(outFile)) {
        err(NameCannotBeUsedMessage(outFile, false) + QLatin1Char('\n'));
        return 1;
    }

    int filterIdx = 1;
    if (hasFormat) {
        if (format == QLatin1String("16")) filterIdx = 1;
        else if (format == QLatin1String("16d")) filterIdx = 2;
        else if (format == QLatin1String("32")) filterIdx = 3;
        else return usage();
    }
    int bitrateIdx = 3;
    if (hasBitrate) {
        const QStringList rates{"128", "160", "192", "256", "320"};
        // indexOf gives -1 for an unlisted rate, so adding 1 makes 0 mean "not found" and the
        // valid indexes start at 1: 128 becomes 1, 192 becomes 3 (the default above) and 320
        // becomes 5.
        bitrateIdx = int(rates.indexOf(bitrate)) + 1;
        if (bitrateIdx == 0) return usage();
    }
    int start = 0;
    if (hasStart && !smftoolNumber(startText, 0, std::numeric_limits<int32_t>::max(), start)) return usage();

    HeadlessSong ld(0);
    if (!smftoolOpen(ld, args[0])) {
        err(ld.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    Song& song = ld.song;
    ReadHyphensOptions lo;
    lo.LyricsInsertSpaceAtEOL = ld.Settings.LyricsInsertSpaceAtEOL;
    lo.SongLength = ld.Loaded.SongLength;
    // Fills the song's hyphen array, which the lyrics passed to the exporter point into, so it has
    // to run before the render.
    ReadHyphens(song, lo);

    QString error;
    // Owns the instrument that the route's handle and the render below refer to, so it must live
    // until the export has returned.
    std::unique_ptr<SmftoolBank> bank = smftoolPluginBank(plugin, &error);
    if (!bank) {
        err(plugin + QStringLiteral(": ") + error + QLatin1Char('\n'));
        return 1;
    }

    // Every strip plays through the instrument (route 1); route 0 stays the main output.
    std::vector<TMidiRouting> routes{ld.Main, TMidiRouting{}};
    routes[1].VSTi = true;
    routes[1].VSTiHandle = bank->handle;
    routes[1].OutputName = plugin;
    StandaloneStrips strips(1);
    // The drum settings found when the song was opened are copied to the strips, as these start
    // without knowledge of the song.
    for (size_t p = 0; p < 3; ++p) {
        (*strips.drums)[p].DrumMidiChannel = ld.Loaded.DrumEditors[p].Strip;
        (*strips.drums)[p].ForceToChannel10 = ld.Loaded.DrumEditors[p].ForceToChannel10;
    }
    const RenderSources src = strips.sources(song, routes, ld.Loaded.SongLength);
    const ExportLyrics lyrics{&song.HyphenArray, song.HyphenArrayElements, routes[0].InstrumValue, LyricsKeyStringSetting()};

    QElapsedTimer timer;
    // Started after the song and the plug-in are loaded, so the reported speed covers rendering
    // and writing only.
    timer.start();
    // The format index goes to the WAV export only and the bitrate index to the MP3 export only;
    // the option that does not fit the file type is still checked above but changes nothing.
    const ExportResult r = mp3 ? ExportMp3(src, *bank->bank, {outFile, start, bitrateIdx, false, mono, {}}, lyrics, false)
                               : ExportWav(src, *bank->bank, {outFile, start, filterIdx, mono, 0}, lyrics, false);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Printed before the status is tested, so messages of a successful export are shown too.
    for (const QString& m : r.Messages) err(m + QLatin1Char('\n'));
    if (r.status != ExportResult::Done) return 1;
    const double audioSeconds = double(r.FramesWritten) / kExportSampleRate;
    // Speed is audio time over render time: 180 s of audio rendered in 12 s gives 15.0x. A
    // measured time of zero prints 0.0 instead of dividing by it.
    out(QStringLiteral("song_ms %1 frames %2 audio_s %3 render_s %4 speed %5x\n")
            .arg(src.songLength)
            .arg(r.FramesWritten)
            .arg(audioSeconds, 0, 'f', 3)
            .arg(seconds, 0, 'f', 3)
            .arg(seconds > 0 ? audioSeconds / seconds : 0.0, 0, 'f', 1));
    return 0;
}
