#pragma once
// What the main window asks of an effect editor: its reset, visibility,
// part menu and where its arrow keys start. The editors implement them; the
// mixer's panel buttons, part names and the sound browsers reach the editors
// only through them.
#include <QString>

#include <vector>

namespace vlx {

// An effect window as the main window and the sound browsers see it.
class IEffectWindow {
public:
    virtual ~IEffectWindow() = default;
    // Insertion windows: back to "Through" with no part. With `partOff` the
    // block's part event goes off first; `partLabel` is the Motif part label.
    virtual void ResetInsertion(int thruIndex, bool partOff, const QString& partLabel) = 0;
    // The block's records were emptied before the next song's effect track
    // is built (the notice effectBlockReset): the window shows what
    // ResetInsertion shows and keeps the part it counts as chosen.
    virtual void InsertionRecordsReset(int thruIndex, bool partOff, const QString& partLabel)
    {
        ResetInsertion(thruIndex, partOff, partLabel);
    }
    // The block's part template changed (a channel exchange): show it again.
    virtual void PartChanged() {}
    // The block's templates were replaced (an insertion block moved here): show them again.
    virtual void BlockChanged() {}
    // Slider windows (the Motif master EQ): slider k shows values[k]; nothing
    // is written, since the window links no template at that moment.
    virtual void ResetSliders(const std::vector<int>& /*values*/) {}
    // Shown or hidden (the sound window's Motif A and B labels open and close the editors).
    virtual bool IsShown() const { return false; }
    virtual void SetShown(bool) {}
};

// What an effect editor with a part menu offers to the main window. The
// editors implement it beside IEffectWindow.
class IEffectPartMenu {
public:
    virtual ~IEffectPartMenu() = default;
    // The part the block is assigned to: 0..15 a strip, 127 Off, 128 System
    // (variation blocks), 64 Mic (insertion blocks).
    virtual int PartMidiIndex() const = 0;
    // The menu item of strip `strip` ("Ch 1" .. "Ch 16" until named).
    virtual void SetPartItemText(int strip, const QString& text) = 0;
    // The label naming the part the block plays on.
    virtual void SetPartNumberText(const QString& text) = 0;
    // A part EQ window's channel label.
    virtual void SetChannelLabelText(const QString&) {}
    // Picks a part as the menu does: 0..15, 127 Off, 64 Mic, 128 System.
    virtual void PickPart(int) {}
    // The part an Alt-click switched off, put back by the next Alt-click.
    int BackupMidiIndex = 0;
};

// An editor that can put its arrow keys on its first slider.
class IEffectParameterFocus {
public:
    virtual ~IEffectParameterFocus() = default;
    virtual void SetActiveParameter(int parameter) = 0;
};

}  // namespace vlx
