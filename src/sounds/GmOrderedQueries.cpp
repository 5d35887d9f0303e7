// The name queries of the GM-ordered sound sets: a channel's current sound,
// and a bank select and program named as a sound or as a drum kit.
#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "core/Song.h"
#include "sounds/GmOrderedSet.h"

namespace vlx {

namespace {

using M = GmMember;

// Stands in for a row when a program lies outside 0..127. row() returns a reference, so it needs
// an object that outlives the call, and searches over this one simply find nothing.
const TVariations kEmptyRow;

bool isSfx(const TPatch& p) { return p.Name.startsWith(QLatin1String("SFX")); }
bool isGm2(const TPatch& p) { return p.Name.startsWith(QLatin1String("GM2")); }
bool isMega(const TPatch& p) { return p.Name.startsWith(QLatin1String("MegaVoice")); }
// Plain means none of the three prefixes. The test is made on the name alone, so renaming a table
// entry to start with "SFX", "GM2" or "MegaVoice" changes which bank selects find it.
bool isPlain(const TPatch& p) { return !isSfx(p) && !isGm2(p) && !isMega(p); }

template <class Pred>
const TPatch* firstOf(const TVariations& row, Pred pred, size_t from = 0)
{
    // The first match wins when a row holds duplicates. The pointer returned points into the row
    // itself, so it is valid only as long as the set's table is unchanged.
    for (size_t i = from; i < row.size(); ++i)
        if (pred(row[i])) return &row[i];
    return nullptr;
}

// Searching from the list's end towards entry `downTo`.
template <class Pred>
const TPatch* lastOf(const TVariations& row, Pred pred, size_t downTo = 0)
{
    // The counter stays one above the index tested, so the unsigned loop can stop at 0 without
    // wrapping. With three entries and downTo 1 it tests entries 2 and 1 and skips entry 0; an
    // empty row gives null.
    for (size_t i = row.size(); i > downTo; --i)
        if (pred(row[i - 1])) return &row[i - 1];
    return nullptr;
}

// The bank, program and drum-part values of one channel, and the rewrites the
// automatic sound converter makes. Every write keeps the stored value and the
// data byte of the channel's first event alike, and reports whether anything
// actually changed.
class Channel {
public:
    Channel(TMidiChannelData& d, bool& changed, bool write) : D(d), Changed(changed), Write(write) {}

    // The stored byte is read as signed: a value of 128 or more becomes negative, for example 255
    // reads as -1. It then equals none of the bank numbers the queries compare with.
    int msb() const { return int8_t(D.CtrlArray[0].CtrlValue); }
    int lsb() const { return int8_t(D.CtrlArray[32].CtrlValue); }
    int prog() const { return D.Patch; }
    uint8_t drumPart() const { return D.DrumPart; }

