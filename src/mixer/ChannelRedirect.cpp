#include "mixer/ChannelRedirect.h"

#include "core/Lang.h"
#include "mixer/PatchNameDisplay.h"
#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"

namespace vlx {

// ---- The player's side ---------------------------------------------------------

bool PlayerRedirectOutput::Playing() const { return m_player.State == stPlaying; }

int PlayerRedirectOutput::StripRoute(int strip) const
{
    return m_player.Realtime[size_t(strip & 15)].MidiOutIndex;
}

void PlayerRedirectOutput::SetStripChannel(int strip, uint8_t channel)
{
    m_player.Realtime[size_t(strip & 15)].MidiChannel = uint8_t(channel & 0x0F);
}

void PlayerRedirectOutput::SetPendingSoundOff(int strip) { m_player.Realtime[size_t(strip & 15)].SoundOff = 1; }

void PlayerRedirectOutput::SendShort(int route, uint8_t status, uint8_t d1, uint8_t d2)
{
    m_player.SendMidiData(route, status, d1, d2);
}

bool PlayerRedirectOutput::SendSysexLive(const QByteArray& body) { return m_live.SendSysexLive(body); }

int PlayerRedirectOutput::DrumEditorStrip(int editor) const
{
    return editor >= 1 && editor <= 2 ? int(m_player.DrumParts[size_t(editor)].DrumMidiChannel) : 16;
}

// ---- The exchange --------------------------------------------------------------

namespace {

// The strip's sound set-up on `channel`: the channel silenced, then bank,
// program and the mixer's controllers of `strip`, each only when it has one.
// The set-up goes to the strip's own route; when `route` (where the channel
// was used until now) is another one, the channel is silenced there too.
void resendStripSetup(RedirectContext& c, uint8_t channel, int route, int strip)
{
    const TMidiChannelData& d = c.doc.song().MidiData[size_t(strip)];
    const int own = c.out.StripRoute(strip);
    const uint8_t cc = uint8_t(0xB0 | channel);
    if (route != own) {
        c.out.SendShort(route, cc, 120, 0);
        c.out.SendShort(route, cc, 123, 0);
    }
    c.out.SendShort(own, cc, 120, 0);
    c.out.SendShort(own, cc, 123, 0);
    auto ctrl = [&](int n) {
        const uint8_t v = d.CtrlArray[size_t(n)].CtrlValue;
        if (v <= 127) c.out.SendShort(own, cc, uint8_t(n), v);
    };
    ctrl(0);
    ctrl(32);
    if (d.Patch >= 0) c.out.SendShort(own, uint8_t(0xC0 | channel), uint8_t(d.Patch), 0);
    for (int n : {7, 10, 11, 71, 72, 73, 74, 91, 93, 94}) ctrl(n);
}

// The Korg Pa part EQ of the two strips change places: each message keeps
// its own part address (bytes 0..8) and takes the other's settings. The
// messages are the parts' (MIDI channels'), so they are found by the two
// channels, not by the strips, which after an earlier exchange play on other
// channels than their own. T's message (the one T played on) goes out first.
void exchangeKorgPartEQ(RedirectContext& c, uint8_t sourceChannel, uint8_t targetChannel)
{
    if (!c.KorgPartEQ) return;
    PtrMidiEvent a = (*c.KorgPartEQ)[size_t(targetChannel & 15)];
    PtrMidiEvent b = (*c.KorgPartEQ)[size_t(sourceChannel & 15)];
    constexpr int kSettings = 9;
    if (!a || !b || a->Meta.size() <= kSettings || b->Meta.size() <= kSettings) return;
    // An edit of the part EQ block: its window shows the new settings. The
    // tracks that hold the two messages count as edited (views read them again).
    SongEdit edit(c.doc, EffectBlockRef{c.settings.MainCode, EffectBlockId::SongPartEq});
    const Song& song = c.doc.song();
    for (size_t k = 0; k < song.MidiTrack.size(); ++k)
        for (PtrMidiEvent e = song.MidiTrack[k].TrkFirstEvent; e; e = e->NextEvent)
            if (e == a || e == b) edit.touch(int(k));
    const QByteArray tail = a->Meta.mid(kSettings);
    a->Meta = a->Meta.left(kSettings) + b->Meta.mid(kSettings);
    b->Meta = b->Meta.left(kSettings) + tail;
    if (a->DLength > 0) a->DLength = int32_t(a->Meta.size());
    if (b->DLength > 0) b->DLength = int32_t(b->Meta.size());
    if (c.out.SendSysexLive(a->Meta)) c.out.SendSysexLive(b->Meta);
}

// The shown part EQ window (Motif and Yamaha arrangers alike) names the
// active strip with its new channel, the channel its edits now go to.
void followPartEqCaption(RedirectContext& c, const EffectModelDesc& model, int s, int t)
{
    const bool editing = model.Motif ? c.settings.MotifDSPsEnabled : c.settings.YamahaDSPsEnabled;
    if (!editing || model.Codes.empty()) return;
    const EffectBlockRef block{model.Codes.front(), EffectBlockId::MultiPart, 0};
    for (int strip : {t, s}) {
        if (c.mixer.ActiveMidiIndex != strip) continue;
        const QString name = c.StripName ? c.StripName(strip) : QStringLiteral("???");
        emit c.doc.notifier().effectChannelLabelChanged(
            block, MakePatchNameTexts(c.doc.song().MidiData[size_t(strip)].MidiChannel, true, name).PartText);
    }
}

QList<int> tracksOfStrips(const Song& song, int a, int b)
{
    QList<int> tracks;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        const int k = song.MidiTrack[t].TrkMidiIndex;
        if (k == a || k == b) tracks.append(int(t));
    }
    return tracks;
}

}  // namespace

