// smftool: headless load, dump and timing of MIDI files for developers and
// acceptance checks. It must never crash, whatever file it is given.
#include "core/MidiFileReader.h"
#include "cmd_convert.h"
#include "cmd_export.h"
#include "cmd_redirect.h"
#include "cmd_vstset.h"
#include "core/TempoMap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <limits>

using namespace vlx;

int smftoolExplain(const QStringList& args);
int smftoolList(const QStringList& args);
int smftoolListEdit(const QStringList& args);
int smftoolDumpNames(const QString& path, int code);
int smftoolDumpDrums(const QString& path, int code);
int smftoolNotes(const QStringList& args);

namespace {

void out(const QString& s) { std::fputs(s.toUtf8().constData(), stdout); }
void err(const QString& s) { std::fputs(s.toUtf8().constData(), stderr); }

QString hexBytes(const QByteArray& b)
{
    QStringList parts;
    parts.reserve(b.size());
    for (char c : b) parts << QStringLiteral("%1").arg(uint8_t(c), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

QByteArray vlq(uint32_t v)
{
    QByteArray rev;
    rev.append(char(v & 0x7F));
    while (v >>= 7) rev.append(char(0x80 | (v & 0x7F)));
    std::reverse(rev.begin(), rev.end());
    return rev;
}

// The event as a file would hold it, without its delta time.
QByteArray fileBytes(const TypMidiEvent& e)
{
    QByteArray b;
    if (e.Command == 0xFF) {
        b.append(char(0xFF));
        b.append(char(uint8_t(e.MType)));
        b.append(vlq(uint32_t(e.Meta.size())));
        b.append(e.Meta);
    } else if (e.Command == 0xF0) {
        b.append(char(0xF0));
        b.append(e.Meta);
    } else {
        b.append(char(e.Command));
        const int kind = e.Command & 0xF0;
        b.append(char(e.Value[0]));
        if (kind != 0xC0 && kind != 0xD0) b.append(char(e.Value[1]));
    }
    return b;
}

bool load(const QString& path, Song& song)
{
    DecodeOptions opt;
    DecodeState st;
    QString message;
    if (!ReadMidiFile(path, song, opt, st, &message)) {
        err(message + QLatin1Char('\n'));
        return false;
    }
    RebuildTimeMap(song);
    return true;
}

int cmdDump(const QStringList& argsIn)
{
    QStringList args = argsIn;
    int namesCode = -1;
    if (args.size() == 3 && args[0] == QLatin1String("--names")) {
        bool ok = false;
        namesCode = args[1].toInt(&ok);
        if (!ok || namesCode < 0 || namesCode > 255) namesCode = -2;
        args = args.mid(2);
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--drums")) {
        int code = 19;
        bool ok = true;
        if (args.size() == 4 && args[1] == QLatin1String("--model")) {
            code = args[2].toInt(&ok);
            args.remove(1, 2);
        }
        if (args.size() != 2 || !ok || code < 0 || code > 105) {
            // One line per command, so that adding a command touches one line.
        static const char* const kUsage[] = {
            "dump [--names CODE | --drums [--model CODE]] FILE",
            "bench [-n N] FILE...",
            "explain [--model CODE] FILE",
            "list FILE [TRACK] [--filter KIND] [--model CODE]",
            "listedit FILE TRACK OUT [--model CODE] [--filter KIND] [--german] set ROW COLUMN TEXT|insert ROW KIND|delete ROW [LAST]",
            "convert IN OUT --format 0|1 [--model CODE]",
            "export IN OUT.wav|OUT.mp3 --plugin PATH",
            "vstset show|save ...",
            "redirect IN OUT CHANNEL CHANNEL [--format 0|1] [--model CODE]",
            "notes IN OUT --track N [--from T] [--to T] OPERATION",
        };
        QString usage = QStringLiteral("usage:");
        for (const char* line : kUsage) usage += QStringLiteral("\n  smftool ") + QString::fromUtf8(line);
        err(usage + QLatin1Char('\n'));
        return 2;
    }
    const QString cmd = args.takeFirst();
    if (cmd == QLatin1String("dump")) return cmdDump(args);
    if (cmd == QLatin1String("bench")) return cmdBench(args);
    if (cmd == QLatin1String("explain")) return smftoolExplain(args);
    if (cmd == QLatin1String("list")) return smftoolList(args);
    if (cmd == QLatin1String("listedit")) return smftoolListEdit(args);
    if (cmd == QLatin1String("convert")) return smftoolConvert(args);
    if (cmd == QLatin1String("export")) return smftoolExport(args);
    if (cmd == QLatin1String("vstset")) return smftoolVstSet(args);
    if (cmd == QLatin1String("redirect")) return smftoolRedirect(args);
    if (cmd == QLatin1String("notes")) return smftoolNotes(args);
    err(QStringLiteral("smftool: unknown command %1\n").arg(cmd));
    return 2;
}
