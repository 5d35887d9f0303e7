// The virtual keyboard's letters typed on a real X display, through the X
// server's keyboard map and the toolkit's reading of it, under a German and a
// US layout and in both languages: "z", "ö" and "ä" play G sharp, E and F
// always; with English texts "y", ";" and "'" play them too, with German
// texts nothing. The run has a display of its own, so the layouts it sets
// reach no other test.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "keyboard/ui/XKeyTyping.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace vlx;
using playertest::msg;

namespace {

struct XTypedKeyboard : windowtest::Program {
    TVirtualKeysForm* kb = nullptr;
    std::vector<QByteArray> got;

    explicit XTypedKeyboard(const char* lang) : Program(lang)
    {
        kb = qobject_cast<TVirtualKeysForm*>(form->window(QStringLiteral("TVirtualKeysForm")));
    }
    // The channel messages the ports received since the last call, once a
    // C typed after them has ended: X delivers keys in the order they were
    // typed, so everything typed before it has been handled by then.
    std::vector<QByteArray> sentUpToAC(xkeys::TXTyping& x)
    {
        const std::vector<QByteArray> c = {msg({0x90, 60, 90}), msg({0x80, 60, 64})};
        if (!x.Type(u'a', xkeys::Release::KeyFirst))
            return {QByteArrayLiteral("(a could not be typed)")};
        const bool ended = QTest::qWaitFor(
            [&] {
                for (const playertest::Sent& s : rec.take())
                    if (!s.Bytes.isEmpty() && uint8_t(s.Bytes[0]) >= 0x80 && uint8_t(s.Bytes[0]) < 0xF0)
                        got.push_back(s.Bytes);
                return got.size() >= 2 && std::equal(c.begin(), c.end(), got.end() - 2);
            },
            10000);
        std::vector<QByteArray> out = std::exchange(got, {});
        if (!ended)
            out.push_back(QByteArrayLiteral("(the C typed after it never ended)"));
        else
            out.resize(out.size() - 2);
        return out;
    }
};

}  // namespace

TEST(VirtualKeysOnX, LettersThroughTheLayoutsOnAnXDisplay)
{
    if (!windowtest::onXDisplay()) GTEST_SKIP() << "runs on a display of its own only";
    xkeys::TXTyping x;
    ASSERT_TRUE(x.Error().isEmpty()) << x.Error().toStdString();
    struct Char {
        char16_t c;
        int note;          // with German texts
        int englishNote;   // with English texts; -1: plays nothing
        bool germanShift;  // typed with Shift on the German layout (none is on the US one)
    };
    const Char chars[] = {
        {u'z', 68, 68, false},       {u'y', -1, 68, false},       {u';', -1, 76, true},
        {u'\'', -1, 77, true},       {u'\u00f6', 76, 76, false},  {u'\u00e4', 77, 77, false},
    };
    for (const char* layout : {"de", "us"}) {
        SCOPED_TRACE(layout);
        QString error;
        ASSERT_TRUE(xkeys::SetLayout(QLatin1String(layout), &error)) << error.toStdString();
        const bool german = QLatin1String(layout) == "de";
        for (const char* lang : {"de", "en"}) {
            SCOPED_TRACE(lang);
            XTypedKeyboard t(lang);
            ASSERT_NE(t.kb, nullptr);
            ASSERT_TRUE(t.form->OpenChosenFile(apptest::writeFile(t.dir.path() + "/song.mid", apptest::smallSong(60))));
            t.form->EditMenu->MME_VirtualKeyboardClick();
            ASSERT_TRUE(QTest::qWaitForWindowActive(t.kb, 30000));
            t.kb->E_Velocity->setValue(90);
            ASSERT_TRUE(t.sentUpToAC(x).empty());
            // The six in a row, as a user types them: a note that hung after
            // ";" or "'" would keep "ö" and "ä" from sounding.
            for (const Char& k : chars) {
                SCOPED_TRACE(QString(QChar(k.c)).toStdString());
                const int note = QLatin1String(lang) == "de" ? k.note : k.englishNote;
                for (const xkeys::Release order : {xkeys::Release::KeyFirst, xkeys::Release::ShiftFirst}) {
                    SCOPED_TRACE(order == xkeys::Release::KeyFirst ? "key let go first" : "Shift let go first");
                    bool shifted = false;
                    ASSERT_TRUE(x.Type(k.c, order, &shifted));
                    ASSERT_EQ(shifted, german && k.germanShift) << "the layout is not in force";
                    const int velocity = shifted ? 120 : 90;
                    if (note < 0)
                        EXPECT_TRUE(t.sentUpToAC(x).empty());
                    else
                        EXPECT_EQ(t.sentUpToAC(x), (std::vector<QByteArray>{msg({0x90, note, velocity}),
                                                                           msg({0x80, note, 64})}));
                    for (int i = 0; i < kKeyboardKeys; ++i)
                        EXPECT_FALSE(t.kb->Keys.Pressed(i)) << "key " << i << " stays down";
                    if (!shifted)
                        break;  // without Shift the two orders are one
                }
            }
        }
    }
}

TEST(VirtualKeysOnX, LettersThroughTheLayouts)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "the run on the X display itself";
    windowtest::runUnderWindowManager(QStringLiteral("VirtualKeysOnX.LettersThroughTheLayoutsOnAnXDisplay"));
}
