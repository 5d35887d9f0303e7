#pragma once
#include <QStringList>

// smftool effects types --model CODE --block chorus|reverb
//   prints the model's effect types of the block in row order: row, name,
//   MSB, LSB, whether the block can use it, and for every parameter the type
//   uses its name, range, default, display table and unit. CODE is a
//   sound-set code, a model id ("PSRS900") or a model name ("PSR-S900").
int smftoolEffectsTypes(const QStringList& args);
