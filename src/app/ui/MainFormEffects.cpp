#include "app/ui/MainForm.h"

#include "app/Startup.h"
#include "app/ui/EffectPanel.h"
#include "core/Lang.h"
#include "playback/ui/TransportControls.h"
#include "platform/midi/MidiPort.h"
#include "playback/ui/AudioExportForm.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/VstiForm.h"
#include "playback/ui/LyricsView.h"
#include "app/FormPlaces.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/EffectButtons.h"
#include "mixer/StripSelect.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/ui/MixerPanel.h"
#include "app/EffectSlotStore.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectSync.h"
#include "effects/SongEventOutput.h"
#include "effects/ui/BlockEditorWindow.h"
#include "effects/ui/PartEqWindow.h"
#include "effects/ui/MasterEqWindow.h"
#include "effects/ui/SongEventWindow.h"
#include "app/ui/EditMenu.h"
#include "effects/ui/VocalEffectWindow.h"
#include "effects/ui/VocalHarmonyWindow.h"
#include "controls/ui/FormPlaceWindow.h"

#include <QLabel>
#include <QProgressBar>

#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace vlx {

void TMainForm::RedirectStripChannel(uint8_t channel, uint8_t target)
{
    if (!ctx.Player)
        return;
    PlayerRedirectOutput out(*ctx.Player, ctx.live);
    RedirectContext c{ctx.doc, ctx.mixer, out, {}};
    c.settings.German = ctx.german();
    c.settings.AutoSysex = ctx.settings.AutoSysex;
    c.settings.YamahaDSPsEnabled = ctx.settings.YamahaDSPsEnabled;
    c.settings.KorgDSPsEnabled = ctx.settings.KorgDSPsEnabled;
    c.settings.MainCode = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
    c.settings.MotifDSPsEnabled = ctx.settings.MotifDSPsEnabled;
    c.KorgPartEQ = &ctx.sysexBindings.KorgPaXXXPartEQ;
    c.effects = &ctx.effects;
    c.StripName = [this](int strip) { return StripSoundName(ctx.mixerContext, strip); };
    const RedirectResult r = RedirectMidiChannel(c, channel, target,
                                                 {[this](const QString& q) { return Prompts.AskYesNo(q); },
                                                  [this](const QString& m) { Prompts.ShowMessage(m); }});
    if (Effects && r.Outcome == RedirectOutcome::Exchanged)
        Effects->ShowMovedBlocks(r.Effects, r.Source);
}

