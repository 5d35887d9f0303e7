/*
 * Builds the descriptions of the Roland Sound Canvas windows and finds the names of their sounds
 * and kits. create reads the list files of each map, and fromLines sorts them into 129 entries per
 * map: 0 to 127 are the programs with their variations, 128 holds the kits. The name queries first
 * settle on a map, from the LSB, the user's default map or the highest map, and then search its
 * entry. PatchName also returns the controller values that would make the strip match the name,
 * but changes nothing itself. Maps count from 1, the vectors holding them from 0.
 */
#include "sounds/SoundCanvasSet.h"

#include "sounds/GmStructureSet.h"

#include "core/Song.h"
#include "sounds/DataPaths.h"
#include "sounds/DescRows.h"
#include "sounds/SoundLists.h"

#include <algorithm>

namespace vlx {

namespace {

ScMapButton scButton(const char* caption, const char* question)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(question)};
}

// Holds what the rows have in common; makeScRows then overrides single fields. The two shared
// buttons plus the row's own make one button per map: the SC-88 has 2 and adds none, the SC-D70
// adds 2 for its 4 maps.
SoundCanvasDesc scRow(int code, const char* cls, const char* model, int maps, std::vector<ScMapButton> own)
{
    SoundCanvasDesc d;
    d.Code = code;
    d.ClassName = QString::fromUtf8(cls);
    d.FormCaption = QStringLiteral("Roland ") + QString::fromUtf8(model);
    d.OpenerCaption = {d.FormCaption + QStringLiteral(" - Midikanal "), d.FormCaption + QStringLiteral(" - midi-channel ")};
    d.Maps = maps;
    d.Buttons = {scButton("SC-55", "Map 55"), scButton("SC-88", "Map 88")};
    for (ScMapButton& b : own) d.Buttons.push_back(std::move(b));
    d.Unknown = {QStringLiteral("Unbek. Sound"), QStringLiteral("Unknown sound")};
    // A click writes the strip at once; a kit is its map's LSB and program.
    d.Policy.WritesAtOnce = true;
    d.Policy.Sounds = MessageSet::MsbLsbProgram;
    d.Policy.Kits = MessageSet::LsbProgram;
    d.Policy.FindByName = false;
    // The strips a solo mutes fall silent at once; the SC-8820 and the
    // Sound Canvas VA leave a port that is not live to the next start, the
    // SC-8820 a VST instrument while stopped too.
    d.Policy.SoloAtOnce = true;
    return d;
}

// The SC-88, SC-88Pro and SC-880 windows: their map buttons in one row, the
// lists and buttons 20 pixels higher, a wider go-to-note button.
void oneRowWindow(SoundCanvasDesc& d)
{
    d.ClientHeight = 315;
    d.MapButtonsInOneRow = true;
    d.FirstNoteWidth = 40;
}

