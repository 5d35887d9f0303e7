// The virtual keyboard window in the running program: keys typed into it or
// into the main window, mouse presses on its keys, the octave and velocity
// controls, and what the strip's output port receives.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "keyboard/ui/KeyboardPanel.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/ui/MixerPanel.h"
#include "sounds/ui/PatchesForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace vlx;
using playertest::msg;

namespace {

struct Keyboard : windowtest::Program {
    TVirtualKeysForm* kb = nullptr;

    explicit Keyboard(const char* lang = "en") : Program(lang)
    {
        kb = qobject_cast<TVirtualKeysForm*>(form->window(QStringLiteral("TVirtualKeysForm")));
    }
    bool open()
    {
        const QString f = apptest::writeFile(dir.path() + "/song.mid", apptest::smallSong(60));
        return form->OpenChosenFile(f);
    }
    // A key as the platform delivers it: its code, the typed text, the modifiers.
    static void key(QWidget* to, QEvent::Type type, int code, const QString& text,
                    Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent e(type, code, mods, text, repeat);
        QApplication::sendEvent(to, &e);
    }
    static void press(QWidget* to, int code, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      bool repeat = false)
    {
        key(to, QEvent::KeyPress, code, text, mods, repeat);
    }
    static void release(QWidget* to, int code, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        key(to, QEvent::KeyRelease, code, text, mods);
    }
    // The channel messages the ports received since the last call.
    std::vector<QByteArray> sent()
    {
        std::vector<QByteArray> out;
        for (const playertest::Sent& s : rec.take())
            if (!s.Bytes.isEmpty() && uint8_t(s.Bytes[0]) >= 0x80 && uint8_t(s.Bytes[0]) < 0xF0)
                out.push_back(s.Bytes);
        return out;
    }
};

}  // namespace

TEST(VirtualKeysWindow, TypedKeysPlayOnTheEditedStripWithTheChosenVelocity)
{
    Keyboard t;
    ASSERT_NE(t.kb, nullptr);
    ASSERT_TRUE(t.open());
    t.kb->E_Velocity->setValue(90);
    t.sent();

    // In the keyboard window: "a" plays C, held (auto-repeat) sends nothing more.
    Keyboard::press(t.kb, Qt::Key_A, "a");
    Keyboard::press(t.kb, Qt::Key_A, "a", Qt::NoModifier, true);
    Keyboard::release(t.kb, Qt::Key_A, "a");
    // With English texts G sharp shows "Y": "y" plays it, and so does "z".
    Keyboard::press(t.kb, Qt::Key_Y, "y");
    Keyboard::release(t.kb, Qt::Key_Y, "y");
    Keyboard::press(t.kb, Qt::Key_Z, "z");
    Keyboard::release(t.kb, Qt::Key_Z, "z");
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0x90, 60, 90}), msg({0x80, 60, 64}), msg({0x90, 68, 90}),
                                                 msg({0x80, 68, 64}), msg({0x90, 68, 90}), msg({0x80, 68, 64})}));

    // From the main window, whether or not the keyboard window is shown: M shifts up an octave.
    EXPECT_FALSE(t.kb->isVisible());
    Keyboard::press(t.form.get(), Qt::Key_M, "m");
    EXPECT_EQ(t.kb->L_Octave->text(), "1");
    Keyboard::press(t.form.get(), Qt::Key_Semicolon, ";", Qt::ShiftModifier);
    Keyboard::release(t.form.get(), Qt::Key_Semicolon, ";");
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0xB0, 120, 0}), msg({0xB0, 123, 0}), msg({0x90, 88, 120}),
                                                 msg({0x80, 88, 64})}));

    // The velocity is stored as the user sets it.
    EXPECT_EQ(Settings(t.dir.path() + "/config/store.ini").ReadIntFromUserRegistry("VirtualKeyVelocity", -1), 90);

    // Selecting the drum strip aims the keyboard there, octave back to 0.
    t.form->Mixer->SetMidiChannel(9);
    EXPECT_EQ(t.kb->Keys.MidiIndex, 9);
    EXPECT_EQ(t.kb->L_Octave->text(), "0");
    Keyboard::press(t.kb, Qt::Key_S, "s");
    Keyboard::release(t.kb, Qt::Key_S, "s");
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0x99, 62, 90}), msg({0x89, 62, 64})}));
}