namespace {
// The settings the effect-window set-up and the "Equalizer" label read.
EffectSetupOptions effectSetupOptions(const AppContext& ctx)
{
    EffectSetupOptions o;
    o.MainCode = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
    o.AutoSysex = ctx.settings.AutoSysex;
    o.YamahaDSPsEnabled = ctx.settings.YamahaDSPsEnabled;
    o.MotifDSPsEnabled = ctx.settings.MotifDSPsEnabled;
    o.KorgDSPsEnabled = ctx.settings.KorgDSPsEnabled;
    o.YamahaMasterEQ = ctx.settings.YamahaMasterEQ;
    o.YamahaVocalHarmony = ctx.settings.YamahaVocalHarmony;
    o.German = ctx.german();
    return o;
}
// The block editors of the Yamaha arrangers: one BlockEditorWindow per
// chorus, reverb, variation and insertion block the catalogue knows; the
// vocal harmony and vocal effect editors of the models vocal-editors.txt
// names; the part EQ editor of the models editors.txt gives a "multi-part"
// row (the Motif racks' too); the master EQ editors of
// data/effects/master-eq.txt (the Motif racks' too); the Motif chorus,
// reverb, master effect and part insertions; every other editor is answered
// none for now.
class BlockEditorFactory final : public IEffectWindowFactory {
public:
    BlockEditorFactory(AppContext& c, TMainForm& m) : ctx(c), main(m)
    {
        // The panel's buttons follow every edit of a block, whoever made it.
        notice = QObject::connect(&ctx.doc.notifier(), &SongNotifier::effectsChanged, &main,
                                  [this](const EffectBlockRef& block) { effectsChanged(block); });
    }
    ~BlockEditorFactory() override
    {
        // The Sound Canvas insertion window stores its place as it goes, at
        // the program's end, as it was at the quit: the windows are closed
        // after that.
        if (scWindow) {
            if (scAtQuit) ctx.settings.formPlace(QStringLiteral("SCInsertsForm")) = *scAtQuit;
            ctx.settings.WriteFormPlace(FormPlaceIndex(QString(), QStringLiteral("SCInsertsForm")));
        }
        // The vocal controllers stay with the effect records; their output goes with this.
        for (auto& [id, c] : vocal)
            if (c && c->Harmony.edit().output() == output[id].get()) c->setOutput(nullptr);
        QObject::disconnect(notice);
    }

    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
    {
        if (q.Kind == EffectWindowKind::VocalHarmony || q.Kind == EffectWindowKind::VocalEffect) return createVocal(q);
        if (q.Kind == EffectWindowKind::MultiPart) return createPartEq(q);
        if (q.Kind == EffectWindowKind::MasterEQ) return createMasterEq(q);
        if (IsSongEventPartEq(q.Kind)) return createSongEvent(q);
        EffectBlockId block;
        switch (q.Kind) {
        case EffectWindowKind::Chorus: block = EffectBlockId::Chorus; break;
        case EffectWindowKind::Reverb: block = EffectBlockId::Reverb; break;
        case EffectWindowKind::Variation: block = EffectBlockId::Variation; break;
        case EffectWindowKind::Insertion: block = EffectBlockId::Insertion; break;
        case EffectWindowKind::MasterEffect: block = EffectBlockId::MasterEffect; break;
        default: return nullptr;
        }
        if (!q.Model || q.Model->Codes.empty()) return nullptr;
        // The Motif models' chorus, reverb, master effect and part insertions
        // are block editors too; only the Motif models have a master effect.
        const bool motif = q.Model->Family == EffectHeaderFamily::Motif;
        if (!motif && (q.Model->Family != EffectHeaderFamily::XG || block == EffectBlockId::MasterEffect)) return nullptr;
        if (motif && block == EffectBlockId::Variation) return nullptr;
        const EffectModelDescriptor* d = EffectDescriptor(q.Model->Codes.front());
        if (!d || !BlockEditorAvailable(*d, block)) return nullptr;
        BlockEditorSetup s;
        s.Doc = &ctx.doc;
        s.Records = &ctx.effects.of(d->Row->Id);
        s.Descriptor = d;
        s.Block = block;
        s.Dsp = q.Dsp;
        s.OwnedOutput = std::make_shared<LiveEffectOutput>(ctx.live);
        s.Output = s.OwnedOutput.get();
        s.German = ctx.german();
        s.ShowAllParams = ctx.settings.YamahaDSPShowAllParams;
        s.PartMenu = q.PartMenu;
        s.PartLabel = q.PartLabel;
        s.ButtonReset = [this](const EffectBlockRef& block, bool on, const QString& hint) {
            if (mainModelBlock(block)) showButton(main, block.name(), on, hint);
        };
        const auto [subkey, stem] = placeName(*q.Model, q.Kind, q.Dsp);
        fillEditorSetup(s, subkey, stem);
        return std::make_unique<BlockEditorWindow>(std::move(s));
    }

    // A window made here and shown in this run keeps the place `index` of the
    // catalogue (stored at shut-down); one never shown leaves what was stored.
    bool keepsPlace(int index) const
    {
        if (!madePlaces.count(index)) return false;
        const auto& place = FormPlaceCatalogue()[size_t(index)];
        return ctx.settings.formPlace(place.Stem, place.Subkey).ShownInRun;
    }

