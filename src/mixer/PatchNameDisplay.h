#pragma once
// A strip's sound name wherever it is shown: the strip's hover hints, the
// controller overview's row, the sound window's row and the part menus and
// part labels of the main output model's effect editors. One call refreshes
// them all for one strip.

#include <QString>

#include <cstdint>
#include <functional>

namespace vlx {

// The texts of one strip, built from its channel (0..15) and sound name.
struct PatchNameTexts {
    bool HasSound = false;
    QString Name;         // as the browser names it
    QString ChannelText;  // "Ch 3"
    QString PartText;     // "Ch 3 - Name", or the channel text without a sound
    QString Prefix;       // "03 "
    QString DisplayName;  // the name with its first "&" doubled (labels show a single one)
};
PatchNameTexts MakePatchNameTexts(int channel, bool hasSound, const QString& name);

// A label shows "&" only when it is doubled: the first one is doubled, later
// ones stay single.
QString DoubleFirstAmpersand(QString name);
// The other way round, for Qt's plain labels, hints and tooltips, which show
// every "&" as it stands: a display name (or a row text holding one) with its
// doubled "&" single again. "Bass &&Ld" shows as "Bass &Ld".
QString SingleFirstAmpersand(QString displayName);

// The main window's settings and state the effect side reads.
struct PatchNameEffectState {
    int MainCode = 0;       // the main output's sound-set code
    int ActiveStrip = -1;
    bool AutoSysex = true;
    bool YamahaDSPsEnabled = true;
};

// The other places a strip's name shows; empty members are skipped.
struct PatchNameViews {
    // Hover hints of the strip's mute, solo and volume controls ("" without a sound).
    std::function<void(int strip, const QString& hint)> StripHint;
    // The controller overview's row: the prefix, then the display name.
    std::function<void(int strip, const QString& row)> OverviewRow;
    // The sound window's row ("" without a sound).
    std::function<void(int strip, const QString& name)> SoundWindowRow;
    // The effect editors' part menus and labels (the window wiring's
    // ShowPartNameInEffects).
    std::function<void(int strip, const PatchNameTexts& texts)> EffectEditors;
};

// The one refresh of strip `strip`: `hasSound` when the strip is in use and
// has a program; `name` is looked up only then.
void DisplayPatchName(int strip, int channel, bool hasSound, const std::function<QString()>& name,
                      const PatchNameViews& views);

}  // namespace vlx
