/*
 * Gives lyric syllables their times in the exported audio and lays them out in two forms: one line
 * per syllable for the timing file, and one stamped line per lyric line as clear text. Both take
 * their times from SyllableExportTime, which handles an export that starts inside the song. A
 * syllable whose whole text is a carriage return ends a line, and empty syllables are passed over
 * in both forms.
 */
#include "playback/export/LyricLines.h"

#include "core/Ansi.h"
#include "core/FileSave.h"
#include "core/SoundSets.h"

#include <QDir>

#include <algorithm>

namespace vlx {

namespace {
const QString kLineEnd = QStringLiteral("\r");
}  // namespace

QString LyricTimeText(int32_t t)
{
    t = std::max(t, 0);
    const QString mm = QString::number((t / 60000) % 256);
    QString rest = QString::number((t / 1000) % 60) + QLatin1Char('.') +
                   QString::number(t % 1000).rightJustified(3, QLatin1Char('0'));
    // 65432 gives "5.432" here, padded to "05.432"; with the minute the text ends as "01:05.432".
    if (rest.size() != 6) rest.prepend(QLatin1Char('0'));
    QString s = mm + QLatin1Char(':') + rest;
    // One "0" in front whenever the text is not 9 characters long: also
    // before a three-digit minute count ("0100:00.000").
    if (s.size() != 9) s.prepend(QLatin1Char('0'));
    return s;
}

int32_t SyllableExportTime(int index, int32_t timePosition, int32_t startTime)
{
    if (startTime == 0) return timePosition;
    const int32_t spread = 10 * index;
    // With a start of 5000, syllable 3 gets 30 at position 4000 or 5020, and 1000 at 6000. The
    // results do not run backwards as long as the song positions do not.
    return timePosition >= startTime + spread ? timePosition - startTime : spread;
}

QStringList BuildTimedLyricLines(AHyphens& h, int count, int32_t startTime)
{
    count = std::clamp(count, 0, int(h.size()));
    QStringList lines;
    for (int i = 0; i < count; ++i) h[size_t(i)].MTC = LyricTimeText(SyllableExportTime(i, h[size_t(i)].TimePosition, startTime));
    for (int i = 0; i < count; ++i) {
        const QString& text = h[size_t(i)].Text;
        // A hyphen marks a word that goes on: "Hel", "lo " become "Hel-", "lo ". The test for the
        // last syllable must stay in front of the look at the next one, which may lie past the end
        // of the list.
        QString rest;
        if (text == kLineEnd) rest = QStringLiteral("***_NL_***");
        else if (text.isEmpty()) continue;
        else if (text.endsWith(QLatin1Char(' ')) || i == count - 1 || h[size_t(i) + 1].Text == kLineEnd) rest = text;
        else rest = text + QLatin1Char('-');
        lines << h[size_t(i)].MTC + QLatin1Char(' ') + rest;
    }
    return lines;
}

// The minimum keeps chopped() within its valid range; a name of four characters or fewer becomes
// just ".oke".
QString LyricsTimingFileName(const QString& audioFile) { return audioFile.chopped(std::min<qsizetype>(4, audioFile.size())) + QStringLiteral(".oke"); }

bool WriteLyricsTimingFile(const QString& audioFile, const QStringList& lines, QString* error)
{
    if (lines.isEmpty()) return true;
    QByteArray bytes;
    for (const QString& l : lines) bytes += stringToAnsi(l) + "\r\n";
    const QString name = LyricsTimingFileName(audioFile);
    const FileSaveResult w = SaveFileBytes(name, bytes);
    if (w.ok()) return true;
    if (error)
        *error = w.status == FileSaveResult::NotAFile
                     ? NotAFileMessage(QDir::toNativeSeparators(name), false)
                     : QDir::toNativeSeparators(name) + QStringLiteral(": ") + w.systemError;
    return false;
}

bool HasLineEnd(const AHyphens& h, int count)
{
    count = std::clamp(count, 0, int(h.size()));
    return std::any_of(h.begin(), h.begin() + count, [](const THyphens& s) { return s.Text == kLineEnd; });
}

QByteArray ClearLyricsText(const AHyphens& h, int count, int32_t startTime, int soundSetCode)
{
    count = std::clamp(count, 0, int(h.size()));
    const bool korgStamp = LyricClockSkipsZero(soundSetCode);
    auto stamp = [&](int32_t t) {
        t = std::max(t, 0);
        const int mm = (t / 60000) % 256;
        int ss = (t / 1000) % 60;
        // The division drops the milliseconds, so this covers times from 0 to 999.
        if (korgStamp && mm == 0 && ss == 0) ss = 1;
        QString s = QString::number(mm) + QLatin1Char(':') + QString::number(ss).rightJustified(2, QLatin1Char('0'));
        if (s.size() == 4) s.prepend(QLatin1Char('0'));
        return s;
    };
    QString out, line;
    int first = -1;  // the line's first syllable with a text
    auto close = [&] {
        out += QLatin1Char('[') + stamp(SyllableExportTime(first, h[size_t(first)].TimePosition, startTime)) +
               QLatin1Char(']') + line + QStringLiteral("\r\n");
        line.clear();
        first = -1;
    };
    for (int i = 0; i < count; ++i) {
        const QString& text = h[size_t(i)].Text;
        if (text.isEmpty()) continue;
        // A line end with nothing before it counts as well, so a blank lyric line still gets its
        // stamp and close() has a valid index.
        if (first < 0) first = i;
        if (text == kLineEnd) close();
        else line += text;
    }
    // The last line may come without a line end and would otherwise be lost.
    if (first >= 0) close();
    return stringToAnsi(out);
}

}  // namespace vlx
