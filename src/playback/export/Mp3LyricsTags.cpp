/*
 * Adds lyrics to a finished MP3 in two independent stages, each with its own success flag and
 * failure message. The clear text goes into the ID3v1 side only when the syllables hold a line
 * end; the timed lines go into the ID3v2 side only when there are at least two. A failure in the
 * first stage does not keep the second from running.
 */
#include "playback/export/Mp3LyricsTags.h"

#include "core/Ansi.h"
#include "platform/Registry.h"
#include "playback/export/Id3v1.h"
#include "playback/export/Id3v2.h"
#include "playback/export/LyricLines.h"
#include "playback/export/LyricsCipher.h"

#include <QFile>

namespace vlx {

QByteArray LyricsKeyStringSetting()
{
    RegistryStore store;
    const auto v = store.readValue(kHKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Ostrel\\Velmora XI"),
                                   QStringLiteral("x64_LyricsKeyString"));
    // A value that is missing, of another type or empty falls back to the default.
    if (v && v->Type == RegType::String && !v->Text.isEmpty()) return stringToAnsi(v->Text);
    return kLyricsKeyStringDefault;
}

Mp3LyricsResult WriteMp3LyricsTags(const QString& mp3, const Mp3LyricsInput& in, bool german)
{
    Mp3LyricsResult r;
    if (!in.Hyphens || !QFile::exists(mp3)) return r;
    AHyphens& h = *in.Hyphens;

    if (HasLineEnd(h, in.Count)) {
        TID3v1 tag;
        // The old tag has to go first; if that fails, nothing new is saved and the message below
        // is added.
        if (tag.RemoveFromFile(mp3)) {
            tag.SetAppInfo(kLyricsAppNote);
            tag.SetLyrics(ClearLyricsText(h, in.Count, in.StartTime, in.SoundSetCode));
            tag.SetLyricsPresent(true);
            tag.SetLyricsSynchro(true);
            r.Id3v1Written = tag.SaveToFile(mp3);
        }
        if (!r.Id3v1Written)
            r.Messages << (german ? QStringLiteral("Fehler beim Speichern im MP3+Lyrics Format!")
                                  : QStringLiteral("Error saving mp3 file to MP3+Lyrics format!"));
    }

    QStringList lines = BuildTimedLyricLines(h, in.Count, in.StartTime);
    if (lines.size() <= 1) return r;
    // A first line at the file's very start reads 00:00.001.
    if (lines.first().startsWith(QLatin1String("00:00.000"))) lines.first()[8] = QLatin1Char('1');
    QList<QByteArray> bytes;
    for (const QString& l : lines) bytes << stringToAnsi(l);
    TID3v2 tag;
    tag.SetLyrics(BuildLyricsPayload(bytes, in.KeyString));
    r.Id3v2Written = tag.SaveToFile(mp3);
    if (!r.Id3v2Written)
        r.Messages << (german ? QStringLiteral("Fehler beim Speichern der Lyrics!") : QStringLiteral("Error saving lyrics to mp3 file!"));
    r.Lines = lines;
    return r;
}

}  // namespace vlx
