#include "cmd_redirect.h"

#include "cmd_convert.h"

#include "app/SongIO.h"
#include "mixer/ChannelRedirect.h"

#include <cstdio>

using namespace vlx;

namespace {

void err(const QString& s) { smftoolErr(s); }
QString takeOption(QStringList& args, const QString& name) { return smftoolTakeOption(args, name); }

// A channel as the strips show it (1..16), 0-based; -1 when not one.
int channelArg(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok && v >= 1 && v <= 16 ? v - 1 : -1;
}

}  // namespace

int smftoolRedirect(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString f = takeOption(args, QStringLiteral("--format"));
    const QString m = takeOption(args, QStringLiteral("--model"));
    int format = f.isEmpty() ? -1 : f == QLatin1String("0") ? 0 : f == QLatin1String("1") ? 1 : -2;
    bool ok = true;
    const int code = m.isEmpty() ? 0 : m.toInt(&ok);
    const int a = args.size() == 4 ? channelArg(args[2]) : -1;
    const int b = args.size() == 4 ? channelArg(args[3]) : -1;
    if (args.size() != 4 || format == -2 || !ok || code < 0 || code > 105 || a < 0 || b < 0) {
        err(QStringLiteral("usage: smftool redirect IN OUT CHANNEL CHANNEL [--format 0|1] [--model CODE]"
                           " (channels 1..16)\n"));
        return 2;
    }
    HeadlessSong h(code);
    if (!h.open(args[0])) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    if (a != b && ExchangeStripChannels(h.song, uint8_t(a), uint8_t(b)).first < 0) {
        err(QStringLiteral("smftool: channels %1 and %2 cannot be exchanged\n").arg(a + 1).arg(b + 1));
        return 1;
    }
    if (format < 0) format = h.song.MidiFileOrgFormat == 0 ? 0 : 1;
    const SaveResult r = h.save(format, args[1]);
    if (!r.ok()) {
        err(r.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}
