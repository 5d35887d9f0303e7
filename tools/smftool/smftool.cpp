// smftool: headless load, dump and timing of MIDI files for developers and
// acceptance checks. It must never crash, whatever file it is given.
#include "core/EffectModelTable.h"
#include "core/FileSave.h"
#include "core/MidiFileReader.h"
#include "core/PathBytes.h"
#include "cmd_convert.h"
#include "cmd_effects.h"
#include "cmd_effects_types.h"
#include "cmd_export.h"
#include "cmd_mixer.h"
#include "cmd_open.h"
#include "cmd_redirect.h"
#include "cmd_vstset.h"
#include "core/TempoMap.h"
#include "platform/Registry.h"
#include "smftool_args.h"
#include "smftool_err.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <limits>

using namespace vlx;

// Takes the first command-line word as the command and turns the call into an exit code. dump and
// bench are carried out here; the other commands get the remaining arguments, where they take
// some, in functions defined elsewhere. dump loads one song, walks each track's event list and
// rebuilds the bytes of each event for printing. bench reads its files into memory once, then
// decodes and encodes them round after round. In both, 2 means a wrong call and 1 a file that
// could not be read, decoded or encoded.
int smftoolExplain(const QStringList& args);
int smftoolList(const QStringList& args);
int smftoolListEdit(const QStringList& args);
int smftoolEdit(const QStringList& args);
int smftoolNew(const QStringList& args);
int smftoolLaunch(const QStringList& args);
int smftoolKeys();
int smftoolSettings(const QStringList& args);
int smftoolDumpNames(const QString& path, int code, bool autoProgChange = true);
int smftoolDumpDrums(const QString& path, int code);
int smftoolNotes(const QStringList& args);
int smftoolSounds(const QStringList& args);
int smftoolDrums(const QStringList& args);
int smftoolSplit(const QStringList& args);
int smftoolMerge(const QStringList& args);
int smftoolSoundList(const QStringList& args);
int smftoolLogical(const QStringList& args);

namespace {

// Listings go to standard output and complaints to standard error, so a redirected dump holds no
// warnings.
void out(const QString& s) { smftoolPrint(stdout, s); }
void err(const QString& s) { smftoolErr(s); }

// Two lowercase hex digits a byte, joined by spaces: the bytes 0x90 0x3C 0x07 give "90 3c 07", and
// an empty array gives an empty string.
QString hexBytes(const QByteArray& b)
{
    QStringList parts;
    parts.reserve(b.size());
    // Without the cast a byte from 0x80 up would be negative where char is signed, and would not
    // print as its two digits.
    for (char c : b) parts << QStringLiteral("%1").arg(uint8_t(c), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

// A MIDI variable-length quantity, seven bits to a byte. The lowest group is stored first and each
// later one gets bit 0x80, so after the reversal the last byte alone lacks that bit and marks the
// end. 200 (0xC8) gives 48, then 81, reversed to 81 48; 0 still gives the one byte 00.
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
    // Meta holds the data without its length, which is worked out here: a tempo event with three
    // data bytes comes out as FF 51 03 and those three.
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
        // Masking off the channel lets C3 be recognised as C0. Program change (C0) and channel
        // pressure (D0) have a single data byte, so a second one would be read as the start of
        // what follows.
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
    for (const QString& m : st.Warnings) err(m + QLatin1Char('\n'));
    // Needed before anyone reads TimePosition, which dump prints as the event's time in
    // milliseconds.
    RebuildTimeMap(song);
    return true;
}

// Peels the options off in steps until the file name is left, then picks the drum, name or event
// listing. Options are recognised by exact count and place, so one out of place stays in args and
// ends in a usage message.
int cmdDump(const QStringList& argsIn)
{
    QStringList args = argsIn;
    // -1 means that --names was not given, -2 that its code or its on/off word was refused.
    int namesCode = -1;
    bool autoProg = true, badAutoProg = false;
    // Taking out the pair at index 2 turns --names CODE --auto-prog on FILE into --names CODE
    // FILE, the form the next step expects. A word other than on or off is noted here and refused
    // there.
    if (args.size() == 5 && args[0] == QLatin1String("--names") && args[2] == QLatin1String("--auto-prog")) {
        badAutoProg = args[3] != QLatin1String("on") && args[3] != QLatin1String("off");
        autoProg = args[3] == QLatin1String("on");
        args.remove(2, 2);
    }
    if (args.size() == 3 && args[0] == QLatin1String("--names")) {
        if (!smftoolModelCode(args[1], namesCode) || badAutoProg) namesCode = -2;
        args = args.mid(2);
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--drums")) {
        int code = 19;
        bool ok = true;
        if (args.size() == 4 && args[1] == QLatin1String("--model")) {
            ok = smftoolModelCode(args[2], code);
            // Leaves --drums FILE, so the count of two below fits the call with --model and the
            // one without.
            args.remove(1, 2);
        }
        if (args.size() != 2 || !ok) {
            err(QStringLiteral("usage: smftool dump --drums [--model CODE] FILE\n"));
            return 2;
        }
        return smftoolDumpDrums(args[1], code);
    }
    if (args.size() != 1 || namesCode == -2) {
        err(QStringLiteral("usage: smftool dump [--names CODE [--auto-prog on|off] | --drums [--model CODE]] FILE\n"));
        return 2;
    }
    if (namesCode >= 0) return smftoolDumpNames(args[0], namesCode, autoProg);
    Song song;
    if (!load(args[0], song)) return 1;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        out(QStringLiteral("track %1 name \"%2\" channel %3 events %4\n")
                .arg(t)
                .arg(trk.TrkName)
                .arg(int(trk.TrkMidiIndex))
                .arg(trk.TrkEventCounter));
        // n counts inactive events too, so the printed number is the event's place in the track's
        // list.
        int n = 0;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p; p = p->NextEvent, ++n) {
            // An event of length 0 is inactive and gets a leading #. The end of track (0x2F) is
            // exempt and prints without the mark whatever its length.
            const bool active = p->DLength != 0 || p->isMeta(0x2F);
            const int ms = p->TimePosition;
            out(QStringLiteral("%1%2 %3 %4 %5\n")
                    .arg(active ? QString() : QStringLiteral("#"))
                    .arg(n)
                    .arg(p->Position)
                    .arg(ms)
                    .arg(hexBytes(fileBytes(*p))));
        }
    }
    return 0;
}

