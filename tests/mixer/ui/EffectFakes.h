#pragma once
// Effect editors as the main window's name refresh and effect buttons see
// them: each fake records the texts it was given, its part, whether it is
// shown, and the parts picked from its menu. Made through the real set-up.
#include "effects/EffectEditorParts.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/EffectButtons.h"
#include "mixer/PatchNameDisplay.h"

#include <QStringList>

#include <map>
#include <vector>

namespace effectfake {

using namespace vlx;

struct FakeEditor : IEffectWindow, IEffectPartMenu, IEffectParameterFocus {
    EffectWindowKind Kind;
    int Dsp;
    int Part = 127;
    bool Shown = false;
    int ActiveParameter = 0;
    std::map<int, QString> Items;  // strip -> menu item text
    QString PartNumber;            // the part label
    QString ChannelLabel;          // a part EQ window's channel label
    std::vector<int> Picked;

    FakeEditor(EffectWindowKind k, int d) : Kind(k), Dsp(d) {}
    void ResetInsertion(int, bool, const QString&) override {}
    bool IsShown() const override { return Shown; }
    void SetShown(bool on) override { Shown = on; }
    int PartMidiIndex() const override { return Part; }
    void SetPartItemText(int strip, const QString& text) override { Items[strip] = text; }
    void SetPartNumberText(const QString& text) override { PartNumber = text; }
    void SetChannelLabelText(const QString& text) override { ChannelLabel = text; }
    void PickPart(int tag) override
    {
        Picked.push_back(tag);
        Part = tag;
    }
    void SetActiveParameter(int p) override { ActiveParameter = p; }
};

struct Factory : IEffectWindowFactory {
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
    {
        return std::make_unique<FakeEditor>(q.Kind, q.Dsp);
    }
};

// The windows of the model of `code`, made as a song open makes them (master
// EQ and vocal harmony in use, every editing family on).
inline void makeWindows(EffectWindows& w, uint8_t code)
{
    Factory f;
    EffectSetupOptions o;
    o.MainCode = code;
    o.YamahaMasterEQ = true;
    o.YamahaVocalHarmony = true;
    o.MotifDSPsEnabled = true;
    o.KorgDSPsEnabled = true;
    EffectSetupFlags flags;
    CreateModelEffectForms(w, f, o, flags);
}

inline FakeEditor* editor(const EffectWindows& w, EffectModelId m, EffectWindowKind k, int dsp = 0)
{
    return dynamic_cast<FakeEditor*>(w.Find(m, k, dsp));
}

}  // namespace effectfake