// The letters follow the program's language, never the keyboard layout:
// "z", "ö" and "ä" play G sharp, E and F in both languages; the English
// letters shown on those keys ("Y", ";", "'") play them too, and with German
// texts those three characters play nothing. A layout gives each character
// its own key event (on a German layout ";" and "'" are typed with Shift,
// which plays 30 louder; on a US one "ö" comes with AltGr).
TEST(VirtualKeysWindow, LettersFollowTheLanguageWhateverTheLayout)
{
    struct Typed {
        int code;
        const char* text;
        Qt::KeyboardModifiers mods;
    };
    // How each layout types the six characters that differ between them.
    auto typedOn = [](const char* layout, const char* c) -> Typed {
        const bool german = QLatin1String(layout) == "QWERTZ";
        const QString t = QString::fromUtf8(c);
        if (t == "z") return {Qt::Key_Z, "z", Qt::NoModifier};
        if (t == "y") return {Qt::Key_Y, "y", Qt::NoModifier};
        if (t == "\u00f6") return {Qt::Key_Odiaeresis, "\u00f6", german ? Qt::NoModifier : Qt::GroupSwitchModifier};
        if (t == "\u00e4") return {Qt::Key_Adiaeresis, "\u00e4", german ? Qt::NoModifier : Qt::GroupSwitchModifier};
        if (t == ";") return {Qt::Key_Semicolon, ";", german ? Qt::ShiftModifier : Qt::NoModifier};
        return {Qt::Key_Apostrophe, "'", german ? Qt::ShiftModifier : Qt::NoModifier};
    };
    struct Row {
        const char* lang;
        const char* layout;
        const char* c;
        int note;  // -1: plays nothing
        int velocity;
    };
    const Row rows[] = {
        {"de", "QWERTZ", "z", 68, 90},      {"de", "QWERTY", "z", 68, 90},
        {"de", "QWERTZ", "\u00f6", 76, 90}, {"de", "QWERTY", "\u00f6", 76, 90},
        {"de", "QWERTZ", "\u00e4", 77, 90}, {"de", "QWERTY", "\u00e4", 77, 90},
        {"de", "QWERTZ", "y", -1, 0},       {"de", "QWERTY", "y", -1, 0},
        {"de", "QWERTZ", ";", -1, 0},       {"de", "QWERTY", ";", -1, 0},
        {"de", "QWERTZ", "'", -1, 0},       {"de", "QWERTY", "'", -1, 0},
        {"en", "QWERTZ", "z", 68, 90},      {"en", "QWERTY", "z", 68, 90},
        {"en", "QWERTZ", "\u00f6", 76, 90}, {"en", "QWERTY", "\u00f6", 76, 90},
        {"en", "QWERTZ", "\u00e4", 77, 90}, {"en", "QWERTY", "\u00e4", 77, 90},
        {"en", "QWERTZ", "y", 68, 90},      {"en", "QWERTY", "y", 68, 90},
        {"en", "QWERTZ", ";", 76, 120},     {"en", "QWERTY", ";", 76, 90},
        {"en", "QWERTZ", "'", 77, 120},     {"en", "QWERTY", "'", 77, 90},
    };
    // The letters on the 18 keys, C to F.
    const QStringList shown[] = {
        QString::fromUtf8("A W S E D F T G Z H U J K O L P \u00d6 \u00c4").split(' '),
        QString::fromUtf8("A W S E D F T G Y H U J K O L P ; '").split(' '),
    };
    const char* names[] = {"A", "W", "S", "E", "D", "F", "T", "G", "Z", "H", "U", "J", "K", "O", "L", "P", "OE", "AE"};
    for (const char* lang : {"de", "en"}) {
        SCOPED_TRACE(lang);
        Keyboard t(lang);
        ASSERT_TRUE(t.open());
        t.kb->E_Velocity->setValue(90);
        const QStringList& letters = shown[QLatin1String(lang) == "de" ? 0 : 1];
        for (int i = 0; i < kKeyboardKeys; ++i) {
            const auto* l = t.kb->findChild<QLabel*>(QStringLiteral("L_Key") + QLatin1String(names[i]));
            EXPECT_EQ(l ? l->text() : QStringLiteral("(no label)"), letters[i]) << names[i];
        }
        t.sent();
        for (const Row& r : rows) {
            if (QLatin1String(r.lang) != lang) continue;
            SCOPED_TRACE(std::string(r.layout) + " " + r.c);
            const Typed k = typedOn(r.layout, r.c);
            Keyboard::press(t.kb, k.code, QString::fromUtf8(k.text), k.mods);
            Keyboard::release(t.kb, k.code, QString::fromUtf8(k.text), k.mods);
            if (r.note < 0)
                EXPECT_TRUE(t.sent().empty());
            else
                EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0x90, r.note, r.velocity}),
                                                             msg({0x80, r.note, 64})}));
        }
    }
}

