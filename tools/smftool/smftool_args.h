#pragma once
// Numbers given on the command line. smftool takes only what the program's
// dialogs offer: a number outside a dialog's choices is refused before any
// arithmetic is done with it (a strip of -2147483648, less one, would wrap
// to strip 2147483647).
#include <QString>
#include <QStringList>

#include <optional>

// The whole number `text` when it lies in lo..hi; nothing for any other text:
// an empty one, one with a sign where lo..hi has none, one too large to read.
// Every number smftool takes goes through here.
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

// "--name VALUE" taken out of the arguments: the value as given, an empty one
// too, or nothing when the option is absent. An empty value is a value like
// any other, refused where a number or a choice is due: `--tempo ''` is no
// tempo, not the default one. An option last without a value stays in the
// arguments, for the command's own check to refuse.
inline std::optional<QString> smftoolTakeOption(QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size()) return std::nullopt;
    const QString v = args[at + 1];
    args.remove(at, 2);
    return v;
}

// A number option taken out of the arguments: false when it is given and is
// no whole number in lo..hi; `value` keeps what it held when it is absent.
inline bool smftoolTakeNumber(QStringList& args, const QString& name, int lo, int hi, int& value)
{
    const std::optional<QString> v = smftoolTakeOption(args, name);
    return !v || smftoolNumber(*v, lo, hi, value);
}
