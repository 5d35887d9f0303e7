#pragma once
// The choices made at the end of a load that need no window: which strips the
// second and third drum editors serve, their drum track and size, the menu
// captions, the file-name label and the recent-files list.
#include "core/Song.h"

#include <QString>
#include <QStringList>

#include <array>

namespace vlx {

// Track holding the strip's drum notes: the busiest track of that channel in
// a multi-track song.
int ChooseDrumTrack(const Song& song, int strip);
int DrumEditorClientHeight(int activeNotes);

struct DrumStripChoice {
    bool AutoSysex = true;
    bool YamahaDSPsEnabled = true;
    uint8_t MainCode = 0;
    std::array<uint8_t, 16> RouteIndex{};
};
// The strip of the second drum editor (16: none), and of the third.
int ChooseSecondDrumStrip(const Song& song, const DrumStripChoice& c);
int ChooseThirdDrumStrip(const Song& song, int secondStrip);

// editor: 1..3. `kit` empty and `strip` < 0 give the short caption.
// `quotedKit` false leaves out the quotation marks around the kit; the text
// with the output's model keeps them.
QString DrumEditorCaption(int editor, bool german, bool withModel, const QString& instrument, const QString& kit,
                          int strip, bool quotedKit = true);

// The Edit menu's item telling why the range tools are off: a long finding
// (over 100 characters) is shown up to its first comma, when it has one.
QString RangeMessageCaption(const QString& message);

// The file name as the main window shows it: long paths lose their leading
// folders and are marked with "...".
QString FileNameLabelText(const QString& path);

// Puts `path` at the head of the list (at most nine, no duplicates). Paths
// are compared exactly: on Linux two spellings are two files.
void AddRecentFile(QStringList& list, const QString& path);
QString JoinRecentFiles(const QStringList& list);
QStringList SplitRecentFiles(const QString& stored);

}  // namespace vlx