    // The Sound Canvas insertion editor of the Edit menu: made once, on first
    // use; it shows the song's insertion messages whenever it is shown.
    void showScInsertion()
    {
        const int code = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
        const SongEventEditorDesc* d = SongEventEditorFor(code);
        // The Edit menu answers for the other models.
        if (!d || d->Kind != SongEventEditorKind::ScInsertion) return;
        if (!scWindow) scWindow = makeSongEventWindow(*d, code, QString());
        scWindow->SetShown(true);
    }
    void keepPlacesAtQuit()
    {
        if (!scWindow) return;
        FormPlace& p = ctx.settings.formPlace(QStringLiteral("SCInsertsForm"));
        if (p.ShownInRun) {
            const QPoint at = StoredFrameCorner(*scWindow);
            p.Left = at.x();
            p.Top = at.y();
            p.Vis = scWindow->isVisible();
        }
        scAtQuit = p;
    }
    // A song opened for a main output without the Sound Canvas insertion
    // effect takes the editor off the screen: it has no messages to edit.
    void songOpened(int code)
    {
        const SongEventEditorDesc* d = SongEventEditorFor(code);
        if (!d || d->Kind != SongEventEditorKind::ScInsertion) hideScInsertion();
    }
    // Off the screen; a later showing reads the song's messages afresh.
    void hideScInsertion()
    {
        if (scWindow) scWindow->SetShown(false);
    }

private:
    std::unique_ptr<IEffectWindow> createPartEq(const EffectWindowRequest& q)
    {
        if (!q.Model || q.Model->Codes.empty()) return nullptr;
        const EffectModelDescriptor* d = EffectDescriptor(q.Model->Codes.front());
        if (!d || !PartEqEditors().find(d->Row->Prefix)) return nullptr;
        PartEqController& c = ctx.effects.of(d->Row->Id).partEqController(ctx.doc, *d);
        PartEqSetup s;
        s.Doc = &ctx.doc;
        s.Controller = &c;
        s.OwnedOutput = std::make_shared<LiveEffectOutput>(ctx.live);
        c.setOutput(s.OwnedOutput.get());
        // The part is the main window's active MIDI channel, whatever moved it.
        c.ChannelSource = [&mixer = ctx.mixer] { return int(mixer.ActiveMidiChannel); };
        s.German = ctx.german();
        fillEditorSetup(s, EffectInsertionPlaceName(d->Row->Id, 1).first, QStringLiteral("MultiPartForm"));
        return std::make_unique<PartEqWindow>(std::move(s));
    }

    std::unique_ptr<SongEventWindow> makeSongEventWindow(const SongEventEditorDesc& d, int code, const QString& title)
    {
        if (!songOut) songOut = std::make_unique<PlayerSongEventOutput>(ctx.live);
        SongEventWindowSetup s;
        s.Doc = &ctx.doc;
        s.Bindings = &ctx.sysexBindings;
        s.Desc = &d;
        s.Model = code;
        s.Out = songOut.get();
        if (const int i = FormPlaceIndex(QString(), d.Place); i >= 0) {
            s.Place = &ctx.settings.formPlace(d.Place, QString());
            madePlaces.insert(i);
        }
        s.German = ctx.german();
        s.Title = title;
        s.Anchor = &main;
        s.ActivePart = [this] { return int(ctx.mixer.ActiveMidiChannel); };
        s.PartSound = [this](int part) { return StripSoundName(ctx.mixerContext, part); };
        return std::make_unique<SongEventWindow>(nullptr, std::move(s));
    }

    // The Korg Pa and Integra-7 part EQ windows (the Pa900 has none).
    std::unique_ptr<IEffectWindow> createSongEvent(const EffectWindowRequest& q)
    {
        const int code = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
        const SongEventEditorDesc* d = SongEventEditorFor(code);
        const SongEventEditorKind want =
            q.Kind == EffectWindowKind::KorgPartEQ ? SongEventEditorKind::KorgPartEq : SongEventEditorKind::Integra7PartEq;
        if (!d || d->Kind != want) return nullptr;
        return makeSongEventWindow(*d, code, q.Title);
    }

