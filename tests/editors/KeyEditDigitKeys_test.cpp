// The key editor's digit commands (Shift: note length, Ctrl: raster, both:
// both) as keyboards with different layouts report the digit row.
#include "editors/keyedit/KeyEditKeys.h"

#include <gtest/gtest.h>

#include <QString>

using namespace vlx;

// Each case takes the two steps of a key press: DigitRowKey turns the reported key, modifiers and
// native codes into a digit key if the press was on the digit row, and KeyCommandFor turns that
// key into a command with the digit as its argument. The last part asks DigitRowKey alone, with
// Key_unknown as the key, so that the digit can only come from the native code.
TEST(KeyEditDigitKeys, ShiftedDigitsByThePlaceOfTheKey)
{
    // codes tells how to read the two numbers before it: the place of the key is in scanCode for
    // Xkb, in virtualKey for Windows and Mac. With both at 0 only key and mods are left to tell
    // the digit.
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        quint32 scanCode, virtualKey;
        NativeKeyCodes codes;
        const char* text;
        KeyCmd cmd;
        int arg;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, both = shift | ctrl;
    using N = NativeKeyCodes;
    // Key_QuoteDbl shows why the symbol alone does not decide: at keycode 11 it is the German
    // Shift+2 and gives 2, at keycode 48 it is the US Shift+' and gives no command.
    const Case cases[] = {
        // Linux (X11 and Wayland): the keycode is the place, the key the shifted symbol.
        {"US Shift+1", Qt::Key_Exclam, shift, 10, 0x21, N::Xkb, "!", KeyCmd::NoteLength, 1},
        {"US Ctrl+Shift+2", Qt::Key_At, both, 11, 0x40, N::Xkb, "", KeyCmd::RasterAndLength, 2},
        {"US Shift+3", Qt::Key_NumberSign, shift, 12, 0x23, N::Xkb, "#", KeyCmd::NoteLength, 3},
        {"US Shift+4", Qt::Key_Dollar, shift, 13, 0x24, N::Xkb, "$", KeyCmd::NoteLength, 4},
        {"German Shift+2", Qt::Key_QuoteDbl, shift, 11, 0x22, N::Xkb, "\"", KeyCmd::NoteLength, 2},
        {"German Shift+3", Qt::Key_section, shift, 12, 0xA7, N::Xkb, "\xA7", KeyCmd::NoteLength, 3},
        {"German Ctrl+Shift+4", Qt::Key_Dollar, both, 13, 0x24, N::Xkb, "", KeyCmd::RasterAndLength, 4},
        {"UK Shift+3", Qt::Key_sterling, shift, 12, 0xA3, N::Xkb, "\xA3", KeyCmd::NoteLength, 3},
        {"French Ctrl+1", Qt::Key_Ampersand, ctrl, 10, 0x26, N::Xkb, "", KeyCmd::Raster, 1},
        {"Ctrl+2", Qt::Key_2, ctrl, 11, 0x32, N::Xkb, "", KeyCmd::Raster, 2},
        {"US Shift+' is no digit", Qt::Key_QuoteDbl, shift, 48, 0x22, N::Xkb, "\"", KeyCmd::None, 0},
        {"US Shift+5 is no command", Qt::Key_Percent, shift, 14, 0x25, N::Xkb, "%", KeyCmd::None, 0},
        {"keypad Ctrl+1", Qt::Key_1, ctrl | Qt::KeypadModifier, 87, 0xFFB1, N::Xkb, "", KeyCmd::Raster, 1},
        // Windows: the virtual key is the digit.
        {"Windows US Shift+2", Qt::Key_At, shift, 3, 0x32, N::Windows, "@", KeyCmd::NoteLength, 2},
        {"Windows German Ctrl+Shift+3", Qt::Key_section, both, 4, 0x33, N::Windows, "", KeyCmd::RasterAndLength, 3},
        {"Windows US Shift+'", Qt::Key_QuoteDbl, shift, 40, 0xDE, N::Windows, "\"", KeyCmd::None, 0},
        // Mac: the virtual key codes of the digit row.
        {"Mac German Shift+2", Qt::Key_QuoteDbl, shift, 0, 0x13, N::Mac, "\"", KeyCmd::NoteLength, 2},
        {"Mac US Shift+4", Qt::Key_Dollar, shift, 0, 0x15, N::Mac, "$", KeyCmd::NoteLength, 4},
        {"Mac US Shift+'", Qt::Key_QuoteDbl, shift, 0, 0x27, N::Mac, "\"", KeyCmd::None, 0},
        // Without native codes (a key made by the program): the symbols of the common layouts.
        {"made US Shift+2", Qt::Key_At, shift, 0, 0, N::Xkb, "@", KeyCmd::NoteLength, 2},
        {"made German Ctrl+Shift+3", Qt::Key_section, both, 0, 0, N::Xkb, "", KeyCmd::RasterAndLength, 3},
        {"made UK Shift+2", Qt::Key_QuoteDbl, shift, 0, 0, N::Windows, "\"", KeyCmd::NoteLength, 2},
        {"made Shift+1", Qt::Key_1, shift, 0, 0, N::Mac, "!", KeyCmd::NoteLength, 1},
        {"made Ctrl+$ without Shift", Qt::Key_Dollar, ctrl, 0, 0, N::Xkb, "", KeyCmd::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int key = DigitRowKey(c.key, c.mods, c.scanCode, c.virtualKey, c.codes);
        // Latin-1, because the table holds the section and pound signs as single bytes, which are
        // not valid UTF-8 by themselves.
        const KeyCommand k = KeyCommandFor(key, c.mods, QString::fromLatin1(c.text), true);
        EXPECT_EQ(k.cmd, c.cmd);
        EXPECT_EQ(k.arg, c.arg);
    }
    // The whole row, 0 included, on each platform.
    for (int d = 0; d <= 9; ++d) {
        // The keys 1 to 9 have the keycodes 10 to 18; the 0 stands behind the 9 at 19, where 9 + d
        // would give 9.
        const quint32 xkb = d == 0 ? 19 : 9 + quint32(d);
        EXPECT_EQ(DigitRowKey(Qt::Key_unknown, Qt::ShiftModifier, xkb, 0, NativeKeyCodes::Xkb), Qt::Key_0 + d);
        // The scan code stays 1 for all ten digits, so only the virtual key can tell them apart.
        EXPECT_EQ(DigitRowKey(Qt::Key_unknown, Qt::ShiftModifier, 1, quint32('0' + d), NativeKeyCodes::Windows),
                  Qt::Key_0 + d);
    }
    // The Mac codes do not rise evenly with the digits (2 is 0x13, 4 is 0x15, 9 is 0x19), so an
    // offset from the digit cannot replace a lookup.
    EXPECT_EQ(DigitRowKey(Qt::Key_unknown, {}, 0, 0x19, NativeKeyCodes::Mac), Qt::Key_9);
    EXPECT_EQ(DigitRowKey(Qt::Key_unknown, {}, 0, 0x1D, NativeKeyCodes::Mac), Qt::Key_0);
}
