#include "cmd_export.h"

// The VST host comes with the audio engine; until a build has it, export
// answers that it cannot load plug-ins.
#if __has_include("platform/vst/VstPlugin.h") && __has_include("platform/audio/AudioEngine.h")
#include "platform/audio/AudioEngine.h"
#include "platform/vst/VstPlugin.h"
#include "playback/export/PlanarBank.h"

namespace {

// One plug-in playing into an engine of its own, without an audio device.
struct PluginBank : SmftoolBank {
    std::unique_ptr<vlx::VstPlugin> plugin;
    vlx::AudioEngine engine;
    vlx::PlanarInstrumentBank planar;
};

}  // namespace

std::unique_ptr<SmftoolBank> smftoolPluginBank(const QString& path, QString* error)
{
    auto b = std::make_unique<PluginBank>();
    b->plugin = vlx::VstPlugin::Load(path, vlx::AudioEngine::kRate, 512, error);
    if (!b->plugin) return nullptr;
    if (!b->plugin->isInstrument()) {
        if (error) *error = QStringLiteral("not a VST instrument");
        return nullptr;
    }
    b->engine.setInstruments({b->plugin.get()});
    vlx::VstPlugin* p = b->plugin.get();
    b->planar.sendMidi = [p](uint32_t, uint8_t s, uint8_t d1, uint8_t d2) { p->queueMidi(s, d1, d2); };
    b->planar.sendSysex = [p](uint32_t, const QByteArray& m) { p->queueSysex(m); };
    b->planar.renderPlanar = [e = &b->engine](float* l, float* r, int n) { e->renderBlock(l, r, n); };
    b->bank = &b->planar;
    b->handle = 1;
    return b;
}

#else

std::unique_ptr<SmftoolBank> smftoolPluginBank(const QString&, QString* error)
{
    if (error) *error = QStringLiteral("this build has no VST host");
    return nullptr;
}

#endif
