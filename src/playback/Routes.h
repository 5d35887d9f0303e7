#pragma once
// The active output routes: the stored routing table turned into the routes
// whose device is present now, plus a route for every loaded VST instrument
// that no stored route claimed, or one default route when nothing is left.
#include "core/Routing.h"
#include "playback/MidiPlayer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {


// What the builder needs besides the stored table and the device list.
struct RouteBuildInput {
    const std::array<TMidiRouting, kMaxMidiRoutes>* MidiRouteLoad = nullptr;
    const std::vector<TDeviceList>* Devices = nullptr;   // ports, then VST instruments
    std::array<TVSTiSlot, 5>* VSTiArray = nullptr;       // null: no VST window
    uint32_t AudioTotalLatencyTime = 0;                  // ms
};

// Steps of the build that decide the table (no output objects): stored
// routes whose device is present, unclaimed VST instruments, the default
// route. Sets the slots' MidiRoutingIdx. At most kMaxMidiRoutes routes.
std::vector<TMidiRouting> BuildRouteTable(const RouteBuildInput& in);

// How the main window arranges its effect panel for the main output's model.
struct EffectPanelLayout {
    enum Kind { Plain, YamahaDSPs, MotifDSPs, GenosDSPs } kind = Plain;
    int LogoY = 60;             // -1: the logo is hidden
    int ButtonsY = 130;
    QString YamahaBitmap;       // "Panel_Yamaha_114", ...
    int YamahaX = 800, YamahaY = 60, YamahaWidth = 0, YamahaHeight = 0;
    bool VocalButtons = false;  // master EQ, vocal effect and vocal harmony buttons
    bool Dsp5Hidden = false;
    int GenosHeight = 0, GenosY = 0, GenosButtonsY = 0;
    bool GenosDsp9To16 = false;
};
EffectPanelLayout EffectPanelFor(int code, bool autoSysex, bool yamahaDSPsEnabled, bool motifDSPsEnabled);

// Whether controller 94 is the variation send on the model of `code`.
bool IsXGFamilyCode(int code);

// The text the routing label shows for route 0.
QString RoutingLabelText(const TMidiRouting& route0);


}  // namespace vlx
