#pragma once
// Start-up without windows: the folders, the language, the command line, every
// stored setting and window place, the recent files and the run-time start
// values, in the order the main window's creation needs them. Also the
// deferred opening of a song named on the command line or dropped on the
// window, and which sound browsers the active routes need.
#include "app/AppContext.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vlx {

// The data folder: `candidate` when it exists or can be created and a test
// file ("TestFile.txt", left in place) can be written into it; otherwise the
// program's folder. Both end with '/'.
QString ChooseDataPath(const QString& candidate, const QString& applicationPath);

struct StartupInput {
    QString ApplicationPath;     // ending with '/'
    QString DataPathCandidate;   // ending with '/'
    QString SystemLanguageName;  // lower-cased display name of the system language
    QRect Desktop;               // all screens together
    QStringList Arguments;       // the program first
    int Year = 2025;
    // Asked when the command line asks for a factory reset; true deletes every setting.
    std::function<bool(const QString& question)> ConfirmReset;
    // Tells the user something found while reading the settings (a damaged
    // settings file), in the chosen language.
    std::function<void(const QString& message)> Tell;
};

// Fills the context as the main window's creation does, before any window
// exists: folders, language, reset, settings, window places (positions kept on
// the desktop, sized windows fitted by the layout check), recent files without
// the ones that are gone, version line, run-time start values, and the song
// to open later.
void ReadStartupState(AppContext& ctx, const StartupInput& in);

// The entries of `list` that still name existing files, in order.
QStringList DropMissingFiles(const QStringList& list);

// Start-up is complete for a deferred opening: all windows exist and the routes are ready.
bool StartupComplete(const AppContext& ctx);

// One tick of the deferred opening.
enum class AutoloadStep {
    Wait,  // not ready: test again at the next tick
    Stop,  // the timer stops; nothing to open (missing file, not ".mid")
    Open,  // the timer stops; open ctx.AutoloadFileName (its folder is now the source folder)
};
AutoloadStep AutoloadTick(AppContext& ctx);

// The browser classes the active routes need, in route order, each once.
// Codes 0 and above 105 have the General MIDI browser.
std::vector<QString> RoutedBrowserClasses(const std::vector<TMidiRouting>& routes);

}  // namespace vlx
