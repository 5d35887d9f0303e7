#include "editors/keyedit/KeyEditKeys.h"

#include <QString>

namespace vlx {

int DigitRowKey(int key, Qt::KeyboardModifiers mods, quint32 scanCode, quint32 virtualKey, NativeKeyCodes codes)
{
    // With Shift held the layout names the symbol above the digit (US: ! @ #
    // $; German: ! " § $; UK: ! " £ $), so the key code alone cannot tell a
    // digit. The key's place can: the digit row has the same native codes on
    // every layout. That place is trusted whenever the platform gave one, so
    // that a symbol typed elsewhere (Shift+' gives " on a US keyboard) is not
    // taken for a digit.
    if (mods & Qt::KeypadModifier) return key;
    auto row = [](quint32 code, quint32 one, quint32 zero) {
        // 1 .. 9 lie in a run from `one`; 0 follows 9 except where given.
        if (code >= one && code < one + 9) return int(Qt::Key_1) + int(code - one);
        return code == zero ? int(Qt::Key_0) : -1;
    };
    int digit = -1;
    bool known = false;
    switch (codes) {
    case NativeKeyCodes::Xkb:
        // Keycodes are the kernel's key numbers plus 8: KEY_1 (2) .. KEY_0 (11).
        known = scanCode != 0;
        digit = row(scanCode, 10, 19);
        break;
    case NativeKeyCodes::Windows:
        // The virtual keys '1' .. '9', '0' stay the digits with any layout and Shift.
        known = virtualKey != 0;
        digit = row(virtualKey, '1', '0');
        break;
    case NativeKeyCodes::Mac: {
        // kVK_ANSI_1 .. kVK_ANSI_0 do not run in order on a Mac.
        known = scanCode != 0 || virtualKey != 0;
        static constexpr quint32 mac[10] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
        for (int i = 0; i < 10; ++i)
            if (virtualKey == mac[i]) digit = int(Qt::Key_0) + i;
        break;
    }
    }
    if (known) return digit >= 0 ? digit : key;
    // No native codes (a key the program or a test made): the shifted symbols
    // of the common layouts.
    if (!(mods & Qt::ShiftModifier)) return key;
    switch (key) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At:
    case Qt::Key_QuoteDbl: return Qt::Key_2;
    case Qt::Key_NumberSign:
    case Qt::Key_section:
    case Qt::Key_sterling: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    default: return key;
    }
}

KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers mods, const QString& text, bool characterKeys)
{
    const bool alt = mods & Qt::AltModifier, ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    const bool keypad = mods & Qt::KeypadModifier;
    auto take = [](KeyCmd c, int arg = 0) { return KeyCommand{c, arg, true}; };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return take(KeyCmd::Play);
    case Qt::Key_Escape:
        return {KeyCmd::Close, 0, false};
    case Qt::Key_PageUp:
        return take(KeyCmd::ForwardHold);
    case Qt::Key_PageDown:
        return take(KeyCmd::RewindHold);
    case Qt::Key_End:
        return take(alt ? KeyCmd::ScrollEnd : KeyCmd::None);
    case Qt::Key_Home:
        return take(alt ? KeyCmd::ScrollHome : KeyCmd::None);
    case Qt::Key_Left:
        return take(alt ? KeyCmd::ScrollMeasureBack : ctrl ? KeyCmd::Shorten : shift ? KeyCmd::MoveMeasureBack : KeyCmd::MoveBack);
    case Qt::Key_Right:
        return take(alt ? KeyCmd::ScrollMeasureForward : ctrl ? KeyCmd::Lengthen
                                                     : shift ? KeyCmd::MoveMeasureForward : KeyCmd::MoveForward);
    case Qt::Key_Up:
        return take(alt ? KeyCmd::OctaveDown : ctrl ? KeyCmd::None : shift ? KeyCmd::TransposeOctaveUp : KeyCmd::TransposeUp);
    case Qt::Key_Down:
        return take(alt ? KeyCmd::OctaveUp : ctrl ? KeyCmd::None : shift ? KeyCmd::TransposeOctaveDown : KeyCmd::TransposeDown);
    case Qt::Key_Insert:
        return take(KeyCmd::Stop);
    case Qt::Key_Delete:
        return take(KeyCmd::Delete);
    default:
        break;
    }
    if (keypad && key == Qt::Key_Plus) return take(KeyCmd::ForwardHold);
    if (keypad && key == Qt::Key_Minus) return take(KeyCmd::RewindHold);
    // The digits 1 to 4 and the command letters are the window's own keys
    // whatever the modifier, also where they do nothing; L and U alone are
    // passed on.
    const bool digit = key >= Qt::Key_1 && key <= Qt::Key_4;
    const bool own = digit || key == Qt::Key_A || key == Qt::Key_D || key == Qt::Key_E || key == Qt::Key_C ||
                     key == Qt::Key_X || key == Qt::Key_V || key == Qt::Key_F || key == Qt::Key_Q ||
                     key == Qt::Key_Z || key == Qt::Key_S;
    const KeyCommand kept = own ? take(KeyCmd::None) : KeyCommand{};
    if (digit && (ctrl || shift) && !alt) {
        const int n = key - Qt::Key_0;
        return take(ctrl && shift ? KeyCmd::RasterAndLength : ctrl ? KeyCmd::Raster : KeyCmd::NoteLength, n);
    }
    if (ctrl && !alt) {
        switch (key) {
        case Qt::Key_A: return take(KeyCmd::SelectAll);
        case Qt::Key_D: return take(KeyCmd::SelectLower);
        case Qt::Key_E: return take(KeyCmd::SelectSame);
        case Qt::Key_U: return {KeyCmd::SelectHigher, 0, false};
        case Qt::Key_I: return take(KeyCmd::SelectInvert);
        case Qt::Key_C: return take(KeyCmd::Copy);
        case Qt::Key_X: return take(KeyCmd::Cut);
        case Qt::Key_V: return take(KeyCmd::Paste);
        case Qt::Key_F: return take(KeyCmd::FixedLength);
        case Qt::Key_L: return {KeyCmd::QuantizeLength, 0, false};
        case Qt::Key_Q: return take(KeyCmd::QuantizePosition);
        case Qt::Key_Z: return take(KeyCmd::Undo);
        default: return kept;
        }
    }
    if (alt && key == Qt::Key_S) return take(KeyCmd::SoloIfNoDrums);
    if (!characterKeys || text.size() != 1 || alt) return kept;
    switch (text[0].unicode()) {
    case ' ': return take(KeyCmd::PlayStop);
    case '0': return take(KeyCmd::Stop);
    case '9': return {KeyCmd::Rewind9, 0, false};
    case 'G': return {KeyCmd::ZoomVOut, 0, false};
    case 'H': return {KeyCmd::ZoomVIn, 0, false};
    case 'g': return {KeyCmd::ZoomHOut, 0, false};
    case 'h': return {KeyCmd::ZoomHIn, 0, false};
    case 'M':
    case 'm': return {KeyCmd::Mute, 0, false};
    case 'S':
    case 's': return {KeyCmd::Solo, 0, false};
    default: return kept;
    }
}

}  // namespace vlx