// Each row is finished before it is pushed, because push_back stores a copy and a later change to
// the local would not reach the list.
std::vector<SoundCanvasDesc> makeScRows()
{
    std::vector<SoundCanvasDesc> rows;
    const ScMapButton pro = scButton("SC-88Pro", "Map 88Pro");

    SoundCanvasDesc s88 = scRow(15, "TSC88Patches", "SC-88", 2, {});
    s88.HeadingsWithoutColon = true;
    s88.MapHeadingColon = false;
    oneRowWindow(s88);
    s88.EmptyCapitalClickWrites = true;
    rows.push_back(s88);

    SoundCanvasDesc p = scRow(1, "TSC88ProPatches", "SC-88Pro", 3, {pro});
    // UnknownOnMiss matters while automatic correction is off: a missing variation then reads as
    // the unknown text instead of the capital tone. KitStepsClearMsb adds MSB 0 to a kit's repair
    // when the LSB names no map.
    p.UnknownOnMiss = p.KitStepsClearMsb = true;
    p.MapHeadingColon = false;
    oneRowWindow(p);
    p.EmptyCapitalClickWrites = true;
    rows.push_back(p);

    SoundCanvasDesc s880 = scRow(2, "TSC880Patches", "SC-880", 3, {scButton("SC-880", "Map 880")});
    // ProgramNameNeedsConverter makes ProgramChangeName pass over the default map, and report
    // misses as unknown, while automatic correction is off.
    s880.UnknownOnMiss = s880.KitStepsClearMsb = s880.ProgramNameNeedsConverter = true;
    s880.MapHeadingColon = false;
    s880.KitFallbackIsChoice = true;
    oneRowWindow(s880);
    rows.push_back(s880);

    SoundCanvasDesc s8820 = scRow(3, "TSC8820Patches", "SC-8820", 4, {pro, scButton("SC-8820", "Map 8820")});
    s8820.Policy.SoloAtOnce = false;
    s8820.Policy.SoloVstWaits = true;
    s8820.AllChannelsSend = ScAllChannelsSend::LiveOrPending;
    rows.push_back(s8820);
    SoundCanvasDesc s8850 = scRow(4, "TSC8850Patches", "SC-8850", 4, {pro, scButton("SC-8850", "Map 8850")});
    s8850.HeadingsWithoutColon = true;
    s8850.MapHeadingColon = false;
    rows.push_back(s8850);

    // The model passed here is the SC-8820, so the form caption names that device; the
    // instrument's own name stands only in VstOpenerCaption.
    SoundCanvasDesc va = scRow(83, "TSCVAPatches", "SC-8820", 4, {pro, scButton("SC-8820", "Map 8820")});
    va.OpenerCaption = {QStringLiteral(" Roland SC-8820 - Midikanal "), QStringLiteral(" Roland SC-8820 - midi-channel ")};
    va.VstOpenerCaption = {QStringLiteral(" Roland Sound Canvas VA - Midikanal "),
                           QStringLiteral(" Roland Sound Canvas VA - midi-channel ")};
    va.UserMsbFallsBack = true;
    va.AllChannelsSend = ScAllChannelsSend::LiveOrPending;
    va.Unknown = {QStringLiteral("Unbek.Sound"), QStringLiteral("Unknown Sound")};
    // The instrument hears every click at once, playing or not.
    va.Policy.VstAtOnce = true;
    va.Policy.SoloAtOnce = false;
    rows.push_back(va);

    SoundCanvasDesc d70 = scRow(17, "TSCD70Patches", "SC-D70", 4, {pro, scButton("SC-D70", "Map D70")});
    d70.UnknownOnMiss = d70.KitStepsClearMsb = d70.ProgramNameNeedsConverter = true;
    d70.ButtonsOnRelease = true;
    // This window has its own width, height and list widths, so it sets the single button row
    // itself instead of calling oneRowWindow, which would give it a height of 315.
    d70.ClientWidth = 445;
    d70.ClientHeight = 320;
    d70.ListWidths = {130, 135, 150};
    d70.MapButtonsInOneRow = true;
    d70.Policy.OkWritesOriginal = true;
    d70.Policy.OkFocusedAtOpening = false;
    d70.AllChannelsSend = ScAllChannelsSend::Always;
    d70.Policy.Preview.SoundNote = 48;
    d70.Policy.Preview.KitNote = 38;
    d70.Policy.Preview.Velocity = 110;
    d70.Policy.Preview.Ms = 300;
    d70.Policy.Preview.Single = true;
    d70.Policy.Preview.GapMs = 5;
    d70.Policy.Preview.NotWhilePlaying = true;
    d70.Policy.Preview.OpensPort = true;
    rows.push_back(d70);
    return rows;
}

// A line ending in a tab would yield an empty last field, which is dropped; just one is removed,
// so other empty fields stay. At least one field remains even for an empty line, and fromLines
// relies on that when it reads the first.
QStringList scFields(const QString& line)
{
    QStringList f = line.split(u'\t');
    if (f.size() > 1 && line.endsWith(u'\t')) f.removeLast();
    return f;
}

}  // namespace

const std::vector<SoundCanvasDesc>& soundCanvasDescs()
{
    // Built once, on the first call, and never changed afterwards, so references and pointers to
    // the rows stay valid.
    static const std::vector<SoundCanvasDesc> rows = makeScRows();
    return rows;
}

const SoundCanvasDesc* soundCanvasDesc(int code) { return rowOfCode(soundCanvasDescs(), code); }

// The sixteen General MIDI families, as every GM-ordered view shows them.
const QStringList& SoundCanvasSet::categories() { return GmStructureSet::categories(); }

