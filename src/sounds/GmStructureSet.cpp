/*
 * Turns the text lists of a General MIDI ordered sound set into lookup tables and answers which
 * sound or kit a strip's bank select and program name. A static table of rows describes the sets;
 * create reads the lists of one row and fromLines fills Map, Banks, Kits and MegaVoices, which the
 * lookups then search without changing them. PatchName reads a strip of a const song, goes through
 * isDrumStrip and then findKit or findSound, and returns a name with a proposed repair. The song
 * stays as it is until a caller hands that repair to ApplyGmStripWrite.
 */
#include "sounds/GmStructureSet.h"

#include "core/EventSwitch.h"
#include "core/Song.h"
#include "sounds/DataPaths.h"
#include "sounds/DescRows.h"
#include "sounds/SoundLists.h"

#include <algorithm>

namespace vlx {

namespace {

const QString kSfx = QStringLiteral("SFX");
const QString kGm2 = QStringLiteral("GM2");
const QString kMega = QStringLiteral("MegaVoice");

// The fields of a source line; a TAB at the very end starts no further field.
QStringList sourceFields(const QString& line)
{
    // Splitting an empty line still gives one empty field, so callers may read f[0] unchecked. One
    // closing TAB is dropped and no more: two at the end leave one empty field behind.
    QStringList f = line.split(u'\t');
    if (f.size() > 1 && line.endsWith(u'\t')) f.removeLast();
    return f;
}

// "n name": the number before the first blank and the text after it.
bool numberedField(const QString& field, int& n, QString& name)
{
    const qsizetype b = field.indexOf(u' ');
    bool ok = false;
    // Without a blank the whole field must be the number and the name comes back empty: "5 SFX
    // Rain" gives 5 and "SFX Rain", "5" gives 5 and no name. On false the name is untouched, but n
    // may already hold a refused value such as 200.
    n = (b < 0 ? field : field.left(b)).toInt(&ok);
    if (!ok || n < 0 || n > 127) return false;
    name = b < 0 ? QString() : field.mid(b + 1);
    return true;
}

// The bank select MSB the name's prefix gives, in a voice row or in the kit row.
int prefixMsb(const QString& name, bool kit)
{
    // The test is case-sensitive and looks at the start of the name. "SFX Rain" gives 64 in a
    // voice row and 126 in the kit row; a name without one of the prefixes gives 0 for a voice and
    // 127 for a kit.
    if (name.startsWith(kSfx)) return kit ? 126 : 64;
    if (name.startsWith(kGm2)) return kit ? 120 : 121;
    if (name.startsWith(kMega)) return kit ? 127 : 8;
    return kit ? 127 : 0;
}

GmStructureDesc bankedRow(int code, const char* cls, const char* capDe, const char* capEn, const char* prefixDe,
                          const char* prefixEn, const char* kitDe, const char* kitEn, std::vector<int> banks,
                          GmBankByte byte, const char* setting)
{
    GmStructureDesc d;
    d.Code = code;
    d.ClassName = QString::fromUtf8(cls);
    d.CaptionDe = QString::fromUtf8(capDe);
    d.CaptionEn = QString::fromUtf8(capEn);
    d.SoundPrefixDe = QString::fromUtf8(prefixDe);
    d.SoundPrefixEn = QString::fromUtf8(prefixEn);
    d.KitCaptionDe = QString::fromUtf8(kitDe);
    d.KitCaptionEn = QString::fromUtf8(kitEn);
    d.Form = GmSourceForm::BankColumns;
    d.Banks = std::move(banks);
    d.BankByte = byte;
    d.ViewSetting = QString::fromUtf8(setting);
    d.UnknownSound = {QStringLiteral("Unbek. Sound"), QStringLiteral("Unknown sound")};
    d.UnknownKit = {QStringLiteral("Unbek. Drumkit"), QStringLiteral("Unknown Drumkit")};
    // The byte that carries no bank is the one the converter neutralises: with banks on the LSB
    // the MSB goes to 0, with banks on the MSB the LSB event is switched off.
    d.EveryCall = byte == GmBankByte::Lsb ? GmEveryCall::Msb0 : GmEveryCall::LsbOff;
    // Every kit is heard with its bank select, so the drum editors hear the kit the strip gets.
    d.Policy.Kits = MessageSet::MsbLsbProgram;
    d.Policy.Sounds = MessageSet::MsbLsbProgram;
    d.Policy.SoloAtOnce = true;
    d.Policy.KeyReleaseChooses = false;
    return d;
}

std::vector<GmStructureDesc> makeRows()
{
    std::vector<GmStructureDesc> rows;

    GmStructureDesc tyros;
    tyros.Code = 9;
    tyros.ClassName = QStringLiteral("TTyrosPatches");
    tyros.CaptionDe = tyros.CaptionEn = QStringLiteral("Yamaha Tyros");
    tyros.SoundPrefixDe = QStringLiteral("Yamaha Tyros - Midikanal ");
    tyros.SoundPrefixEn = QStringLiteral("Yamaha Tyros - midi-channel ");
    // With prefixed fields the bank comes from the name, so Banks stays empty, bank() finds
    // nothing for this set, and EveryCall stays Nothing: no byte is cleared before a lookup.
    tyros.Form = GmSourceForm::PrefixFields;
    tyros.Drums = GmDrumTest::Strip10OrKitMsb;
    tyros.HasMegaVoices = true;
    tyros.UnknownSound = tyros.UnknownKit = {QStringLiteral("Unbekannt"), QStringLiteral("Unknown")};
    tyros.Policy.SoloAtOnce = true;
    tyros.Policy.KeyReleaseChooses = false;
    rows.push_back(tyros);

    GmStructureDesc i30 = bankedRow(24, "TI30Patches", "Korg i30", "Korg i30 sound set", "Korg i30 Soundset - Midikanal ",
                                    "Korg i30 sound set - midi-channel ", "Korg i30 Soundset - Drumkits",
                                    "Korg i30 sound set - drum kits", {1, 2, 3}, GmBankByte::Lsb, "Korgi30GMStructure");
    // KitLsb and the drum test belong together: a kit is sent with LSB 4, and LSB 4 is what makes
    // a strip other than the tenth count as a drum strip afterwards.
    i30.KitLsb = 4;
    i30.Drums = GmDrumTest::Strip10OrLsb4;
    i30.UnknownKit = {QStringLiteral("Unbek. Drumkit"), QStringLiteral("Unknown drumset")};
    i30.KitNamesList = QStringLiteral("KitNames");
    i30.BankFallbackAlways = {1, 2, 3};
    i30.Policy.WritesAtOnce = false;
    i30.Look.RevoicerX = 8;
    rows.push_back(i30);

    GmStructureDesc am16 = bankedRow(23, "TLimexAlpinMaster16Patches", "Limex ALPIN MASTER Soundset",
                                     "Limex Alpinmaster sound set", "Limex ALPIN MASTER 16 - Midikanal ",
                                     "Limex ALPIN MASTER 16 - midi-channel ", "Limex ALPIN MASTER 16 - Midikanal 10",
                                     "Limex ALPIN MASTER 16 - midi-channel 10", {4, 8, 12}, GmBankByte::Msb,
                                     "LimexGMStructure");
    am16.BankFallbackAlways = {12};
    am16.Look.RadiosOnRelease = true;
    am16.Policy.WritesAtOnce = false;
    rows.push_back(am16);

    GmStructureDesc am32 = bankedRow(29, "TLimexAlpinMaster32Patches", "Limex ALPIN MASTER 32 Soundset",
                                     "Limex ALPIN MASTER 32 sound set", "Limex ALPIN MASTER 32 Soundset - Midikanal ",
                                     "Limex ALPIN MASTER 32 sound set - midi-channel ",
                                     "Limex ALPIN MASTER 32 Soundset - Midikanal 10",
                                     "Limex ALPIN MASTER 32 sound set - midi-channel 10", {3, 4, 5, 26, 27},
                                     GmBankByte::Msb, "AM32GMStructure");
    am32.NoneColumn = QStringLiteral("xxx");
    am32.StructureFallbackRecordOnly = true;
    am32.Policy.WritesAtOnce = false;
    // Six bank radios from x 160; the solo box lower, Cancel two pixels right, hand cursors.
    am32.Look.BankX = {160, 205, 240, 275, 310, 350};
    am32.Look.BankW = {45, 35, 35, 35, 40, 40};
    am32.Look.SoloY = 30;
    am32.Look.CancelX = 222;
    am32.Look.HandCursor = true;
    rows.push_back(am32);

    GmStructureDesc alpha = bankedRow(27, "TAlphaPatches", "Soli GM ALPHA Soundset", "Soli GM ALPHA sound set",
                                      "Soli GM ALPHA Soundset - Midikanal ", "Soli GM ALPHA sound set - midi-channel ",
                                      "Soli GM ALPHA Soundset - Midikanal 10",
                                      "Soli GM ALPHA sound set - midi-channel 10", {3, 4, 5, 26, 27}, GmBankByte::Msb,
                                      "AlphaGMStructure");
    alpha.NoneColumn = QStringLiteral("xxx");
    alpha.SwitchHidden = true;
    alpha.Look.BankX = {160, 205, 240, 275, 310, 350};
    alpha.Look.BankW = {45, 35, 35, 35, 40, 40};
    alpha.Look.SoloY = 25;
    rows.push_back(alpha);
    return rows;
}

}  // namespace

const std::vector<GmStructureDesc>& gmStructureDescs()
{
    // Built once, on the first call, and kept to the end of the program: a GmStructureSet stores a
    // pointer to its row, so the rows must not move or go away.
    static const std::vector<GmStructureDesc> rows = makeRows();
    return rows;
}

const GmStructureDesc* gmStructureDesc(int code) { return rowOfCode(gmStructureDescs(), code); }

const QStringList& GmStructureSet::categories()
{
    static const QStringList c{"Piano", "Chromatic Perc.", "Organ", "Guitar", "Bass", "Strings",
                               "Ensemble", "Brass", "Reed", "Pipe", "Synth lead", "Synth Pad",
                               "Synth SFX", "Ethnic", "Percussive", "SFX"};
    return c;
}

std::unique_ptr<GmStructureSet> GmStructureSet::create(const GmStructureDesc& desc, const QString& shippedDir,
                                                       QStringList& messages)
{
    QStringList source, drums, names;
    const QString path = builtInListPath(desc.Code, QStringLiteral("SourceData"), shippedDir);
    // An unreadable source list is reported; the drum and kit name lists are read without a
    // message. In each case fromLines still builds a set, so the result is not null.
    if (!readListFile(path, source)) messages << path + QStringLiteral(" cannot be read!");
    readListFile(builtInListPath(desc.Code, QStringLiteral("DrumSet"), shippedDir), drums);
    if (!desc.KitNamesList.isEmpty()) readListFile(builtInListPath(desc.Code, desc.KitNamesList, shippedDir), names);
    return fromLines(desc, source, drums, names);
}

std::unique_ptr<GmStructureSet> GmStructureSet::fromLines(const GmStructureDesc& desc, const QStringList& source,
                                                          const QStringList& drumSet, const QStringList& kitNames)
{
    // The constructor is private, so std::make_unique cannot reach it. The set keeps the address
    // of desc, which therefore has to outlive it.
    std::unique_ptr<GmStructureSet> set(new GmStructureSet(desc));
    set->DrumSet = drumSet;
    // Made before the table is checked, so Banks has one entry per bank of the row, in the same
    // order, even when the table is refused.
    for (int b : desc.Banks) set->Banks.push_back(GmBank{b, {}});
    // Only a whole table is read: rows and kits belong together by their line numbers.
    if (source.size() != 129) return set;
    const bool prefix = desc.Form == GmSourceForm::PrefixFields;
    for (int p = 0; p < 128; ++p) {
        const QStringList f = sourceFields(source[p]);
        std::vector<GmEntry>& row = set->Map[size_t(p)];
        // The capital tone goes in first under bank 0 / 0; the name queries rely on entry 0 as
        // their fallback.
        row.push_back(GmEntry{0, 0, p, f[0]});
        if (prefix) {
            for (int k = 1; k < f.size() && k < 256; ++k) {
                int lsb = 0;
                QString name;
                // A field without a usable number is passed over and the rest of the line still
                // counts. "3 MegaVoice Nylon" is stored as MSB 8, LSB 3, and copied to MegaVoices
                // as well.
                if (!numberedField(f[k], lsb, name)) continue;
                const int msb = prefixMsb(name, false);
                row.push_back(GmEntry{msb, lsb, p, name});
                if (msb == 8) set->MegaVoices.push_back(GmEntry{8, lsb, p, name});
            }
            continue;
        }
        // A line without a column per bank gives its capital tone alone.
        if (f.size() != qsizetype(desc.Banks.size()) + 1) continue;
        // Field 0 is the capital tone, so bank j is in field j + 1. With banks 1, 2, 3 on the LSB,
        // text in the third field of program 5 becomes MSB 0, LSB 2, program 5.
        for (size_t j = 0; j < desc.Banks.size(); ++j) {
            const QString& col = f[qsizetype(j) + 1];
            if (col == desc.NoneColumn || col.trimmed().isEmpty()) continue;
            const int bank = desc.Banks[j];
            const bool msb = desc.BankByte == GmBankByte::Msb;
            row.push_back(GmEntry{msb ? bank : 0, msb ? 0 : bank, p, col.trimmed()});
            set->Banks[j].Sounds.push_back(GmBankSound{col, p});
        }
    }
    // The first kit needs no number: it takes its whole field as the name and program 0. Later
    // fields read like "8 Room", giving program 8, and are dropped when the number fails.
    const QStringList k = sourceFields(source[128]);
    for (int i = 0; i < k.size(); ++i) {
        int program = 0;
        QString name = k[i];
        if (i > 0 && !numberedField(k[i], program, name)) continue;
        if (prefix) set->Kits.push_back(GmEntry{prefixMsb(name, true), 0, program, name});
        else set->Kits.push_back(GmEntry{desc.KitMsb, desc.KitLsb, program, name});
    }
    for (const GmEntry& e : set->Kits) set->KitTexts << e.Name;
    // The separate texts replace the names from the kit row only when there is one for each kit,
    // so that text i still stands for kit i.
    if (kitNames.size() == set->KitTexts.size()) set->KitTexts = kitNames;
    std::stable_sort(set->MegaVoices.begin(), set->MegaVoices.end(), [](const GmEntry& a, const GmEntry& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
    return set;
}

const GmBank* GmStructureSet::bank(int number) const
{
    for (const GmBank& b : Banks)
        if (b.Number == number) return &b;
    return nullptr;
}

bool GmStructureSet::isDrumStrip(int strip, int msb, int lsb) const
{
    if (strip == 9) return true;
    switch (Desc->Drums) {
    case GmDrumTest::Strip10: return false;
    // The casts read a byte as a signed value: 255 becomes -1 and matches no bank.
    case GmDrumTest::Strip10OrLsb4: return int8_t(lsb) == 4;
    case GmDrumTest::Strip10OrKitMsb: {
        const int m = int8_t(msb);
        return m == 62 || m == 120 || m == 126 || m == 127;
    }
    }
    return false;
}

bool GmStructureSet::isDrumStrip(const Song& song, int strip) const
{
    if (strip < 0 || strip > 15) return false;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    return isDrumStrip(strip, d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue);
}

int GmStructureSet::findSound(int msb, int lsb, int program) const
{
    // A program of 255 becomes -1 after the cast and is turned away before it can index Map.
    const int p = int8_t(program), m = int8_t(msb), l = int8_t(lsb);
    if (p < 0) return -1;
    const std::vector<GmEntry>& row = Map[size_t(p)];
    const int n = int(row.size());
    if (Desc->Form == GmSourceForm::PrefixFields) {
        // The prefixed banks are searched from the end, the plain voices from the capital tone on;
        // a plain lookup compares the LSB alone.
        if (m == 8 || m == 64 || m == 121) {
            // Where two entries share MSB and LSB, the one further right in the source line wins.
            for (int i = n - 1; i >= 0; --i)
                if (row[size_t(i)].Msb == m && row[size_t(i)].Lsb == l) return i;
            return -1;
        }
        if (m == 63) return -1;
        // An MSB not handled above lands here and its value is ignored: MSB 5 with LSB 3 finds the
        // plain voice on LSB 3. The capital tone has LSB 0 and comes first, so LSB 0 gives index
        // 0.
        for (int i = 0; i < n; ++i)
            if (row[size_t(i)].Msb == 0 && row[size_t(i)].Lsb == l) return i;
        return -1;
    }
    // Only the byte that carries the banks is compared. The capital tone holds 0 in both, so a 0
    // there gives index 0, whatever the other byte says.
    const bool byMsb = Desc->BankByte == GmBankByte::Msb;
    for (int i = 0; i < n; ++i)
        if ((byMsb ? row[size_t(i)].Msb : row[size_t(i)].Lsb) == (byMsb ? m : l)) return i;
    return -1;
}

std::vector<OfferedKit> GmStructureSet::offeredKits() const
{
    std::vector<OfferedKit> out;
    for (const GmEntry& k : Kits) out.push_back({k.Msb, k.Lsb, k.Program});
    return out;
}

int GmStructureSet::findKit(int msb, int /*lsb*/, int program) const
{
    const int p = int8_t(program), m = int8_t(msb);
    const int n = int(Kits.size());
    if (Desc->Form == GmSourceForm::PrefixFields) {
        if (m == 62) return -1;
        if (m == 120 || m == 126) {
            for (int i = n - 1; i >= 0; --i)
                if (Kits[size_t(i)].Msb == m && Kits[size_t(i)].Program == p) return i;
            return -1;
        }
        // Every MSB other than 62, 120 and 126 searches the kits stored under 127, so a tenth
        // strip that still has MSB 0 finds them too.
        for (int i = 0; i < n; ++i)
            if (Kits[size_t(i)].Msb == 127 && Kits[size_t(i)].Program == p) return i;
        return -1;
    }
    // All kits of such a set carry the same KitMsb and KitLsb, so the program alone tells them
    // apart.
    for (int i = 0; i < n; ++i)
        if (Kits[size_t(i)].Program == p) return i;
    return -1;
}

QString GmStructureSet::ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const
{
    if (Patch < 0) return unknown(Desc->UnknownSound, s.GermanLanguage);
    if (Desc->Form == GmSourceForm::PrefixFields && Ctrl00 == 63)
        return QStringLiteral("User Sound ") + QString::number(Patch + 1);
    const int i = findSound(Ctrl00, Ctrl32, Patch);
    if (i >= 0) return Map[size_t(Patch)][size_t(i)].Name;
    // With the converter on, the capital tone's name stands in for a missing variation. Unlike
    // PatchName, this query returns no repair.
    if (s.AutoProgChange && !Map[size_t(Patch)].empty()) return Map[size_t(Patch)][0].Name;
    return unknown(Desc->UnknownSound, s.GermanLanguage);
}

QString GmStructureSet::DrumsChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const
{
    if (Desc->Form == GmSourceForm::PrefixFields && Ctrl00 == 62)
        return QStringLiteral("User Drum ") + QString::number(Patch + 1);
    const int i = findKit(Ctrl00, Ctrl32, Patch);
    if (i >= 0) return Kits[size_t(i)].Name;
    if (s.AutoProgChange && !Kits.empty()) return Kits[0].Name;
    return unknown(Desc->UnknownKit, s.GermanLanguage);
}

GmPatchAnswer GmStructureSet::PatchName(const Song& song, int strip, const NameQuerySettings& s) const
{
    GmPatchAnswer a;
    a.Repair.Strip = strip;
    if (strip < 0 || strip > 15) return a;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    int msb = d.CtrlArray[0].CtrlValue, lsb = d.CtrlArray[32].CtrlValue;
    const int program = d.Patch;
    if (s.AutoProgChange) {
        // The sets' banks live on one byte; the converter clears the other before every lookup.
        if (Desc->EveryCall == GmEveryCall::Msb0) {
            // Put into the repair and into the local copy alike, so the lookup below already sees
            // the strip as it will be after the write. The repair is asked for even if the byte is
            // 0 already.
            a.Repair.Msb = 0;
            msb = 0;
        } else if (Desc->EveryCall == GmEveryCall::LsbOff && d.CtrlArray[32].CtrlEvent) {
            a.Repair.LsbOff = true;
            lsb = 0;
        }
    }
    const bool prefix = Desc->Form == GmSourceForm::PrefixFields;
    if (isDrumStrip(strip, msb, lsb)) {
        // User drums have to be caught before findKit, which answers -1 for MSB 62 and would let
        // the converter replace them by the first kit.
        if (prefix && int8_t(msb) == 62) {
            a.Name = DrumsChangeName(int8_t(msb), int8_t(lsb), int8_t(program), {false, s.GermanLanguage});
            return a;
        }
        const int k = findKit(msb, lsb, program);
        if (k >= 0) {
            a.Name = Kits[size_t(k)].Name;
        } else if (s.AutoProgChange && !Kits.empty()) {
            // The repair moves the strip to the first kit, which has program 0. On a set with
            // KitLsb 4, a strip on LSB 4 whose program has no kit gets MSB 0 from the step above,
            // then LSB 4 and program 0.
            if (prefix) a.Repair.Msb = 127;
            else if (Desc->BankByte == GmBankByte::Lsb) a.Repair.Lsb = Desc->KitLsb;
            else a.Repair.Msb = Desc->KitMsb;
            a.Repair.Program = 0;
            a.Name = Kits[0].Name;
        } else {
            a.Name = unknown(Desc->UnknownKit, s.GermanLanguage);
        }
        return a;
    }
    // Map cannot be indexed with a negative program. A bank repair noted above still goes back to
    // the caller.
    if (program < 0) {
        a.Name = unknown(Desc->UnknownSound, s.GermanLanguage);
        return a;
    }
    if (prefix && int8_t(msb) == 63) {
        a.Name = QStringLiteral("User Sound ") + QString::number(program + 1);
        return a;
    }
    const int i = findSound(msb, lsb, program);
    if (i >= 0) {
        a.Name = Map[size_t(program)][size_t(i)].Name;
    } else if (s.AutoProgChange && !Map[size_t(program)].empty()) {
        // The program stays and the bank goes back to the capital tone. Sets with banks on the LSB
        // skip the MSB here because their step before the lookup has already asked for 0.
        if (prefix || Desc->BankByte == GmBankByte::Msb) a.Repair.Msb = 0;
        a.Repair.Lsb = 0;
        a.Name = Map[size_t(program)][0].Name;
    } else {
        a.Name = unknown(Desc->UnknownSound, s.GermanLanguage);
    }
    return a;
}

const QStringList* GmStructureSet::kitList(const QString& name) const
{
    return name == QLatin1String("DrumSet") ? &DrumSet : nullptr;
}

bool ApplyGmStripWrite(Song& song, const GmStripWrite& w)
{
    if (w.Strip < 0 || w.Strip > 15 || w.empty()) return false;
    TMidiChannelData& d = song.MidiData[size_t(w.Strip)];
    bool changed = false;
    auto store = [&changed](auto& field, auto v) {
        // Writing a value that is already there does not count as a change, so the result tells
        // whether the song differs afterwards.
        if (field != v) {
            field = v;
            changed = true;
        }
    };
    auto bank = [&](int cc, int v) {
        TCtrlEntry& e = d.CtrlArray[size_t(cc)];
        if (w.OnlyWithEvents && !e.CtrlEvent) return;
        store(e.CtrlValue, uint8_t(v));
        if (PtrMidiEvent ev = e.CtrlEvent) store(ev->Value[1], uint8_t(v));
    };
    if (w.Msb) bank(0, *w.Msb);
    // Handled before Lsb, so a write that asks for both ends with the value of Lsb in the kept
    // entry and the event. Without an LSB event nothing is switched off here and the kept value
    // remains.
    if (w.LsbOff) {
        if (PtrMidiEvent ev = d.CtrlArray[32].CtrlEvent) {
            store(ev->Value[1], uint8_t(0));
            if (SetChannelEventOn(ev, false, 0)) changed = true;
            store(d.CtrlArray[32].CtrlValue, uint8_t(0));
        }
    }
    if (w.Lsb) bank(32, *w.Lsb);
    if (w.Program && (d.PatchEvent || !w.OnlyWithEvents)) {
        store(d.Patch, int8_t(*w.Program));
        if (PtrMidiEvent ev = d.PatchEvent) store(ev->Value[0], uint8_t(*w.Program));
    }
    return changed;
}

}  // namespace vlx