TEST(VirtualKeysWindow, OctaveLimitsAndMouseKeys)
{
    Keyboard t;
    ASSERT_TRUE(t.open());
    t.kb->show();
    for (int i = 0; i < 5; ++i)
        t.kb->Btn_OctaveMinus->click();
    EXPECT_EQ(t.kb->L_Octave->text(), "-3");
    t.sent();
    Keyboard::press(t.kb, Qt::Key_N, "n");  // at -3: nothing changes, nothing is sent
    EXPECT_TRUE(t.sent().empty());
    // A right click plays 30 louder; the lowest key at -3 is note 24.
    TKeyboardPanel* panel = t.kb->Img_Background;
    QTest::mousePress(panel, Qt::RightButton, {}, panel->KeyRect(0).center() + QPoint(0, 60));
    EXPECT_TRUE(t.kb->Keys.Pressed(0));
    QTest::mouseRelease(panel, Qt::RightButton, {}, panel->KeyRect(0).center() + QPoint(0, 60));
    // A black key lies over the white ones.
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->KeyRect(1).center());
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0x90, 24, 127}), msg({0x80, 24, 64}), msg({0x90, 25, 100}),
                                                 msg({0x80, 25, 64})}));
    // Reset silences the strip; Esc from the main window hides the keyboard window.
    t.kb->Btn_Reset->click();
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0xB0, 120, 0}), msg({0xB0, 123, 0})}));
    Keyboard::press(t.form.get(), Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(t.kb->isVisible());
    EXPECT_EQ(t.kb->Tag, 0);
}

// A mouse note whose release never reaches the keys ends all the same: when
// the window hides under the held button, or at the next press.
TEST(VirtualKeysWindow, AMouseNoteWhoseReleaseIsLostEnds)
{
    Keyboard t;
    ASSERT_TRUE(t.open());
    t.kb->show();
    t.sent();
    TKeyboardPanel* panel = t.kb->Img_Background;
    auto at = [panel](int key) { return panel->KeyRect(key).center() + QPoint(0, 60); };
    auto mouse = [panel](QEvent::Type type, QPoint p, Qt::MouseButtons held) {
        QMouseEvent e(type, p, panel->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(panel, &e);
    };
    // Esc hides the window while the button holds C.
    mouse(QEvent::MouseButtonPress, at(0), Qt::LeftButton);
    Keyboard::press(t.kb, Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(t.kb->isVisible());
    EXPECT_FALSE(t.kb->Keys.Pressed(0));
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0x90, 60, 100}), msg({0x80, 60, 64})}));
    t.kb->show();
    // D pressed, its release lost elsewhere; the press on E ends D and plays E.
    mouse(QEvent::MouseButtonPress, at(2), Qt::LeftButton);
    mouse(QEvent::MouseButtonPress, at(4), Qt::LeftButton);
    EXPECT_FALSE(t.kb->Keys.Pressed(2));
    EXPECT_TRUE(t.kb->Keys.Pressed(4));
    mouse(QEvent::MouseButtonRelease, at(4), Qt::NoButton);
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0x90, 62, 100}), msg({0x80, 62, 64}), msg({0x90, 64, 100}),
                                                 msg({0x80, 64, 64})}));
    // A second button pressed while the first still holds F plays nothing.
    mouse(QEvent::MouseButtonPress, at(5), Qt::LeftButton);
    {
        QMouseEvent e(QEvent::MouseButtonPress, at(7), panel->mapToGlobal(at(7)), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &e);
    }
    mouse(QEvent::MouseButtonRelease, at(7), Qt::RightButton);
    EXPECT_EQ(t.sent(), (std::vector<QByteArray>{msg({0x90, 65, 100}), msg({0x80, 65, 64})}));
}