// File numbers start at 1, so SourceData1 fills index 0. A set is returned even if files cannot be
// read; messages then tells which sound lists failed.
std::unique_ptr<SoundCanvasSet> SoundCanvasSet::create(const SoundCanvasDesc& desc, const QString& shippedDir,
                                                       QStringList& messages)
{
    std::vector<QStringList> data(size_t(desc.Maps)), drums(size_t(desc.Maps)), sets(size_t(desc.Maps));
    for (int m = 1; m <= desc.Maps; ++m) {
        const QString n = QString::number(m);
        const QString path = builtInListPath(desc.Code, QStringLiteral("SourceData") + n, shippedDir);
        if (!readListFile(path, data[size_t(m - 1)])) messages << path + QStringLiteral(" cannot be read!");
        // A failure of the two kit files is not reported. For the kit texts, fromLines falls back
        // to the names in the sound list.
        readListFile(builtInListPath(desc.Code, QStringLiteral("SourceDrums") + n, shippedDir), drums[size_t(m - 1)]);
        readListFile(builtInListPath(desc.Code, QStringLiteral("DrumSet") + n, shippedDir), sets[size_t(m - 1)]);
    }
    return fromLines(desc, data, drums, sets);
}

std::unique_ptr<SoundCanvasSet> SoundCanvasSet::fromLines(const SoundCanvasDesc& desc,
                                                          const std::vector<QStringList>& sourceData,
                                                          const std::vector<QStringList>& sourceDrums,
                                                          const std::vector<QStringList>& drumSets)
{
    std::unique_ptr<SoundCanvasSet> set(new SoundCanvasSet(desc));
    set->Maps.resize(size_t(desc.Maps));
    set->SourceDrums.resize(size_t(desc.Maps));
    set->DrumSets.resize(size_t(desc.Maps));
    for (int m = 1; m <= desc.Maps; ++m) {
        const size_t i = size_t(m - 1);
        // The vectors may be shorter than the number of maps; what is not there stays empty.
        if (i < sourceDrums.size()) set->SourceDrums[i] = sourceDrums[i];
        if (i < drumSets.size()) set->DrumSets[i] = drumSets[i];
        // A list of another length would pair programs with the wrong lines: the map stays empty.
        if (i >= sourceData.size() || sourceData[i].size() != 129) continue;
        for (int line = 0; line < 129; ++line) {
            const QStringList f = scFields(sourceData[i][line]);
            ScVariations& entry = set->Maps[i][size_t(line)];
            // The first field has no number and is stored whole under 0. So every entry of a
            // filled map starts with its capital tone, or with kit 0, and capital and the kit
            // queries can fall back on index 0.
            entry.push_back(ScPatch{0, m, f[0]});
            for (int k = 1; k < f.size(); ++k) {
                // Only the first blank separates, so names may contain blanks. A field with a
                // number alone is kept with an empty name.
                const qsizetype b = f[k].indexOf(u' ');
                bool ok = false;
                const int n = (b < 0 ? f[k] : f[k].left(b)).toInt(&ok);
                if (!ok || n < 0 || n > 127) continue;  // a damaged field is left out, not read as 0
                entry.push_back(ScPatch{n, m, b < 0 ? QString() : f[k].mid(b + 1)});
            }
        }
    }
    // A kit text list of another length than the kit row would name the wrong kits: the row's names serve.
    for (int m = 1; m <= desc.Maps; ++m) {
        // After this loop SourceDrums has exactly one text per kit in each map, so an index found
        // in the kit entry fits both lists. For a map that stayed empty both are empty.
        const size_t i = size_t(m - 1);
        const ScVariations& kits = set->Maps[i][128];
        if (set->SourceDrums[i].size() != qsizetype(kits.size())) {
            set->SourceDrums[i].clear();
            for (const ScPatch& k : kits) set->SourceDrums[i] << k.Name;
        }
    }
    return set;
}

// The result is always a valid map. With 4 maps, 2 gives 2, while 0, 4 and 9 give 4; 200 turns
// negative as a signed byte and gives 4 as well.
int SoundCanvasSet::mapForLsb(int lsb) const
{
    const int l = int8_t(lsb);
    return l >= 1 && l < Desc->Maps ? l : Desc->Maps;
}

// An index outside the lower maps means the highest one: with 4 maps, 3 gives 3, but 0 and 7 give
// 4. The result can therefore be passed to map without a check.
int SoundCanvasSet::defaultMap(const ScDefaultMap& d) const
{
    const int n = Desc->Maps;
    if (n == 2) return d.Index == 1 ? 1 : 2;
    if (d.Index >= 1 && d.Index < n) return d.Index;
    return n;
}

