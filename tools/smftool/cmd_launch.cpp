// smftool launch [--model CODE] [--de] [--auto-prog on|off] FILE
// Opens the song as the program does and prints, for every Edit-menu tool,
// what choosing its entry would do, with no other window open and the loop
// off: "opens", the message the user would read, "nothing", or "disabled"
// (with the menu's reason when it shows one) for an entry the menu offers
// disabled. --auto-prog: "Check program changes" on (the default) or off.
// smftool keys
// Prints the shared shortcut table: keys, command, condition.
#include "app/EditLaunchers.h"
#include "cmd_open.h"
#include "core/Instruments.h"
#include "keyboard/AppShortcuts.h"

#include <algorithm>

#include <cstdio>

// One line per Edit-menu tool for the opened song.
QString smftoolLaunchReport(vlx::HeadlessSong& t, bool german);

int smftoolLaunch(const QStringList& args)
{
    using namespace vlx;
    int code = 0;
    bool german = false;
    bool autoProg = true;
    QString path;
    const char* usage = "usage: smftool launch [--model CODE] [--de] [--auto-prog on|off] FILE\n";
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            if (!smftoolModelCode(args[++i], code)) {
                std::fprintf(stderr, "smftool launch: unknown sound-set code %s\n", args[i].toUtf8().constData());
                std::fputs(usage, stderr);
                return 2;
            }
        } else if (args[i] == QLatin1String("--auto-prog") && i + 1 < args.size()) {
            const QString v = args[++i];
            if (v != QLatin1String("on") && v != QLatin1String("off")) {
                std::fputs(usage, stderr);
                return 2;
            }
            autoProg = v == QLatin1String("on");
        } else if (args[i] == QLatin1String("--de")) {
            german = true;
        } else {
            path = args[i];
        }
    }
    if (path.isEmpty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    // The load's own messages (the note check's reason) in the same language.
    SettingsValues settings;
    settings.GermanLanguage = german;
    settings.AutoProgChange = autoProg;
    HeadlessSong t(code, settings);
    if (!smftoolOpen(t, path)) {
        smftoolPrint(stderr, t.Loaded.Message + u'\n');
        return 1;
    }
    smftoolPrint(stdout, smftoolLaunchReport(t, german));
    return 0;
}

QString smftoolLaunchReport(vlx::HeadlessSong& t, bool german)
{
    using namespace vlx;
    LaunchState s;
    for (size_t i = 0; i < 3; ++i) {
        s.DrumChannel[i] = t.Loaded.DrumEditors[i].Strip;
        s.DrumKit[i] = t.Loaded.DrumEditors[i].Enabled;
    }
    s.MainCode = t.Main.InstrumValue;
    s.MainInstrument = t.Main.Instrument;
    s.RangeMessage = t.Loaded.RangeMessage;
    s.CanUndo = false;  // nothing was changed since the song was opened
    s.ScInsertUnsupported = t.Bindings.RolandInsFxUnsupported;
    s.AutoSysex = t.Settings.AutoSysex;
    s.AutoProgChange = t.Settings.AutoProgChange;
    QString out;
    for (int i = 0; i < int(EditTool::Count); ++i) {
        const EditTool tool = EditTool(i);
        QString what;
        if (!EntryEnabled(tool, t.song, s)) {
            what = QStringLiteral("disabled");
            const bool range =
                tool == EditTool::RangeCopy || tool == EditTool::RangeDelete || tool == EditTool::RangeTranspose;
            const QString reason = range                          ? s.RangeMessage
                                   : tool == EditTool::DrumSplitter ? DrumSplitterCaption(false, german)
                                                                    : QString();
            if (!reason.isEmpty())
                what += QStringLiteral(": ") + reason;
        } else {
            const LaunchOutcome o = CheckLaunch(tool, t.song, s, german);
            what = o.kind == LaunchOutcome::Open      ? QStringLiteral("opens")
                   : o.kind == LaunchOutcome::Nothing ? QStringLiteral("nothing")
                                                      : o.text;
        }
        out += QString::fromLatin1(EditToolName(tool)) + QLatin1Char('\t') + what + QLatin1Char('\n');
    }
    return out;
}

int smftoolKeys()
{
    for (const vlx::TShortcutRow& r : vlx::ShortcutTable())
        std::printf("%s\t%s\t%s\n", QString::fromUtf8(r.Keys).toUtf8().constData(), vlx::AppCommandName(r.Command),
                    r.Condition);
    return 0;
}