    // Without a first event for the controller only the stored value changes; no event is created.
    // The event is switched on only if the caller asks for it, so by default a silent event stays
    // silent.
    void setCtrl(int cc, uint8_t v, bool switchOn = false)
    {
        TCtrlEntry& e = D.CtrlArray[size_t(cc)];
        store(e.CtrlValue, v);
        if (PtrMidiEvent ev = e.CtrlEvent) {
            store(ev->Value[1], v);
            if (switchOn) setOn(ev, cc, true);
        }
    }
    // Only a channel with a first bank select event of that controller changes.
    void switchOff(int cc)
    {
        TCtrlEntry& e = D.CtrlArray[size_t(cc)];
        if (PtrMidiEvent ev = e.CtrlEvent) {
            setOn(ev, cc, false);
            store(ev->Value[1], 0);
            store(e.CtrlValue, 0);
        }
    }
    // Touches the channel record alone, leaving the event's data byte to setEventValue. The X1 and
    // SGX drum branches use the separate steps because they treat the event differently.
    void setStoredCtrl(int cc, uint8_t v) { store(D.CtrlArray[size_t(cc)].CtrlValue, v); }
    // The event stays in the song, silent.
    void silence(int cc)
    {
        if (PtrMidiEvent ev = D.CtrlArray[size_t(cc)].CtrlEvent) setOn(ev, cc, false);
    }
    void setEventValue(int cc, uint8_t v)
    {
        if (PtrMidiEvent ev = D.CtrlArray[size_t(cc)].CtrlEvent) store(ev->Value[1], v);
    }
    void setProgram(uint8_t v)
    {
        store(D.Patch, int8_t(v));
        if (D.PatchEvent) store(D.PatchEvent->Value[0], v);
    }
    // Leaves the program event as it is, unlike setProgram. DoX1 uses it to note a replaced kit
    // program without rewriting the event in the song.
    void setStoredProgram(int8_t v) { store(D.Patch, v); }

private:
    void setOn(PtrMidiEvent ev, int cc, bool on)
    {
        // Write is tested first, so a query without write permission never reaches
        // SetChannelEventOn. Changed is only ever raised here and in store, never cleared, so a
        // caller can collect it over several queries.
        if (Write && SetChannelEventOn(ev, on, cc == 32 ? 0 : 1)) Changed = true;
    }
    template <class T, class V>
    void store(T& field, V v)
    {
        // The value is converted to the field's type before the comparison. Storing what is
        // already there does not count as a change, and with Write off neither the field nor the
        // flag is touched.
        if (Write && field != T(v)) {
            field = T(v);
            Changed = true;
        }
    }
    TMidiChannelData& D;
    bool& Changed;
    const bool Write;
};

// The DoX1 plays these programs on a drum channel as another kit.
int doX1KitProgram(int p)
{
    if (p == 5) return 0;
    if (p >= 18 && p <= 23) return 16;
    if (p == 30 || p == 31) return 24;
    if (p >= 33 && p <= 39) return 32;
    if (p >= 42 && p <= 47) return 40;
    if (p == 49) return 48;
    if (p == 51) return 116;
    if (p >= 52 && p <= 55) return 48;
    if (p >= 57 && p <= 63) return 56;
    if (p >= 68 && p <= 71) return 64;
    if (p >= 72 && p <= 115) return 0;
    if (p >= 118 && p <= 127) return 0;
    return p;
}

// The query side of one member, over its tables.
class Query {
public:
    Query(const GmOrderedSet& set, const NameQuerySettings& s)
        : S(set), D(set.desc()), Auto(s.AutoProgChange), German(s.GermanLanguage)
    {
    }

    const TVariations& row(int p) const { return (p >= 0 && p < 128) ? S.Map[size_t(p)] : kEmptyRow; }
    // The kits share the table with the sounds, in a row of their own that row() cannot reach
    // through a program number.
    const TVariations& kits() const { return S.Map[kDrumRow]; }
    // A kit entry keeps its program number in one of its two bank fields, and the member's
    // description says which. Kit searches by program go through here, except those of the GEM
    // family, which match CC00 as bank and CC32 as program.
    int kitProg(const TPatch& k) const { return D.KitProgram == ListByte::CC00 ? k.CC00 : k.CC32; }

    QString unknown(const UnknownText& t) const
    {
        // A missing German text marks a member without a wording of its own, so both languages get
        // the question marks.
        if (!t.De) return QStringLiteral("???");
        return tr2(German, QString::fromUtf8(t.De), QString::fromUtf8(t.En));
    }
    QString nameOr(const TPatch* p, const UnknownText& t) const { return p ? p->Name : unknown(t); }
    // The first entry of a program's row serves as its capital sound, the fallback when no
    // variation matches. The order of the entries in a row therefore matters.
    QString capital(int p, const UnknownText& t) const { return nameOr(row(p).empty() ? nullptr : &row(p)[0], t); }
    QString firstKit(const UnknownText& t) const { return nameOr(kits().empty() ? nullptr : &kits()[0], t); }

    const TPatch* kitByProg(int p) const
    {
        return firstOf(kits(), [&](const TPatch& k) { return kitProg(k) == p; });
    }
    const TPatch* varByMsb(int p, int msb) const
    {
        return firstOf(row(p), [&](const TPatch& v) { return v.CC00 == msb; });
    }
    const TPatch* varByLsb(int p, int lsb) const
    {
        return firstOf(row(p), [&](const TPatch& v) { return v.CC32 == lsb; });
    }
    const TPatch* varByBoth(int p, int msb, int lsb) const
    {
        return firstOf(row(p), [&](const TPatch& v) { return v.CC00 == msb && v.CC32 == lsb; });
    }

