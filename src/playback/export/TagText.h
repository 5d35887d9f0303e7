#pragma once
// Small helpers for the 8-bit texts of the audio tags.
#include <QByteArray>

namespace vlx {

// Without trailing (or leading and trailing) bytes of values 0 to 32.
QByteArray TrimRight8(const QByteArray& s);
QByteArray Trim8(const QByteArray& s);

// `n` in decimal, "0" in front up to `width` digits.
QByteArray DecimalDigits(qsizetype n, int width);

// The bytes read as a decimal number; -1 when they are empty or hold
// anything but digits.
int DecimalValue(const QByteArray& digits);

}  // namespace vlx
