#pragma once
// smftool effects SUBCOMMAND ...: the effect-track engine's commands.
#include <QStringList>

// Dispatches on the word after "effects" (table in cmd_effects.cpp).
int smftoolEffects(const QStringList& args);
// smftool effects show FILE --model CODE [--all] [--max-measures N]
int smftoolEffectsShow(const QStringList& args);
