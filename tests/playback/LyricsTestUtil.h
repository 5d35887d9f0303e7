#pragma once
// Songs with lyric and text events built by hand for the lyrics tests.
#include "core/SongBuilder.h"
#include "playback/ChordNames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace lyricstest {

using namespace vlx;

// A meta event of `type` with the given text bytes at `tick`, played at `ms`.
inline PtrMidiEvent addText(Song& s, int track, int type, const QByteArray& data, int32_t tick, int32_t ms)
{
    PtrMidiEvent e = songbuilder::add(s, track, NewMetaEvent(int8_t(type), data, tick));
    e->TimePosition = ms;
    return e;
}

inline ChordContext defaultChords(bool german = false)
{
    return {german, {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"}};
}

// Entry texts with the line break shown as "|n".
inline QStringList texts(const AHyphens& h, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) out << (h[size_t(i)].Text == QString(QChar(13)) ? QString("|n") : h[size_t(i)].Text);
    return out;
}

// Entries from texts ("|n" for a line break), one tick and 10 ms apart.
inline AHyphens entries(const QStringList& t, int32_t firstTick = 0, int32_t step = 480)
{
    AHyphens out;
    int32_t tick = firstTick;
    for (const QString& x : t) {
        THyphens h;
        h.Text = x == "|n" ? QString(QChar(13)) : x;
        h.TickPosition = tick;
        h.TimePosition = tick;
        out.push_back(h);
        tick += step;
    }
    return out;
}

}  // namespace lyricstest
