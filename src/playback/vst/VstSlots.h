#pragma once
// The slot records of the VST host: five instrument slots and two effect
// slots, filled from index 0 in file order; `Slot` names the file (1..5 or
// 1..2) each came from. The editor windows live in the VST window; the
// records keep their place and visibility so that core code (set files)
// reads and changes them, and the window follows.
#include "platform/vst/VstPlugin.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace vlx {

// The Roland Sound Canvas VA and the one effect whose editor size is fixed.
constexpr uint32_t kScvaUniqueID = 0x73637661;  // 's','c','v','a'
constexpr uint32_t kMlcaUniqueID = 0x4D4C4341;  // 'M','L','C','A'

// Where a plug-in's editor window is and whether it shows.
struct TEditorPlace {
    bool HasWindow = false;   // the slot has an editor window
    bool Visible = false;
    int32_t ClientWidth = 0, ClientHeight = 0;
};

struct TVSTiArray {
    std::unique_ptr<VstPlugin> Plugin;
    int32_t fLeft = 0, fTop = 0;
    uint32_t Handle = 0;           // 0 = none; what routes name the instrument by
    uint32_t initDelay = 0;
    bool isOK = false;
    int32_t MidiRoutingIdx = -1;
    QString Name;                  // "Kars (VSTi)", "Kars #2 (VSTi)", ...
    int32_t Slot = 0;
    uint32_t uniqueID = 0;
    TEditorPlace Editor;
};

struct TVSTArray {
    std::unique_ptr<VstPlugin> Plugin;
    bool Bypassed = false;
    QString FileName;
    int32_t fLeft = 0, fTop = 0;
    uint32_t Handle = 0;
    uint32_t initDelay = 0;
    bool isOK = false;
    QString Name;
    int32_t Slot = 0;
    uint32_t uniqueID = 0;
    TEditorPlace Editor;
};

struct TVstSlots {
    std::array<TVSTiArray, 5> VSTiArray;
    int32_t VSTiArrayElm = 0;
    std::array<TVSTArray, 2> VSTArray;
    int32_t VSTArrayElm = 0;
    bool IgnoreRolandSCVAChunk = true;
};

}  // namespace vlx