TEST(VirtualKeysWindow, NothingIsSentWithoutASong)
{
    Keyboard t;
    t.sent();
    Keyboard::press(t.kb, Qt::Key_A, "a");
    EXPECT_TRUE(t.kb->Keys.Pressed(0));  // the key still lights
    Keyboard::release(t.kb, Qt::Key_A, "a");
    Keyboard::press(t.kb, Qt::Key_X, "x");
    EXPECT_TRUE(t.sent().empty());
}

TEST(VirtualKeysWindow, Screenshot)
{
    for (const char* lang : {"de", "en"}) {
        Keyboard t(lang);
        ASSERT_TRUE(t.open());
        t.form->EditMenu->MME_VirtualKeyboardClick();
        EXPECT_TRUE(t.kb->isVisible());
        EXPECT_EQ(t.kb->Tag, 1);
        t.kb->Btn_OctavePlus->click();
        Keyboard::press(t.kb, Qt::Key_E, "e");
        Keyboard::press(t.kb, Qt::Key_G, "g");
        QApplication::processEvents();
        ASSERT_TRUE(t.kb->grab().save(windowtest::artifact(QStringLiteral("virtual_keyboard_%1").arg(lang))));
        Keyboard::release(t.kb, Qt::Key_E, "e");
        Keyboard::release(t.kb, Qt::Key_G, "g");
        EXPECT_FALSE(t.kb->Keys.Pressed(3));
    }
}

// Windows without a use for a key pass it on: the sound window, a sound
// browser, the controller overview and the lyrics window play the keyboard;
// each keeps its own keys (Esc, the overview's arrows, the lyrics' C).
TEST(VirtualKeysWindow, OtherWindowsPassTheirUnusedKeys)
{
    Keyboard t;
    ASSERT_TRUE(t.open());
    QApplication::processEvents();  // the windows made at start-up are linked
    t.sent();
    for (const char* name : {"TPatchesForm", "TControllerForm", "TLyricsForm"}) {
        SCOPED_TRACE(name);
        QWidget* w = t.form->ensureWindow(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        w->show();
        Keyboard::press(w, Qt::Key_A, "a");
        EXPECT_TRUE(t.kb->Keys.Pressed(0));
        Keyboard::release(w, Qt::Key_A, "a");
        EXPECT_FALSE(t.kb->Keys.Pressed(0));
        // C on strip 1 (channel 1) at the stored velocity, then its release.
        const std::vector<QByteArray> got = t.sent();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(uint8_t(got[0][0]), 0x90);
        EXPECT_EQ(uint8_t(got[0][1]), 60);
        EXPECT_EQ(uint8_t(got[1][0]), 0x80);
        // The window's own keys stay with it.
        Keyboard::press(w, Qt::Key_Escape, QString());
        EXPECT_FALSE(w->isVisible());
    }
    {
        SCOPED_TRACE("a browser opened from the sound window makes its strip the keyboard's");
        auto* sounds = qobject_cast<TPatchesForm*>(t.form->ensureWindow(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        t.kb->SetTarget(5, 5);
        t.kb->Btn_OctavePlusClick();
        sounds->L_Patch00DblClick(0);
        EXPECT_EQ(t.kb->Keys.MidiIndex, 0);
        EXPECT_EQ(t.kb->Keys.MidiChannel, 0);
        EXPECT_EQ(t.kb->Keys.PlayOctave, 0);
        sounds->HideBrowsers();
        t.sent();
    }
    {
        SCOPED_TRACE("the overview's arrows and the lyrics' C play nothing");
        QWidget* overview = t.form->ensureWindow(QStringLiteral("TControllerForm"));
        overview->show();
        Keyboard::press(overview, Qt::Key_Up, QString());
        Keyboard::release(overview, Qt::Key_Up, QString());
        QWidget* lyrics = t.form->ensureWindow(QStringLiteral("TLyricsForm"));
        lyrics->show();
        Keyboard::press(lyrics, Qt::Key_C, "c");
        Keyboard::release(lyrics, Qt::Key_C, "c");
        EXPECT_TRUE(t.sent().empty());
    }
}
