#pragma once
#include <QStringList>

// smftool vstset show FILE.osvsti
// smftool vstset save FILE [--vsti PLUGIN.so]... [--vst PLUGIN.so]...
//   loads the plug-ins as the VST window does (rows in the order given) and
//   writes the instrument set and the effect settings beside it, as the
//   window's "save VSTi set" link does.
int smftoolVstSet(const QStringList& args);
