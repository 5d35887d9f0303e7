#include "sounds/browser/YamahaEffectLink.h"

#include "core/MixerReset.h"
#include "core/SongDocument.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/StripSound.h"

namespace vlx {

void GivenControllers::Send(int strip, uint8_t status, uint8_t d1, uint8_t d2)
{
    m_out.Send(strip, status, d1, d2);
    if ((status & 0xF0) == 0xB0) note(strip, d1, d2);
}

void GivenControllers::KeepController(int strip, int controller, int value)
{
    m_out.KeepController(strip, controller, value);
    note(strip, controller, value);
}

void GivenControllers::note(int strip, int controller, int value)
{
    if (strip < 0 || strip > 15 || controller < 0 || controller > 127) return;
    m_given[size_t(strip)][size_t(controller)] = int16_t(value & 0x7F);
}

int GivenControllers::given(int strip, int controller) const
{
    if (strip < 0 || strip > 15 || controller < 0 || controller > 127) return -1;
    return m_given[size_t(strip)][size_t(controller)];
}

void GivenControllers::reset()
{
    for (auto& s : m_given) s.fill(-1);
}

YamahaEffectLink::YamahaEffectLink(GroupedBrowser& browser, SongDocument& doc, IBrowserOutput& out, YamahaEffectEnv env)
    : m_b(browser), m_doc(doc), m_given(out), m_out(m_given), m_env(std::move(env))
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x) return;
    // The blocks' own messages take their place in the browser's queue, so
    // that they leave in the order and with the spacing of the steps.
    m_paced = std::make_unique<PacedEffectOutput>(m_env.Live ? *m_env.Live : static_cast<IEffectOutput&>(m_none), pacer());

    x->EffectStep = [this](YamahaExtras& e, const YamahaEffectClick& c) {
        // What the steps write at once is the browser's own change, as its
        // voice is; the queued edits count theirs in their turn (pacer).
        const OwnMarks own(*this);
        VoiceEffectSteps s(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer(), mixerHooks());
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
        const OwnMarks own(*this);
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
    // then: the visit keeps them first, so that Cancel finds them. What it
    // writes is the visit's own change, while that visit lasts.
    return {[q, this](std::function<void()> f) {
                q->Send([this, f = std::move(f), visit = m_b.visitGeneration()] {
                    m_b.watchVisit();
                    const OwnMarks own(*this, visit);
                    f();
                });
            },
            [q](int ms) { q->Gap(ms); }};
}

YamahaEffectLink::OwnMarks::OwnMarks(YamahaEffectLink& link, std::optional<uint64_t> visit)
    : m_link(link), m_outer(link.m_marking++ == 0), m_marks(link.m_doc.ChangeMarks),
      m_visit(visit ? *visit : link.m_b.visitGeneration())
{
}

YamahaEffectLink::OwnMarks::~OwnMarks()
{
    --m_link.m_marking;
    // A job of an earlier visit that runs late counts for none.
    if (m_outer && m_link.m_b.visitGeneration() == m_visit) m_link.m_b.addOwnMarks(m_link.m_doc.ChangeMarks - m_marks);
}

VoiceEffectHooks YamahaEffectLink::mixerHooks()
{
    VoiceEffectHooks h = m_env.Mixer;
    if (!h.Edit) return h;
    // The slider's edit sends the value or keeps it for the start where the
    // strip has an event of it; then the panel shows it.
    h.Edit = [inner = m_env.Mixer, given = &m_given](int c, int v) {
        inner.Edit(c, v);
        const int strip = inner.ActiveStrip ? inner.ActiveStrip() : -1;
        if (strip >= 0 && inner.Shown && inner.Shown(c) == v) given->note(strip, c, v);
    };
    return h;
}

