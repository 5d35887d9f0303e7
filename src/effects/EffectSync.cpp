#include "effects/EffectSync.h"

#include "effects/EffectImporter.h"
#include "effects/EffectTrack.h"
#include "effects/MasterEqController.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace vlx {

namespace {

QString buttonId(EffectWindowKind k, int dsp)
{
    switch (k) {
    case EffectWindowKind::Chorus: return QStringLiteral("chorus");
    case EffectWindowKind::Reverb: return QStringLiteral("reverb");
    case EffectWindowKind::Variation: return QStringLiteral("variation");
    case EffectWindowKind::Insertion: return QStringLiteral("insertion") + QString::number(dsp);
    case EffectWindowKind::MasterEQ: return QStringLiteral("master-eq");
    case EffectWindowKind::VocalHarmony: return QStringLiteral("vocal-harmony");
    case EffectWindowKind::VocalEffect: return QStringLiteral("vocal-effect");
    default: return QString();
    }
}

QString defaultTag(const EffectModelDescriptor& d, EffectWindowKind k, int dsp)
{
    switch (k) {
    case EffectWindowKind::Chorus: return QStringLiteral("Chorus");
    case EffectWindowKind::Reverb: return QStringLiteral("Reverb");
    case EffectWindowKind::MasterEQ: return QStringLiteral("Master EQ");
    // The Yamaha panel counts the variation as its first block; the Genos
    // panel has a button of its own for it.
    case EffectWindowKind::Variation:
        return d.Row->Panel == EffectPanelKind::Genos ? QStringLiteral("Variation") : QStringLiteral("DSP 1");
    case EffectWindowKind::Insertion: return QStringLiteral("DSP ") + QString::number(dsp);
    default: return QString();
    }
}

// The vocal blocks' buttons: off with an empty tag until their sync shows them.
bool vocalBlock(EffectWindowKind k) { return k == EffectWindowKind::VocalHarmony || k == EffectWindowKind::VocalEffect; }

bool xgBlock(EffectWindowKind k)
{
    return k == EffectWindowKind::Chorus || k == EffectWindowKind::Reverb || k == EffectWindowKind::Variation ||
           k == EffectWindowKind::Insertion || k == EffectWindowKind::MasterEQ;
}

EffectBlockId blockOf(EffectWindowKind k)
{
    switch (k) {
    case EffectWindowKind::Reverb: return EffectBlockId::Reverb;
    case EffectWindowKind::Variation: return EffectBlockId::Variation;
    case EffectWindowKind::Insertion: return EffectBlockId::Insertion;
    default: return EffectBlockId::Chorus;
    }
}

QString controlName(const BlockController& c, int n)
{
    using B = BlockController;
    static const char* const fixed[] = {"Pan", "Return", "Send to reverb", "Send to chorus",
                                        "MW", "Bend", "Aftertouch", "AC1", "AC2"};
    if (n <= 16) return QStringLiteral("P") + QString::number(n);
    // A control past the shipped ones (a row added to blocks.txt) goes by its label.
    if (n - B::kPan < int(std::size(fixed))) return QLatin1String(fixed[n - B::kPan]);
    return c.fixedRow(n) ? c.fixedRow(n)->Name : QString::number(n);
}

}  // namespace

void CollectEffectSyncButton(const BlockController& c, EffectSyncButton& b)
{
    b.On = c.button().On;
    b.Row = c.rowName();
    b.Part = c.partText();
    b.Tag = c.buttonTag();
    b.Values.clear();
    for (int n = 1; n <= c.lastControl(); ++n) {
        if (n > 16 && !c.hasFixedControl(n)) continue;
        const EffectControlState& k = c.control(n);
        if (!k.Shown || k.Value == EffectControlState::kUnset || !c.controlActive(n)) continue;
        b.Values << controlName(c, n) + QStringLiteral(" = ") + k.Text;
    }
}

