/*
 * Runs the three vstset commands on an instrument set file and its effect settings. Show only
 * parses the file and prints its five slots, so no plug-in is loaded. Load and save both build a
 * VstHost, fill its file name rows from the command line and call LoadVSTPlugins, which has to
 * come first because the set is then applied to, or taken from, host.table. Reports go to stdout,
 * while usage, read failures and the list of plug-ins that did not load go to stderr. The exit
 * code is 0 on success, 1 when the work failed and 2 for a malformed command line.
 */
#include "cmd_vstset.h"

#include "core/FileRead.h"
#include "playback/vst/VstHost.h"
#include "playback/vst/VstSetFiles.h"
#include "smftool_err.h"

#include <QFileInfo>

#include <cstdio>

using namespace vlx;

namespace {

void say(const QString& s) { smftoolPrint(stdout, s); }

// Reads the id from its highest byte down, with a dot for each byte outside printable ASCII:
// 0x41426300 gives "ABc.".
QString fourCC(uint32_t id)
{
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((id >> shift) & 0xFF);
        s += c >= 32 && c < 127 ? QChar(c) : QChar(u'.');
    }
    return s;
}

int usage()
{
    std::fputs("usage: smftool vstset show FILE.osvsti | save|load FILE [--vsti PLUGIN.so]... [--vst PLUGIN.so]...\n",
               stderr);
    return 2;
}

// One line for every plug-in named on the command line that did not end up in
// a slot of its kind.
QStringList pluginsNotLoaded(const VstHost& host)
{
    QStringList out;
    // An empty file name is a row nobody asked for, so it is not reported.
    const auto check = [&](const QString& file, bool loaded, const char* kind) {
        if (file.isEmpty() || loaded) return;
        if (!QFileInfo(file).isFile()) out << QStringLiteral("%1: no such file").arg(file);
        else out << QStringLiteral("%1: not loaded as a VST %2").arg(file, QLatin1String(kind));
    };
    // Slot numbers count from 1 and the file name rows from 0. The table is searched by Slot
    // rather than indexed, since its rows need not line up with the slots when a plug-in is
    // absent.
    for (int i = 1; i <= 5; ++i) {
        bool loaded = false;
        for (int j = 0; j < host.table.VSTiArrayElm; ++j) loaded = loaded || host.table.VSTiArray[size_t(j)].Slot == i;
        check(host.VSTiFileName[size_t(i - 1)], loaded, "instrument");
    }
    for (int k = 1; k <= 2; ++k) {
        bool loaded = false;
        for (int j = 0; j < host.table.VSTArrayElm; ++j) loaded = loaded || host.table.VSTArray[size_t(j)].Slot == k;
        check(host.VSTFileName[size_t(k - 1)], loaded, "effect");
    }
    return out;
}

// The plug-in rows named after the file: "--vsti P" and "--vst P" in order.
bool takePlugins(const QStringList& args, VstHost& host)
{
    // Options start at index 2, after the command and the file, and come in pairs. A last option
    // without a value, a sixth --vsti or a third --vst returns false, which the callers turn into
    // the usage text.
    int vsti = 0, vst = 0;
    for (int i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return false;
        if (args[i] == QLatin1String("--vsti") && vsti < 5) host.VSTiFileName[size_t(vsti++)] = args[i + 1];
        else if (args[i] == QLatin1String("--vst") && vst < 2) host.VSTFileName[size_t(vst++)] = args[i + 1];
        else return false;
    }
    return true;
}

}  // namespace

