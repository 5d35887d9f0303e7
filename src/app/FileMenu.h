#pragma once
// The File menu's logic: which items a song enables, the folder the file
// dialogs start in, the properties text and the questions the commands ask.
#include "app/AppContext.h"

#include <QString>

namespace vlx {

// Enabled items after an open command (and at start-up: nothing loaded).
struct FileMenuState {
    bool Save = false;            // MMF_SaveMidifile, MMF_SaveMidifileAs, MMF_Properties
    bool AudioProduction = false;
    bool AudioExport = false;     // MMF_MP3Export, MMF_WavExport: with a VST instrument in use
    bool MidiLonger = false;      // MME_MidiLonger: the song ends before measure 999
    bool MidiShorter = false;     // MME_MidiShorter: the song ends at measure 999
};
FileMenuState FileMenuStateAfterOpen(const AppContext& ctx);

// Whether a save command may run: a song is loaded, or the settings window
// took it off after a change of output (its events are still held).
bool SaveCommandsEnabled(const AppContext& ctx);

// The folder of the chosen file becomes the folder the dialogs start in; it
// is stored when it changed. Folders keep their letter case (on this system
// two spellings are two folders). Returns whether it changed.
bool RememberSourceFolder(Settings& settings, const QString& filePath);

// The properties box: the file name, resolution, file format and song length (m:s).
QString SongPropertiesText(const Song& song, int fileFormat, int32_t songLengthMs, bool german);
// "Do you really want to overwrite the midifile \"...\"?"
QString OverwriteQuestion(bool german, const QString& midiFileName);
// The backup before another song is opened failed: discard the changes?
QString DiscardChangesQuestion(bool german);

// Dialog filters and titles.
QString OpenDialogFilter();
QString SaveDialogFilter(int format);  // the filter of one format
// The save dialog's filters, format 0 then format 1; a Save-as command
// selects the one of its format (its index is the format).
QStringList SaveDialogFilters();
QString OpenDialogTitle(bool german);
// Empty in German: the dialog keeps the platform's own title.
QString SaveDialogTitle(bool german);

// The recent-file item `index` (0..8): its path when it exists and names an existing file; else empty.
QString RecentFileToOpen(const QStringList& recent, int index);

}  // namespace vlx