    std::unique_ptr<IEffectWindow> createVocal(const EffectWindowRequest& q)
    {
        if (!q.Model || q.Model->Family != EffectHeaderFamily::XG || q.Model->Codes.empty()) return nullptr;
        const EffectModelDescriptor* d = EffectDescriptor(q.Model->Codes.front());
        const bool harmony = q.Kind == EffectWindowKind::VocalHarmony;
        if (!d || !VocalEditorOf(d->Row->Prefix, harmony ? VocalEditor::Harmony : VocalEditor::Effect)) return nullptr;
        const EffectModelId id = d->Row->Id;
        // Both windows of a model drive the model's two vocal controllers,
        // which the song's vocal sync drives too.
        std::shared_ptr<VocalControllers> shared = ctx.effects.of(id).vocalControllers(ctx.doc, *d);
        if (!output[id]) {
            output[id] = std::make_shared<LiveEffectOutput>(ctx.live);
            shared->setOutput(output[id].get());
            shared->setGerman(ctx.german());
            vocal[id] = shared;
        }
        if (!shared->Harmony.view()) return nullptr;
        VocalEditorSetup s;
        s.Doc = &ctx.doc;
        s.Records = &ctx.effects.of(id);
        s.Loads = d->hasLoadCopies() ? &ctx.effects.loadsOf(id) : nullptr;
        s.Descriptor = d;
        s.Controllers = shared;
        s.OwnedOutput = output[id];
        s.German = ctx.german();
        const QString subkey = EffectInsertionPlaceName(id, 1).first;
        const QString stem = harmony ? QStringLiteral("VocalHarmonyForm") : QStringLiteral("VocalEffectForm");
        fillEditorSetup(s, subkey, stem);
        s.ToggleVocalEffect = [this, id] {
            if (IEffectWindow* w = ctx.effectWindows->Find(id, EffectWindowKind::VocalEffect)) w->SetShown(!w->IsShown());
        };
        if (harmony) return std::make_unique<VocalHarmonyWindow>(std::move(s));
        return std::make_unique<VocalEffectWindow>(std::move(s));
    }

    // The master EQ editor of the models data/effects/master-eq.txt names
    // (the set-up asks for it only while the master EQ is in use).
    std::unique_ptr<IEffectWindow> createMasterEq(const EffectWindowRequest& q)
    {
        if (!q.Model || q.Model->Codes.empty()) return nullptr;
        const EffectModelDescriptor* d = EffectDescriptor(q.Model->Codes.front());
        if (!d || !MasterEqEditorOf(d->Row->Prefix)) return nullptr;
        MasterEqWindowSetup s;
        s.Doc = &ctx.doc;
        s.Records = &ctx.effects.of(d->Row->Id);
        s.Descriptor = d;
        s.OwnedOutput = std::make_shared<LiveEffectOutput>(ctx.live);
        s.German = ctx.german();
        const auto [subkey, stem] = placeName(*q.Model, q.Kind, q.Dsp);
        fillEditorSetup(s, subkey, stem);
        return std::make_unique<MasterEqWindow>(std::move(s));
    }

    // The panel holds the main output model's buttons only.
    bool mainModelBlock(const EffectBlockRef& block) const
    {
        const EffectModelDesc* m = EffectModel(ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue);
        const EffectModelDescriptor* d = EffectDescriptor(block.model);
        return m && d && d->Row && m->Id == d->Row->Id;
    }

    // A block's notice: its button shows the block's state.
    void effectsChanged(const EffectBlockRef& block)
    {
        if (!mainModelBlock(block)) return;
        const EffectModelDesc* m = EffectModel(ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue);
        const EffectModelDescriptor* d = EffectDescriptor(block.model);
        if (block.kind == EffectBlockId::VocalHarmony || block.kind == EffectBlockId::VocalEffect) {
            // Lit while each vocal block's switch is on, the type's name as their tag.
            if (const auto it = vocal.find(m->Id); it != vocal.end() && it->second) showVocalButtons(*it->second, m->Id);
            return;
        }
        if (block.kind == EffectBlockId::MasterEq) {
            // On while the block carries settings, the preset's name as its hint.
            MasterEqController& c = ctx.effects.of(m->Id).masterEqController(ctx.doc, *d);
            showButton(main, block.name(), c.buttonOn(), c.buttonHint().isEmpty() ? c.dspName() : c.buttonHint());
            return;
        }
        if (!IsControllerBlock(block)) return;
        // The hint as the song's load gives it: the type, and for a block
        // with a part a line with its label.
        const BlockController& c = ctx.effects.of(m->Id).blockController(ctx.doc, *d, block.kind, block.index);
        showButton(main, block.name(), c.button().On, c.buttonTag());
    }