// Returns the position within the program's entry, not the variation number, or -1 for a miss or
// an argument out of range. If a number is listed twice, the first one wins.
int SoundCanvasSet::findVariation(int m, int program, int msb) const
{
    if (m < 1 || m > Desc->Maps || program < 0 || program > 127) return -1;
    const ScVariations& e = map(m)[size_t(program)];
    // Stored numbers lie between 0 and 127, so an msb of 128 to 255, negative as a signed byte,
    // matches nothing.
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].CC00 == int8_t(msb)) return int(i);
    return -1;
}

int SoundCanvasSet::findKit(int m, int program) const
{
    if (m < 1 || m > Desc->Maps) return -1;
    const ScVariations& k = map(m)[128];
    for (size_t i = 0; i < k.size(); ++i)
        if (k[i].CC00 == int8_t(program)) return int(i);
    return -1;
}

std::vector<OfferedKit> SoundCanvasSet::offeredKits() const
{
    std::vector<OfferedKit> out;
    // Kits come map by map in list order. The same program may turn up under several maps, and the
    // map number tells those kits apart.
    for (int m = 1; m <= Desc->Maps; ++m)
        for (const ScPatch& k : map(m)[128]) out.push_back({-1, m, int(k.CC00)});
    return out;
}

// Gives an empty text for arguments out of range and for a map whose list was not accepted.
QString SoundCanvasSet::capital(int m, int p) const
{
    if (m < 1 || m > Desc->Maps || p < 0 || p > 127) return QString();
    const ScVariations& e = map(m)[size_t(p)];
    return e.empty() ? QString() : e[0].Name;
}

// Kits and sounds go through the same three cases: the LSB names a map, the default map applies,
// or the highest map serves. The default map counts only while automatic correction is on. Repair
// fields are filled just where the strip's values differ from what the returned name stands for or
// the LSB has to be settled.
ScPatchAnswer SoundCanvasSet::PatchName(const Song& song, int strip, const NameQuerySettings& s,
                                        const ScDefaultMap& dm) const
{
    ScPatchAnswer a;
    a.Repair.Strip = strip;
    a.Repair.OnlyWithEvents = true;
    if (strip < 0 || strip > 15) return a;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    const int msb = int8_t(d.CtrlArray[0].CtrlValue), lsb = int8_t(d.CtrlArray[32].CtrlValue);
    const int p = d.Patch;
    const bool autoOn = s.AutoProgChange;
    const QString unknown = Desc->Unknown.pick(s.GermanLanguage);

    // On a miss the first kit's name is returned, so hit is needed to tell the two cases apart.
    // The map is not range-checked before its kits are read, so m must be a valid map number.
    auto kitName = [this](int m, int program, bool& hit) {
        const int k = findKit(m, program);
        hit = k >= 0;
        const ScVariations& kits = map(m)[128];
        if (kits.empty()) return QString();
        return kits[size_t(std::max(k, 0))].Name;
    };

    if (d.DrumPart != 0) {
        bool hit = false;
        if (namesMap(lsb)) {
            a.Name = kitName(lsb, p, hit);
            // Program 0 agrees with the name just returned, as the first kit is always stored
            // under 0.
            if (!hit && autoOn) a.Repair.Program = 0;
        } else if (autoOn && dm.On) {
            // Say the default map is 2 and the kit is not in it: the name is map 2's first kit,
            // and the repair asks for program 0 and LSB 2. The LSB is set on a hit too, because
            // the strip named no map.
            const int D = defaultMap(dm);
            a.Name = kitName(D, p, hit);
            if (!hit) a.Repair.Program = 0;
            a.Repair.Lsb = D;
            if (Desc->KitStepsClearMsb) a.Repair.Msb = 0;
        } else {
            a.Name = kitName(Desc->Maps, p, hit);
            if (!hit && autoOn) a.Repair.Program = 0;
            if (autoOn) {
                // 0 is no map number; mapForLsb reads it as the highest map, the one this name
                // came from.
                a.Repair.Lsb = 0;
                if (Desc->KitStepsClearMsb) a.Repair.Msb = 0;
            }
        }
        return a;
    }
    // Only sounds need this check, as the program is used as an index below. A kit's program is
    // merely searched for and simply misses.
    if (p < 0 || p > 127) {
        a.Name = unknown;
        return a;
    }
    if (namesMap(lsb)) {
        const int i = findVariation(lsb, p, msb);
        if (i >= 0) {
            a.Name = map(lsb)[size_t(p)][size_t(i)].Name;
        } else if (Desc->UserMsbFallsBack && lsb >= 3 && (msb == 64 || msb == 65)) {
            // The user variations of the upper maps read as the older maps' capital tones.
            const int to = msb == 64 ? 2 : 1;
            // This repair is made even with automatic correction off. LSB 4 with MSB 64 becomes
            // LSB 2 and MSB 0, named by map 2's capital tone; MSB 65 leads to map 1 in the same
            // way.
            a.Repair.Msb = 0;
            a.Repair.Lsb = to;
            a.Name = capital(to, p);
        } else if (autoOn) {
            // The capital tone is variation 0, so clearing the MSB makes the strip match the name;
            // the LSB already names the map and stays.
            a.Repair.Msb = 0;
            a.Name = capital(lsb, p);
        } else {
            // With correction off nothing is repaired, so the row decides whether a miss is
            // admitted as unknown or named after the capital tone.
            const bool unk = Desc->UnknownOnMiss || (Desc->UserMsbFallsBack && lsb >= 3);
            a.Name = unk ? unknown : capital(lsb, p);
        }
        return a;
    }
    if (autoOn && dm.On) {
        const int D = defaultMap(dm);
        const int i = findVariation(D, p, msb);
        if (i >= 0) {
            a.Name = map(D)[size_t(p)][size_t(i)].Name;
        } else {
            a.Repair.Msb = 0;
            a.Name = capital(D, p);
        }
        // Set on a hit and on a miss alike, since the strip's own LSB does not lead to this map.
        a.Repair.Lsb = D;
        return a;
    }
    const int N = Desc->Maps;
    const int i = findVariation(N, p, msb);
    if (i >= 0) {
        a.Name = map(N)[size_t(p)][size_t(i)].Name;
    } else if (autoOn) {
        a.Repair.Msb = 0;
        a.Name = capital(N, p);
    } else {
        a.Name = Desc->UnknownOnMiss ? unknown : capital(N, p);
    }
    if (autoOn) a.Repair.Lsb = 0;
    return a;
}

