#include "sounds/browser/AutoRevoicer.h"

#include "core/EventSwitch.h"
#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "sounds/browser/BrowserOutput.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace vlx {

namespace {

const QString kRevoicerCount = QStringLiteral("AutoRevoicerElm");

// `none`: -1 passes too (a rule saved from a strip without that bank
// select keeps -1 as its source, and reads back as it was saved).
bool ruleByte(const QString& field, int& out, bool none = false)
{
    bool ok = false;
    const int v = field.toInt(&ok);
    if (!ok || v < (none ? -1 : 0) || v > 127) return false;
    out = v;
    return true;
}

// The last event of `status` with first data byte `controller` after `from`,
// up to `to`; a switched-off one (kept silent in the song) counts.
PtrMidiEvent lastBankSelect(PtrMidiEvent from, PtrMidiEvent to, uint8_t status, uint8_t controller)
{
    PtrMidiEvent found = nullptr;
    for (PtrMidiEvent e = from->NextEvent; e && e != to; e = e->NextEvent)
        if (ChannelStatusOf(*e) == status && e->Value[0] == controller) found = e;
    return found;
}

}  // namespace

QString RevoicerValueName(int index)
{
    return QStringLiteral("AutoRev") + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

QString RevoicerNumbers(int msb, int lsb, int program)
{
    return QStringLiteral("%1/%2/%3").arg(msb).arg(lsb).arg(program);
}

QString RevoicerRuleText(const TRevoicerRec& r)
{
    const QChar tab(9);
    return QStringList{r.SourceVoiceName,
                       QString::number(r.SourceVoiceCC00),
                       QString::number(r.SourceVoiceCC32),
                       QString::number(r.SourceVoicePatch),
                       r.DestVoiceName,
                       QString::number(r.DestVoiceCC00),
                       QString::number(r.DestVoiceCC32),
                       QString::number(r.DestVoicePatch)}
        .join(tab);
}

bool ParseRevoicerRule(const QString& text, TRevoicerRec& r, QString* why)
{
    const QStringList f = text.split(QChar(9));
    if (f.size() < 8) {
        if (why) *why = QStringLiteral("fewer than eight fields");
        return false;
    }
    TRevoicerRec x;
    if (!ruleByte(f[1], x.SourceVoiceCC00, true) || !ruleByte(f[2], x.SourceVoiceCC32, true) ||
        !ruleByte(f[3], x.SourceVoicePatch) || !ruleByte(f[5], x.DestVoiceCC00) ||
        !ruleByte(f[6], x.DestVoiceCC32) || !ruleByte(f[7], x.DestVoicePatch)) {
        if (why) *why = QStringLiteral("a number is not 0 to 127");
        return false;
    }
    x.SourceVoiceName = f[0];
    x.DestVoiceName = f[4];
    r = x;
    return true;
}

void RevoicerRules::LoadRevoiceData(IRevoicerStore& store, const QString& model, int code, bool)
{
    Model = model;
    LoadedInstrumentIndex = code;
    RevoicerArray.clear();
    RuleSlots.clear();
    UnreadSlots.clear();
    Messages.clear();

    // The count says how many rules there are: AutoRev000 up to the count
    // less one. A count below 1, or one the store cannot read as a number,
    // means no rules. Only the values the store holds under those numbers
    // are visited, so a huge count costs nothing; a missing value is passed
    // over like a damaged one. What cannot be read is skipped without a word
    // and kept in the store.
    const int count = store.ReadInt(model, kRevoicerCount, 0);
    if (count < 1) return;
    std::set<int> numbers;
    static const QRegularExpression ruleName(QStringLiteral("^AutoRev(\\d{3,10})$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : store.ValueNames(model)) {
        const QRegularExpressionMatch m = ruleName.match(name);
        if (!m.hasMatch()) continue;
        const qlonglong i = m.captured(1).toLongLong();
        if (i < count) numbers.insert(int(i));
    }

    for (const int i : numbers) {
        const QString name = RevoicerValueName(i);
        const StoredValueKind kind = store.KindOf(model, name);
        if (kind == StoredValueKind::Missing) continue;  // another spelling of the number (AutoRev0001)
        TRevoicerRec r;
        if (kind != StoredValueKind::Text || !ParseRevoicerRule(store.ReadStr(model, name, QString()), r)) {
            UnreadSlots.push_back(i);
            continue;
        }
        RevoicerArray.push_back(r);
        RuleSlots.push_back(i);
    }
}

void RevoicerRules::writeCount(IRevoicerStore& store)
{
    int end = 0;
    for (int i : RuleSlots) end = std::max(end, i + 1);
    for (int i : UnreadSlots) end = std::max(end, i + 1);
    store.WriteInt(Model, kRevoicerCount, end);
}

int RevoicerRules::SaveChoice(IRevoicerStore& store, const TRevoicerRec& rule)
{
    int k = -1;
    for (size_t i = 0; i < RevoicerArray.size() && k < 0; ++i) {
        const TRevoicerRec& r = RevoicerArray[i];
        if (r.SourceVoiceCC00 == rule.SourceVoiceCC00 && r.SourceVoiceCC32 == rule.SourceVoiceCC32 &&
            r.SourceVoicePatch == rule.SourceVoicePatch)
            k = int(i);
    }
    if (k < 0) {
        // A new rule goes after every stored value, so it loads last again.
        std::set<int> used(RuleSlots.begin(), RuleSlots.end());
        used.insert(UnreadSlots.begin(), UnreadSlots.end());
        const int slot = used.empty() ? 0 : *used.rbegin() + 1;
        k = int(RevoicerArray.size());
        RevoicerArray.push_back(rule);
        RuleSlots.push_back(slot);
    } else {
        RevoicerArray[size_t(k)] = rule;
    }
    writeCount(store);
    store.WriteStr(Model, RevoicerValueName(RuleSlots[size_t(k)]), RevoicerRuleText(rule));
    return k;
}

bool RevoicerRules::DeleteRule(IRevoicerStore& store, int row)
{
    if (row < 0 || row >= int(RevoicerArray.size())) return false;
    // The rules after it move up one place among the rules' own values;
    // the last of those values goes.
    for (size_t i = size_t(row) + 1; i < RevoicerArray.size(); ++i)
        store.WriteStr(Model, RevoicerValueName(RuleSlots[i - 1]), RevoicerRuleText(RevoicerArray[i]));
    store.Delete(Model, RevoicerValueName(RuleSlots.back()));
    RevoicerArray.erase(RevoicerArray.begin() + row);
    RuleSlots.pop_back();
    writeCount(store);
    return true;
}

ReplaceResult ReplaceSounds(SongDocument& doc, const std::vector<TRevoicerRec>& rules, const ReplaceContext& c)
{
    ReplaceResult res;
    if (rules.empty()) return res;
    // Data bytes rewritten in place while the song may play; no undo step.
    SongEdit edit(doc, SongEdit::Values);
    Song& song = doc.song();
    const bool canvas = IsSoundCanvasSet(c.MainCode);
    // The song's own tracks; nothing the program keeps beyond them.
    const size_t tracks = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
    for (int j = 0; j < 16 && res.Message.isEmpty(); ++j) {
        TMidiChannelData& d = song.MidiData[size_t(j)];
        const int code = c.StripCode ? c.StripCode(j) : c.MainCode;
        if (code != c.MainCode || d.DrumPart != 0) continue;
        const uint8_t pc = uint8_t(0xC0 | j), cc = uint8_t(0xB0 | j);
        int here = 0;
        for (size_t t = 0; t < tracks && res.Message.isEmpty(); ++t) {
            PtrMidiEvent s = song.MidiTrack[t].TrkFirstEvent;
            for (PtrMidiEvent e = s; e && e->NextEvent; e = e->NextEvent) {
                if (e->Command != pc) continue;
                PtrMidiEvent msb = lastBankSelect(s, e, cc, 0);
                PtrMidiEvent lsb = msb ? lastBankSelect(s, e, cc, 32) : nullptr;
                if (!msb || !lsb) {
                    // The strip by its index from 0; one German text in
                    // both languages.
                    const QString what = msb ? QStringLiteral("Ctrl32") : QStringLiteral("Ctrl00");
                    res.Message = c.FileName + QStringLiteral(": Kanal ") + QString::number(j) + " - " + what +
                                  QStringLiteral(" fehlt!");
                    break;
                }
                const TRevoicerRec* hit = nullptr;
                for (const TRevoicerRec& r : rules) {
                    if (r.SourceVoiceCC00 == msb->Value[1] && r.SourceVoicePatch == e->Value[0] &&
                        (canvas || r.SourceVoiceCC32 == lsb->Value[1])) {
                        hit = &r;
                        break;
                    }
                }
                if (hit) {
                    const uint8_t m = uint8_t(hit->DestVoiceCC00 & 0x7F), l = uint8_t(hit->DestVoiceCC32 & 0x7F),
                                  p = uint8_t(hit->DestVoicePatch & 0x7F);
                    // A bank select that a load put in silently becomes
                    // active when the rule changes its value: the new sound
                    // is played and saved, not only shown.
                    for (auto [ev, v] : {std::pair{msb, m}, std::pair{lsb, l}}) {
                        if (ev->Value[1] != v) SetChannelEventOn(ev, true, 0);
                        ev->Value[1] = v;
                    }
                    e->Value[0] = p;
                    if (d.CtrlArray[0].CtrlEvent == msb) d.CtrlArray[0].CtrlValue = m;
                    if (d.CtrlArray[32].CtrlEvent == lsb) d.CtrlArray[32].CtrlValue = l;
                    if (d.PatchEvent == e) d.Patch = int8_t(p);
                    if (IBrowserOutput* out = c.Output) {
                        const uint8_t ch = uint8_t(out->StripChannel(j) & 0x0F);
                        // Live only while the song plays (a Sound Canvas VST
                        // instrument at once); else it waits for the start.
                        if (out->PlaysNow(j, canvas)) {
                            out->Send(j, uint8_t(0xB0 | ch), 0, m);
                            out->Send(j, uint8_t(0xB0 | ch), 32, l);
                            out->Send(j, uint8_t(0xC0 | ch), p, 0);
                        } else {
                            out->KeepController(j, 0, m);
                            out->KeepController(j, 32, l);
                            out->KeepProgram(j, p);
                        }
                    }
                    ++here;
                    ++res.Replacements;
                    edit.touch(int(t));
                }
                s = e;
            }
        }
        // Once a sound was replaced, every strip that took part after it is
        // named again. A strip whose program change ended the command is
        // named again only when its own sounds changed before, so that its
        // name is the sound it now plays.
        if (res.Message.isEmpty() ? res.Replacements > 0 : here > 0) res.StripsChanged << j;
    }
    if (res.Replacements == 0) edit.noChange();
    return res;
}

}  // namespace vlx
