/*
 * Builds the texts for one strip's sound name and hands them to whichever views are set.
 * DisplayPatchName ignores a strip outside 0..15, looks the name up and passes the finished texts
 * on. MakePatchNameTexts doubles the ampersand only in DisplayName, so Name and PartText keep the
 * name as given.
 */
#include "mixer/PatchNameDisplay.h"

namespace vlx {

QString DoubleFirstAmpersand(QString name)
{
    const qsizetype amp = name.indexOf(QLatin1Char('&'));
    if (amp >= 0) name.insert(amp, QLatin1Char('&'));
    return name;
}

QString SingleFirstAmpersand(QString displayName)
{
    // The first "&" of the display name is the doubled one.
    const qsizetype amp = displayName.indexOf(QLatin1String("&&"));
    if (amp >= 0) displayName.remove(amp, 1);
    return displayName;
}

PatchNameTexts MakePatchNameTexts(int channel, bool hasSound, const QString& name)
{
    PatchNameTexts t;
    // The mask keeps the shown number within 1..16: channel 2 gives "Ch 3" and "03 ", and 16 wraps
    // to 1.
    const int n = (channel & 15) + 1;
    t.HasSound = hasSound;
    t.ChannelText = QStringLiteral("Ch ") + QString::number(n);
    t.Prefix = QStringLiteral("%1 ").arg(n, 2, 10, QLatin1Char('0'));
    if (hasSound) {
        t.Name = name;
        t.PartText = t.ChannelText + QStringLiteral(" - ") + name;
        t.DisplayName = DoubleFirstAmpersand(name);
    } else {
        t.PartText = t.ChannelText;
    }
    return t;
}

void DisplayPatchName(int strip, int channel, bool hasSound, const std::function<QString()>& name,
                      const PatchNameViews& views)
{
    if (strip < 0 || strip > 15) return;
    // A strip with a sound but no lookup function still counts as having one, with an empty name.
    const PatchNameTexts t = MakePatchNameTexts(channel, hasSound, hasSound && name ? name() : QString());
    if (views.EffectEditors) views.EffectEditors(strip, t);
    if (views.StripHint) views.StripHint(strip, t.DisplayName);
    if (views.OverviewRow) views.OverviewRow(strip, t.Prefix + t.DisplayName);
    if (views.SoundWindowRow) views.SoundWindowRow(strip, t.DisplayName);
}

}  // namespace vlx
