// smftool listedit FILE TRACK OUT [--model CODE] [--filter KIND] [--german] OPERATION
//   set ROW COLUMN TEXT     types TEXT into a cell of the list and closes its editor
//   insert ROW KIND         inserts before the event of ROW (KIND: note, program,
//                           controller, keyat, chat, pitchbend, sysex, lyric, tempo)
//   delete ROW [LAST]       deletes the events of ROW (to LAST)
// Runs the list editor's own edit on the song opened as the program opens it
// (TRACK and ROW as `smftool list` shows them) and saves it to OUT in the
// format the song was read in. The messages the window would show go to standard error;
// a refused edit saves nothing, says what the cell shows and ends with 1.
#include "cmd_open.h"

#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "editors/listedit/InsertDelete.h"
#include "smftool_err.h"

#include <QStringList>

#include <cstdio>
#include <limits>

namespace {

void err(const QString& s) { smftoolErr(s + u'\n'); }

int usage()
{
    err(QStringLiteral("usage: smftool listedit FILE TRACK OUT [--model CODE] [--filter KIND] [--german]"
                       " set ROW COLUMN TEXT | insert ROW KIND | delete ROW [LAST]"));
    return 2;
}


}  // namespace

int smftoolListEdit(const QStringList& argsIn)
{
    using namespace vlx;
    QStringList args = argsIn;
    int model = 0, filter = FilterAll;
    const bool options = smftoolTakeModel(args, model) &&
                         smftoolTakeNumber(args, QStringLiteral("--filter"), 0, kFilterCount - 1, filter);
    const bool german = args.removeAll(QStringLiteral("--german")) > 0;
    if (!options || args.size() < 5) return usage();
    // TRACK and ROW as `smftool list` numbers them: tracks from 0, rows from 1.
    int track = 0, row = 0;
    if (!smftoolNumber(args[1], 0, std::numeric_limits<int>::max(), track) ||
        !smftoolNumber(args[4], 1, std::numeric_limits<int>::max(), row))
        return usage();
    const QString out = args[2], op = args[3];

    HeadlessSong h(model);
    if (!smftoolOpen(h, args[0])) {
        err(h.Loaded.Message);
        return 1;
    }
    // The song with its effect track, as the window edits it.
    SongDocument& doc = h.doc;
    Song& song = doc.song();
    const std::vector<TMidiRouting> routes{h.Main};

    std::vector<ListRow> rows;
    CellEditSession s(song, rows);
    s.doc = &doc;
    s.request.View = track;
    s.request.Filter = filter;
    s.german = german;
    s.explain.German = german;
    s.explain.Routes = routes;
    s.explain.MidiData = &song.MidiData;
    s.explain.SoundNames = &h.Names;
    s.explain.ProgramName = ProgramNamesOfSoundSets(h.Names, song, s.explain, smftoolProgramNameSettings(h));
    smftoolListDrumParts(s.explain, h);
    s.edit = [&doc](bool moves, const std::function<void()>& change) { RunListEdit(doc, moves, change); };
    QStringList messages;
    s.showNow = [&messages](const QString& m) { messages << m; };
    s.isProtected = [&h](PtrMidiEvent e) { return IsBoundEffectSysex(h.Bindings, e); };
    const EventListing listing = BuildEventListing(song, s.request, s.explain);
    if (!listing.Listed) {
        err(QStringLiteral("listedit: the song has no track %1").arg(track));
        return 1;
    }
    rows = listing.Rows;
    s.eventCounter = listing.Count;

    bool changed = false;
    if (op == QLatin1String("set") && args.size() == 7) {
        int column = 0;
        if (!smftoolNumber(args[5], 0, std::numeric_limits<int>::max(), column) || row >= s.rowCount()) return usage();
        const std::optional<EditField> field = CellEditField(song, rows[size_t(row - 1)], column, german);
        if (!field) {
            err(QStringLiteral("listedit: row %1 column %2 cannot be edited").arg(row).arg(column));
            return 1;
        }
        s.begin(*field, row);
        rows[size_t(row - 1)][size_t(column)] = args[6];
        const uint64_t before = doc.ChangeMarks;
        s.commitPending();
        changed = doc.ChangeMarks != before;
        // A refused text goes back without a message in the window; here
        // the exit code alone would not say why nothing was saved.
        if (!changed && s.message.isEmpty() && messages.isEmpty())
            messages << QStringLiteral("listedit: nothing changed, the cell shows \"%1\"")
                            .arg(rows[size_t(row - 1)][size_t(column)]);
    } else if (op == QLatin1String("insert") && args.size() == 6) {
        static const QStringList kKinds = {"note", "program", "controller", "keyat", "chat",
                                           "pitchbend", "sysex", "lyric", "tempo"};
        const qsizetype k = kKinds.indexOf(args[5].toLower());
        if (k < 0) return usage();
        std::array<int, 16> codes;
        codes.fill(h.Main.InstrumValue);  // every strip plays through the one output
        // The drum editors' channels as the load set them up, as the window
        // has them: a program change there gets the model's kit bank.
        std::array<int, 3> drums{};
        for (size_t p = 0; p < 3; ++p) drums[p] = h.Loaded.DrumEditors[p].Strip;
        const InsertOutcome o = InsertListEvent(s, InsertKind(k), row, codes, drums);
        if (!o.Error.isEmpty()) messages << o.Error;
        changed = o.Inserted;
    } else if (op == QLatin1String("delete") && (args.size() == 5 || args.size() == 6)) {
        int last = row;
        if (args.size() == 6 && !smftoolNumber(args[5], row, std::numeric_limits<int>::max(), last)) return usage();
        QString refusal;
        if (DeleteQuestion(s, row, last, &refusal).isEmpty()) {
            messages << (refusal.isEmpty() ? QStringLiteral("listedit: nothing to delete") : refusal);
        } else {
            changed = DeleteListRows(s, doc, row, last).Deleted > 0;
        }
    } else {
        return usage();
    }
    if (!s.message.isEmpty()) messages << s.message;
    for (const QString& m : messages) err(m);
    if (!changed) return 1;

    const SaveResult r = h.save(h.song.MidiFileOrgFormat == 0 ? 0 : 1, out);
    if (!r.ok()) {
        err(r.message);
        return 1;
    }
    return 0;
}
