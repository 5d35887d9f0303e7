#pragma once
// What the main window asks of an effect editor beyond IEffectWindow: its
// part menu and where its arrow keys start. The editors implement them; the
// mixer's panel buttons and part names reach the editors only through them.
#include <QString>

namespace vlx {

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
