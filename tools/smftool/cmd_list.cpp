// smftool list FILE [TRACK] [--filter KIND] [--model CODE]
// Opens the song as the program does (default settings, every strip on one
// output of sound-set code CODE, default 0) and prints the rows the list editor shows for a track (format 0: a view, 0
// "Master", 1..16 a channel), in English, one line per row with the eight
// cells separated by tabs. A program change is named as the window names it:
// a kit where the model reads one (always on channel 10), else a sound. A
// note on a drum part's channel shows its number and the kit's name of it.
// Without TRACK every track (every view) is listed.
// Each listing starts with a line "# track N <channel label> events COUNT".
// KIND is a filter number 0..8 or one of all, notes, programs, controllers,
// keyat, chat, pitchbend, sysex, meta. With --time the rows are not printed;
// the time each listing takes to build is (a benchmark of the row builder).
#include "cmd_open.h"

#include "app/SongIO.h"
#include "editors/listedit/EventListRows.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

namespace {

int parseFilter(const QString& s)
{
    static const QStringList kNames = {"all",  "notes",     "programs", "controllers", "keyat",
                                       "chat", "pitchbend", "sysex",    "meta"};
    if (const std::optional<int> n = smftoolNumber(s, 0, vlx::kFilterCount - 1)) return *n;
    return int(kNames.indexOf(s.toLower()));
}

void printLine(QStringList cells)
{
    for (QString& cell : cells)
        for (QChar& ch : cell)
            if (ch == QChar('\t') || ch == QChar('\n') || ch == QChar('\r')) ch = QChar(' ');
    smftoolPrint(stdout, cells.join(QChar('\t')) + u'\n');
}

}  // namespace

// The list editor's rows of an opened song, as the window builds them: every
// strip on the song's one output, program changes named by that model's
// sound set, notes of a drum part by its kit.
class SmftoolListing {
public:
    explicit SmftoolListing(vlx::HeadlessSong& h) : h_(h), routes_{h.Main}
    {
        ctx_.Routes = routes_;
        ctx_.MidiData = &h.song.MidiData;
        ctx_.SoundNames = &h.Names;
        ctx_.ProgramName = vlx::ProgramNamesOfSoundSets(h.Names, h.song, ctx_, smftoolProgramNameSettings(h));
        smftoolListDrumParts(ctx_, h);
    }
    SmftoolListing(const SmftoolListing&) = delete;
    SmftoolListing& operator=(const SmftoolListing&) = delete;

    vlx::EventListing rows(const vlx::ListRequest& req) const { return vlx::BuildEventListing(h_.song, req, ctx_); }

private:
    vlx::HeadlessSong& h_;
    const std::vector<vlx::TMidiRouting> routes_;  // the context refers to it
    vlx::ExplainContext ctx_;
};

int smftoolList(const QStringList& args)
{
    using namespace vlx;
    QString path;
    int track = -1, filter = FilterAll, model = 0;
    bool bad = false, timing = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--time")) {
            timing = true;
        } else if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            bad |= !smftoolModelCode(args[++i], model);
        } else if (args[i] == QLatin1String("--filter") && i + 1 < args.size()) {
            filter = parseFilter(args[++i]);
            bad |= filter < 0;
        } else if (path.isEmpty()) {
            path = args[i];
        } else if (track < 0) {
            bad |= !smftoolNumber(args[i], 0, std::numeric_limits<int>::max(), track);
        } else {
            bad = true;
        }
    }
    if (path.isEmpty() || bad) {
        std::fprintf(stderr, "usage: smftool list FILE [TRACK] [--filter KIND] [--model CODE] [--time]\n");
        return 2;
    }

    HeadlessSong h(model);
    if (!smftoolOpen(h, path)) {
        smftoolPrint(stderr, h.Loaded.Message + u'\n');
        return 1;
    }
    const Song& song = h.song;
    const SmftoolListing lister(h);

    const int views = song.MidiFileFormat == 0 ? 17 : int(song.MidiTrack.size());
    if (track >= views) {
        std::fprintf(stderr, "list: the song has no track %d\n", track);
        return 1;
    }
    for (int t = track < 0 ? 0 : track; t < (track < 0 ? views : track + 1); ++t) {
        ListRequest req;
        req.View = t;
        req.Filter = filter;
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpu = std::clock();
        const EventListing listing = lister.rows(req);
        if (timing) {
            std::printf("track %d: %d rows in %.1f ms (%.1f ms of processor time)\n", t, listing.Count,
                        double(clock.nsecsElapsed()) / 1e6, 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
            continue;
        }
        std::printf("# track %d %s events %d\n", t, listing.ChannelLabel.toUtf8().constData(), listing.Count);
        for (const ListRow& row : listing.Rows) printLine(QStringList(row.begin(), row.end()));
    }
    return 0;
}