namespace {

void collect(const BlockController& c, const ModelEffectRecords&, EffectSyncButton& b) { CollectEffectSyncButton(c, b); }

PtrMidiEvent insertionEvent(ModelEffectRecords& rec, int dsp, EffectRole role, int n = 0)
{
    PtrMidiEvent* slot = RecordSlot(rec, EffectRecordKind::Insertion, dsp, role, n);
    return slot ? *slot : nullptr;
}

// The microphone move: the effect of block `from` (a known type, its part
// event on with the microphone) goes whole into block `to` when that block
// is free (a type the table lacks, or "Through"). Type, part and parameter
// templates are copied with the address of `to`; those of `from` go off.
// The depths stay where they are. True when it moved.
bool moveMicrophoneBlock(SongDocument& doc, ModelEffectRecords& rec, BlockController& from, BlockController& to)
{
    const PtrMidiEvent toType = insertionEvent(rec, to.dsp(), EffectRole::FxType);
    const PtrMidiEvent fromPart = insertionEvent(rec, from.dsp(), EffectRole::PartNumber);
    // Each block's own layout: the address byte naming the block, the type bytes.
    const TemplateLayout& lt = to.layout();
    const TemplateLayout& lf = from.layout();
    const int blockAt = lt.BlockAddressAt();
    if (!toType || blockAt < 0 || blockAt != lf.BlockAddressAt() || toType->Meta.size() < lt.DataFirst || !to.view())
        return false;
    const int msb = TemplateDataByte(toType, lt), lsb = TemplateDataByte(toType, lt, 1);
    const int toRow = msb < 0 || lsb < 0 ? -1 : to.view()->GetFxIndex(msb, lsb);
    const bool free = toRow < 0 || toRow == to.thruRow();
    if (!free || !from.loadedKnownType() || !TemplateOn(fromPart) ||
        TemplateDataByte(fromPart, lf) != BlockController::kPartMic)
        return false;
    const char address = toType->Meta[blockAt];
    auto move = [&](EffectRole role, int n) {
        const PtrMidiEvent a = insertionEvent(rec, from.dsp(), role, n);
        const PtrMidiEvent b = insertionEvent(rec, to.dsp(), role, n);
        if (!a || !b || a->Meta.size() < lf.DataFirst) return;
        QByteArray msg = a->Meta;
        msg[blockAt] = address;
        WriteTemplate(doc, to.blockRef(), b, msg, TemplateOn(a), false);
        // The block moved away shows "Through": its type event keeps the
        // default bytes, off like the rest.
        QByteArray old = a->Meta;
        if (role == EffectRole::FxType && old.size() >= lf.DataFirst + 3) {
            old[lf.DataFirst] = char(from.defaultMsb());
            old[lf.DataFirst + 1] = char(from.defaultLsb());
        }
        WriteTemplate(doc, from.blockRef(), a, old, false, false);
    };
    move(EffectRole::FxType, 0);
    move(EffectRole::PartNumber, 0);
    for (int n = 1; n <= 16; ++n) move(EffectRole::Parameter, n);
    return true;
}

PtrMidiEvent masterEqEvent(ModelEffectRecords& rec, EffectRole role, int n = 0)
{
    PtrMidiEvent* slot = RecordSlot(rec, EffectRecordKind::MasterEQ, 0, role, n);
    return slot ? *slot : nullptr;
}

// The master EQ: the type template's preset number (read whether it is on or
// not) and the band templates that are on. The block is in use with a
// preset other than 0 or any band on. A block left alone gets its type
// template switched on as preset 0, so that the song is saved with a defined
// master EQ; so does a block in use whose type template is off while bands
// are left to the keyboard (the model's rule says which). The model's editor
// then shows the type's preset and the bands that are on; a block left
// alone takes the stored user setting where the user asked for it.
void syncMasterEq(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, EffectSyncButton& b,
                  const EffectSyncOptions& opt)
{
    const EffectModelDesc& row = *d.Row;
    const PtrMidiEvent type = masterEqEvent(rec, EffectRole::FxType);
    if (!type || row.MasterEqBands <= 0) return;
    // A type message without its data byte holds no preset: the default.
    // (the end mark F7 where the data byte should be is no preset either).
    const int typeByte = TemplateByte(type, 6);
    const int preset = typeByte >= 0 && typeByte <= 0x7F ? typeByte : 0;
    rec.MasterEQ.MSB = preset;
    bool inUse = preset != 0;
    int bandsOn = 0;
    bool checkedBandOff = false;
    b.Values.clear();
    for (int n = 1; n <= row.MasterEqBands; ++n) {
        const PtrMidiEvent e = masterEqEvent(rec, EffectRole::Parameter, n);
        const int v = TemplateByte(e, 6);
        if (TemplateOn(e) && v >= 0 && v < 0x80) {
            inUse = true;
            ++bandsOn;
            b.Values << QStringLiteral("Band %1 = %2").arg(n).arg(v);
        } else if (n <= row.MasterEqFlatCheck) {
            checkedBandOff = true;
        }
    }
    MasterEqController& c = rec.masterEqController(doc, d);
    // A block left alone that is to take the stored user setting gets no
    // Flat of its own: the setting writes the type, or nothing is written.
    const bool trySlot = !inUse && c.editor() && opt.AutoMasterEQ && opt.Store && c.hasUserSlot(*opt.Store);
    const bool flatOn = inUse ? !TemplateOn(type) && (row.MasterEqFlatCheck > 0 ? checkedBandOff : bandsOn == 0)
                              : !trySlot;
    if (flatOn && type->Meta.size() >= 6) {
        // Whole, also where the song's message lacked its data byte.
        QByteArray msg = type->Meta.left(6);
        msg.append(char(0));
        msg.append(char(0xF7));
        WriteTemplate(doc, EffectBlockRef{d.code(), EffectBlockId::MasterEq}, type, msg, true, false);
    }
    // A preset number the model lacks is shown as preset 0, as its editor
    // then shows it; the type template keeps the number.
    const size_t shown = preset < int(row.MasterEqPresets.size()) ? size_t(preset) : 0;
    b.Row = shown < row.MasterEqPresets.size() ? row.MasterEqPresets[shown] : QString::number(preset);
    b.Tag = b.Row;
    b.On = inUse;
    if (!c.editor()) return;
    c.setGerman(opt.German);
    IEffectOutput* const live = c.edit().output();
    ScopedEffectOutput silent(c.edit(), nullptr);
    c.LoadFromTrack();
    if (trySlot) {
        // Without a question, and sent as a user's own recall is (live only
        // while playing or with the output held). A setting taken lights the
        // button, also where it holds the flat preset: the block is the
        // user's now. One refused part-way (its preset in, its band values
        // not) leaves the events as far as it got, yet the block counts as
        // the song left it: the button stays off, naming the preset shown.
        ScopedEffectOutput asUser(c.edit(), live);
        b.SlotApplied = c.ApplySlot(*opt.Store, false).Applied;
        b.On = b.SlotApplied;
        b.Row = b.Tag = c.dspName();
    }
}

}  // namespace

