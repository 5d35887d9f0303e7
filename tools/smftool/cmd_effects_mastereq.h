#pragma once
// smftool effects set / slot / text / types with --block master-eq: the
// master EQ editor's preset menu, keyboard presets, band sliders and user
// slot, each by the controller the editor window drives.
#include <QStringList>

// True when `args` name the master EQ block (--block master-eq).
bool smftoolIsMasterEqBlock(const QStringList& args);
// effects set IN OUT --model CODE --block master-eq [--preset K | --keyboard-preset K] [--param N V]... [--format 0|1]
int smftoolMasterEqSet(const QStringList& args);
// effects slot save IN | load IN OUT [--format 0|1] | list, with --model CODE --block master-eq
int smftoolMasterEqSlot(const QString& word, const QStringList& args);
// effects text --model CODE --block master-eq --param N VALUE [--locale de]
int smftoolMasterEqText(const QStringList& args);
// effects types --model CODE --block master-eq
int smftoolMasterEqTypes(const QStringList& args);
