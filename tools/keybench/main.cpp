// Repaint speed of the key editor: opens the densest song of a folder (or the
// files given) on its busiest track (or on --track N) and scrolls measure by
// measure. Timed per measure: the scroll step as a user meets it (the scroll
// bar moved, then every paint it asks for, the time line's included), and the
// whole note panel painted anew at that place (what a zoom or a new size
// costs). With --samples N a long song is timed at N places spread over it
// instead of at every measure: the view jumps there untimed, then one scroll
// step by a measure and one whole paint are timed. With --cpu the times are
// the window thread's processor time, which other work on a busy machine
// does not stretch, instead of the time passed. --width W and --zoom Z time
// only that width and zoom. Each worst time names its measure. Runs offscreen.
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <utility>
#include <vector>

using namespace vlx;

namespace {

// Milliseconds since start(): passed, or processor time of this thread.
class Stopwatch {
public:
    explicit Stopwatch(bool cpu) : m_cpu(cpu) {}
    void start() { m_start = now(); }
    double ms() const { return (now() - m_start) / 1e6; }

private:
    int64_t now() const
    {
        timespec t{};
        clock_gettime(m_cpu ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &t);
        return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    bool m_cpu;
    int64_t m_start = 0;
};

bool load(const QString& path, Song& song)
{
    DecodeOptions opt;
    DecodeState st;
    QString error;
    if (!ReadMidiFile(path, song, opt, st, &error)) return false;
    ReloadTempoTimeSign(song);
    SetTimeZones(song);
    SetTimePositions(song);
    for (TMyTrack& t : song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    song.MidiFileLoaded = true;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList files;
    int wantedTrack = -1, samples = 0, onlyWidth = 0, onlyZoom = 0;
    bool cpu = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--cpu")) {
            cpu = true;
        } else if ((a == QLatin1String("--track") || a == QLatin1String("--samples") || a == QLatin1String("--width") ||
                    a == QLatin1String("--zoom")) &&
                   i + 1 < argc) {
            bool ok = false;
            const int v = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || v < (a == QLatin1String("--track") ? 0 : 1)) {
                std::fprintf(stderr, "keybench: %s needs a number\n", qPrintable(a));
                return 2;
            }
            (a == QLatin1String("--track")     ? wantedTrack
             : a == QLatin1String("--samples") ? samples
             : a == QLatin1String("--width")   ? onlyWidth
                                               : onlyZoom) = v;
        } else {
            files << a;
        }
    }
    if (files.isEmpty()) {
        const QString dir = QStringLiteral("/usr/share/games/openttd/baseset/openmsx");
        for (const QString& f : QDir(dir).entryList({"*.mid"}, QDir::Files)) files << dir + "/" + f;
    }
    QString densest;
    int most = -1;
    for (const QString& f : files) {
        Song s;
        if (!load(f, s)) continue;
        int n = 0;
        for (const TMyTrack& t : s.MidiTrack) n += t.TrkEventCounter;
        if (n > most) {
            most = n;
            densest = f;
        }
    }
    if (densest.isEmpty()) {
        std::fprintf(stderr, "keybench: no readable song\n");
        return 1;
    }
    SongDocument doc;
    load(densest, doc.song());
    Song& song = doc.song();
    int track = 1, notes = -1;
    for (int t = 1; t < int(song.MidiTrack.size()); ++t)
        if (song.MidiTrack[size_t(t)].TrkEventCounter > notes && song.MidiTrack[size_t(t)].TrkMidiIndex >= 0) {
            notes = song.MidiTrack[size_t(t)].TrkEventCounter;
            track = t;
        }
    if (wantedTrack >= 0) {
        if (wantedTrack >= int(song.MidiTrack.size())) {
            std::fprintf(stderr, "keybench: %s has no track %d\n", qPrintable(QFileInfo(densest).fileName()),
                         wantedTrack);
            return 1;
        }
        track = wantedTrack;
    }
    KeyEditorServices svc;
    TKeyEditorForm form(doc, svc);
    // Counts the note panel's paints, to be sure a scroll step painted.
    int paints = 0;
    const auto build = form.PanelNotes->Build;
    form.PanelNotes->Build = [&](PaintList& out) {
        ++paints;
        build(out);
    };
    // Median and worst of (time, measure) pairs, and the measure of the worst.
    struct Stats {
        double median = 0, worst = 0;
        int worstAt = 0;
    };
    auto stats = [](std::vector<std::pair<double, int>>& ms) {
        if (ms.empty()) return Stats{};
        std::sort(ms.begin(), ms.end());
        return Stats{ms[ms.size() / 2].first, ms.back().first, ms.back().second};
    };
    for (int width : {1084, 1920, 4000}) {
        if (onlyWidth > 0 && width != onlyWidth) continue;
        form.resize(width, 800);
        form.OpenOnTrack(track);
        QApplication::processEvents();
        for (int zoom : {12, 32, 96}) {
            if (onlyZoom > 0 && zoom != onlyZoom) continue;
            form.View.QNWidth = zoom;
            std::vector<std::pair<double, int>> scroll, whole;
            const int bars = form.HorizScrollBar->maximum();
            // The view first goes back to the song's start at the new zoom.
            form.HorizScrollBar->setValue(0);
            const bool sampled = samples > 0 && bars > 0;
            const int places = sampled ? std::min(samples, bars) : bars + 1;
            for (int i = 0; i < places; ++i) {
                int b = i;
                if (sampled) {
                    // Measures 1..bars, each reached by a step from the one before.
                    b = places > 1 ? 1 + int(int64_t(i) * (bars - 1) / (places - 1)) : 1;
                    form.HorizScrollBar->setValue(b - 1);
                    QEvent due(QEvent::UpdateRequest);
                    QCoreApplication::sendEvent(&form, &due);
                }
                Stopwatch t(cpu);
                if (b > 0) {
                    const int before = paints;
                    t.start();
                    form.HorizScrollBar->setValue(b);
                    // What the window does when the update it asked for comes due.
                    QEvent due(QEvent::UpdateRequest);
                    QCoreApplication::sendEvent(&form, &due);
                    scroll.emplace_back(t.ms(), b + 1);
                    if (paints == before) {
                        std::fprintf(stderr, "keybench: a scroll step did not paint\n");
                        return 1;
                    }
                }
                t.start();
                form.PanelNotes->repaint();
                whole.emplace_back(t.ms(), b + 1);
            }
            const Stats sc = stats(scroll), wh = stats(whole);
            std::printf("%s track %d, %d px, %d px/quarter, %zu measures: scroll step median %.2f ms, max %.2f ms "
                        "(to measure %d); whole panel median %.2f ms, max %.2f ms (at measure %d)\n",
                        qPrintable(QFileInfo(densest).fileName()), track, width, zoom, scroll.size(), sc.median,
                        sc.worst, sc.worstAt, wh.median, wh.worst, wh.worstAt);
        }
    }
    // Times a whole paint of the note panel after each of n steps; a step
    // that fails ends the bench.
    auto paintsAfter = [&](int n, auto&& step, Stats& out) {
        std::vector<std::pair<double, int>> times;
        for (int i = 0; i < n; ++i) {
            if (!step(i)) return false;
            Stopwatch t(cpu);
            t.start();
            form.PanelNotes->repaint();
            times.emplace_back(t.ms(), 0);
        }
        out = stats(times);
        return true;
    };
    // A paint after an edit of the track, which reads the track's list afresh.
    Stats ed;
    paintsAfter(5, [&](int) {
        SongEdit edit(doc, SongEdit::Values, {track});
        edit.noChange();
        return true;
    }, ed);
    std::printf("%s track %d: whole panel after an edit of the track median %.2f ms, max %.2f ms\n",
                qPrintable(QFileInfo(densest).fileName()), track, ed.median, ed.worst);
    // A paint after a note was inserted near the track's start, and after it
    // was deleted again: edits that say which ticks they touched, so that the
    // index mends those places (near the start, where most of it moves). The
    // edit's notice is held back, so that the paint timed is the first.
    const int32_t at = std::min<int32_t>(TimeBaseOf(song), std::max<int32_t>(song.MaxSongPosition - 20, 0));
    PtrMidiEvent made = nullptr;
    Stats nd;
    const bool inserted = paintsAfter(6, [&](int i) {
        const QSignalBlocker quiet(&doc.notifier());
        if (i % 2 == 0) {
            made = form.Session.NoteInserted(at, 1, false, 3);
            return made != nullptr;
        }
        form.Session.NoteDeleted(made);
        made = nullptr;
        return true;
    }, nd);
    if (!inserted) {
        std::fprintf(stderr, "keybench: no note could be inserted\n");
        return 1;
    }
    std::printf("%s track %d: whole panel after a note inserted or deleted median %.2f ms, max %.2f ms\n",
                qPrintable(QFileInfo(densest).fileName()), track, nd.median, nd.worst);
    return 0;
}
