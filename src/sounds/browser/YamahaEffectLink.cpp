#include "sounds/browser/YamahaEffectLink.h"

#include "core/SongDocument.h"
#include "sounds/YamahaArranger.h"

namespace vlx {

YamahaEffectLink::YamahaEffectLink(GroupedBrowser& browser, SongDocument& doc, IBrowserOutput& out, YamahaEffectEnv env)
    : m_b(browser), m_doc(doc), m_out(out), m_env(std::move(env))
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x) return;
    // The blocks' own messages take their place in the browser's queue, so
    // that they leave in the order and with the spacing of the steps.
    m_paced = std::make_unique<PacedEffectOutput>(m_env.Live ? *m_env.Live : static_cast<IEffectOutput&>(m_none), pacer());

    x->EffectStep = [this](YamahaExtras& e, const YamahaEffectClick& c) {
        VoiceEffectSteps s(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer(), m_env.Mixer);
        s.open(e.browser().MidiIndex, e.Opening.DspxIndexToUse);
        s.flags() = flags();
        // The box counts when it is ticked, whether or not it is enabled now.
        const bool kitSteps = c.Kind == ClickKind::Kit || (c.Hit && row().VoiceEffects.HitsAsKits);
        const bool legacy = e.groupKind(c.Group) == YamahaGroup::Legacy;
        s.click({e.WithDsp.Checked, autoSysex(), dspsEnabled()}, c.Data, kitSteps, c.Hit, legacy);
        setFlags(s.flags());
    };
    x->OrganFlutesStep = [this](YamahaExtras&, const QString& voice) {
        if (!m_env.OrganFlutes) return;
        m_chosenFlutes = voice;
        m_chosenSound = {m_b.CC00, m_b.CC32, m_b.Patch};
        m_chosenFlutesHeld = false;
        writeFlutes(voice, false);
    };
    x->OrganFluteEvent = [this](int strip) -> QByteArray {
        if (!m_env.OrganFlutes || strip < 0 || strip > 15) return {};
        const TypMidiEvent* e = (*m_env.OrganFlutes)[size_t(m_doc.song().MidiData[size_t(strip)].MidiChannel & 0x0F)];
        return e ? e->Meta : QByteArray();
    };
    x->BlockState = [this](int block) {
        YamahaBlockState st;
        if (!m_fx) return st;
        VoiceEffectSteps s(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer());
        const int dsp = s.dspOf(block);
        if (dsp < 0 || !m_fx->hasBlock(dsp)) return st;
        st.Exists = true;
        st.FxIndex = m_fx->blockType(dsp);
        st.Part = m_fx->blockPart(dsp);
        st.Channel = m_fx->blockChannel(dsp);
        return st;
    };
    m_notice = QObject::connect(&m_doc.notifier(), &SongNotifier::insertionOffered,
                                [this](const EffectBlockRef& block, int part) {
                                    if (!m_open || !m_fx || (Shown && !Shown())) return;
                                    const int dsp = m_fx->blockOfNotice(block);
                                    if (dsp > 0 && blockOffered(dsp, part) && Followed) Followed();
                                });
    m_boxNotice = QObject::connect(&m_doc.notifier(), &SongNotifier::voiceEffectsAllowed,
                                   [this](const EffectBlockRef& block, bool enabled) {
                                       if (voiceEffectsAllowed(block, enabled) && Followed) Followed();
                                   });
}

YamahaEffectLink::~YamahaEffectLink()
{
    QObject::disconnect(m_notice);
    QObject::disconnect(m_boxNotice);
}

bool YamahaEffectLink::voiceEffectsAllowed(const EffectBlockRef& block, bool enabled)
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x || !m_open || !m_fx || (Shown && !Shown())) return false;
    // The variation block of this browser's model (any of its codes).
    if (block.kind != EffectBlockId::Variation || m_fx->blockOfNotice(block) != 0) return false;
    const YamahaGroup shown = x->groupKind(x->ShownGroup);
    if (shown != YamahaGroup::Xg && shown != YamahaGroup::Gm2) return false;
    x->WithDsp.Enabled = enabled;
    return true;
}

const YamahaArrangerDesc& YamahaEffectLink::row() const { return *m_b.Set.desc().Arranger; }

