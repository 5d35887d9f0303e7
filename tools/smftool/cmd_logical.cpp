// smftool logical IN OUT --track N [--model CODE] [--channel C] [--german] ENTRIES...
// The logical editor as the mixer opens it on the active channel: the
// entries are set as the dialog's controls would hold them (the texts go
// through the corrections the fields make while the user types) and one
// pass of the editor's session runs on the song opened as the program opens
// it. A refusal or a pass that changes nothing prints the dialog's message
// on standard error, ends with 1 and writes nothing; otherwise the status
// line goes to standard output and OUT is saved in the input's format.
#include "cmd_open.h"

#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditorView.h"
#include "editors/logical/LogicalSession.h"

#include <QLocale>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <limits>
#include <optional>

using namespace vlx;

namespace logical_cmd {

void err(const QString& s) { smftoolPrint(stderr, s); }

const char* kLogicalUsage =
    "usage: smftool logical IN OUT --track N [--model CODE] [--channel C] [--german] ENTRIES...\n"
    "  filter:   --type note|ctrl|prog|bend [--type-op eq|ne]   (or --type-op all|eq|ne alone: notes)\n"
    "            --value1|--value2|--length all | eq|ne|over|under FIRST | within|outside FIRST LAST\n"
    "            --range all | eq|ne|over|under TICKS | within|outside MIN MAX\n"
    "                      (ticks from the start of the bar, 0 .. one bar of the first meter - 1)\n"
    "  change:   --change-value1|--change-value2|--change-length keep | set|plus|minus|mul|div AMOUNT\n"
    "            --change-position keep | plus|minus TICKS\n"
    "  function: --function transform|delete   (default transform)\n"
    "  N is the track as `smftool list` numbers it; its own channel is the one worked on\n"
    "  (--channel C, 1-16, only for a track without a channel of its own).\n"
    "  AMOUNT: a decimal with a full stop; the texts are corrected as the dialog's fields correct them.\n";

int usage(const QString& why = QString())
{
    if (!why.isEmpty()) err(QStringLiteral("smftool logical: ") + why + QLatin1Char('\n'));
    err(QString::fromLatin1(kLogicalUsage));
    return 2;
}

std::optional<FilterOp> filterOpOf(const QString& s)
{
    static const QStringList names = {"all", "eq", "ne", "over", "under", "within", "outside"};
    const qsizetype i = names.indexOf(s);
    if (i < 0) return std::nullopt;
    return FilterOp(i);
}

std::optional<ChangeOp> changeOpOf(const QString& s)
{
    static const QStringList names = {"keep", "set", "plus", "minus", "mul", "div"};
    const qsizetype i = names.indexOf(s);
    if (i < 0) return std::nullopt;
    return ChangeOp(i);
}

// How many texts follow a filter operator: the fields the dialog enables.
int filterTexts(FilterOp op)
{
    if (op == FilterOp::All) return 0;
    return op == FilterOp::Within || op == FilterOp::Outside ? 2 : 1;
}

// Any whole number; the caller tells the range it takes.
bool wholeNumber(const QString& s, int& v)
{
    return smftoolNumber(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

// The parsed command line; the texts are kept as given until the song is
// open (the position field's correction needs its time base).
struct Request {
    QString in, out;
    int track = -1;
    int model = 0;
    int channel = -1;  // 0..15, -1: the track's own
    bool german = false;
    LogicalEntries entries;
    bool rangeGiven = false;
    int rangeA = 0, rangeB = 0;
};

// Reads the arguments; an empty string on success, else why not.
QString parse(const QStringList& args, Request& r)
{
    QSet<QString> seen;
    QStringList positional;
    bool typeGiven = false, typeOpGiven = false;
    LogicalEntries& e = r.entries;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        if (seen.contains(a)) return QStringLiteral("%1 given twice").arg(a);
        seen.insert(a);
        auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == QLatin1String("--german")) {
            r.german = true;
        } else if (a == QLatin1String("--track")) {
            const auto v = next();
            if (!v || !wholeNumber(*v, r.track) || r.track < 0) return QStringLiteral("--track needs a track number");
        } else if (a == QLatin1String("--model")) {
            const auto v = next();
            if (!v || !smftoolModelCode(*v, r.model)) return QStringLiteral("unknown sound-set code");
        } else if (a == QLatin1String("--channel")) {
            const auto v = next();
            int c = 0;
            if (!v || !wholeNumber(*v, c) || c < 1 || c > 16) return QStringLiteral("--channel needs 1-16");
            r.channel = c - 1;
        } else if (a == QLatin1String("--type")) {
            static const QStringList types = {"note", "ctrl", "prog", "bend"};
            const auto v = next();
            const qsizetype t = v ? types.indexOf(*v) : -1;
            if (t < 0) return QStringLiteral("--type is one of note, ctrl, prog, bend");
            e.type = LogicalEventType(t);
            typeGiven = true;
        } else if (a == QLatin1String("--type-op")) {
            const auto v = next();
            const auto op = v ? filterOpOf(*v) : std::nullopt;
            // The event-type row offers only these three.
            if (!op || (*op != FilterOp::All && *op != FilterOp::Equal && *op != FilterOp::NotEqual))
                return QStringLiteral("--type-op is one of all, eq, ne");
            e.typeOp = *op;
            typeOpGiven = true;
        } else if (a == QLatin1String("--value1") || a == QLatin1String("--value2") || a == QLatin1String("--length") ||
                   a == QLatin1String("--range")) {
            const auto v = next();
            const auto op = v ? filterOpOf(*v) : std::nullopt;
            if (!op) return QStringLiteral("%1 needs all, eq, ne, over, under, within or outside").arg(a);
            QStringList texts;
            for (int k = 0; k < filterTexts(*op); ++k) {
                const auto t = next();
                if (!t) return QStringLiteral("%1 %2 needs %3 value(s)").arg(a, *v).arg(filterTexts(*op));
                texts << *t;
            }
            if (a == QLatin1String("--value1")) {
                e.value1Op = *op;
                if (texts.size() > 0) e.value1First = CorrectFilterValue1(texts[0], *op);
                if (texts.size() > 1) e.value1Last = CorrectFilterValue1(texts[1], *op);
            } else if (a == QLatin1String("--value2")) {
                e.value2Op = *op;
                if (texts.size() > 0) e.value2First = CorrectFilterValue2(texts[0], QLocale::c());
                if (texts.size() > 1) e.value2Last = CorrectFilterValue2(texts[1], QLocale::c());
                // The field puts a 0 into an emptied upper entry when it is left.
                if (e.value2First.isEmpty()) e.value2First = QStringLiteral("0");
            } else if (a == QLatin1String("--length")) {
                e.lengthOp = *op;
                if (texts.size() > 0) e.lengthFirst = texts[0];
                if (texts.size() > 1) e.lengthLast = texts[1];
            } else {
                // The bar range comes from sliders: whole ticks only.
                e.rangeOp = *op;
                r.rangeGiven = !texts.isEmpty();
                if (texts.size() > 0 && !wholeNumber(texts[0], r.rangeA)) return QStringLiteral("--range needs ticks");
                if (texts.size() > 1 && !wholeNumber(texts[1], r.rangeB)) return QStringLiteral("--range needs ticks");
            }
        } else if (a == QLatin1String("--change-value1") || a == QLatin1String("--change-value2") ||
                   a == QLatin1String("--change-length")) {
            const auto v = next();
            const auto op = v ? changeOpOf(*v) : std::nullopt;
            if (!op) return QStringLiteral("%1 needs keep, set, plus, minus, mul or div").arg(a);
            QString amount = QStringLiteral("0");
            if (*op != ChangeOp::Keep) {
                const auto t = next();
                if (!t) return QStringLiteral("%1 %2 needs an amount").arg(a, *v);
                amount = *t;
            }
            if (a == QLatin1String("--change-value1")) {
                e.value1Change = *op;
                e.value1Amount = CorrectChangeValue(amount, *op);
                if (*op == ChangeOp::Set && e.value1Amount.isEmpty()) e.value1Amount = QStringLiteral("0");
            } else if (a == QLatin1String("--change-value2")) {
                e.value2Change = *op;
                e.value2Amount = CorrectChangeValue(amount, *op);
                if (*op == ChangeOp::Set && e.value2Amount.isEmpty()) e.value2Amount = QStringLiteral("0");
            } else {
                e.lengthChange = *op;
                e.lengthAmount = amount;
            }
        } else if (a == QLatin1String("--change-position")) {
            const auto v = next();
            const auto op = v ? changeOpOf(*v) : std::nullopt;
            // The position row offers Keep, Plus and Minus.
            if (!op || (*op != ChangeOp::Keep && *op != ChangeOp::Plus && *op != ChangeOp::Minus))
                return QStringLiteral("--change-position needs keep, plus or minus");
            e.positionChange = *op;
            if (*op != ChangeOp::Keep) {
                const auto t = next();
                if (!t) return QStringLiteral("--change-position %1 needs ticks").arg(*v);
                e.positionAmount = *t;  // corrected once the time base is known
            }
        } else if (a == QLatin1String("--function")) {
            const auto v = next();
            if (v && *v == QLatin1String("transform")) e.function = LogicalFunction::Transform;
            else if (v && *v == QLatin1String("delete")) e.function = LogicalFunction::Delete;
            else if (v && *v == QLatin1String("select"))
                // The dialog offers Select only on the key editor's notes, and
                // a saved file keeps no selection.
                return QStringLiteral("select is offered only in the key editor");
            else return QStringLiteral("--function is transform or delete");
        } else {
            return QStringLiteral("unknown option %1").arg(a);
        }
    }
    // Choosing a type is choosing Equal; Equal alone keeps the dialog's Note.
    if (typeGiven && !typeOpGiven) e.typeOp = FilterOp::Equal;
    if (positional.size() != 2) return QStringLiteral("IN and OUT are needed");
    if (r.track < 0) return QStringLiteral("--track is needed");
    r.in = positional[0];
    r.out = positional[1];
    return QString();
}

}  // namespace logical_cmd

