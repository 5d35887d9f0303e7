#pragma once
// The key editor's own mute and solo buttons act on the mixer's strips
// through the one mute/solo service, so the main window, the drum editors and
// the key editor always show the same switches.
namespace vlx {

struct MixerContext;

// M: mutes or unmutes the edited strip and silences it when it becomes muted.
// Refused (false) while any strip is soloed, as the main window's mute
// buttons are, and for an empty strip.
bool KeyEditorMute(MixerContext& ctx, int strip);
// S: soloes or un-soloes the edited strip (false for an empty strip).
bool KeyEditorSolo(MixerContext& ctx, int strip);
// Which drum editor plays the strip's channel as the player keeps it: 3, 2
// or 1 for the third, second or main one (the first match in that order), 0
// for none, for a strip outside 0..15 and without a player.
int KeyEditorDrumPart(const MixerContext& ctx, int strip);

}  // namespace vlx