SendPacer YamahaEffectLink::pacer()
{
    YamahaSendQueue* q = &m_b.Yamaha->queue();
    // A job that writes the strip in its turn writes the events in force
    // then: the visit keeps them first, so that Cancel finds them.
    BrowserFrame* b = &m_b;
    return {[q, b](std::function<void()> f) {
                q->Send([b, f = std::move(f)] {
                    b->watchVisit();
                    f();
                });
            },
            [q](int ms) { q->Gap(ms); }};
}

VoiceEffectGate YamahaEffectLink::gate() const
{
    return {m_b.Yamaha && m_b.Yamaha->WithDsp.Checked, autoSysex(), dspsEnabled()};
}

VoiceEffectFlags YamahaEffectLink::flags() const
{
    const YamahaOpening& o = m_b.Yamaha->Opening;
    return {o.Dsp1DataChanged, o.DspxDataChanged, o.DspSysChanged, o.ControllersChanged};
}

void YamahaEffectLink::setFlags(const VoiceEffectFlags& f)
{
    YamahaOpening& o = m_b.Yamaha->Opening;
    o.Dsp1DataChanged = f.Variation;
    o.DspxDataChanged = f.Insertion;
    o.DspSysChanged = f.System;
    o.ControllersChanged = f.Controllers;
}

void YamahaEffectLink::writeFlutes(const QString& voice, bool committing)
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x || !m_env.OrganFlutes) return;
    const int strip = m_b.MidiIndex;
    const QByteArray body =
        WriteOrganFluteEvent(m_doc, *m_env.OrganFlutes, strip, voice,
                             {x->code(), autoSysex(), m_env.SysexsOnExtraTrack && m_env.SysexsOnExtraTrack(), committing});
    if (body.isEmpty() || !m_env.SendStripSysex) return;
    // Heard 50 ms after the voice, in the queue's order.
    x->queue().Then(50, [send = m_env.SendStripSysex, strip, body] { send(strip, body); });
}

OpenResult YamahaEffectLink::open(const OpenRequest& r)
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x) return m_b.Prepare(r);
    if (m_b.refilling() && m_open) {
        // The song moved under the open browser: the lists show the strip's
        // sound where it stands, and the visit keeps what it took at its
        // opening (the voice and its effects, the registration, what the
        // clicks changed), so that Cancel still gives those back.
        const YamahaOpening kept = x->Opening;
        const OpenResult res = m_b.Prepare(r);
        x->Opening = kept;
        m_shown = StripSnapshot::take(m_doc.song(), m_b.MidiIndex, nullptr);
        return res;
    }
    // The blocks as the song holds them now (another song may have been
    // loaded since the last opening).
    if (m_fx) m_retired.push_back(std::move(m_fx));
    if (!m_b.Yamaha->queue().Busy()) m_retired.clear();
    if (m_env.MakeEffects) m_fx = m_env.MakeEffects(*m_paced);
    x->Effects = m_fx.get();
    x->AutoSysex = autoSysex();
    x->YamahaDspsEnabled = dspsEnabled();
    const OpenResult res = m_b.Prepare(r);
    m_opening = YamahaRestoreOpening::take(m_doc.song(), m_b.MidiIndex, m_fx.get(), row().VoiceEffects,
                                           x->Opening.DspxIndexToUse);
    m_shown = m_opening.Snapshot;
    if (m_env.OrganFlutes) m_registration = TakeOrganFluteImage(m_doc.song(), *m_env.OrganFlutes, m_b.MidiIndex);
    m_chosenFlutes.clear();
    m_chosenFlutesHeld = false;
    m_open = true;
    return res;
}

YamahaRestoreOpening YamahaEffectLink::openingNow(bool moved) const
{
    if (!moved) return m_opening;
    YamahaRestoreOpening o = m_opening;
    o.Snapshot = m_opening.Snapshot.withEventsNow(m_doc.song(),
                                                  [b = &m_b](const TypMidiEvent* e) { return b->visitImageOf(e); });
    return o;
}

bool YamahaEffectLink::blockOffered(int dsp, int part)
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x || !m_open || x->Opening.DspxIndexToUse != 0) return false;
    VoiceEffectSteps s(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer(), m_env.Mixer);
    s.open(m_b.MidiIndex, 0);
    if (!s.takeOffer(dsp, part)) return false;
    x->Opening.DspxIndexToUse = s.blockToUse();
    x->WithDsp.Enabled = true;
    return true;
}