    // Korg extra banks: sounds under LSB 64/65 (Pa1X also 68..71), kits under 64 (Pa1X also 68, 70).
    const std::vector<TVariations>* soundBank(int lsb) const
    {
        if (lsb == 64 || lsb == 65) return &S.MapUser;
        if (D.Member == M::Pa1X && (lsb == 68 || lsb == 69)) return &S.MapEXB1;
        if (D.Member == M::Pa1X && (lsb == 70 || lsb == 71)) return &S.MapEXB2;
        return nullptr;
    }
    const std::vector<TVariations>* kitBank(int lsb) const
    {
        if (lsb == 64) return &S.MapUser;
        if (D.Member == M::Pa1X && lsb == 68) return &S.MapEXB1;
        if (D.Member == M::Pa1X && lsb == 70) return &S.MapEXB2;
        return nullptr;
    }
    static const TPatch* bankEntry(const std::vector<TVariations>& bank, size_t i, size_t k = 0)
    {
        // Both the row and the entry are checked, so a bank that was never filled gives null
        // instead of an access past its end.
        return (i < bank.size() && k < bank[i].size()) ? &bank[i][k] : nullptr;
    }
    const TPatch* bankSound(const std::vector<TVariations>& bank, int lsb, int p) const
    {
        if (p < 0 || p > 127) return nullptr;
        // An extra bank holds two blocks of 128 sound rows, and an odd LSB selects the second: LSB
        // 65 with program 3 reads row 131, LSB 64 reads row 3. Row 256, after both blocks, holds
        // the bank's kits.
        return bankEntry(bank, size_t((lsb % 2 == 1 ? 128 : 0) + p));
    }

    // The card's kits are the last six entries of the kit list: with 20 kits, programs 0..5 give
    // entries 14..19. Kits appended after them would shift this mapping. The size test also keeps
    // the unsigned subtraction from wrapping.
    const TPatch* cardKit(int p) const
    {
        const TVariations& k = kits();
        if (p < 0 || p >= 6 || k.size() < 6) return nullptr;
        return &k[k.size() - 6 + size_t(p)];
    }
    QString cardVoice(int p, const UnknownText& t) const
    {
        return (p >= 0 && p < S.LB_SRG01.size()) ? S.LB_SRG01[p] : unknown(t);
    }

    // Yamaha: the kit or the sound a bank select names, by the name prefixes.
    const TPatch* yamahaKit(int msb, int p) const
    {
        auto prog = [&](const TPatch& k) { return kitProg(k) == p; };
        if (D.Member == M::PSR3000) {
            if (msb == 120) return lastOf(kits(), [&](const TPatch& k) { return prog(k) && isGm2(k); });
            if (msb == 126) return lastOf(kits(), [&](const TPatch& k) { return prog(k) && isSfx(k); });
            return firstOf(kits(), [&](const TPatch& k) { return prog(k) && isPlain(k); });
        }
        if (msb == 126) return lastOf(kits(), [&](const TPatch& k) { return prog(k) && isSfx(k); });
        return firstOf(kits(), [&](const TPatch& k) { return prog(k) && !isSfx(k); });
    }
    // The MSB is never compared with an entry's CC00; it selects the name prefix, while LSB and
    // program must match. An MSB without a branch of its own, such as 5, finds the same sound as
    // MSB 0.
    const TPatch* yamahaSound(int msb, int lsb, int p) const
    {
        auto bank = [&](const TPatch& v) { return v.CC32 == lsb; };
        if (msb == 64) return lastOf(row(p), [&](const TPatch& v) { return bank(v) && isSfx(v); });
        if (D.Member == M::PSR3000) {
            if (msb == 121) return lastOf(row(p), [&](const TPatch& v) { return bank(v) && isGm2(v); });
            if (msb == 8) return lastOf(row(p), [&](const TPatch& v) { return bank(v) && isMega(v); });
            return firstOf(row(p), [&](const TPatch& v) { return bank(v) && isPlain(v); });
        }
        return firstOf(row(p), [&](const TPatch& v) { return bank(v) && !isSfx(v); });
    }
    static QString userDrum(int p) { return QStringLiteral("User Drum ") + QString::number(p + 1); }