int StripOnChannel(const Song& song, uint8_t channel)
{
    int strip = 0;
    for (int s = 1; s < 16; ++s)
        if ((song.MidiData[size_t(s)].MidiChannel & 0x0F) == channel) strip = s;
    return strip;
}

QString RedirectQuestion(bool german, uint8_t sourceChannel, uint8_t targetChannel)
{
    const QString n = QString::number(targetChannel + 1);
    const QString s = QString::number(sourceChannel + 1);
    return german ? QStringLiteral("Es befinden sich bereits Daten auf Midikanal ") + n + QStringLiteral("!\r") +
                        QStringLiteral("Sollen die Daten vom Midikanal ") + s + QStringLiteral(" auf Midikanal ") + n +
                        QStringLiteral(" umgeleitet werden?")
                  : QStringLiteral("There are already midi events on midi channel ") + n + QStringLiteral("!\r") +
                        QStringLiteral("Should the midi events from midi channel ") + s +
                        QStringLiteral(" be redirected on midi channel ") + n + QStringLiteral("?");
}

std::pair<int, int> ExchangeStripChannels(Song& song, uint8_t sc, uint8_t tc, IRedirectOutput* out)
{
    if (sc > 15 || tc > 15 || sc == tc) return {-1, -1};
    const int s = StripOnChannel(song, sc);
    const int t = StripOnChannel(song, tc);
    if (s == t) return {-1, -1};
    song.MidiData[size_t(t)].MidiChannel = int8_t(sc);
    song.MidiData[size_t(s)].MidiChannel = int8_t(tc);
    if (out) {
        out->SetStripChannel(t, sc);
        out->SetStripChannel(s, tc);
    }
    return {s, t};
}

