#pragma once
// Plug-ins from outside keep memory of their own until the process ends
// (toolkit start-up, static banks); that is no leak of ours. Include in one
// source file of a test binary that loads such a plug-in.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:amsynth_vst.so\nleak:libgtk-x11-2.0\nleak:libgdk-x11-2.0\nleak:libfontconfig\nleak:libglib-2.0\n";
}
