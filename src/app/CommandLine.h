#pragma once
// The command line: only the first argument after the program counts.
// Containing "reset_registry" (in any letter case) it asks for a factory
// reset; containing ".mid" it names a song to open once start-up is complete.
// Both can apply to the same argument.
#include <QString>
#include <QStringList>

namespace vlx {

struct CommandLineRequest {
    bool ResetRegistry = false;
    QString AutoloadFileName;  // as given, case kept; empty for none
};

// `arguments` as the application gets them, the program first, each made by
// ArgumentsFromArgv so that a file name keeps its bytes.
CommandLineRequest ParseCommandLine(const QStringList& arguments);

// Whether a song named on the command line or dropped on the window is opened:
// it must exist, be no folder and end in ".mid" in any letter case.
bool AutoloadAccepts(const QString& path);

// The reset question: "Soll der \"Velmora XI\" zu Werkseinstellungen zurückgesetzt werden?" ...
QString ResetRegistryQuestion(bool german);

}  // namespace vlx
