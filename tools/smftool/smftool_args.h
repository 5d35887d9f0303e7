#pragma once
// Numbers given on the command line. smftool takes only what the program's
// dialogs offer: a number outside a dialog's choices is refused before any
// arithmetic is done with it (a strip of -2147483648, less one, would wrap
// to strip 2147483647).
#include <QString>

#include <optional>

// The whole number `text` when it lies in lo..hi; nothing for any other text.
inline std::optional<int> smftoolNumber(const QString& text, int lo, int hi)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

// The same into `value`, which keeps what it held when the text is refused.
inline bool smftoolNumber(const QString& text, int lo, int hi, int& value)
{
    const std::optional<int> v = smftoolNumber(text, lo, hi);
    if (v) value = *v;
    return bool(v);
}

// A strip of the mixer as the windows number it (1..16), as its index 0..15.
inline bool smftoolStrip(const QString& text, int& index)
{
    int n = 0;
    if (!smftoolNumber(text, 1, 16, n)) return false;
    index = n - 1;
    return true;
}
