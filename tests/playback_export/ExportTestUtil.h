#pragma once
// Files and byte strings for the audio export's tests.
#include "support/TestUtil.h"

#include "core/Song.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace exporttest {

inline QByteArray le32(uint32_t v)
{
    return testutil::bytes({int(v) & 0xFF, int(v >> 8) & 0xFF, int(v >> 16) & 0xFF, int(v >> 24) & 0xFF});
}

inline QByteArray le16(uint16_t v) { return testutil::bytes({v & 0xFF, (v >> 8) & 0xFF}); }

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& b)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// Bytes that stand for MPEG audio in the tag tests.
inline QByteArray fakeAudio(int n)
{
    QByteArray a;
    for (int i = 0; i < n; ++i) a.append(char(0xFF - (i % 7)));
    return a;
}

// A file of fake audio in a fresh folder, for the tag tests.
struct AudioFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("song.mp3");
    QByteArray audio = fakeAudio(400);
    void SetUp() override { ASSERT_TRUE(writeAll(path, audio)); }
};

// Lyric syllables at their times (ms), "\r" ending a line.
inline vlx::AHyphens syllables(std::initializer_list<std::pair<int32_t, QString>> list)
{
    vlx::AHyphens h;
    for (const auto& [t, text] : list) {
        vlx::THyphens s;
        s.TimePosition = t;
        s.Text = text;
        h.push_back(s);
    }
    return h;
}

}  // namespace exporttest
