/*
 * Translates an export menu tag into format settings and dialog texts, and forms the file names
 * for the two formats.
 */
#include "playback/export/ExportMenu.h"

#include <QFileInfo>

namespace vlx {

AudioExportMenuChoice AudioExportChoiceForTag(int tag)
{
    AudioExportMenuChoice c;
    if (tag >= 1 && tag <= 3) {
        c.WavFilterIdx = tag;
        c.DialogTitle = QStringLiteral(" Audio exportieren zu WAV");
        c.Filter = QStringLiteral("WAV (*.wav)");
        return c;
    }
    // Every tag outside 1 to 3 means MP3; 8 and unknown tags take the default index 3.
    c.Mp3 = true;
    switch (tag) {
    case 6: c.Mp3BitrateIndex = 1; break;
    case 7: c.Mp3BitrateIndex = 2; break;
    case 4: c.Mp3BitrateIndex = 4; break;
    case 5: c.Mp3BitrateIndex = 5; break;
    default: c.Mp3BitrateIndex = 3; break;
    }
    c.DialogTitle = QStringLiteral(" MP3 exportieren");
    c.Filter = QStringLiteral("MP3 (*.mp3)");
    return c;
}

QString AudioExportProposal(const QString& songPath, bool mp3)
{
    if (songPath.isEmpty()) return QString();
    const QFileInfo f(songPath);
    // Only the last ending goes: "a.kar.mid" proposes "a.kar.mp3". A bare ".mid" leaves no base
    // and so no proposal.
    const QString base = f.suffix().isEmpty() ? f.fileName() : f.completeBaseName();
    return base.isEmpty() ? QString() : base + (mp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav"));
}

QString AudioExportFileName(const QString& chosen, bool mp3)
{
    const QString ending = mp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav");
    // Another ending is kept, not replaced: "a.wav" chosen for MP3 becomes "a.wav.mp3".
    if (chosen.isEmpty() || chosen.endsWith(ending, Qt::CaseInsensitive)) return chosen;
    return chosen + ending;
}

}  // namespace vlx
