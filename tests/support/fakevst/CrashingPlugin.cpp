// A VST 2 instrument for tests that brings its host down in the middle of
// rendering, as a broken plug-in does: the first blocks are silence, then it
// aborts the process.
#include "platform/vst/VstAbi.h"

#include <cstdlib>
#include <cstring>

using namespace vlx::vst2;

namespace {

int g_blocks = 0;

intptr_t dispatcher(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float)
{
    if (opcode == effGetEffectName) {
        std::strcpy(static_cast<char*>(ptr), "Crashing");
        return 1;
    }
    return 0;
}

void processReplacing(AEffect*, float**, float** outputs, int32_t frames)
{
    // Long enough for the export to have started writing its file.
    if (++g_blocks > 400) std::abort();
    for (int c = 0; c < 2; ++c) std::memset(outputs[c], 0, sizeof(float) * size_t(frames));
}

void setParameter(AEffect*, int32_t, float) {}
float getParameter(AEffect*, int32_t) { return 0.f; }

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback)
{
    static AEffect e{};
    e.magic = kEffectMagic;
    e.dispatcher = dispatcher;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.numOutputs = 2;
    e.flags = effFlagsCanReplacing | effFlagsIsSynth;
    e.uniqueID = fourCC('C', 'r', 's', 'h');
    e.processReplacing = processReplacing;
    return &e;
}