int smftoolVstSet(const QStringList& args)
{
    if (args.size() == 2 && args[0] == QLatin1String("show")) {
        QByteArray bytes;
        if (const FileReadResult r = ReadFileBytes(args[1], bytes); !r.ok()) {
            smftoolErr(args[1] + QStringLiteral(": ") + FileReadReason(r, false) + u'\n');
            return 1;
        }
        const VstiSetFile set = ParseVstiSetFile(bytes);
        if (!set.valid) {
            say(QStringLiteral("not an instrument set file\n"));
            return 1;
        }
        // Only the last decimal digit is shown as the minor number: a value of 12 prints as 1.2.
        say(QStringLiteral("version 1.%1\n").arg(set.version % 10));
        for (int n = 0; n < 5; ++n) {
            const VstiSetSlotIn& s = set.entries[size_t(n)];
            say(QStringLiteral("slot %1: id %2 '%3' name \"%4\" chunk %5\n")
                    .arg(n + 1)
                    .arg(s.uniqueID, 8, 16, QChar(u'0'))
                    .arg(fourCC(s.uniqueID), QString::fromLatin1(s.name))
                    .arg(s.hasChunk ? QStringLiteral("%1 bytes").arg(s.chunk.size()) : QStringLiteral("none")));
        }
        return 0;
    }
    if (args.size() >= 2 && args[0] == QLatin1String("load")) {
        VstHost host;
        if (!takePlugins(args, host)) return usage();
        VstHost::LoadReport report;
        host.LoadVSTPlugins(false, &report);
        for (const QString& m : report.Messages) say(m + u'\n');
        QByteArray bytes;
        // Worked out only for the report below: pairs of a set slot and a table row, both from 0.
        // The read has to succeed before the bytes are parsed; otherwise the list stays empty.
        const std::vector<std::pair<int, int>> handed = ReadFileBytes(args[1], bytes).ok()
                                                            ? MatchVstiChunks(ParseVstiSetFile(bytes), host.table)
                                                            : std::vector<std::pair<int, int>>{};
        QStringList messages;
        if (!LoadVstSetPair(host.table, args[1], false, &messages)) {
            std::fprintf(stderr, "%s: cannot be read\n", qPrintable(args[1]));
            return 1;
        }
        for (const QString& m : messages) say(m + u'\n');
        for (int i = 0; i < host.table.VSTiArrayElm; ++i) {
            // 0 means that no slot matched this row, hence the shift by one: the pair (2, 0)
            // prints "state of slot 3" for instrument 1.
            int from = 0;
            for (const auto& [slot, entry] : handed)
                if (entry == i) from = slot + 1;
            say(QStringLiteral("instrument %1 %2: %3\n")
                    .arg(i + 1)
                    .arg(host.table.VSTiArray[size_t(i)].Name,
                         from ? QStringLiteral("state of slot %1").arg(from) : QStringLiteral("state kept")));
        }
        for (int k = 0; k < host.table.VSTArrayElm; ++k) {
            const TVSTArray& e = host.table.VSTArray[size_t(k)];
            std::vector<float> values;
            // A row without a plug-in gives an empty parameter list, as the pointer is tested
            // before each count.
            for (int i = 0; e.Plugin && i < e.Plugin->paramCount(); ++i) values.push_back(e.Plugin->param(i));
            say(QStringLiteral("effect %1 %2: %3, place %4 %5, parameters %6\n")
                    .arg(k + 1)
                    .arg(e.Name, e.Bypassed ? QStringLiteral("bypassed") : QStringLiteral("processing"))
                    .arg(e.fLeft)
                    .arg(e.fTop)
                    .arg(FormatVstParams(values)));
        }
        return 0;
    }
    if (args.size() >= 2 && args[0] == QLatin1String("save")) {
        VstHost host;
        if (!takePlugins(args, host)) return usage();
        VstHost::LoadReport report;
        host.LoadVSTPlugins(false, &report);
        for (const QString& m : report.Messages) say(m + u'\n');
        // A set is saved only of the plug-ins asked for: one that is missing,
        // does not load or is of the wrong kind leaves any existing pair as it
        // was, instead of replacing it with a set that lacks it.
        const QStringList missing = pluginsNotLoaded(host);
        // This must stay ahead of both save calls, which write to the files.
        if (!missing.isEmpty()) {
            for (const QString& m : missing) std::fprintf(stderr, "%s\n", qPrintable(m));
            std::fputs("nothing written\n", stderr);
            return 1;
        }
        const QString& file = args[1];
        QStringList messages;
        bool ok = SaveVSTiChunks(host.table, file, {}, false, &messages);
        QString error;
        // The call stands left of && so that the effect settings are written even when the
        // instrument set failed; either failure makes the exit code 1.
        ok = SaveVSTData(host.table, VstEffectFileFor(file), &error) && ok;
        for (const QString& m : messages) say(m + u'\n');
        if (!error.isEmpty()) say(error + u'\n');
        say(QStringLiteral("%1 and %2\n").arg(file, VstEffectFileFor(file)));
        return ok ? 0 : 1;
    }
    // Also reached by show with any other number of arguments than one file.
    return usage();
}