    void showVocalButtons(const VocalControllers& c, EffectModelId id)
    {
        // The panel holds the main output model's buttons only.
        const EffectModelDesc* m = EffectModel(ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue);
        if (!m || m->Id != id) return;
        const std::tuple<QString, bool, QString> states[] = {
            {QStringLiteral("vocal-harmony"), c.Harmony.switchOn(), c.Harmony.rowName()},
            {QStringLiteral("vocal-effect"), c.Effect.switchOn(), c.Effect.rowName()}};
        for (const auto& [block, on, tag] : states) {
            // The panel shows the stored buttons again when it is arranged anew.
            for (EffectSyncButton& kept : ctx.EffectButtons.Buttons)
                if (kept.Id == block) {
                    kept.On = on;
                    kept.Tag = tag;
                }
            showButton(main, block, on, tag);
        }
    }

    // An editor's change shown on its block's button of the effect panel.
    static void showButton(TMainForm& form, const QString& id, bool on, const QString& tag)
    {
        if (!form.Effects) return;
        EffectSyncResult r;
        EffectSyncButton b;
        b.Id = id;
        b.On = on;
        b.Tag = tag;
        r.Buttons.push_back(b);
        form.Effects->ShowEffectButtons(r);
    }

    // What every editor gets alike: the place it keeps (centred on the main
    // window until stored), the slots, the song and the ways to tell the user.
    template <class Setup>
    void fillEditorSetup(Setup& s, const QString& subkey, const QString& stem)
    {
        s.Anchor = &main;
        if (const int i = stem.isEmpty() ? -1 : FormPlaceIndex(subkey, stem); i >= 0) {
            // Every caller makes its window right after this.
            madePlaces.insert(i);
            FormPlace& p = ctx.settings.formPlace(stem, subkey);
            s.Place = &p;
            s.Left = p.Left;
            s.Top = p.Top;
            s.Centred = IsNeverStored(p.Left) || IsNeverStored(p.Top) || p.Left < -9998 || p.Top < -9998;
        }
        if constexpr (requires { s.Slots; }) s.Slots = &slotStore;
        s.SongLoaded = [this] { return ctx.song.MidiFileLoaded; };
        s.SongPath = [this] { return ctx.song.MidiFileName; };
        TMainForm* form = &main;
        s.Message = [form](const QString& m) {
            if (form->Prompts.ShowMessage) form->Prompts.ShowMessage(m);
        };
        if constexpr (requires { s.Ask; })
            s.Ask = [form](const QString& q) { return !form->Prompts.AskYesNo || form->Prompts.AskYesNo(q); };
    }

    // Where the window keeps its place: "ChorusForm", "ReverbForm", the
    // variation "Dsp1Form" (the PSR-SX900 and Genos "VariationForm"), the
    // insertion blocks "Dsp<n>Form", under the model's subkey.
    std::pair<QString, QString> placeName(const EffectModelDesc& m, EffectWindowKind kind, int dsp) const
    {
        const QString subkey = EffectInsertionPlaceName(m.Id, 1).first;
        switch (kind) {
        case EffectWindowKind::Chorus: return {subkey, QStringLiteral("ChorusForm")};
        case EffectWindowKind::Reverb: return {subkey, QStringLiteral("ReverbForm")};
        case EffectWindowKind::Variation:
            if (FormPlaceIndex(subkey, QStringLiteral("VariationForm")) >= 0) return {subkey, QStringLiteral("VariationForm")};
            return {subkey, QStringLiteral("Dsp1Form")};
        case EffectWindowKind::Insertion: return EffectInsertionPlaceName(m.Id, dsp);
        case EffectWindowKind::MasterEQ: return {subkey, QStringLiteral("MasterEQForm")};
        case EffectWindowKind::MasterEffect: return {subkey, QStringLiteral("MasterFXForm")};
        default: return {};
        }
    }

    AppContext& ctx;
    TMainForm& main;
    SettingsEffectSlotStore slotStore{ctx.settings};
    std::unique_ptr<PlayerSongEventOutput> songOut;
    std::unique_ptr<SongEventWindow> scWindow;
    std::optional<FormPlace> scAtQuit;  // its place and shown state at the quit
    std::map<EffectModelId, std::shared_ptr<VocalControllers>> vocal;
    std::map<EffectModelId, std::shared_ptr<IEffectOutput>> output;
    QMetaObject::Connection notice;
    std::set<int> madePlaces;  // catalogue indexes of the places the made windows keep
};

}  // namespace