// Times decoding and encoding apart, each over all files together, and keeps the fastest round of
// each, the one least disturbed by other work on the machine. The two may come from different
// rounds. The first failure ends the run without a result line.
int cmdBench(const QStringList& argsIn)
{
    QStringList args = argsIn;
    int rounds = 10;
    if (args.size() >= 2 && args[0] == QLatin1String("-n")) {
        if (!smftoolNumber(args[1], 1, std::numeric_limits<int>::max(), rounds)) {
            err(QStringLiteral("smftool bench: -n needs a positive number\n"));
            return 2;
        }
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        err(QStringLiteral("usage: smftool bench [-n N] FILE...\n"));
        return 2;
    }
    // Filled before the first round, so that disk access stays out of the times.
    std::vector<QByteArray> files;
    for (const QString& path : args) {
        // Read as the program's open reads a song file.
        QByteArray data;
        QString message;
        if (!ReadSongFileBytes(path, false, data, message)) {
            err(path + QStringLiteral(": ") + message + QLatin1Char('\n'));
            return 1;
        }
        files.push_back(data);
    }
    // The largest value loses to the first round's time in std::min. As -n is at least 1, a real
    // time has replaced it before printing.
    qint64 best = std::numeric_limits<qint64>::max();
    qint64 bestEnc = best;
    qint64 events = 0;
    for (int r = 0; r < rounds; ++r) {
        // New songs for each round, made before the timer starts. They must outlive the decoding
        // loop, because the encoding loop takes them up again.
        std::vector<Song> songs(files.size());
        QElapsedTimer timer;
        timer.start();
        qint64 count = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            Song& song = songs[i];
            DecodeOptions opt;
            DecodeState st;
            QString message;
            if (!ReadMidiData(files[i], song, opt, st, &message)) {
                err(args[int(i)] + QStringLiteral(": ") + message + QLatin1Char('\n'));
                return 1;
            }
            RebuildTimeMap(song);
            for (const TMyTrack& t : song.MidiTrack) count += t.TrkEventCounter;
        }
        best = std::min(best, timer.nsecsElapsed());
        // Assigned, not added up: each round counts the same files anew, so the printed number is
        // that of one round.
        events = count;
        timer.restart();
        for (size_t i = 0; i < files.size(); ++i) {
            QByteArray bytes;
            QString message;
            if (!smftoolEncodeFormat1(songs[i], bytes, &message)) {
                err(args[int(i)] + QStringLiteral(": ") + message + QLatin1Char('\n'));
                return 1;
            }
        }
        bestEnc = std::min(bestEnc, timer.nsecsElapsed());
    }
    // Nanoseconds divided by 1e6 are milliseconds: 2500000 prints as 2.500.
    out(QStringLiteral("files %1 events %2 decode_ms %3 encode_ms %4\n")
            .arg(files.size())
            .arg(events)
            .arg(double(best) / 1e6, 0, 'f', 3)
            .arg(double(bestEnc) / 1e6, 0, 'f', 3));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    vlx::IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    // Each file name as its bytes: the commands open and write exactly the
    // files named, also where a name is no UTF-8.
    QStringList args = ArgumentsFromArgv(argc, argv).mid(1);
    if (args.isEmpty()) {
        // One line per command, so that adding a command touches one line.
        static const char* const kUsage[] = {
            "dump [--names CODE [--auto-prog on|off] | --drums [--model CODE]] FILE",
            "bench [-n N] FILE...",
            "explain [--model CODE] FILE",
            "list FILE [TRACK] [--filter KIND] [--model CODE]",
            "listedit FILE TRACK OUT [--model CODE] [--filter KIND] [--german] set ROW COLUMN TEXT|insert ROW KIND|delete ROW [LAST]",
            "convert IN OUT --format 0|1 [--model CODE] [--master-eq] [--vocal-harmony] [--motif-effects] "
            "[--remove-count-in [--radical]]",
            "export IN OUT.wav|OUT.mp3 --plugin PATH [--format 16|16d|32] [--mono] [--bitrate 128|160|192|256|320] [--start MS]",
            "vstset show|save|load ...",
            "redirect IN OUT CHANNEL CHANNEL [--format 0|1] [--model CODE]",
            "mixer IN OUT [--model CODE] [--format 0|1] [--german] STRIP|song EDIT VALUE...",
            "notes IN OUT --track N [--from T] [--to T] [--model CODE] OPERATION",
            "logical IN OUT --track N [--model CODE] [--channel C] [--german] ENTRIES...",
            "edit IN OUT COMMAND ARGS",
            "new OUT [--resolution 384|480] [--meter N/D] [--tempo BPM] [--model CODE]",
            "sounds pages|choose|insert-patch|delay|revoice ...",
            "drums IN OUT [--part N] EDIT",
            "split IN OUT CHANNEL NOTE... [--model CODE]",
            "merge IN OUT [--model CODE] [--kit 2|3] [--to-other NOTE...] [--to-main NOTE...]",
            "launch [--model CODE] [--de] [--auto-prog on|off] FILE",
            "effects show FILE --model CODE [--all] [--max-measures N] [--master-eq] [--vocal-harmony] [--motif-effects]",
            "effects types --model CODE --block chorus|reverb|variation|insertionN|vh|ve",
            "effects set|slot|export ... (smftool effects for the forms)",
            "soundlist read|save|load|kit|kronos|kronos-row|note ...",
            "settings export OUT",
        };
        QString usage = QStringLiteral("usage:");
        for (const char* line : kUsage) usage += QStringLiteral("\n  smftool ") + QString::fromUtf8(line);
        err(usage + QLatin1Char('\n'));
        return 2;
    }
    // Without its effect models the program would read and write the songs of
    // those keyboards differently; a damaged file stops every command.
    if (const QString fault = EffectModelsError(); !fault.isEmpty()) {
        err(QStringLiteral("smftool: ") + fault + QLatin1Char('\n'));
        return 1;
    }
    // A settings file the command found damaged is told once, after its
    // own output, in the language the command was asked to speak.
    const bool german = args.contains(QStringLiteral("--german")) || args.contains(QStringLiteral("--de"));
    const QString cmd = args.takeFirst();
    // The lambda lets a branch return at once while control still comes back to main, so the
    // damage notices follow failed commands too.
    const int code = [&]() -> int {
        if (cmd == QLatin1String("dump")) return cmdDump(args);
        if (cmd == QLatin1String("bench")) return cmdBench(args);
        if (cmd == QLatin1String("explain")) return smftoolExplain(args);
        if (cmd == QLatin1String("list")) return smftoolList(args);
        if (cmd == QLatin1String("listedit")) return smftoolListEdit(args);
        if (cmd == QLatin1String("convert")) return smftoolConvert(args);
        if (cmd == QLatin1String("export")) return smftoolExport(args);
        if (cmd == QLatin1String("vstset")) return smftoolVstSet(args);
        if (cmd == QLatin1String("redirect")) return smftoolRedirect(args);
        if (cmd == QLatin1String("mixer")) return smftoolMixer(args);
        if (cmd == QLatin1String("notes")) return smftoolNotes(args);
        if (cmd == QLatin1String("logical")) return smftoolLogical(args);
        if (cmd == QLatin1String("edit")) return smftoolEdit(args);
        if (cmd == QLatin1String("new")) return smftoolNew(args);
        if (cmd == QLatin1String("sounds")) return smftoolSounds(args);
        if (cmd == QLatin1String("drums")) return smftoolDrums(args);
        if (cmd == QLatin1String("split")) return smftoolSplit(args);
        if (cmd == QLatin1String("merge")) return smftoolMerge(args);
        if (cmd == QLatin1String("launch")) return smftoolLaunch(args);
        if (cmd == QLatin1String("soundlist")) return smftoolSoundList(args);
        if (cmd == QLatin1String("keys")) return smftoolKeys();
        if (cmd == QLatin1String("settings")) return smftoolSettings(args);
        if (cmd == QLatin1String("effects")) return smftoolEffects(args);
        err(QStringLiteral("smftool: unknown command %1\n").arg(cmd));
        return 2;
    }();
    // The notices leave the exit code as the command set it.
    for (const QString& file : TakeRegistryDamageNotices()) err(RegistryDamageMessage(file, german) + QLatin1Char('\n'));
    return code;
}
