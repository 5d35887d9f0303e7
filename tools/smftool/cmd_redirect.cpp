#include "cmd_redirect.h"
#include "smftool_args.h"
#include "cmd_open.h"

#include "cmd_convert.h"
#include "cmd_open.h"

#include "app/Settings.h"
#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/MixerState.h"
#include "mixer/StripMenus.h"

#include <cstdio>

using namespace vlx;

namespace {

void err(const QString& s) { smftoolErr(s); }

// A channel as the strips show it (1..16), 0-based; -1 when not one.
int channelArg(const QString& s)
{
    int strip = -1;
    return smftoolStrip(s, strip) ? strip : -1;
}

// A file has no player: nothing plays, nothing is sent; the drum editors'
// strips are those the load found.
class FileRedirectOutput : public IRedirectOutput {
public:
    explicit FileRedirectOutput(const OpenSongResult& loaded) : m_loaded(loaded) {}
    bool Playing() const override { return false; }
    int StripRoute(int) const override { return 0; }
    void SetStripChannel(int, uint8_t) override {}
    void SetPendingSoundOff(int) override {}
    void SendShort(int, uint8_t, uint8_t, uint8_t) override {}
    bool SendSysexLive(const QByteArray&) override { return false; }
    int DrumEditorStrip(int editor) const override
    {
        const int strip = m_loaded.DrumEditors[size_t(editor)].Strip;
        return strip < 0 ? 16 : strip;
    }

private:
    const OpenSongResult& m_loaded;
};

}  // namespace

int smftoolRedirect(const QStringList& argsIn)
{
    QStringList args = argsIn;
    // Without --format the song keeps the format it was read in.
    const std::optional<QString> f = smftoolTakeOption(args, QStringLiteral("--format"));
    int format = !f ? -1 : *f == QLatin1String("0") ? 0 : *f == QLatin1String("1") ? 1 : -2;
    int code = 0;
    const bool ok = smftoolTakeModel(args, code);
    const int a = args.size() == 4 ? channelArg(args[2]) : -1;
    const int b = args.size() == 4 ? channelArg(args[3]) : -1;
    // The channel popup opens on the strip that plays on the first channel
    // and has an item for every channel but 10.
    auto usage = [] {
        err(QStringLiteral("usage: smftool redirect IN OUT CHANNEL CHANNEL [--format 0|1] [--model CODE]"
                           " (channels 1..16: the first one of a strip in use that is not a drum part,"
                           " the second 1..9 or 11..16)\n"));
        return 2;
    };
    if (args.size() != 4 || format == -2 || !ok || a < 0 || b < 0 || !ChannelPopupOffers(b)) return usage();
    // The settings as the program reads them at its start: with effect
    // editing on, the load binds the effect and part EQ messages that the
    // exchange then moves.
    Settings stored;
    stored.ReadSettings();
    HeadlessSong h(code, stored);
    if (!smftoolOpen(h, args[0])) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    const int strip = StripOnChannel(h.song, uint8_t(a));
    const TChannelPopup popup = ChannelPopupFor(h.song, strip);
    if (!popup.Open) {
        err(QStringLiteral("smftool: the strip on channel %1 is %2\n")
                .arg(a + 1)
                .arg(h.song.MidiData[size_t(strip)].Active ? QStringLiteral("a drum part")
                                                           : QStringLiteral("not in use")));
        return usage();
    }
    // The mixer's redirection itself, answered Yes: the strips' channels, the
    // Korg part EQ messages when Korg effect editing is on, the effect blocks
    // of the main output's model following the strips, the refusal of a drum
    // editor's strip. It runs on the opened document, whose effect track the
    // block records link into; the popup's item chooses it as in the mixer.
    {
        SongDocument& doc = h.doc;
        doc.song().MidiFileLoaded = true;
        MixerState mixer;
        FileRedirectOutput out(h.Loaded);
        RedirectContext c{doc, mixer, out, {}};
        c.settings.German = h.Settings.GermanLanguage;
        c.settings.AutoSysex = h.Settings.AutoSysex;
        c.settings.YamahaDSPsEnabled = h.Settings.YamahaDSPsEnabled;
        c.settings.KorgDSPsEnabled = h.Settings.KorgDSPsEnabled;
        c.settings.MotifDSPsEnabled = h.Settings.MotifDSPsEnabled;
        c.settings.MainCode = uint8_t(code);
        c.KorgPartEQ = &h.Bindings.KorgPaXXXPartEQ;
        c.effects = &h.EffectRecords;
        QString message;
        RedirectResult r;
        ChannelItemChosen(popup, b, [&](uint8_t channel, uint8_t target) {
            r = RedirectMidiChannel(c, channel, target,
                                    {[](const QString&) { return true; },
                                     [&message](const QString& m) { message = m; }});
        });
        if (r.Outcome == RedirectOutcome::DrumStrip) {
            err((message.isEmpty() ? QStringLiteral("smftool: a drum editor's strip keeps its channel") : message) +
                QLatin1Char('\n'));
            return 1;
        }
    }
    if (format < 0) format = h.song.MidiFileOrgFormat == 0 ? 0 : 1;
    const SaveResult r = h.save(format, args[1]);
    if (!r.ok()) {
        err(r.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}
