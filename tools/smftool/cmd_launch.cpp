// smftool launch [--model CODE] [--de] FILE
// Opens the song as the program does and prints, for every Edit-menu tool,
// whether its launcher would open it ("opens") or the message the user
// would read, with no other window open and the loop off.
// smftool keys
// Prints the shared shortcut table: keys, command, condition.
#include "app/EditLaunchers.h"
#include "cmd_open.h"
#include "keyboard/AppShortcuts.h"

#include <cstdio>

int smftoolLaunch(const QStringList& args)
{
    using namespace vlx;
    int code = 0;
    bool german = false;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            bool ok = false;
            code = args[++i].toInt(&ok);
            if (!ok) {
                std::fputs("smftool launch: --model takes a sound-set code\n", stderr);
                return 2;
            }
        } else if (args[i] == QLatin1String("--de")) {
            german = true;
        } else {
            path = args[i];
        }
    }
    if (path.isEmpty()) {
        std::fputs("usage: smftool launch [--model CODE] [--de] FILE\n", stderr);
        return 2;
    }
    return smftoolPrintSong(path, code, [german](HeadlessSong& t) {
        LaunchState s;
        for (size_t i = 0; i < 3; ++i)
            s.DrumChannel[i] = t.Loaded.DrumEditors[i].Strip;
        s.MainCode = t.Main.InstrumValue;
        s.MainInstrument = t.Main.Instrument;
        QString out;
        for (int i = 0; i < int(EditTool::Count); ++i) {
            const LaunchOutcome o = CheckLaunch(EditTool(i), t.song, s, german);
            out += QString::fromLatin1(EditToolName(EditTool(i))) + QLatin1Char('\t') +
                   (o.kind == LaunchOutcome::Open      ? QStringLiteral("opens")
                    : o.kind == LaunchOutcome::Nothing ? QStringLiteral("nothing")
                                                       : o.text) +
                   QLatin1Char('\n');
        }
        return out;
    });
}

int smftoolKeys()
{
    for (const vlx::TShortcutRow& r : vlx::ShortcutTable())
        std::printf("%s\t%s\t%s\n", QString::fromUtf8(r.Keys).toUtf8().constData(), vlx::AppCommandName(r.Command),
                    r.Condition);
    return 0;
}
