/*
 * Translates effect block kinds to their text names and back through one table, where a numbered
 * insertion block is the word with its number appended.
 */
#include "core/EffectBlockRef.h"

#include <array>
#include <utility>

namespace vlx {

namespace {

constexpr std::array<std::pair<EffectBlockId, const char*>, 11> kNames{{
    {EffectBlockId::Chorus, "chorus"},
    {EffectBlockId::Reverb, "reverb"},
    {EffectBlockId::Variation, "variation"},
    {EffectBlockId::Insertion, "insertion"},
    {EffectBlockId::MasterEffect, "master-effect"},
    {EffectBlockId::MasterEq, "master-eq"},
    {EffectBlockId::MultiPart, "multi-part"},
    {EffectBlockId::VocalHarmony, "vocal-harmony"},
    {EffectBlockId::VocalEffect, "vocal-effect"},
    {EffectBlockId::SongInsertion, "sc-insertion"},
    {EffectBlockId::SongPartEq, "part-eq"},
}};

}  // namespace

QString EffectBlockIdName(EffectBlockId kind)
{
    for (const auto& [k, n] : kNames)
        if (k == kind) return QString::fromLatin1(n);
    return QString();
}

QString EffectBlockRef::name() const
{
    return isInsertion() ? EffectBlockIdName(kind) + QString::number(index) : EffectBlockIdName(kind);
}

bool EffectBlockFromName(const QString& name, EffectBlockId& kind, int& index)
{
    // The number is cleared even when the name turns out to be unknown; the kind is then left as
    // it was.
    index = 0;
    for (const auto& [k, n] : kNames)
        if (name == QLatin1String(n)) {
            kind = k;
            return true;
        }
    // The bare word was already matched by the table, so a number must follow here: "insertion3"
    // gives number 3.
    const QLatin1String ins("insertion");
    if (!name.startsWith(ins) || name.size() == ins.size()) return false;
    // The digit test keeps out signs, which toInt would accept; toInt itself then refuses a number
    // too large for an int.
    for (const QChar c : name.mid(ins.size()))
        if (!c.isDigit()) return false;
    bool ok = false;
    const int n = name.mid(ins.size()).toInt(&ok);
    if (!ok) return false;
    kind = EffectBlockId::Insertion;
    index = n;
    return true;
}

}  // namespace vlx
