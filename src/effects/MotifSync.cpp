#include "effects/MotifSync.h"

#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"
#include "effects/EffectTrack.h"
#include "effects/MasterEqController.h"
#include "effects/TemplateEdit.h"

#include <memory>
#include <vector>

namespace vlx {

namespace {

// Data byte k (from 0) of a Motif template: byte 7 + k of its message; -1
// when the message is too short to hold it (a truncated song message the
// import took over counts as not set).
int dataByte(const TypMidiEvent* e, int k = 0)
{
    const int v = TemplateByte(e, 7 + k);
    return v > 0x7F ? -1 : v;
}

EffectSyncButton button(EffectWindowKind kind, const char* id, const char* tag)
{
    EffectSyncButton b;
    b.Kind = kind;
    b.Id = QLatin1String(id);
    b.Tag = QLatin1String(tag);
    return b;
}

// The message of template `e` with `data` as its data bytes (address kept).
QByteArray withData(const TypMidiEvent* e, const QByteArray& data)
{
    static const TemplateLayout motif = TemplateLayout::ofHead(QByteArray::fromHex("43107F003600"));
    return e ? TemplateMessageBytes(e->Meta, motif, data) : QByteArray();
}

// Chorus or reverb: a known type shown by its controller, an unknown one
// leaving the window as it is and counting as untouched; an untouched block
// takes its user slot.
void syncBlock(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, EffectBlockId id,
               bool autoSlot, const MotifSyncOptions& opt, EffectSyncButton& b)
{
    BlockController& c = rec.blockController(doc, d, id);
    c.setGerman(opt.German);
    IEffectOutput* const live = c.edit().output();
    ScopedEffectOutput silent(c.edit(), nullptr);
    const TypMidiEvent* type = id == EffectBlockId::Chorus ? rec.Motif.Chorus.FxType : rec.Motif.Reverb.FxType;
    const int msb = dataByte(type), lsb = dataByte(type, 1);
    bool known = false;
    if (c.view() && msb >= 0 && lsb >= 0) {
        // The editor's own reading of a type: its table, and where its keys
        // step over the whole table, every row of it.
        known = c.view()->GetFxIndex(msb, lsb) >= 0 || (BlockEditorBehaviourOf(c).TypeSteps && c.rowOfType(msb, lsb) >= 0);
    }
    bool untouched = true;
    if (known && c.LoadFromTrack()) {
        untouched = c.loadedUntouched();
        CollectEffectSyncButton(c, b);
    } else {
        // The window keeps what it shows, its name on the button: a window
        // that has shown no type yet still reads its designed "No Effect".
        b.Tag = c.button().Tag.isEmpty() ? QStringLiteral("No Effect") : c.button().Tag;
        b.On = false;
        // A type the table lacks is no setting of the block: the block counts
        // as untouched, and the user's own "User Fx" switch gives it the slot.
    }
    // Only a slot that is stored (the window's "set" item enabled) is applied.
    const bool stored =
        opt.Store && c.hasUserSlot() && !opt.Store->ReadStr(c.slotKey(), c.slotValueName(), QString()).isEmpty();
    if (untouched && autoSlot && stored) {
        // Without a question, and sent as a user's own recall is (live only
        // while playing or with the output held).
        ScopedEffectOutput asUser(c.edit(), live);
        b.SlotApplied = c.ApplySlot(*opt.Store, false).Applied;
        // The editor shows what the slot brought, whatever single values it refused.
        CollectEffectSyncButton(c, b);
        // A setting taken whole lights the button, also where it equals the
        // block's defaults: the block is the user's now. One refused
        // part-way leaves the block untouched by the song: the button off.
        b.On = b.SlotApplied;
    }
}

// The master effect counts as untouched when the song leaves its default
// type (or one the table lacks), no preset, no parameter of a row the type
// shows (the others go off as the type is laid out) and the switch off.
bool masterEffectUntouched(const TMotifMasterFX& fx, const BlockController& c)
{
    const int msb = dataByte(fx.FxType), lsb = dataByte(fx.FxType, 1);
    const int index = c.view() && msb >= 0 && lsb >= 0 ? c.view()->GetFxIndex(msb, lsb) : -1;
    const YamahaEffectType* t = index >= 0 ? c.view()->row(index) : nullptr;
    if (!t) return true;
    if (!c.isDefaultType(msb, lsb)) return false;
    if (TemplateOn(fx.Preset)) return false;
    for (int n = 1; n <= 16; ++n) {
        const bool shown = t->Params[size_t(n - 1)].used() && (n != 10 || c.showsParameter10());
        if (shown && TemplateOn(fx.Parameter[size_t(n - 1)])) return false;
    }
    return !(TemplateOn(fx.FxOnOff) && dataByte(fx.FxOnOff) > 0);
}

void syncMasterBlocks(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                      const MotifSyncOptions& opt, EffectSyncButton& eq, EffectSyncButton& fx)
{
    if (!opt.MasterEQFX) {
        eq.On = fx.On = false;
        eq.Tag = QStringLiteral("Master EQ");
        fx.Tag = QStringLiteral("Master Fx");
        return;
    }
    MasterEqController& c = rec.masterEqController(doc, d);
    if (c.editor()) {
        // Written as edits: what the sliders show is what the song keeps and
        // the keyboard receives (sent under the one live-output rule).
        c.LoadFromTrack();
        eq.On = c.buttonOn();
        eq.Row = QStringLiteral("Master EQ");
        for (const MasterEqSlider& s : c.editor()->Sliders)
            if (TemplateOn(rec.Motif.MasterEQ.Parameter[size_t(s.Number - 1)]))
                eq.Values << s.Name + QStringLiteral(" = ") + c.slider(s.Number).Text;
    }
    eq.Tag = QStringLiteral("Master EQ");

    TMotifMasterFX& m = rec.Motif.MasterFX;
    m.MSB = dataByte(m.FxType);
    m.LSB = dataByte(m.FxType, 1);
    const BlockController& block = rec.blockController(doc, d, EffectBlockId::MasterEffect);
    const bool untouched = masterEffectUntouched(m, block);
    if (opt.MasterEffect) {
        const MotifMasterEffectShown s = opt.MasterEffect->Load(untouched && opt.AutoMasterFX, opt.Store);
        // The button tells whether the song (or the slot) set the block: a
        // switch message at off leaves it as untouched as no message does.
        fx.On = s.SlotApplied || (s.On && !untouched);
        fx.Tag = s.Tag;
        fx.SlotApplied = s.SlotApplied;
    } else {
        // Until its editor takes the step: the button follows the events, the type's name as its tag.
        fx.On = !untouched;
        // A type the table lacks shows the default one.
        int row = block.view() && m.MSB >= 0 && m.LSB >= 0 ? block.view()->GetFxIndex(m.MSB, m.LSB) : -1;
        if (row < 0 && block.view()) row = block.view()->GetFxIndex(block.defaultMsb(), block.defaultLsb());
        const YamahaEffectType* t = row >= 0 ? block.view()->row(row) : nullptr;
        fx.Tag = t ? t->Name : QStringLiteral("Master Fx");
    }
}

// The parts' insertions and connections of a rack (XF, XS).
void syncParts(SongDocument& doc, EffectState& state, const EffectModelDescriptor& d, const MotifSyncOptions& opt,
               EffectSyncResult& r)
{
    MotifInsertState* rack = state.motifRack(d.Row->Id);
    if (!rack) return;
    r.MotifPartsRan = true;
    const auto& data = doc.song().MidiData;
    for (int p = 0; p < 16; ++p) {
        // The strip that plays on channel p; strip p when none does.
        size_t strip = size_t(p);
        for (size_t k = 0; k < data.size(); ++k)
            if ((data[k].MidiChannel & 0x0F) == p) {
                strip = k;
                break;
            }
        const TMidiChannelData& ch = data[strip];
        const int program = ch.Patch;
        const int msb = ch.CtrlArray[0].CtrlValue == 255 ? 0 : ch.CtrlArray[0].CtrlValue;
        const int lsb = ch.CtrlArray[32].CtrlValue == 255 ? 0 : ch.CtrlArray[32].CtrlValue;
        MotifPartVoice voice = MotifNoProgramVoice();
        if (program >= 0 && opt.Voices) {
            const bool drums = p == 9 || msb == 127 || (msb == 63 && (lsb == 32 || lsb == 40));
            voice = opt.Voices->VoiceOf(p, msb, lsb, program, drums);
            voice.HasProgram = true;
        }
        const bool on = opt.InsertSwitches[size_t(p)];
        MotifPartMarks& marks = r.MotifParts[size_t(p)];
        // The voice's connection first; the song's replaces it below.
        rack->Connection[size_t(2 * p)] = rack->Connection[size_t(2 * p + 1)] = uint8_t(voice.Connection);
        marks.Connection = MotifConnectionMark(voice.Connection);
        marks.ConnectionColour = on ? kMotifMarkVoice : kMotifMarkOff;

        for (int ab = 0; ab < 2; ++ab) {
            TMotifInsertRecord& rec = rack->Inserts[size_t(2 * p + ab)];
            TMotifXSInsertData& ins = rec.DSPData;
            std::pair<int, int> own{0, 0};
            if (voice.HasProgram && opt.Insertions) own = opt.Insertions->TypeBytes(voice.FxIndex[size_t(ab)]);
            // The builder's placeholder FF FF: the song set no type, the voice's plays.
            if (dataByte(ins.FxType) < 0 && TemplateByte(ins.FxType, 7) == 0xFF && TemplateByte(ins.FxType, 8) == 0xFF) {
                QByteArray bytes;
                bytes.append(char(own.first));
                bytes.append(char(own.second));
                const QByteArray msg = withData(ins.FxType, bytes);
                if (!msg.isEmpty())
                    WriteTemplate(doc, EffectBlockRef{d.code(), EffectBlockId::Insertion, 2 * p + ab}, ins.FxType, msg,
                                  TemplateOn(ins.FxType), false);
            }
            ins.MSB = dataByte(ins.FxType);
            ins.LSB = dataByte(ins.FxType, 1);
            MotifInsertionShown shown;
            if (opt.Insertions) shown = opt.Insertions->Load(p, ab == 1, voice);
            bool untouched = true;
            if (shown.Known) {
                untouched = ins.MSB == own.first && ins.LSB == own.second && !TemplateOn(ins.Preset);
                for (const PtrMidiEvent e : ins.Parameter) untouched = untouched && !TemplateOn(e);
            }
            const uint32_t colour = !on ? kMotifMarkOff : untouched ? kMotifMarkVoice : kMotifMarkChanged;
            (ab == 0 ? marks.ColourA : marks.ColourB) = colour;
            (ab == 0 ? marks.TagA : marks.TagB) = shown.Tag;
            if (ab == 1) continue;
            // The song's connection, after insertion A.
            if (rec.ConnectType && rec.ConnectType->DLength == 9) {
                const int c = dataByte(rec.ConnectType);
                rack->Connection[size_t(2 * p)] = uint8_t(c < 0 ? 0 : c);
                marks.Connection = MotifConnectionMark(c);
                marks.ConnectionColour = !on ? kMotifMarkOff
                                         : rack->Connection[size_t(2 * p)] == rack->Connection[size_t(2 * p + 1)] && c >= 0
                                             ? kMotifMarkVoice
                                             : kMotifMarkChanged;
            }
        }
    }
}

// The automatic part outputs and the drum part's treble; true when they wrote.
bool presetParts(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, const MotifSyncOptions& opt)
{
    const bool es = d.Row->Rack == MotifRack::None;
    bool wrote = false;
    auto& parts = rec.Motif.MultiPart;
    const EffectBlockRef block{d.code(), EffectBlockId::MultiPart};
    if (opt.AutoRouting) {
        bool any = false;
        for (const TMotifMultiPart& p : parts) any = any || TemplateOn(p.OutputAssign);
        for (size_t p = 0; p < parts.size() && !any; ++p) {
            const int v = opt.AudioRouting[p] & 0xFF;
            const QByteArray msg = withData(parts[p].OutputAssign, QByteArray(1, char(v & 0x7F)));
            if (msg.isEmpty()) continue;
            // The ES routes every part; the racks leave the main output's parts off.
            WriteTemplate(doc, block, parts[p].OutputAssign, msg, es || opt.AudioRouting[p] != 0, false);
            wrote = true;
        }
    }
    if (opt.AutoPartEQ) {
        TMotifMultiPart& drums = parts[9];
        if (es || (!TemplateOn(drums.EQTrebleFreq) && !TemplateOn(drums.EQTrebleGain))) {
            const QByteArray freq = withData(drums.EQTrebleFreq, QByteArray::fromHex("0154"));
            const QByteArray gain = withData(drums.EQTrebleGain, QByteArray::fromHex("4C"));
            if (!freq.isEmpty()) WriteTemplate(doc, block, drums.EQTrebleFreq, freq, true, false);
            if (!gain.isEmpty()) WriteTemplate(doc, block, drums.EQTrebleGain, gain, true, false);
            wrote = wrote || !freq.isEmpty() || !gain.isEmpty();
        }
    }
    return wrote;
}

}  // namespace

MotifPartVoice MotifNoProgramVoice() { return MotifPartVoice{}; }

QString MotifConnectionMark(int connection)
{
    switch (connection) {
    case 0: return QStringLiteral("||");
    case 1: return QStringLiteral("->");
    case 2: return QStringLiteral("<-");
    default: return QString();
    }
}

EffectSyncResult SyncMotifEffects(SongDocument& doc, EffectState& state, const EffectModelDescriptor& d,
                                  const MotifSyncOptions& opt)
{
    EffectSyncResult r;
    r.Buttons.push_back(button(EffectWindowKind::Chorus, "chorus", "Chorus"));
    r.Buttons.push_back(button(EffectWindowKind::Reverb, "reverb", "Reverb"));
    // Without a sync the master EQ button keeps the panel's reset hint; the
    // sync names it "Master EQ".
    r.Buttons.push_back(button(EffectWindowKind::MasterEQ, "master-eq", "Master Eq"));
    r.Buttons.push_back(button(EffectWindowKind::MasterEffect, "master-effect", "Master FX"));
    if (!d.Row || d.Row->Family != EffectHeaderFamily::Motif || !opt.Enabled) return r;
    ModelEffectRecords& rec = state.of(d.Row->Id);
    // Nothing to show without the model's effect track.
    if (!rec.Motif.Chorus.FxType) return r;
    r.Ran = true;
    syncBlock(doc, rec, d, EffectBlockId::Chorus, opt.AutoChorus, opt, r.Buttons[0]);
    syncParts(doc, state, d, opt, r);
    syncBlock(doc, rec, d, EffectBlockId::Reverb, opt.AutoReverb, opt, r.Buttons[1]);
    syncMasterBlocks(doc, rec, d, opt, r.Buttons[2], r.Buttons[3]);
    if (presetParts(doc, rec, d, opt) && opt.ActiveMidiIndex >= 0 && opt.ActiveMidiIndex <= 15)
        r.ReselectStrip = opt.ActiveMidiIndex;
    return r;
}

}  // namespace vlx
