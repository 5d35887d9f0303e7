#pragma once
// Small helpers for building MIDI files byte by byte in tests.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testutil {

// The songs every corpus test opens (a package of the test machine).
// One 4/4 bar at 480 ticks per quarter, the resolution the test songs use.
inline constexpr int kBar = 1920;

inline constexpr const char* kCorpus = "/usr/share/games/openttd/baseset/openmsx";

inline QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b) out.append(char(uint8_t(v)));
    return out;
}

inline QByteArray be32(uint32_t v)
{
    return bytes({int(v >> 24) & 0xFF, int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF});
}

// Bytes written as hex text ("F0 41 10 ..."; spaces ignored).
inline QByteArray hexText(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// The little-endian 32-bit value at `at` (RIFF sizes and fields).
inline uint32_t le32At(const QByteArray& b, qsizetype at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

inline QByteArray be16(uint16_t v) { return bytes({(v >> 8) & 0xFF, v & 0xFF}); }

inline QByteArray vlq(uint32_t v)
{
    QByteArray rev;
    rev.append(char(v & 0x7F));
    v >>= 7;
    while (v) {
        rev.append(char(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    std::reverse(rev.begin(), rev.end());
    return rev;
}

inline QByteArray header(int format, int tracks, int division)
{
    return QByteArray("MThd") + be32(6) + be16(uint16_t(format)) + be16(uint16_t(tracks)) + be16(uint16_t(division));
}

inline QByteArray chunk(const QByteArray& body) { return QByteArray("MTrk") + be32(uint32_t(body.size())) + body; }

// An event with its delta time: ev(delta, {status, data...}).
inline QByteArray ev(uint32_t delta, std::initializer_list<int> b) { return vlq(delta) + bytes(b); }

inline QByteArray meta(uint32_t delta, int type, const QByteArray& data)
{
    return vlq(delta) + bytes({0xFF, type}) + vlq(uint32_t(data.size())) + data;
}

inline QByteArray sysex(uint32_t delta, const QByteArray& afterF0)
{
    return vlq(delta) + bytes({0xF0}) + vlq(uint32_t(afterF0.size())) + afterF0;
}

inline QByteArray eot(uint32_t delta = 0) { return vlq(delta) + bytes({0xFF, 0x2F, 0x00}); }

}  // namespace testutil
