#pragma once
// smftool effects set / slot / export: a chorus or reverb block edited, its
// user slot saved or recalled, its one-block MIDI file written, each by the
// block controller the editors use.
#include <QStringList>

// smftool effects set IN OUT --model CODE --block chorus|reverb (--type MSB/LSB | --no-effect |
//   --param N V | --pan V | --return V | --send-reverb V)... [--format 0|1]
int smftoolEffectsSet(const QStringList& args);
// smftool effects slot save IN | load IN OUT | list, with --model CODE --block chorus|reverb
int smftoolEffectsSlot(const QStringList& args);
// smftool effects export IN --model CODE --block chorus|reverb [--dir DIR]
int smftoolEffectsExport(const QStringList& args);
