/*
 * Prepares the application context before a window exists, then decides when a deferred song may
 * open. ReadStartupState fills the context in a fixed order, since later steps use what earlier
 * ones stored: the language is needed for the reset question, and the reset must precede reading
 * the settings. It also clears the two readiness flags and stores the song name that AutoloadTick
 * later works from.
 */
#include "app/Startup.h"

#include "app/AppVersion.h"
#include "app/CommandLine.h"
#include "app/FileMenu.h"
#include "app/WindowShell.h"
#include "core/SoundSets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vlx {

QString ChooseDataPath(const QString& candidate, const QString& applicationPath)
{
    if (candidate.isEmpty() || !QDir().mkpath(candidate))
        return applicationPath;
    QFile test(QDir(candidate).filePath(QStringLiteral("TestFile.txt")));
    if (!test.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return applicationPath;
    const bool ok = test.write("this is a test\n") > 0;
    test.close();
    // QFile buffers the text, so a full disk may show only when close() flushes it; hence the
    // error is read after closing.
    if (!ok || test.error() != QFileDevice::NoError)
        return applicationPath;
    return candidate.endsWith(u'/') ? candidate : candidate + u'/';
}

QStringList DropMissingFiles(const QStringList& list)
{
    QStringList kept;
    for (const QString& p : list)
        if (!p.isEmpty() && QFileInfo(p).isFile())
            kept << p;
    return kept;
}

void ReadStartupState(AppContext& ctx, const StartupInput& in)
{
    ctx.MidiDriverReady = false;
    ctx.AllFormsCreated = false;
    ctx.ApplicationPath = in.ApplicationPath;
    ctx.DataPath = ChooseDataPath(in.DataPathCandidate, in.ApplicationPath);

    Settings& s = ctx.settings;
    s.ReadLanguage(in.SystemLanguageName);
    const bool german = s.GermanLanguage;

    const CommandLineRequest cmd = ParseCommandLine(in.Arguments);
    // Deletion needs the switch, a callback and a yes; without a callback the settings stay.
    if (cmd.ResetRegistry && in.ConfirmReset && in.ConfirmReset(ResetRegistryQuestion(german)))
        s.DeleteAllRegistry();

    s.ReadSettings();
    s.GermanLanguage = german;  // decided before the reset, not again after it
    for (const QString& file : TakeRegistryDamageNotices())
        if (in.Tell) in.Tell(RegistryDamageMessage(file, german));
    const QRect desktop = in.Desktop;
    s.ReadFormPlaces(desktop, [desktop](FormPlace& p) { CheckFormLayout(p, desktop); });
    s.LastMidifilesList = DropMissingFiles(s.LastMidifilesList);

    ctx.VersionString = VersionLine(in.Year, ctx.VersionRoot);

    // Run-time start values.
    ctx.AutoBackupChanged = false;
    ctx.SongChanged = false;
    ctx.InstrumentChanged = false;
    ctx.ScaleIndex = 0;
    ctx.AutoloadFileName = cmd.AutoloadFileName;
}

bool StartupComplete(const AppContext& ctx) { return ctx.AllFormsCreated && ctx.MidiDriverReady; }

AutoloadStep AutoloadTick(AppContext& ctx)
{
    // Waiting comes before the name test, so even an unusable name gives Wait until both flags are
    // set.
    if (!StartupComplete(ctx))
        return AutoloadStep::Wait;
    if (!AutoloadAccepts(ctx.AutoloadFileName))
        return AutoloadStep::Stop;
    // Reached for an accepted name only, so Stop leaves the source folder unchanged.
    RememberSourceFolder(ctx.settings, ctx.AutoloadFileName);
    return AutoloadStep::Open;
}

std::vector<QString> RoutedBrowserClasses(const std::vector<TMidiRouting>& routes)
{
    std::vector<QString> classes;
    for (const TMidiRouting& r : routes) {
        const QString cls = QLatin1String(soundSetInfo(browserCodeFor(r.InstrumValue)).BrowserClass);
        // The linear search keeps first-seen order: classes A, B, A give A, B.
        if (std::find(classes.begin(), classes.end(), cls) == classes.end())
            classes.push_back(cls);
    }
    return classes;
}

}  // namespace vlx