    QString doX1Unknown(int msb, int lsb, int p) const
    {
        return tr2(German, QStringLiteral("Unb.MSB="), QStringLiteral("Unk.MSB=")) + QString::number(msb) +
               QStringLiteral(",LSB=") + QString::number(lsb) + QStringLiteral(",PC=") + QString::number(p);
    }

    const GmOrderedSet& S;
    const GmOrderedDesc& D;
    const bool Auto;
    const bool German;
};

// The only bank MSBs on which Soli sounds are looked up. With any other, a variation that carries
// the same CC00 is passed over and the query takes its fallback.
bool soliBank(int msb) { return msb == 0 || (msb >= 20 && msb <= 24); }

}  // namespace

// Names the channel's current sound and, with AutoProgChange, moves an unmatched selection to one
// that the set has. WriteRepairs decides separately whether the song is touched: with it off, the
// name is already that of the fallback while the channel keeps its old values.
QString GmOrderedSet::PatchName(Song& song, int MChannel, const NameQuerySettings& s, bool& changed) const
{
    if (MChannel < 0 || MChannel > 15) return QStringLiteral("???");
    Channel c(song.MidiData[size_t(MChannel)], changed, s.WriteRepairs);
    const Query q(*this, s);
    // Channels count from 0, so index 9 is MIDI channel 10, the usual drum channel.
    const bool ch9 = MChannel == 9;
    const bool autoPC = s.AutoProgChange;
    const GmOrderedDesc& d = *Desc;

    switch (d.Member) {
    case M::GM: {
        // Both bank selects are switched off before any lookup, even if the program is valid,
        // because here a name depends on the program alone.
        if (autoPC) {
            c.switchOff(0);
            c.switchOff(32);
        }
        const int p = c.prog();
        if (ch9) {
            for (const GmKit& k : Drums)
                if (k.Patch == p) return k.Name;
            if (autoPC) c.setProgram(0);
            return Drums.empty() ? QStringLiteral("???") : Drums.front().Name;
        }
        return (p >= 0 && p < GmNames.size()) ? GmNames[p] : QStringLiteral("???");
    }

    case M::GEM:
    case M::GEMS:
    case M::GEMGMX:
    case M::HDS: {
        if (autoPC) c.switchOff(32);
        const int msb = c.msb(), p = c.prog();
        if (ch9) {
            // A kit is identified by bank MSB and program together, so the same program under
            // another MSB is a different kit.
            const TPatch* k = firstOf(q.kits(), [&](const TPatch& e) { return e.CC00 == msb && e.CC32 == p; });
            if (k) return k->Name;
            if (!autoPC) return q.unknown(d.PatchKit);
            // These two members fall back to a fixed kit, not to the first of the list. The name
            // is a literal, so it has to be kept in step with bank 15 and program 88.
            if (d.Member == M::GEM || d.Member == M::GEMS) {
                c.setCtrl(0, 15);
                c.setProgram(88);
                return QStringLiteral("DK_STN_GM2");
            }
            c.setCtrl(0, 0);
            c.setProgram(0);
            return q.firstKit(d.PatchKit);
        }
        if (const TPatch* v = q.varByMsb(p, msb)) return v->Name;
        if (!autoPC) return q.unknown(d.PatchSound);
        // Only the bank is reset; the program stays, so the fallback is the capital sound of the
        // same instrument.
        c.setCtrl(0, 0);
        return q.capital(p, d.PatchSound);
    }

    case M::X1:
    case M::SGX:
    case M::Soli:
    case M::DisCover: {
        if (autoPC && d.Member != M::DisCover) c.switchOff(32);
        // DisCover goes by the channel's drum-part value alone: channel 10 is a sound channel
        // there if that value is 0, and any other channel can be a drum part.
        const bool drum = d.Member == M::DisCover ? c.drumPart() != 0 : ch9;
        if (drum) {
            QString r;
            if (const TPatch* k = q.kitByProg(c.prog()))
                r = k->Name;
            else if (autoPC) {
                c.setProgram(0);
                r = q.firstKit(d.PatchKit);
            } else
                r = q.unknown(d.PatchKit);
            // These keyboards take their kits on bank MSB 0: the converter
            // clears the drum channel's bank select.
            if (autoPC && d.Member == M::X1) {
                c.setStoredCtrl(0, 0);
                c.silence(0);
                c.setEventValue(0, 0);
            } else if (autoPC && d.Member == M::SGX) {
                // The event is only silenced here and keeps its data byte, whereas on X1 the byte
                // is cleared as well.
                c.setStoredCtrl(0, 0);
                c.silence(0);
            }
            return r;
        }
        const int msb = c.msb(), p = c.prog();
        const TPatch* v = (d.Member != M::Soli || soliBank(msb)) ? q.varByMsb(p, msb) : nullptr;
        if (v) return v->Name;
        if (!autoPC) return q.unknown(d.PatchSound);
        c.setCtrl(0, 0);
        return q.capital(p, d.PatchSound);
    }

    case M::GM2: {
        const int msb = c.msb(), lsb = c.lsb(), p = c.prog();
        if (ch9 || msb == 120) {
            QString r;
            if (const TPatch* k = q.kitByProg(p))
                r = k->Name;
            else if (autoPC) {
                c.setProgram(0);
                r = q.firstKit(d.PatchKit);
            } else
                r = q.unknown(d.PatchKit);
            // The bank is set to 120/0 even when the kit was found, since the lookup used the
            // program only. A channel 10 that matched a kit under another bank select is therefore
            // rewritten too.
            if (autoPC) {
                c.setCtrl(0, 120);
                c.setCtrl(32, 0);
            }
            return r;
        }
        if (const TPatch* v = q.varByBoth(p, msb, lsb)) return v->Name;
        if (autoPC) {
            c.setCtrl(0, 121);
            c.setCtrl(32, 0);
            return q.capital(p, d.PatchSound);
        }
        // Reached only without the converter: MSB 0 then accepts a variation by LSB alone. With
        // the converter on, the same selection has already been moved to 121/0 and the capital
        // sound.
        if (msb == 0)
            if (const TPatch* v = q.varByLsb(p, lsb)) return v->Name;
        return q.unknown(d.PatchSound);
    }

    case M::Pa1X:
    case M::Pa80: {
        // MSB 120 makes any channel a drum channel, and channel 10 is one whatever its MSB. The
        // converter then writes the matching MSB and switches its event on before the lookup,
        // which itself uses only LSB and program.
        if (c.msb() == 120 || ch9) {
            if (autoPC) c.setCtrl(0, 120, true);
            const int lsb = c.lsb(), p = c.prog();
            if (const auto* bank = q.kitBank(lsb)) {
                // A kit bank has 64 places. Program 70, or an empty place, goes to the fallback,
                // which sets program 0 but keeps the LSB, so the channel stays in the same extra
                // bank.
                if (p >= 0 && p < 64)
                    if (const TPatch* k = Query::bankEntry(*bank, 256, size_t(p))) return k->Name;
                if (!autoPC) return q.unknown(d.PatchKit);
                c.setProgram(0);
                return q.nameOr(Query::bankEntry(*bank, 256, 0), d.PatchKit);
            }
            if (const TPatch* k = q.kitByProg(p)) return k->Name;
            if (!autoPC) return q.unknown(d.PatchKit);
            c.setCtrl(32, 0, true);
            c.setProgram(0);
            return q.firstKit(d.PatchKit);
        }
        if (autoPC) c.setCtrl(0, 121, true);
        const int lsb = c.lsb(), p = c.prog();
        // An extra bank's answer is final: an empty place gives the unknown text even with the
        // converter on, and LSB and program stay as they are.
        if (const auto* bank = q.soundBank(lsb)) return q.nameOr(q.bankSound(*bank, lsb, p), d.PatchSound);
        if (const TPatch* v = q.varByLsb(p, lsb)) return v->Name;
        if (!autoPC) return q.unknown(d.PatchSound);
        c.setCtrl(32, 0, true);
        return q.capital(p, d.PatchSound);
    }

    case M::DoX1: {
        const int msb = c.msb(), lsb = c.lsb();
        if (msb == 120 || msb == 127 || ch9) {
            // The lookup and the unknown text both use the replaced program, so a channel on
            // program 20 is searched, and if need be reported, as 16.
            const int p = doX1KitProgram(c.prog());
            // The replaced program is kept in the channel record only when the
            // converter may adapt the song.
            if (autoPC) c.setStoredProgram(int8_t(p));
            if (const TPatch* k = q.kitByProg(p)) return k->Name;
            if (!autoPC) return q.doX1Unknown(msb, lsb, p);
            c.setCtrl(0, 120);
            c.setCtrl(32, 0);
            c.setProgram(0);
            return q.firstKit(d.PatchKit);
        }
        const int p = c.prog();
        const TPatch* v = q.varByBoth(p, msb, lsb);
        // The search by LSB alone comes before the converter's fallback, so a selection with MSB 0
        // that matches this way is named without any rewrite. GM2 does it the other way round.
        if (!v && msb == 0) v = q.varByLsb(p, lsb);
        // An entry with an empty name still counts as found: its numbers are shown instead and
        // nothing is repaired.
        if (v) return v->Name.isEmpty() ? q.doX1Unknown(msb, lsb, p) : v->Name;
        if (!autoPC) return q.doX1Unknown(msb, lsb, p);
        c.setCtrl(0, 121);
        c.setCtrl(32, 0);
        return q.capital(p, d.PatchSound);
    }

    case M::G70: {
        const int msb = c.msb(), lsb = c.lsb(), p = c.prog();
        if (ch9 || c.drumPart() != 0) {
            if (lsb == 25) {
                if (const TPatch* k = q.cardKit(p)) return k->Name;
            } else if (const TPatch* k = q.kitByProg(p))
                return k->Name;
            if (!autoPC) return q.unknown(d.PatchKit);
            c.setProgram(0);
            return q.firstKit(d.PatchKit);
        }
        if (lsb == 25) {
            if (p >= 0 && p < 76 && p < LB_SRG01.size()) return LB_SRG01[p];
            if (!autoPC) return q.unknown(d.PatchSound);
            // The LSB is already 25 in this branch, so writing MSB 93 and program 0 is enough to
            // reach the first card voice.
            c.setCtrl(0, 93);
            c.setProgram(0);
            return q.cardVoice(0, d.PatchSound);
        }
        if (const TPatch* v = q.varByMsb(p, msb)) return v->Name;
        if (!autoPC) return q.unknown(d.PatchSound);
        c.setCtrl(0, 0);
        c.setCtrl(32, 4);
        return q.capital(p, d.PatchSound);
    }

    case M::MU90:
    case M::PSR8000:
    case M::PSR9000:
    case M::PSR9000Pro:
    case M::XG:
    case M::PSR3000: {
        const int msb = c.msb(), lsb = c.lsb(), p = c.prog();
        // The members differ in what makes a drum channel. MU90 and PSR8000 go by channel 10
        // alone, PSR3000 by channel 10 or a drum MSB, and the rest by MSB 126 or 127 alone, so
        // their channel 10 with MSB 0 is named as a sound.
        bool drum;
        if (d.Member == M::MU90 || d.Member == M::PSR8000)
            drum = ch9;
        else if (d.Member == M::PSR3000)
            drum = ch9 || msb == 62 || msb == 120 || msb == 126 || msb == 127;
        else
            drum = msb == 126 || msb == 127;
        if (drum) {
            // User kits are not in the tables, so the name is built from the program, counted from
            // 1: program 0 gives "User Drum 1". This has to come before yamahaKit, which would
            // search the preset kits for MSB 62.
            if (d.Member == M::PSR3000 && msb == 62) return Query::userDrum(p);
            if (const TPatch* k = q.yamahaKit(msb, p)) return k->Name;
            if (!autoPC) return q.unknown(d.PatchKit);
            c.setCtrl(0, 127);
            c.setProgram(0);
            return q.firstKit(d.PatchKit);
        }
        if (const TPatch* v = q.yamahaSound(msb, lsb, p)) return v->Name;
        if (!autoPC) return q.unknown(d.PatchSound);
        c.setCtrl(0, 0);
        c.setCtrl(32, 0);
        return q.capital(p, d.PatchSound);
    }
    }
    return QStringLiteral("???");
}

// Names a bank select and program without a channel, so nothing can be repaired. AutoProgChange
// only chooses between the capital sound and an unknown text when no variation matches.
QString GmOrderedSet::ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const
{
    const Query q(*this, s);
    const GmOrderedDesc& d = *Desc;
    const int m = Ctrl00, l = Ctrl32, p = Patch;
    const bool autoPC = s.AutoProgChange;
    auto capitalOrUnknown = [&](const UnknownText& t) { return autoPC ? q.capital(p, t) : q.unknown(t); };

    switch (d.Member) {
    case M::GM:
        return (p >= 0 && p < GmNames.size()) ? GmNames[p] : QStringLiteral("???");
    case M::GEM:
    case M::GEMS:
    case M::X1:
    case M::SGX:
    case M::DisCover:
    case M::Soli: {
        const TPatch* v = (d.Member != M::Soli || soliBank(m)) ? q.varByMsb(p, m) : nullptr;
        return v ? v->Name : capitalOrUnknown(d.ProgramChange);
    }
    case M::GEMGMX:
    case M::HDS: {
        // With a nonzero LSB the search runs from the end and leaves out entry 0, so the last of
        // several variations with the same MSB wins. If only entry 0 matches, the capital fallback
        // still returns it.
        const TPatch* v = l == 0 ? q.varByMsb(p, m)
                                 : lastOf(q.row(p), [&](const TPatch& e) { return e.CC00 == m; }, 1);
        return v ? v->Name : q.capital(p, d.PatchSound);
    }
    case M::GM2:
    case M::DoX1: {
        const TPatch* v = q.varByBoth(p, m, l);
        if (v) return v->Name;
        if (d.Member == M::DoX1 && m == 0)
            if ((v = q.varByLsb(p, l))) return v->Name;
        // The position of this line separates the two members: DoX1 has already tried the LSB
        // alone, while GM2 tries it only when the converter is off.
        if (autoPC) return q.capital(p, d.ProgramChange);
        if (d.Member == M::GM2 && m == 0)
            if ((v = q.varByLsb(p, l))) return v->Name;
        return q.unknown(d.ProgramChange);
    }
    case M::Pa1X:
    case M::Pa80: {
        if (const auto* bank = q.soundBank(l)) return q.nameOr(q.bankSound(*bank, l, p), d.ProgramChange);
        const TPatch* v = q.varByLsb(p, l);
        return v ? v->Name : capitalOrUnknown(d.ProgramChange);
    }
    case M::G70: {
        // Programs outside 0..75 are named as card voice 0, with the converter on or off.
        if (l == 25) return q.cardVoice((p >= 0 && p < 76) ? p : 0, d.ProgramChange);
        const TPatch* v = q.varByMsb(p, m);
        return v ? v->Name : capitalOrUnknown(d.ProgramChange);
    }
    case M::MU90:
    case M::PSR8000:
    case M::PSR9000:
    case M::PSR9000Pro:
    case M::XG: {
        const TPatch* v = q.yamahaSound(m, l, p);
        return v ? v->Name : capitalOrUnknown(d.ProgramChange);
    }
    case M::PSR3000: {
        if (const TPatch* v = q.yamahaSound(m, l, p)) return v->Name;
        // An unknown MegaVoice is reported as such even with the converter on; the SFX and GM2
        // texts below appear only when it is off.
        if (m == 8) return tr2(s.GermanLanguage, QStringLiteral("Unbekannter MegaVoice"), QStringLiteral("Unknown MegaVoice"));
        if (autoPC) return q.capital(p, d.ProgramChange);
        if (m == 64) return tr2(s.GermanLanguage, QStringLiteral("Unbekannter SFX-Sound"), QStringLiteral("Unknown SFX sound"));
        if (m == 121) return tr2(s.GermanLanguage, QStringLiteral("Unbekannter GM2-Sound"), QStringLiteral("Unknown GM2 sound"));
        return q.unknown(d.ProgramChange);
    }
    }
    return QStringLiteral("???");
}

// The drum counterpart of ProgramChangeName: the caller has already decided that the selection is
// a kit, so neither channel nor drum part is tested here.
QString GmOrderedSet::DrumsChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const
{
    const Query q(*this, s);
    const GmOrderedDesc& d = *Desc;
    const int m = Ctrl00, l = Ctrl32, p = Patch;
    const bool autoPC = s.AutoProgChange;
    auto firstOrUnknown = [&]() { return autoPC ? q.firstKit(d.DrumsChange) : q.unknown(d.DrumsChange); };

    switch (d.Member) {
    case M::GM:
        for (const GmKit& k : Drums)
            if (k.Patch == p) return k.Name;
        // An unknown program gets the first kit's name regardless of AutoProgChange.
        return Drums.empty() ? QStringLiteral("???") : Drums.front().Name;
    case M::GEM:
    case M::GEMS: {
        const TPatch* k = firstOf(q.kits(), [&](const TPatch& e) { return e.CC00 == m && e.CC32 == p; });
        return k ? k->Name : firstOrUnknown();
    }
    case M::GEMGMX:
    case M::HDS: {
        auto match = [&](const TPatch& e) { return e.CC00 == m && e.CC32 == p; };
        // As with the sounds, a nonzero LSB takes the last match and skips entry 0. A miss then
        // gives the first kit for both members; with LSB 0 only GEMGMX does so regardless of the
        // converter, and HDS follows the setting.
        if (l != 0) {
            const TPatch* k = lastOf(q.kits(), match, 1);
            return k ? k->Name : q.firstKit(d.PatchKit);
        }
        if (const TPatch* k = firstOf(q.kits(), match)) return k->Name;
        if (d.Member == M::GEMGMX) return q.firstKit(d.PatchKit);
        return firstOrUnknown();
    }
    case M::X1:
    case M::SGX:
    case M::Soli:
    case M::DisCover:
    case M::GM2:
    case M::DoX1:
    case M::G70: {
        if (d.Member == M::G70 && l == 25) {
            if (const TPatch* k = q.cardKit(p)) return k->Name;
            return firstOrUnknown();
        }
        // The program is matched as given: doX1KitProgram is applied in PatchName only, so DoX1
        // program 20 is searched as 20 here and not as 16.
        const TPatch* k = q.kitByProg(p);
        return k ? k->Name : firstOrUnknown();
    }
    case M::Pa1X:
    case M::Pa80: {
        if (const auto* bank = q.kitBank(l)) {
            // An empty place among programs 0..63 gives the unknown text whatever the setting.
            // Only a program outside that range can fall back to the bank's first kit, on Pa1X
            // always and on Pa80 with the converter on.
            if (p >= 0 && p < 64) return q.nameOr(Query::bankEntry(*bank, 256, size_t(p)), d.DrumsChange);
            if (d.Member == M::Pa1X || autoPC) return q.nameOr(Query::bankEntry(*bank, 256, 0), d.DrumsChange);
            return q.unknown(d.DrumsChange);
        }
        const TPatch* k = q.kitByProg(p);
        return k ? k->Name : firstOrUnknown();
    }
    case M::MU90:
    case M::PSR8000:
    case M::PSR9000:
    case M::PSR9000Pro:
    case M::XG:
    case M::PSR3000: {
        if (d.Member == M::PSR3000 && m == 62) return Query::userDrum(p);
        const TPatch* k = q.yamahaKit(m, p);
        return k ? k->Name : firstOrUnknown();
    }
    }
    return QStringLiteral("???");
}

}  // namespace vlx
