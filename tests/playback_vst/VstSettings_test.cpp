// The VST window's "x64_" settings: names, kinds and defaults.
#include "playback/vst/VstSettings.h"
#include "playback/vst/VstSlotControls.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QVariant>

using namespace vlx;

namespace {

// Stands in for the settings store. A name that is absent gives the caller's default, and a name
// appears in the map once it is written, so contains() shows exactly what was stored.
struct MapIO {
    QMap<QString, QVariant> values;
    // The callbacks hold a pointer to this object, so it must outlive the returned VstSettingsIO
    // and must not be moved while that is in use.
    VstSettingsIO io()
    {
        VstSettingsIO r;
        r.ReadBool = [this](const QString& n, bool d) { return values.contains(n) ? values[n].toBool() : d; };
        r.ReadInt = [this](const QString& n, int32_t d) { return values.contains(n) ? values[n].toInt() : d; };
        r.ReadStr = [this](const QString& n, const QString& d) { return values.contains(n) ? values[n].toString() : d; };
        r.WriteBool = [this](const QString& n, bool v) { values[n] = v; };
        r.WriteInt = [this](const QString& n, int32_t v) { values[n] = v; };
        r.WriteStr = [this](const QString& n, const QString& v) { values[n] = v; };
        return r;
    }
};

}  // namespace

TEST(VstSettings, DefaultsAndNames)
{
    MapIO m;
    // The map is empty, so these values are the defaults that ReadVstSettings itself passes in.
    VstSettings s = ReadVstSettings(m.io());
    EXPECT_FALSE(s.AutoSaveVSTiSet);
    EXPECT_TRUE(s.IgnoreRolandSCVAChunk);
    EXPECT_FALSE(s.VSTiShowEditorOnStart);
    EXPECT_EQ(s.VSTiFormLeft, -9999);
    EXPECT_EQ(s.VSTiFormTop, -9999);
    EXPECT_EQ(s.VSTiEditorLeft[4], 0);

    m.values = {{"x64_AutoSaveVSTiSet", true},       {"x64_IgnoreRolandSCVAChunk", false},
                {"x64_VSTiAudioDeviceName", "Dev"},  {"x64_VSTiSourcePath", "/sets/"},
                {"x64_VSTi3FileName", "/p/k.so"},    {"x64_VST2FileName", "/p/r.so"},
                {"x64_VSTiFormLeft", -9998},         {"x64_VSTi5FormTop", 77},
                {"x64_VST2FormLeft", -3}};
    s = ReadVstSettings(m.io());
    EXPECT_TRUE(s.AutoSaveVSTiSet);
    EXPECT_FALSE(s.IgnoreRolandSCVAChunk);
    EXPECT_EQ(s.AudioOutDeviceName, "Dev");
    EXPECT_EQ(s.VSTiSourcePath, "/sets/");
    EXPECT_EQ(s.VSTiFileName[2], "/p/k.so");
    EXPECT_EQ(s.VSTFileName[1], "/p/r.so");
    // -9998 lies right beside the default of -9999 and is still taken as an ordinary place.
    EXPECT_EQ(s.VSTiFormLeft, -9998);
    // Names count slots from 1 and arrays from 0, so "x64_VSTi5FormTop" lands in index 4.
    EXPECT_EQ(s.VSTiEditorTop[4], 77);
    EXPECT_EQ(s.VSTEditorLeft[1], -3);

    // Places are stored for loaded records only.
    MapIO w;
    s.VSTEditorLeft = {11, 12};
    // The counts are 0 instruments and 1 effect, so 11 is written and the 12 of the second effect
    // is not.
    WriteVstEditorPlaces(w.io(), s, 0, 1);
    EXPECT_EQ(w.values.value("x64_VST1FormLeft").toInt(), 11);
    EXPECT_FALSE(w.values.contains("x64_VST2FormLeft"));
    EXPECT_FALSE(w.values.contains("x64_VSTi1FormLeft"));
}

// The range changes at 80 and again at 144. Each new range starts below the value that brings it,
// 64 for 80 and 128 for 144, so the slider does not sit at its end. At 208 the range is 256 wide
// instead of 128.
TEST(VstSlotControls, LatencySliderRanges)
{
    EXPECT_EQ(LatencySliderRange(79), std::make_pair(0, 127));
    EXPECT_EQ(LatencySliderRange(80), std::make_pair(64, 192));
    EXPECT_EQ(LatencySliderRange(143), std::make_pair(64, 192));
    EXPECT_EQ(LatencySliderRange(144), std::make_pair(128, 256));
    EXPECT_EQ(LatencySliderRange(208), std::make_pair(160, 416));
    EXPECT_EQ(LatencyLabelY(3), 106);
    EXPECT_EQ(LatencySliderY(3), 103);
}

TEST(VstSlotControls, EditorWindowSizes)
{
    const struct {
        bool effect;
        uint32_t id;
        int w, h;
        VstEditorBox box;
    } cases[] = {
        {false, 1, 800, 600, {800, 600, true}},
        {false, 1, 0, 0, {350, 200, false}},       // no size reported: sizeable
        {true, 1, 0, 300, {350, 300, false}},
        {true, 0x41434C4D, 200, 100, {574, 357, true}},   // 'M','L','C','A' as an effect
        {false, 0x41434C4D, 200, 100, {200, 100, true}},  // only as an effect
    };
    for (const auto& k : cases) {
        // A missing width or height is replaced on its own: 0 by 300 becomes 350 by 300, and the
        // window stays sizeable. The special ID overrides even a reported size, so 200 by 100
        // becomes 574 by 357, but for an effect alone.
        const VstEditorBox b = VstEditorSize(k.effect, k.id, k.w, k.h);
        EXPECT_EQ(b.width, k.box.width) << k.id << ' ' << k.w;
        EXPECT_EQ(b.height, k.box.height) << k.id << ' ' << k.w;
        EXPECT_EQ(b.fixed, k.box.fixed) << k.id << ' ' << k.w;
    }
}
