// vstbench: renders songs offline through a VST instrument (Kars unless
// told otherwise) the way the audio export does: every millisecond the due
// events go to the instrument, then one millisecond of audio (44 or 45
// frames) is rendered. Prints the speed as a multiple of real time.
//
//   vstbench [--plugin FILE.so] SONG.mid...
#include "core/MidiFileReader.h"
#include "core/Song.h"
#include "core/TempoMap.h"
#include "core/Track.h"
#include "platform/audio/AudioEngine.h"
#include "platform/vst/VstPlugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace vlx;

namespace {

// Flattens the tracks of each song into one list of Due entries sorted by time, then plays that
// list into an instrument loaded anew for the song. Audio length, time spent, and the squares of
// the samples are summed over all songs for the closing line. A song or plugin that fails to load
// ends the run before that line.
struct Due {
    int32_t ms;
    uint8_t status, d1, d2;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString plugin = QStringLiteral("/usr/lib/vst/Kars-vst.so");
    if (args.size() >= 2 && args[0] == QLatin1String("--plugin")) {
        plugin = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: vstbench [--plugin FILE.so] SONG.mid...\n");
        return 2;
    }
    double songSeconds = 0, wallSeconds = 0;
    double sumSquares = 0;
    size_t frames = 0;
    for (const QString& path : args) {
        Song song;
        DecodeOptions opt;
        DecodeState st;
        QString message;
        if (!ReadMidiFile(path, song, opt, st, &message)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(message));
            return 1;
        }
        RebuildTimeMap(song);
        std::vector<Due> due;
        // Taken from all events, also those not sent to the instrument, so a late meta event
        // lengthens the audio.
        int32_t end = 0;
        for (const TMyTrack& trk : song.MidiTrack)
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
                end = std::max(end, e->TimePosition);
                if (e->isChannelMessage() && e->isActive())
                    due.push_back({e->TimePosition, e->Command, e->Value[0], e->Value[1]});
            }
        // Stable, so events of the same millisecond keep their order within a track, and earlier
        // tracks go first. Otherwise a program change could land behind the note it is meant for.
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.ms < b.ms; });

        QString error;
        // Declared before the engine, which is handed a bare pointer to it, and so destroyed after
        // the engine. Loading stays outside the timed part.
        auto instrument = VstPlugin::Load(plugin, AudioEngine::kRate, 512, &error);
        if (!instrument) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(plugin), qPrintable(error));
            return 1;
        }
        AudioEngine engine;
        engine.setInstruments({instrument.get()});
        std::vector<float> l(45), r(45);
        QElapsedTimer timer;
        timer.start();
        size_t next = 0;
        const int32_t last = end + 2000;  // the release after the last event
        for (int32_t ms = 0; ms <= last; ++ms) {
            // next carries on from one millisecond to the next, so each event is queued once,
            // before the audio of its millisecond is rendered.
            for (; next < due.size() && due[next].ms <= ms; ++next)
                instrument->queueMidi(due[next].status, due[next].d1, due[next].d2);
            const int n = AudioEngine::framesOfMs(ms);
            engine.renderBlock(l.data(), r.data(), n);
            // The level is measured on the left channel alone.
            for (int i = 0; i < n; ++i) sumSquares += double(l[size_t(i)]) * l[size_t(i)];
            frames += size_t(n);
        }
        const double wall = timer.nsecsElapsed() / 1e9;
        // The loop includes both 0 and last: an end of 60000 gives last 62000 and 62.001 seconds.
        const double seconds = (last + 1) / 1000.0;
        std::printf("%-40s %7.1f s of audio in %6.3f s: %6.1fx real time (%zu events)\n",
                    qPrintable(QFileInfo(path).fileName()), seconds, wall, seconds / wall, due.size());
        songSeconds += seconds;
        wallSeconds += wall;
    }
    std::printf("total: %.1f s of audio in %.3f s: %.1fx real time; level %.4f RMS (%s)\n", songSeconds, wallSeconds,
                songSeconds / wallSeconds, frames ? std::sqrt(sumSquares / double(frames)) : 0.0,
                qPrintable(QFileInfo(plugin).fileName()));
    return 0;
}
