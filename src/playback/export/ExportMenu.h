#pragma once
// The File menu's audio export items: which format each item's tag stands
// for, the save dialog's title and filter, the proposed file name and the
// ending a typed name gets.
#include <QString>

namespace vlx {

struct AudioExportMenuChoice {
    bool Mp3 = false;
    int WavFilterIdx = 1;      // 1 16-bit, 2 16-bit dithered, 3 32-bit float
    int Mp3BitrateIndex = 3;   // 1..5: 128, 160, 192, 256, 320 kbit/s
    QString DialogTitle;
    QString Filter;
};

// Tags 1..3: the WAV items; 6, 7, 8, 4, 5: MP3 at 128, 160, 192, 256, 320 kbit/s.
AudioExportMenuChoice AudioExportChoiceForTag(int tag);

// The song's file name with ".wav" or ".mp3" in place of its ending; empty without a song.
QString AudioExportProposal(const QString& songPath, bool mp3);

// The chosen name with the format's ending added when it has another one.
QString AudioExportFileName(const QString& chosen, bool mp3);

}  // namespace vlx