void YamahaEffectLink::restore(bool preview, bool oldVoice)
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x || !m_open) {
        m_b.Btn_CancelClick();
        return;
    }
    YamahaRestoreHooks hooks;
    hooks.Active = m_env.Mixer;
    const int strip = m_b.MidiIndex;
    if (m_env.PatchName) hooks.PatchName = [f = m_env.PatchName, strip] { return f(strip); };
    // The opening voice, once it went out live, is heard as a click's is.
    hooks.Preview = [b = &m_b] { b->PreviewSound(); };
    // A kit tried since the opening left its names in the drum editors.
    hooks.KitRestored = [b = &m_b](int channel, int msb, int lsb, int program) {
        b->ShowRestoredKit(channel, msb, lsb, program);
    };
    YamahaRestore r(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer(), hooks);
    VoiceEffectFlags f = flags();
    // The events the restore writes are the ones in force now.
    m_b.watchVisit();
    const bool moved = m_b.visitMoved();
    const YamahaRestoreOpening o = openingNow(moved);
    r.run(o, strip, x->Opening.DspxIndexToUse, f, gate(), preview);
    m_b.addOwnMarks(r.VoiceMarks);
    setFlags(f);
    // Every Organ Flutes voice has the same numbers, so the voice coming back
    // says nothing about the registration: it is put back on its own.
    if (m_env.OrganFlutes) {
        m_chosenFlutesHeld = oldVoice && !m_chosenFlutes.isEmpty();
        const QByteArray body = RestoreOrganFluteImage(m_doc, *m_env.OrganFlutes, strip, m_registration);
        if (!body.isEmpty() && m_env.SendStripSysex)
            x->queue().Then(50, [send = m_env.SendStripSysex, strip, body] { send(strip, body); });
    }
    // Old Voice only lets the opening sound be heard again: the window keeps
    // the choice, which New Voice repeats and OK commits. After a Cancel the
    // frame's current choice is the opening sound again.
    if (oldVoice) return;
    // Every event the visit wrote back as it was (also those it wrote where
    // the song stood for a while), now and once more behind the sends the
    // queue still writes with.
    const StripSound now = m_b.putBackVisit();
    x->queue().Send(m_b.putBackVisitLater());
    // The current choice: the sound in force where the song stands, which
    // is the opening one unless the song moved.
    m_b.CC00 = moved ? int8_t(now.Msb) : m_b.BackupCC00;
    m_b.CC32 = moved ? int8_t(now.Lsb) : m_b.BackupCC32;
    m_b.Patch = moved ? int8_t(now.Program) : m_b.BackupPatch;
}

void YamahaEffectLink::oldVoice() { restore(true, true); }

void YamahaEffectLink::cancel()
{
    const bool open = m_open && m_b.Yamaha;
    // Cancel puts the opening voice back as Old Voice does when another
    // voice is chosen, its preview included.
    restore(open && m_b.differsFromBackup(), false);
    // Once the queue has put everything back (the active strip's sliders
    // take their turn there), a visit that wrote only the voice leaves the
    // flags as it found them.
    if (open)
        m_b.Yamaha->queue().Send([doc = &m_doc, flags = m_b.openingFlags(), own = m_b.ownMarks()] {
            BrowserFrame::putBackFlags(*doc, flags, own);
        });
    m_open = false;
    m_b.endVisit();
}

bool YamahaEffectLink::ok(bool unsaved)
{
    YamahaExtras* x = m_b.Yamaha.get();
    const bool raised = m_open ? confirmRaisesUnsaved(unsaved, m_shown, m_b.CC00, m_b.CC32, m_b.Patch) : unsaved;
    // After Old Voice the song holds the opening sound and registration; the
    // choice OK commits takes its own registration back (sent as a click
    // sends it), before OK names the strip from it. The song still plays the
    // opening numbers here, which need not be the Organ Flutes ones.
    const std::array<int, 3> choice{m_b.CC00, m_b.CC32, m_b.Patch};
    if (x && m_open && m_chosenFlutesHeld && choice == m_chosenSound) writeFlutes(m_chosenFlutes, true);
    m_chosenFlutesHeld = false;
    m_b.Btn_OKClick();
    if (x && m_open) {
        YamahaRestoreHooks hooks;
        const int strip = m_b.MidiIndex;
        if (m_env.PatchName) hooks.PatchName = [f = m_env.PatchName, strip] { return f(strip); };
        YamahaRestore r(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer(), hooks);
        r.confirm(strip, x->Opening.DspxIndexToUse, flags(), gate());
    }
    m_open = false;
    return raised;
}

}  // namespace vlx