RedirectResult RedirectMidiChannel(RedirectContext& c, uint8_t sc, uint8_t tc, const RedirectPrompts& prompts)
{
    RedirectResult r;
    if (sc > 15 || tc > 15 || sc == tc) return r;
    Song& song = c.doc.song();
    const int s = StripOnChannel(song, sc);
    const int t = StripOnChannel(song, tc);
    r.Source = s;
    r.Target = t;
    if (s == t) return r;

    for (int editor : {1, 2}) {
        const int d = c.out.DrumEditorStrip(editor);
        if (d == s || d == t) {
            if (prompts.Message)
                prompts.Message(tr2(c.settings.German, QStringLiteral("Funktion nicht auf Drumspuren anwendbar!"),
                                    QStringLiteral("Function not allowed on drum tracks!")));
            r.Outcome = RedirectOutcome::DrumStrip;
            return r;
        }
    }

    r.Occupied = song.MidiData[size_t(t)].Active;
    if (r.Occupied && prompts.Confirm && !prompts.Confirm(RedirectQuestion(c.settings.German, sc, tc))) {
        r.Outcome = RedirectOutcome::Declined;
        return r;
    }

    const bool playing = c.out.Playing();
    const int routeS = c.out.StripRoute(s);
    const int routeT = c.out.StripRoute(t);
    {
        SongEdit edit(c.doc, SongEdit::Values, tracksOfStrips(song, s, t));
        edit.renameStrip(s);
        edit.renameStrip(t);
        if (r.Occupied) {
            // T's music takes the source channel: set it up there for T.
            if (playing)
                resendStripSetup(c, sc, routeS, t);
            else
                c.out.SetPendingSoundOff(s);
        } else if (playing) {
            c.out.SendShort(routeS, uint8_t(0xB0 | sc), 120, 0);
            c.out.SendShort(routeS, uint8_t(0xB0 | sc), 123, 0);
        }

        ExchangeStripChannels(song, sc, tc, &c.out);
        // The labels: S in the redirect colours unless back on its own
        // channel; T so too when it has music, else in the normal colours.
        c.mixer.RedirectColour[size_t(s)] = tc != s;
        c.mixer.RedirectColour[size_t(t)] = r.Occupied && sc != t;
        if (s == 0 || t == 0) c.mixer.FirstStripGrey = t == 0 && r.Occupied && sc == 0;
        if (c.mixer.ActiveMidiIndex == t) c.mixer.ActiveMidiChannel = sc;
        if (c.mixer.ActiveMidiIndex == s) c.mixer.ActiveMidiChannel = tc;

        const EffectModelDesc* model = EffectModel(c.settings.MainCode);
        if (c.settings.AutoSysex && c.settings.YamahaDSPsEnabled && c.effects && model && model->FollowsParts) {
            FollowContext f{c.doc, *model, c.effects->of(model->Id),
                            [&c](const QByteArray& body) { return c.out.SendSysexLive(body); }};
            f.Source = s;
            f.Target = t;
            f.SourceChannel = sc;
            f.TargetChannel = tc;
            r.Effects = FollowEffectAssignments(f, r.Occupied ? FollowMode::BothStrips : FollowMode::SourceOnly);
        }

        // S's music takes the target channel.
        if (playing)
            resendStripSetup(c, tc, routeT, s);
        else
            c.out.SetPendingSoundOff(t);

        if (c.settings.AutoSysex && c.settings.KorgDSPsEnabled && model &&
            model->hasWindow(EffectWindowKind::KorgPartEQ))
            exchangeKorgPartEQ(c, sc, tc);
    }
    // Told, like the edit's own notices, once the song is free again.
    if (const EffectModelDesc* model = EffectModel(c.settings.MainCode);
        c.settings.AutoSysex && c.settings.YamahaDSPsEnabled && model)
        followPartEqCaption(c, *model, s, t);
    r.Outcome = RedirectOutcome::Exchanged;
    emit c.doc.notifier().channelStateChanged(s);
    emit c.doc.notifier().channelStateChanged(t);
    emit c.doc.notifier().trackListsChanged(TrackListRefill::NamesAtLine);
    return r;
}

}  // namespace vlx
