#pragma once
// smftool effects slot ... --block vh and effects vh-switch: the vocal harmony
// user slots and the timed on/off list, through the functions the vocal
// harmony editor and its auto-switch dialog use.
#include <QString>
#include <QStringList>

// `word` is "save", "load" or "list"; the rest as for the other blocks' slots.
int smftoolEffectsVocalSlot(const QString& word, const QStringList& args);
// smftool effects vh-switch IN [OUT] --model CODE [--at POSITION on|off]... [--clear] [--format 0|1]
int smftoolEffectsVhSwitch(const QStringList& args);
// smftool effects set IN OUT --model CODE --block vh ...: the vocal harmony
// editor's handlers, in the order a user would take them (type first).
int smftoolEffectsVocalSet(const QStringList& args);
// smftool effects set IN OUT --model CODE --block ve ...: the vocal effect
// editor's handlers (type first, then parameters, level, switch).
int smftoolEffectsVocalEffectSet(const QStringList& args);
