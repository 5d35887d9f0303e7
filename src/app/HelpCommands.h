#pragma once
// The Help menu's reach outside the program: registering the program as the
// opener of ".mid" files for the current user (a freedesktop desktop entry
// and the MIME default in the user's mimeapps.list), choosing the operating
// manual's document, and the texts for a document that cannot be opened.
#include <QString>

#include <functional>

namespace vlx {

inline constexpr const char* kDesktopFileName = "velmora-xi.desktop";
inline constexpr const char* kMidiMimeTypes[] = {"audio/midi", "audio/x-midi"};

// The Exec value that starts `program` with one file: the path quoted by the
// desktop-entry rules, then %f. Empty when the path cannot be written safely
// (a line break, or a character the rules cannot quote).
QString DesktopExecValue(const QString& program);

// The desktop entry's text; empty when DesktopExecValue is.
QString DesktopEntryText(const QString& program);

// Folders of the association (usually ~/.local/share/applications and ~/.config).
struct AssociationPaths {
    QString ApplicationsDir;
    QString ConfigDir;
    QString desktopFile() const;
    QString mimeAppsFile() const;
};

// Present when our desktop entry exists and starts `program`, and it is the
// default application of every MIDI type in mimeapps.list.
bool MidiAssociationPresent(const AssociationPaths& paths, const QString& program);

// Writes the desktop entry and sets it as the default of the MIDI types in
// mimeapps.list, keeping every other line of that file. False with a reason
// when a file cannot be written; files are replaced only when complete.
bool WriteMidiAssociation(const AssociationPaths& paths, const QString& program, QString* error = nullptr);

// mimeapps.list's text with `desktopId` as the default of `mimeTypes` in the
// "[Default Applications]" group, everything else kept.
QString SetDefaultApplications(const QString& mimeApps, const QString& desktopId);

// Texts of the association command.
QString AssociationInstructions(bool german);

// The manual's document: German "Bedienungsanleitung.html"; English
// "LocalManual.html" when that exists, else "OperatingManual.html"; in
// `folder` (ending with '/'). The program ships the two in data/manual/.
QString ManualFile(const QString& folder, bool german, const std::function<bool(const QString&)>& exists);

// Why a document or address could not be opened: 0 out of resources, 2 not
// found, 5 access denied, 8 not enough memory, anything else unknown (no
// program opens it; the text names the path).
QString ShellOpenErrorText(int result, const QString& path, bool german);

}  // namespace vlx
