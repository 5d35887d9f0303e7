/*
 * Keeps one effect window per model, kind and insertion number, makes the windows a model lists
 * and passes block notices on to them. CreateModelEffectForms walks the model's list: a window
 * that exists is kept, a missing one is asked of the factory, and most refusals are remembered so
 * the question is not put again. Follow then routes the notifier's signals through Find, which
 * turns a block reference into the same key the set-up stored. A block whose window was not made
 * is passed over silently, so signals may come before, between or after set-ups.
 */
#include "effects/ui/EffectWindowSetup.h"

#include "core/SongDocument.h"
#include "effects/EffectEditorParts.h"

#include <algorithm>

namespace vlx {

void EffectWindows::HideAll() const
{
    for (const auto& [key, w] : m_windows)
        if (w && w->IsShown()) w->SetShown(false);
}

int EffectWindows::Hide(const std::function<bool(EffectModelId, EffectWindowKind)>& which) const
{
    int hidden = 0;
    // The predicate is asked only about windows on screen, and the count covers just those this
    // call hid.
    for (const auto& [key, w] : m_windows)
        if (w && w->IsShown() && which(std::get<0>(key), std::get<1>(key))) {
            w->SetShown(false);
            ++hidden;
        }
    return hidden;
}

int EffectWindows::NamePartItems(EffectModelId model, int strip, const QString& text) const
{
    int named = 0;
    for (const auto& [key, w] : m_windows) {
        const EffectWindowKind kind = std::get<1>(key);
        // Only these two kinds are offered the text. Hidden windows get it too, so their menus are
        // right when they open next.
        if (std::get<0>(key) != model || (kind != EffectWindowKind::Variation && kind != EffectWindowKind::Insertion)) continue;
        if (auto* menu = dynamic_cast<IEffectPartMenu*>(w.get())) {
            menu->SetPartItemText(strip, text);
            ++named;
        }
    }
    return named;
}

IEffectWindow* EffectWindows::Find(EffectModelId model, EffectWindowKind kind, int dsp) const
{
    // The map keeps ownership; the caller gets a plain pointer, or null when no window was made
    // under this key.
    auto it = m_windows.find({model, kind, dsp});
    return it == m_windows.end() ? nullptr : it->second.get();
}

namespace {

// Gives the window kind of a block. On false, `kind` is left unset and must not be read; song
// insertions and song part EQs have no entry here.
bool windowKindOf(EffectBlockId block, EffectWindowKind& kind)
{
    switch (block) {
    case EffectBlockId::Chorus: kind = EffectWindowKind::Chorus; return true;
    case EffectBlockId::Reverb: kind = EffectWindowKind::Reverb; return true;
    case EffectBlockId::Variation: kind = EffectWindowKind::Variation; return true;
    case EffectBlockId::Insertion: kind = EffectWindowKind::Insertion; return true;
    case EffectBlockId::MasterEffect: kind = EffectWindowKind::MasterEffect; return true;
    case EffectBlockId::MasterEq: kind = EffectWindowKind::MasterEQ; return true;
    case EffectBlockId::MultiPart: kind = EffectWindowKind::MultiPart; return true;
    case EffectBlockId::VocalHarmony: kind = EffectWindowKind::VocalHarmony; return true;
    case EffectBlockId::VocalEffect: kind = EffectWindowKind::VocalEffect; return true;
    case EffectBlockId::SongInsertion:
    case EffectBlockId::SongPartEq: return false;
    }
    return false;
}

}  // namespace

EffectWindows::~EffectWindows()
{
    // The handlers capture `this` and have no receiver object that would end them, so a notifier
    // outliving the windows would otherwise call into a destroyed object.
    for (const QMetaObject::Connection& c : m_follow) QObject::disconnect(c);
}

IEffectWindow* EffectWindows::Find(const EffectBlockRef& block) const
{
    const EffectModelDesc* m = EffectModel(uint8_t(block.model));
    EffectWindowKind kind;
    // The key takes the Id from the model's descriptor, as the set-up does, not the number in the
    // block reference. `kind` is read only after windowKindOf has succeeded.
    if (!m || !windowKindOf(block.kind, kind)) return nullptr;
    return Find(m->Id, kind, block.index);
}

void EffectWindows::Follow(SongNotifier& n)
{
    // Each call adds its connections to the earlier ones, so following the same notifier twice
    // would run every handler twice.
    m_follow.push_back(QObject::connect(&n, &SongNotifier::effectBlockReset, [this](const EffectBlockRef& block,
                                                                                    const EffectBlockReset& r) {
        IEffectWindow* w = Find(block);
        if (!w) return;
        if (block.isInsertion())
            w->InsertionRecordsReset(r.ThruIndex, r.PartOff, r.PartLabel);
        else
            w->ResetSliders(r.Sliders);
    }));
    m_follow.push_back(QObject::connect(&n, &SongNotifier::effectBlockShown, [this](const EffectBlockRef& block, bool shown) {
        if (IEffectWindow* w = Find(block)) w->SetShown(shown);
    }));
    m_follow.push_back(
        QObject::connect(&n, &SongNotifier::effectChannelLabelChanged, [this](const EffectBlockRef& block, const QString& text) {
            IEffectWindow* w = Find(block);
            auto* label = dynamic_cast<IEffectPartMenu*>(w);
            // The cast of a null window gives null, so this one test covers both a missing window
            // and one without a part menu. A hidden window does not take the new text.
            if (label && w->IsShown()) label->SetChannelLabelText(text);
        }));
}

bool EffectWindows::Unavailable(EffectModelId model, EffectWindowKind kind, int dsp) const
{
    return m_unavailable.count({model, kind, dsp}) > 0;
}

namespace {

// Whether the option for the model's family lets its windows be made; a model without a family
// switch is always let through.
bool switchOn(const EffectModelDesc& m, const EffectSetupOptions& o)
{
    switch (m.Switch) {
    case EffectFamilySwitch::Yamaha: return o.YamahaDSPsEnabled;
    case EffectFamilySwitch::Motif: return o.MotifDSPsEnabled;
    case EffectFamilySwitch::Korg: return o.KorgDSPsEnabled;
    case EffectFamilySwitch::None: return true;
    }
    return false;
}

}  // namespace

struct EffectWindowSetupRun {
    static EffectSetupResult run(EffectWindows& w, IEffectWindowFactory& factory, const EffectSetupOptions& o,
                                 EffectSetupFlags& flags, const EffectWindowPlace& place,
                                 const EffectSetupProgress& progress)
    {
        EffectSetupResult r;
        const EffectModelDesc* m = EffectModel(o.MainCode);
        // Leaves before any flag is touched or window reset, so the caller gets a result without a
        // model.
        if (!o.AutoSysex || !m || !switchOn(*m, o)) return r;
        r.Model = m;
        // A model that does not copy an option leaves the flag as the caller passed it, and the
        // bar's length and the slot tests below read that value all the same.
        if (m->CopiesMasterEq) flags.UseYamahaMasterEQ = o.YamahaMasterEQ;
        if (m->CopiesVocal) flags.UseYamahaVocalHarmony = o.YamahaVocalHarmony;

        using Key = EffectWindows::Key;
        // Counts a refused window as asked for, so a model whose chorus window was refused does
        // not show the bar again.
        auto known = [&](const Key& k) { return w.m_windows.count(k) || w.m_unavailable.count(k); };

        // The bar serves only the first set-up of the model: its chorus window not yet asked for.
        const bool bar = m->BarMax > 0 && !known({m->Id, EffectWindowKind::Chorus, 0});
        int maximum = m->BarMax;
        if (flags.UseYamahaMasterEQ) maximum += m->BarPlusMasterEq;
        if (flags.UseYamahaVocalHarmony) maximum += m->BarPlusVocal;
        if (bar) {
            r.BarShown = true;
            if (progress.Start) progress.Start(maximum);
        }

        for (size_t i = 0; i < m->Windows.size(); ++i) {
            const EffectWindowSlot& slot = m->Windows[i];
            if (slot.MasterEqOnly && !flags.UseYamahaMasterEQ) continue;
            if (slot.VocalOnly && !flags.UseYamahaVocalHarmony) continue;
            const Key key{m->Id, slot.Kind, slot.Dsp};
            const bool insertion = slot.Kind == EffectWindowKind::Insertion;
            // A later set-up of the same model ends here for windows already made: insertion
            // windows are reset for the next song, the others stay untouched. Neither advances the
            // bar.
            if (IEffectWindow* existing = w.Find(m->Id, slot.Kind, slot.Dsp)) {
                if (insertion) {
                    existing->ResetInsertion(m->ThruIndex, m->PartOffOnReset,
                                             m->Motif ? MotifInsertionPartLabel(slot.Dsp) : QString());
                    ++r.Reset;
                }
                continue;
            }
            if (w.m_unavailable.count(key)) continue;

            EffectWindowRequest q;
            q.Model = m;
            q.Kind = slot.Kind;
            q.Dsp = slot.Dsp;
            if (insertion) {
                q.Title = InsertionTitle(*m, slot.Dsp);
                if (m->Motif) {
                    q.PartLabel = MotifInsertionPartLabel(slot.Dsp);
                } else {
                    q.PartMenu = InsertionPartMenu(*m, slot.Dsp);
                    q.FxIndex = m->ThruIndex;
                }
                // Without a place function both coordinates are -9999, which centres the window.
                // One such coordinate is enough: 120 and -9999 centre it as well.
                const auto [left, top] = place ? place(*m, slot.Dsp) : std::pair<int, int>{-9999, -9999};
                q.Centred = left <= -9999 || top <= -9999;
                q.Left = left;
                q.Top = top;
            } else if (IsSongEventPartEq(slot.Kind)) {
                q.Title = PartEqTitle(o.MainCode, o.German);
            }
            // The Motif racks show each window's place in the list (the chorus
            // sets none), the XF before it makes the window, the XS after; the
            // others count the windows made, the bar staying full at its end.
            const bool stepping = bar && progress.Step;
            // Here the bar moves even if the factory then refuses the window; a step after
            // creation is reached only by windows really made.
            if (stepping && m->Motif && m->BarStepsFirst && i > 0) progress.Step(int(i), m->Refresh);
            std::unique_ptr<IEffectWindow> made = factory.Create(q);
            if (!made) {
                // The Korg and Integra-7 part EQ windows are one per family,
                // but whether a code has one depends on the code (the Pa900
                // has none): a refusal for one code is no answer for the next.
                if (!IsSongEventPartEq(slot.Kind))
                    w.m_unavailable.insert(key);
                continue;
            }
            w.m_windows.emplace(key, std::move(made));
            ++r.Created;
            if (!stepping) continue;
            if (m->Motif) {
                if (!m->BarStepsFirst && i > 0) progress.Step(int(i), m->Refresh);
            } else {
                // Capped because more windows can be made than the bar has steps: with a maximum
                // of 4, the fifth window still shows 4.
                progress.Step(std::min(r.Created, maximum), m->Refresh);
            }
        }
        // Set whenever the checks at the top are passed, even if this run made no window.
        r.ShowEqualizerLabel = true;
        return r;
    }
};

EffectSetupResult CreateModelEffectForms(EffectWindows& windows, IEffectWindowFactory& factory,
                                         const EffectSetupOptions& options, EffectSetupFlags& flags,
                                         const EffectWindowPlace& place, const EffectSetupProgress& progress)
{
    return EffectWindowSetupRun::run(windows, factory, options, flags, place, progress);
}

}  // namespace vlx
