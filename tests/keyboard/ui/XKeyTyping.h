#pragma once
// Typing on the X display itself: key presses and releases that the X server
// makes through its XTEST extension, as a keyboard does, so that they pass
// the server's keyboard map and the toolkit's reading of it (unlike key events
// sent inside the program). The X headers stay in XKeyTyping.cpp: their
// macros clash with the toolkit's and the test framework's names.
#include <QString>

#include <memory>

namespace xkeys {

// The order in which a character typed with Shift is let go: people release
// Shift before the key as often as after it.
enum class Release { KeyFirst, ShiftFirst };

class TXTyping {
public:
    TXTyping();  // on the display $DISPLAY names
    ~TXTyping();
    TXTyping(const TXTyping&) = delete;
    TXTyping& operator=(const TXTyping&) = delete;

    // The display opened and offers XTEST; else why not.
    QString Error() const;

    // Types the Latin-1 character `c` as the server's present keyboard map
    // has it: on the key that gives it unshifted, else with Shift. A
    // character on no key goes onto a key code without symbols first, as
    // xdotool does. Returns after the server has made the events; false when
    // the character cannot be typed. `shifted`: whether Shift was held.
    bool Type(char16_t c, Release order, bool* shifted = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Sets the server's keyboard layout ("de", "us") with setxkbmap; false with
// setxkbmap's complaint in `error` when it failed. The toolkit learns of the
// new map from the server's notice, which reaches it before any key typed
// afterwards.
bool SetLayout(const QString& layout, QString* error);

}  // namespace xkeys
