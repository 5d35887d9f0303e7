// A VST 2 instrument for tests whose editor behaves like a GTK one: its idle
// call runs the thread's GLib main loop, so timers and posted events of the
// host's own user interface run inside the plug-in's call, and may call into
// the plug-in again before the first call returned.
#include "platform/vst/VstAbi.h"

#include <glib.h>

#include <cstring>

using namespace vlx::vst2;

namespace {

ERect g_rect{0, 0, 120, 200};
int g_program = 0;

intptr_t dispatcher(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float)
{
    switch (opcode) {
    case effEditOpen: return 1;
    case effEditGetRect:
        if (ptr) *static_cast<ERect**>(ptr) = &g_rect;
        return 1;
    case effEditIdle:
        // The toolkit's own loop: whatever is due on this thread runs now.
        for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
        return 1;
    case effSetProgram: g_program = int(value); return 0;
    case effGetProgram: return g_program;
    case effGetEffectName:
        std::strcpy(static_cast<char*>(ptr), "Nested loop");
        return 1;
    default: (void)index; return 0;
    }
}

void processReplacing(AEffect*, float**, float** outputs, int32_t frames)
{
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
    e.numPrograms = 4;
    e.numOutputs = 2;
    e.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsIsSynth;
    e.uniqueID = fourCC('N', 'e', 's', 't');
    e.processReplacing = processReplacing;
    return &e;
}
