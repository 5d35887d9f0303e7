#pragma once
// The VST window's stored settings, every name beginning with "x64_", read
// and written through the settings store's functions the caller hands in.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vlx {

struct VstSettingsIO {
    std::function<bool(const QString& name, bool def)> ReadBool;
    std::function<int32_t(const QString& name, int32_t def)> ReadInt;
    std::function<QString(const QString& name, const QString& def)> ReadStr;
    std::function<void(const QString& name, bool)> WriteBool;
    std::function<void(const QString& name, int32_t)> WriteInt;
    std::function<void(const QString& name, const QString&)> WriteStr;
};

struct VstSettings {
    bool AutoSaveVSTiSet = false;
    bool IgnoreRolandSCVAChunk = true;
    bool VSTiShowEditorOnStart = false;
    QString AudioOutDeviceName;
    QString VSTiSourcePath;
    std::array<QString, 5> VSTiFileName;
    std::array<QString, 2> VSTFileName;
    int32_t VSTiFormLeft = -9999, VSTiFormTop = -9999;
    // Editor window places by compact record index (1-based in the names).
    std::array<int32_t, 5> VSTiEditorLeft{}, VSTiEditorTop{};
    std::array<int32_t, 2> VSTEditorLeft{}, VSTEditorTop{};
};

VstSettings ReadVstSettings(const VstSettingsIO& io);

// The value names, for the writers.
QString VstiFileSettingName(int row);  // "x64_VSTi1FileName" .. (row 1..5)
QString VstFileSettingName(int row);   // "x64_VST1FileName", "x64_VST2FileName"
// Stores the editor places of the loaded records (at shut-down).
void WriteVstEditorPlaces(const VstSettingsIO& io, const VstSettings& s, int instruments, int effects);

}  // namespace vlx