int smftoolLogical(const QStringList& args)
{
    using namespace logical_cmd;
    Request r;
    if (const QString why = parse(args, r); !why.isEmpty()) return usage(why);

    HeadlessSong h(r.model);
    if (!smftoolOpen(h, r.in)) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    Song& song = h.song;
    const EditedTrack edited = EditedTrackOf(song, r.track);
    if (edited.trackIndex < 0) {
        err(QStringLiteral("smftool logical: the song has no track %1\n").arg(r.track));
        return 1;
    }
    // Opened from the mixer, the dialog works on the active strip's track and
    // channel; only a track without a channel of its own stands in for a
    // strip that has none.
    const int ownChannel = song.MidiTrack[size_t(edited.trackIndex)].TrkMidiIndex;
    int channel = r.channel;
    if (ownChannel >= 0 && ownChannel <= 15) {
        if (channel >= 0 && channel != ownChannel)
            return usage(QStringLiteral("track %1 plays channel %2").arg(r.track).arg(ownChannel + 1));
        channel = ownChannel;
    } else if (channel < 0) {
        return usage(QStringLiteral("track %1 has no channel of its own: give --channel").arg(r.track));
    }

    // What the sliders and the position field can hold on this song.
    LogicalEntries& e = r.entries;
    const ATimeZone& zones = *song.TimeZone;
    const int num = zones.empty() ? 4 : std::max<int>(zones.front().TS_Numerator, 1);
    const int maxLimit = std::max(RangeBeatTicks(song), 1) * num - 1;
    if (r.rangeGiven) {
        const bool pair = e.rangeOp == FilterOp::Within || e.rangeOp == FilterOp::Outside;
        if (r.rangeA < 0 || r.rangeA > maxLimit || (pair && (r.rangeB < r.rangeA || r.rangeB > maxLimit)))
            return usage(QStringLiteral("the bar range lies in 0..%1").arg(maxLimit));
        if (pair) {
            e.rangeMin = r.rangeA;
            e.rangeMax = r.rangeB;
        } else {
            e.rangePosition = r.rangeA;
        }
    }
    if (e.positionChange != ChangeOp::Keep) {
        e.positionAmount = CorrectChangePosition(e.positionAmount, QLocale::c(), TimeBaseOf(song));
        if (e.positionAmount.isEmpty()) e.positionAmount = QStringLiteral("0");
    }

    LogicalSession session(h.doc);
    LogicalSource source;
    source.kind = LogicalSource::ActiveChannel;
    source.channel = channel;
    session.Open(edited.trackIndex, source);
    const LogicalSession::Outcome o = session.Execute(e, QLocale::c(), r.german);
    if (!o.ran || !o.result.anyChange) {
        err((o.message.isEmpty() ? QStringLiteral("smftool logical: nothing was changed") : o.message) +
            QLatin1Char('\n'));
        return 1;
    }
    if (!o.status.isEmpty()) smftoolPrint(stdout, o.status + u'\n');
    else if (!o.message.isEmpty()) smftoolPrint(stdout, o.message + u'\n');
    const SaveResult s = h.save(h.song.MidiFileOrgFormat == 0 ? 0 : 1, r.out);
    if (!s.ok()) {
        err(s.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}