const EffectSyncButton* EffectSyncResult::find(const QString& id) const
{
    for (const EffectSyncButton& b : Buttons)
        if (b.Id == id) return &b;
    return nullptr;
}

EffectSyncResult DefaultEffectButtons(const EffectModelDescriptor& d)
{
    EffectSyncResult r;
    for (const EffectWindowSlot& w : d.Row->Windows) {
        if (!xgBlock(w.Kind) && !vocalBlock(w.Kind)) continue;
        EffectSyncButton b;
        b.Kind = w.Kind;
        b.Dsp = w.Kind == EffectWindowKind::Insertion ? w.Dsp : 0;
        b.Id = buttonId(w.Kind, b.Dsp);
        b.Tag = defaultTag(d, w.Kind, b.Dsp);
        r.Buttons.push_back(b);
    }
    return r;
}

EffectSyncResult SyncEffectsFromTrack(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                      const EffectSyncOptions& opt)
{
    EffectSyncResult r = DefaultEffectButtons(d);
    const bool vocal = opt.VocalHarmony && opt.Loads && d.hasLoadCopies();
    if (!opt.Enabled || d.Row->Family != EffectHeaderFamily::XG) {
        // No editor takes the song's vocal messages over: they go into
        // their templates as they came, so that saving loses none.
        if (vocal) CarryLoadCopiesIntoTemplates(d, rec, *opt.Loads);
        return r;
    }
    r.Ran = true;
    std::vector<BlockController*> done(r.Buttons.size(), nullptr);
    // Loading sends nothing; the blocks' own outputs come back afterwards.
    std::vector<std::unique_ptr<ScopedEffectOutput>> silent;
    // The vocal blocks come after the insertions and before the master EQ
    // and the reverb, so that a stored setting each of them applies goes out
    // in the keyboard's block order.
    bool vocalDone = !vocal;
    auto syncVocal = [&] {
        if (vocalDone) return;
        vocalDone = true;
        VocalSyncOptions vo;
        vo.German = opt.German;
        vo.AutoVocalHarmony = opt.AutoVocalHarmony;
        vo.AutoVocalHarmonyIdx = opt.AutoVocalHarmonyIdx;
        vo.Store = opt.Store;
        r.Vocal = SyncVocalFromTrack(doc, rec, *opt.Loads, d, vo, opt.VocalHarmonyEditor, opt.VocalEffectEditor);
    };
    for (size_t i = 0; i < r.Buttons.size(); ++i) {
        EffectSyncButton& b = r.Buttons[i];
        if (vocalBlock(b.Kind)) continue;
        if (b.Kind == EffectWindowKind::MasterEQ || b.Kind == EffectWindowKind::Reverb) syncVocal();
        if (b.Kind == EffectWindowKind::MasterEQ) {
            // Only while the master EQ is edited (its templates are built).
            if (opt.MasterEQ) syncMasterEq(doc, rec, d, b, opt);
            continue;
        }
        BlockController* c = &rec.blockController(doc, d, blockOf(b.Kind), b.Dsp);
        c->setGerman(opt.German);
        IEffectOutput* const live = c->edit().output();
        silent.push_back(std::make_unique<ScopedEffectOutput>(c->edit(), nullptr));
        // A microphone effect moves into its own block before that one loads.
        if (b.Kind == EffectWindowKind::Insertion && d.Row->MicMoveTo == b.Dsp && d.Row->MicMoveFrom > 0)
            for (size_t k = 0; k < i; ++k) {
                EffectSyncButton& a = r.Buttons[k];
                if (a.Kind != EffectWindowKind::Insertion || a.Dsp != d.Row->MicMoveFrom || !done[k]) continue;
                if (moveMicrophoneBlock(doc, rec, *done[k], *c)) {
                    done[k]->LoadFromTrack();
                    collect(*done[k], rec, a);
                }
            }
        // A type the song shows puts the keys on the first row. A chorus,
        // reverb or variation type the table lacks (a system variation still
        // shows its default) is no type of the song: the row stays.
        const int active = c->ActiveParameter;
        if (!c->LoadFromTrack()) continue;
        if (b.Kind != EffectWindowKind::Insertion && !c->loadedKnownType() && c->part() != BlockController::kPartSystem)
            c->ActiveParameter = active;
        if (const int part = c->part(); opt.PartItemText && part >= 0 && part <= 15 && c->givenLabel().isEmpty() &&
                                        (b.Kind == EffectWindowKind::Variation || b.Kind == EffectWindowKind::Insertion))
            c->SetLabel(opt.PartItemText(part), false);
        const bool autoSlot = (b.Kind == EffectWindowKind::Chorus && opt.AutoChorus) ||
                              (b.Kind == EffectWindowKind::Reverb && opt.AutoReverb);
        bool slotTried = false;
        if (autoSlot && opt.Store && c->loadedUntouched() && c->hasUserSlot()) {
            // Without a question, and sent as a user's own recall is.
            ScopedEffectOutput asUser(c->edit(), live);
            b.SlotApplied = c->ApplySlot(*opt.Store, false).Applied;
            slotTried = true;
        }
        collect(*c, rec, b);
        // A setting the song took on opening lights the button, also where
        // it equals the block's defaults: the block is the user's now. One
        // refused part-way (its type and levels in, its parameters not)
        // leaves the block the song left alone: the button stays off.
        if (slotTried) b.On = b.SlotApplied;
        done[i] = c;
    }
    syncVocal();
    if (vocal) {
        // The panel's two vocal buttons show what the vocal step left: on by
        // each block's switch, the type name as their tag.
        if (r.Vocal.Ran)
            for (EffectSyncButton& b : r.Buttons) {
                if (b.Kind == EffectWindowKind::VocalHarmony) {
                    b.On = r.Vocal.HarmonyOn;
                    b.Tag = r.Vocal.HarmonyTag;
                } else if (b.Kind == EffectWindowKind::VocalEffect) {
                    b.On = r.Vocal.EffectOn;
                    b.Tag = r.Vocal.EffectTag;
                }
            }
    }
    return r;
}

