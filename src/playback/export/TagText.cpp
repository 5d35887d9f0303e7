/*
 * Trims, pads and parses short byte strings without regard to any text encoding.
 */
#include "playback/export/TagText.h"

#include <cstdint>

namespace vlx {

namespace {
// Through uint8_t, since a signed char would make bytes from 128 up negative and count them as
// blank.
bool isBlank(char c) { return uint8_t(c) <= 32; }
}  // namespace

QByteArray TrimRight8(const QByteArray& s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s[n - 1])) --n;
    return s.left(n);
}

QByteArray Trim8(const QByteArray& s)
{
    qsizetype b = 0;
    while (b < s.size() && isBlank(s[b])) ++b;
    return TrimRight8(s.mid(b));
}

// 42 at width 5 gives "00042"; a longer number is not cut.
QByteArray DecimalDigits(qsizetype n, int width) { return QByteArray::number(n).rightJustified(width, '0'); }

int DecimalValue(const QByteArray& digits)
{
    if (digits.isEmpty()) return -1;
    int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the input is.
        if (v > INT32_MAX) return -1;  // too large for a number: as no number
    }
    return int(v);
}

}  // namespace vlx
