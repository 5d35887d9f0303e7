#include "playback/vst/VstSettings.h"

namespace vlx {

QString VstiFileSettingName(int row) { return QStringLiteral("x64_VSTi%1FileName").arg(row); }
QString VstFileSettingName(int row) { return QStringLiteral("x64_VST%1FileName").arg(row); }

VstSettings ReadVstSettings(const VstSettingsIO& io)
{
    VstSettings s;
    s.AutoSaveVSTiSet = io.ReadBool(QStringLiteral("x64_AutoSaveVSTiSet"), false);
    s.IgnoreRolandSCVAChunk = io.ReadBool(QStringLiteral("x64_IgnoreRolandSCVAChunk"), true);
    s.AudioOutDeviceName = io.ReadStr(QStringLiteral("x64_VSTiAudioDeviceName"), QString());
    s.VSTiSourcePath = io.ReadStr(QStringLiteral("x64_VSTiSourcePath"), QString());
    s.VSTiShowEditorOnStart = io.ReadBool(QStringLiteral("x64_VSTiShowEditorOnStart"), false);
    for (int i = 1; i <= 5; ++i) s.VSTiFileName[size_t(i - 1)] = io.ReadStr(VstiFileSettingName(i), QString());
    for (int k = 1; k <= 2; ++k) s.VSTFileName[size_t(k - 1)] = io.ReadStr(VstFileSettingName(k), QString());
    s.VSTiFormLeft = io.ReadInt(QStringLiteral("x64_VSTiFormLeft"), -9999);
    s.VSTiFormTop = io.ReadInt(QStringLiteral("x64_VSTiFormTop"), -9999);
    for (int i = 1; i <= 5; ++i) {
        s.VSTiEditorLeft[size_t(i - 1)] = io.ReadInt(QStringLiteral("x64_VSTi%1FormLeft").arg(i), 0);
        s.VSTiEditorTop[size_t(i - 1)] = io.ReadInt(QStringLiteral("x64_VSTi%1FormTop").arg(i), 0);
    }
    for (int k = 1; k <= 2; ++k) {
        s.VSTEditorLeft[size_t(k - 1)] = io.ReadInt(QStringLiteral("x64_VST%1FormLeft").arg(k), 0);
        s.VSTEditorTop[size_t(k - 1)] = io.ReadInt(QStringLiteral("x64_VST%1FormTop").arg(k), 0);
    }
    return s;
}

void WriteVstEditorPlaces(const VstSettingsIO& io, const VstSettings& s, int instruments, int effects)
{
    for (int k = 1; k <= effects && k <= 2; ++k) {
        io.WriteInt(QStringLiteral("x64_VST%1FormLeft").arg(k), s.VSTEditorLeft[size_t(k - 1)]);
        io.WriteInt(QStringLiteral("x64_VST%1FormTop").arg(k), s.VSTEditorTop[size_t(k - 1)]);
    }
    for (int i = 1; i <= instruments && i <= 5; ++i) {
        io.WriteInt(QStringLiteral("x64_VSTi%1FormLeft").arg(i), s.VSTiEditorLeft[size_t(i - 1)]);
        io.WriteInt(QStringLiteral("x64_VSTi%1FormTop").arg(i), s.VSTiEditorTop[size_t(i - 1)]);
    }
}

}  // namespace vlx