void YamahaEffectLink::queueKeyboardSettle(int strip)
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x) return;
    x->queue().Send([doc = &m_doc, given = &m_given, strip] {
        const int channel = given->StripChannel(strip) & 0x0F;
        bool live = false, asked = false;
        for (const int c : YamahaOpening::kControllers) {
            const int was = given->given(strip, c);
            const int shown = ControllerShownOf(doc->song(), strip, c);
            if (was < 0 || was == shown) continue;
            if (!std::exchange(asked, true)) live = given->CanSendNow(strip, false);
            if (live) given->Send(strip, uint8_t(0xB0 | channel), uint8_t(c), uint8_t(shown));
            else given->KeepController(strip, c, shown);
        }
    });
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
    m_openingFx = m_doc.effectTrackBytes();
    // What the keyboard is given from here on is this visit's.
    m_given.reset();
    m_shown = m_opening.Snapshot;
    if (m_env.OrganFlutes) m_registration = TakeOrganFluteImage(m_doc.song(), *m_env.OrganFlutes, m_b.MidiIndex);
    m_chosenFlutes.clear();
    m_chosenFlutesHeld = false;
    m_oldVoiceHeard.reset();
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
    VoiceEffectSteps s(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer(), mixerHooks());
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
    const int strip = m_b.MidiIndex;
    if (m_env.PatchName) hooks.PatchName = [f = m_env.PatchName, strip] { return f(strip); };
    // The opening voice, once it went out live, is heard as a click's is.
    hooks.Preview = [b = &m_b] { b->PreviewSound(); };
    // A kit tried since the opening left its names in the drum editors.
    hooks.KitRestored = [b = &m_b](int channel, int msb, int lsb, int program) {
        b->ShowRestoredKit(channel, msb, lsb, program);
    };
    hooks.Active = mixerHooks();
    // Old Voice's put-back may wait behind the sliders until after OK.
    hooks.VoiceCommitted = [this, visit = m_b.visitGeneration()] { return m_committedVisit == visit; };
    YamahaRestore r(row().VoiceEffects, row().SixteenParams, m_doc, m_fx.get(), m_out, pacer(), hooks);
    VoiceEffectFlags f = flags();
    // The events the restore writes are the ones in force now.
    m_b.watchVisit();
    const bool moved = m_b.visitMoved();
    const YamahaRestoreOpening o = openingNow(moved);
    // Everything the restore writes at once is the browser's own change.
    std::optional<OwnMarks> own(std::in_place, *this);
    r.run(o, strip, x->Opening.DspxIndexToUse, f, gate(), preview);
    setFlags(f);
    // Every Organ Flutes voice has the same numbers, so the voice coming back
    // says nothing about the registration: it is put back on its own.
    if (m_env.OrganFlutes) {
        m_chosenFlutesHeld = oldVoice && !m_chosenFlutes.isEmpty();
        const QByteArray body = RestoreOrganFluteImage(m_doc, *m_env.OrganFlutes, strip, m_registration);
        if (!body.isEmpty() && m_env.SendStripSysex)
            x->queue().Then(50, [send = m_env.SendStripSysex, strip, body] { send(strip, body); });
    }
    own.reset();
    // Old Voice only lets the opening sound be heard again: the window keeps
    // the choice, which New Voice repeats and OK commits. After a Cancel the
    // frame's current choice is the opening sound again.
    if (oldVoice) {
        // The controllers the voices wrote where the song stood before it
        // moved come back too, behind the sliders: OK commits the chosen
        // voice, not its settings.
        x->queue().Send([b = &m_b, visit = m_b.visitGeneration()] { b->putBackVisitControllers(visit); });
        // A slider that showed its opening value already (the song moved to
        // it) sent nothing: the keyboard gets what the strip shows.
        queueKeyboardSettle(strip);
        return;
    }
    // Every event the visit wrote back as it was (also those it wrote where
    // the song stood for a while), now and once more behind the sends the
    // queue still writes with.
    const StripSound now = m_b.putBackVisit();
    x->queue().Send(m_b.putBackVisitLater());
    // The song is back before the sliders' turn comes, so they send nothing:
    // the keyboard gets what the strip shows once the queue is through.
    queueKeyboardSettle(strip);
    // The current choice: the sound in force where the song stands, which
    // is the opening one unless the song moved.
    m_b.CC00 = moved ? int8_t(now.Msb) : m_b.BackupCC00;
    m_b.CC32 = moved ? int8_t(now.Lsb) : m_b.BackupCC32;
    m_b.Patch = moved ? int8_t(now.Program) : m_b.BackupPatch;
}

void YamahaEffectLink::oldVoice()
{
    restore(true, true);
    if (!m_b.Yamaha || !m_open) return;
    // The restore gave the keyboard the strip's sound as it wrote it back.
    const StripSound s = ReadStripSound(m_doc.song(), m_b.MidiIndex);
    m_oldVoiceHeard = OldVoiceHeard{{s.Msb, s.Lsb, s.Program}, m_b.soundsGiven()};
}

void YamahaEffectLink::queueCommittedSound(int strip, const std::array<int, 3>& sound)
{
    YamahaExtras* x = m_b.Yamaha.get();
    if (!x) return;
    // Only bank select and program: the sound controllers, the part EQ and
    // the blocks stay as Old Voice gave them back, and no note is heard.
    // The rule of Old Voice's own sends, so that a value kept for the next
    // start replaces the one Old Voice kept there.
    x->queue().Send([out = &m_out, strip, sound] {
        GiveSound(*out, strip, uint8_t(out->StripChannel(strip)), sound[0], sound[1], sound[2],
                  out->CanSendNow(strip, false));
    });
}

void YamahaEffectLink::cancel()
{
    const bool open = m_open && m_b.Yamaha;
    // Cancel puts the opening voice back as Old Voice does when another
    // voice is chosen, its preview included.
    restore(open && m_b.differsFromBackup(), false);
    // Once the queue has put everything back (the active strip's sliders
    // take their turn there), a song given back byte for byte, its effect
    // track too, with no change but the browser's own since the opening,
    // gets back the flags it had then.
    if (open)
        m_b.Yamaha->queue().Send([b = &m_b, doc = &m_doc, flags = m_b.openingFlags(), fx = m_openingFx,
                                  visit = m_b.visitGeneration()] {
            if (b->visitGeneration() != visit) return;
            const SongDocument::EffectTrackBytes now = doc->effectTrackBytes();
            if (now.Generation != fx.Generation || now.Events != fx.Events) return;
            BrowserFrame::putBackFlags(*doc, flags, b->ownMarks());
        });
    m_oldVoiceHeard.reset();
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
    // Old Voice the last sound the keyboard got: it gets the choice OK
    // commits, before the choice's registration as a click sends them.
    const bool heardOld = x && m_open && m_oldVoiceHeard && m_oldVoiceHeard->Given == m_b.soundsGiven() &&
                          m_oldVoiceHeard->Sound != choice;
    if (heardOld) queueCommittedSound(m_b.MidiIndex, choice);
    m_oldVoiceHeard.reset();
    if (x && m_open) m_committedVisit = m_b.visitGeneration();
    if (x && m_open && m_chosenFlutesHeld && choice == m_chosenSound) writeFlutes(m_chosenFlutes, true);
    m_chosenFlutesHeld = false;
    m_b.Btn_OKClick();
    // The copies of the voice's settings ahead of an earlier track's note,
    // which the clicks leave to OK: behind the writes still queued.
    if (x && m_open)
        x->queue().Send([b = &m_b, visit = m_b.visitGeneration()] { b->commitVisitCopies(visit); });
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
