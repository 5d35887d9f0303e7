#pragma once
#include <QStringList>

// smftool vstset show FILE.osvsti
// smftool vstset save FILE [--vsti PLUGIN.so]... [--vst PLUGIN.so]...
//   loads the plug-ins as the VST window does (rows in the order given) and
//   writes the instrument set and the effect settings beside it, as the
//   window's "save VSTi set" link does.
// smftool vstset load FILE [--vsti PLUGIN.so]... [--vst PLUGIN.so]...
//   loads the plug-ins, then the set and its effect settings as the "load
//   VSTi set" link does, and prints what each plug-in got.
int smftoolVstSet(const QStringList& args);