void TMainForm::SetUpEffectWindows()
{
    // The block editors of the Yamaha arrangers come from their own factory;
    // a test may give another one.
    if (!fBlockEditors) fBlockEditors = std::make_shared<BlockEditorFactory>(ctx, *this);
    IEffectWindowFactory& factory = EffectWindowFactory ? *EffectWindowFactory : *fBlockEditors;
    const EffectSetupOptions o = effectSetupOptions(ctx);
    L_TrackEqualizer->hide();
    EffectSetupProgress bar;
    bar.Start = [this](int maximum) {
        ProgressBar->setRange(0, maximum);
        ProgressBar->setValue(0);
        ProgressBar->show();
        ProgressBar->repaint();
    };
    // Repainted in place: no other command may run in the middle of an open.
    bar.Step = [this](int position, EffectBarRefresh) {
        ProgressBar->setValue(position);
        ProgressBar->repaint();
    };
    // The insertion windows open where the user left them.
    const EffectWindowPlace place = [this](const EffectModelDesc& m, int dsp) {
        const auto [subkey, stem] = EffectInsertionPlaceName(m.Id, dsp);
        if (stem.isEmpty())
            return std::pair<int, int>{kNeverStored, kNeverStored};
        const FormPlace& p = ctx.settings.formPlace(stem, subkey);
        return std::pair<int, int>{p.Left, p.Top};
    };
    const EffectSetupResult r = CreateModelEffectForms(*ctx.effectWindows, factory, o, ctx.effectFlags, place, bar);
    if (!r.ShowEqualizerLabel)
        return;
    // A model whose part EQ has no window (the Pa900) shows the label greyed.
    const std::optional<EffectButtonTarget> eq =
        TrackEqualizerTarget(o.MainCode, ctx.settings.RolandIntegra7OutputAssign);
    const bool opens = eq && ctx.effectWindows->Find(eq->Model, eq->Kind, eq->Dsp);
    L_TrackEqualizer->setEnabled(opens);
    L_TrackEqualizer->setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    L_TrackEqualizer->show();
}

void TMainForm::ReloadPartEq()
{
    const int strip = ctx.mixer.ActiveMidiIndex;
    if (strip < 0 || strip > 15) return;
    const PartEqGate gate{ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue, ctx.settings.AutoSysex,
                          ctx.settings.YamahaDSPsEnabled, ctx.settings.MotifDSPsEnabled};
    ReloadPartEqWindow(*ctx.effectWindows, gate, ctx.mixer.ActiveMidiChannel, StripSoundName(ctx.mixerContext, strip));
}

void TMainForm::ShowActivePartEq()
{
    const EffectModelDesc* m = EffectModel(ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue);
    if (!m) return;
    for (const EffectWindowSlot& slot : m->Windows)
        if (IsSongEventPartEq(slot.Kind))
            if (auto* w = dynamic_cast<SongEventWindow*>(ctx.effectWindows->Find(m->Id, slot.Kind, slot.Dsp)))
                w->ShowPart(ctx.mixer.ActiveMidiChannel);
}

void TMainForm::ScInsertionAfterOpen()
{
    if (auto* f = dynamic_cast<BlockEditorFactory*>(fBlockEditors.get()))
        f->songOpened(ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue);
}

void TMainForm::HideScInsertion()
{
    if (auto* f = dynamic_cast<BlockEditorFactory*>(fBlockEditors.get())) f->hideScInsertion();
}

void TMainForm::ShowScInsertion()
{
    if (!fBlockEditors) fBlockEditors = std::make_shared<BlockEditorFactory>(ctx, *this);
    if (auto* f = dynamic_cast<BlockEditorFactory*>(fBlockEditors.get())) f->showScInsertion();
}

void TMainForm::KeepEffectWindowPlacesAtQuit()
{
    if (auto* f = dynamic_cast<BlockEditorFactory*>(fBlockEditors.get())) f->keepPlacesAtQuit();
}

bool TMainForm::EffectWindowKeepsPlace(const QString& subkey, const QString& stem) const
{
    const auto* f = dynamic_cast<const BlockEditorFactory*>(fBlockEditors.get());
    return f && f->keepsPlace(FormPlaceIndex(subkey, stem));
}

void TMainForm::L_TrackEqualizerClick()
{
    if (L_TrackEqualizer->isEnabled() && Effects)
        Effects->L_TrackEqualizerClick();
}

}  // namespace vlx