// Names a program change by its own three values, without any repair. Patch is a signed byte, so
// the check for negative values is enough to keep the index within 0 to 127.
QString SoundCanvasSet::ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s,
                                          const ScDefaultMap& dm) const
{
    if (Patch < 0) return Desc->Unknown.pick(s.GermanLanguage);
    int m = Desc->Maps;
    // Take the SC-880 with correction off and an LSB that names no map: even with a default map
    // switched on, map 3 is searched, and a miss gives the unknown text.
    bool missUnknown = Desc->ProgramNameNeedsConverter && !s.AutoProgChange;
    if (namesMap(Ctrl32)) {
        m = Ctrl32;
    } else if (dm.On && (!Desc->ProgramNameNeedsConverter || s.AutoProgChange)) {
        m = defaultMap(dm);
        missUnknown = false;
    }
    const int i = findVariation(m, Patch, Ctrl00);
    if (i >= 0) return map(m)[size_t(Patch)][size_t(i)].Name;
    return missUnknown ? Desc->Unknown.pick(s.GermanLanguage) : capital(m, Patch);
}

// The first value is ignored because kits do not depend on the MSB. An unlisted program gets the
// first kit's name, and a map without kits gives an empty text.
QString SoundCanvasSet::DrumsChangeName(int8_t, int8_t Ctrl32, int8_t Patch, const ScDefaultMap& dm) const
{
    const int m = namesMap(Ctrl32) ? int(Ctrl32) : dm.On ? defaultMap(dm) : Desc->Maps;
    const ScVariations& kits = map(m)[128];
    if (kits.empty()) return QString();
    return kits[size_t(std::max(findKit(m, Patch), 0))].Name;
}

// "DrumSet2" gives the second map's list. Other names, a missing number or a map out of range give
// null. The list belongs to this set, so the pointer must not outlive it.
const QStringList* SoundCanvasSet::kitList(const QString& name) const
{
    static const QString prefix = QStringLiteral("DrumSet");
    if (!name.startsWith(prefix)) return nullptr;
    bool ok = false;
    const int m = name.mid(prefix.size()).toInt(&ok);
    if (!ok || m < 1 || m > Desc->Maps) return nullptr;
    return &DrumSets[size_t(m - 1)];
}

}  // namespace vlx
