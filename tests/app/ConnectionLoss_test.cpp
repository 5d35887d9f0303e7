// What a stopped JACK server took away is told in one message that names
// every lost port and the VST instruments' audio output.
#include "app/ConnectionLoss.h"
#include "app/MainFormTexts.h"

#include <gtest/gtest.h>

using namespace vlx;

// Each row fills a fresh collector, reads the message, clears it and reads again. The rows with
// one port and no audio take their expected text from MidiConnectionLostText, so the collected
// message must equal the single-port message exactly.
TEST(ConnectionLoss, OneMessageNamesEverythingLost)
{
    const QString reason = QStringLiteral("the JACK server has stopped");
    struct Case {
        QStringList ports;  // in the order they were told, repeats included
        QString audio;      // empty: the audio output was not lost
        bool german;
        QString text;
    } cases[] = {
        {{"synth:in"}, {}, false, MidiConnectionLostText("synth:in", reason, false)},
        {{"synth:in", "synth:in"}, {}, true, MidiConnectionLostText("synth:in", reason, true)},
        {{"synth:in", "keys:out", "synth:in"},
         "system",
         false,
         "The connections to synth:in, keys:out and the audio output \"system\" of the VST instruments are lost: the "
         "JACK server has stopped.\rNothing is sent there any more and playback has stopped. Start the JACK server "
         "again and confirm the settings with OK."},
        {{"synth:in"},
         "system",
         true,
         QString::fromUtf8("Die Verbindungen zu synth:in und dem Audio-Ausgang \"system\" der VST-Instrumente sind "
                           "abgerissen: the JACK server has stopped.\rNichts wird mehr dorthin gesendet, die "
                           "Wiedergabe ist angehalten. Starten Sie den JACK-Server wieder und bestätigen Sie die "
                           "Einstellungen mit OK.")},
        {{},
         "system",
         false,
         "The connection to the audio output \"system\" of the VST instruments is lost: the audio device was closed.\r"
         "Nothing is sent there any more and playback has stopped. Start the JACK server again and confirm the "
         "settings with OK."},
    };
    for (const Case& c : cases) {
        LostConnections lost;
        EXPECT_TRUE(lost.IsEmpty());
        // The third row tells synth:in, keys:out, synth:in and expects "synth:in, keys:out": a
        // repeat adds no second name and the first order stays. The reason comes in only with a
        // port, so the last row, which has none, expects "the audio device was closed" instead.
        for (const QString& p : c.ports) lost.AddPort(p, reason);
        if (!c.audio.isEmpty()) {
            EXPECT_TRUE(lost.AddAudio(c.audio));
            // The first report of an output returns true and a repeat returns false. The repeat
            // must also leave the message with a single mention of that output.
            EXPECT_FALSE(lost.AddAudio(c.audio));
        }
        EXPECT_EQ(lost.Text(c.german), c.text) << c.ports.join(',').toStdString();
        lost.Clear();
        EXPECT_TRUE(lost.IsEmpty());
        // QString equality does not tell a null string from an empty one, so either passes here.
        EXPECT_EQ(lost.Text(c.german), QString());
    }
}
