#include "cmd_convert.h"

#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/NotePairing.h"

#include <cstdio>

using namespace vlx;

namespace {

void err(const QString& s) { std::fputs(s.toUtf8().constData(), stderr); }

}  // namespace

int smftoolConvert(const QStringList& argsIn)
{
    QStringList args = argsIn;
    int format = -1;
    const qsizetype at = args.indexOf(QStringLiteral("--format"));
    if (at >= 0 && at + 1 < args.size()) {
        const QString f = args[at + 1];
        if (f == QLatin1String("0")) format = 0;
        if (f == QLatin1String("1")) format = 1;
        args.remove(at, 2);
    }
    if (args.size() != 2 || format < 0) {
        err(QStringLiteral("usage: smftool convert IN OUT --format 0|1\n"));
        return 2;
    }
    Song song;
    DecodeOptions opt;
    DecodeState st;
    QString message;
    if (!ReadMidiFile(args[0], song, opt, st, &message)) {
        err(message + QLatin1Char('\n'));
        return 1;
    }
    for (TMyTrack& t : song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    WriterContext ctx;
    const SaveResult r = format == 0 ? SaveMidiFileFormat0(song, args[1], ctx) : SaveMidiFileFormat1(song, args[1], ctx);
    if (!r.ok()) {
        err(r.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

bool smftoolEncodeFormat1(Song& song, QByteArray& out, QString* error)
{
    WriterContext ctx;
    const SaveResult r = EncodeMidiFileFormat1(song, QStringLiteral("bench.mid"), ctx, out);
    if (!r.ok() && error) *error = r.message;
    return r.ok();
}