QString DescribeEffectSync(const EffectSyncResult& r)
{
    QString s;
    for (const EffectSyncButton& b : r.Buttons) {
        // A song with vocal messages: the vocal step's own listing names these two.
        if (vocalBlock(b.Kind) && r.Vocal.Ran && r.Vocal.SongHadVocal) continue;
        QString tag = b.Tag;
        tag.replace(u'\r', QStringLiteral(" | "));
        s += QStringLiteral("button %1: %2 \"%3\"").arg(b.Id, b.On ? QStringLiteral("on") : QStringLiteral("off"), tag);
        if (b.SlotApplied) s += QStringLiteral(" (user setting)");
        s += u'\n';
        if (!b.Row.isEmpty()) {
            s += QStringLiteral("  row: ") + b.Row;
            if (!b.Part.isEmpty()) s += QStringLiteral(", part ") + b.Part;
            s += u'\n';
        }
        for (const QString& v : b.Values) s += QStringLiteral("  ") + v + u'\n';
    }
    if (r.MotifPartsRan) {
        auto colour = [](uint32_t c) {
            return c == kMotifMarkOff ? QStringLiteral("off") : c == kMotifMarkVoice ? QStringLiteral("voice") : QStringLiteral("changed");
        };
        for (int p = 0; p < 16; ++p) {
            const MotifPartMarks& m = r.MotifParts[size_t(p)];
            s += QStringLiteral("part %1: A \"%2\" %3, %4 %5, B \"%6\" %7\n")
                     .arg(p + 1)
                     .arg(m.TagA, colour(m.ColourA), m.Connection.isEmpty() ? QStringLiteral("(none)") : m.Connection,
                          colour(m.ConnectionColour), m.TagB, colour(m.ColourB));
        }
    }
    if (r.ReselectStrip >= 0) s += QStringLiteral("strip %1 selected again\n").arg(r.ReselectStrip + 1);
    return s;
}

}  // namespace vlx
