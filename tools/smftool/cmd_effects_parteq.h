#pragma once
// smftool effects set / export / text --block part-eq: the part EQ of one
// part edited, written as its one-block file, or a value's text, each by the
// part EQ controller the editor window uses.
#include <QStringList>

// True when `args` name the part EQ (--block part-eq).
bool smftoolIsPartEq(const QStringList& args);
// effects set IN OUT --model CODE --block part-eq --part 1-16 [--bass-gain V] [--bass-freq V]
//   [--treble-gain V] [--treble-freq V] [--format 0|1]
int smftoolPartEqSet(const QStringList& args);
// effects export IN --model CODE --block part-eq --part N [--dir DIR]
int smftoolPartEqExport(const QStringList& args);
// effects text --model CODE --block part-eq --param 1-4 VALUE [--locale de]
int smftoolPartEqText(const QStringList& args);
