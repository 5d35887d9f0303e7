/*
 * Loads sound sets on demand and answers name and kit questions by sound set code. Five arrays,
 * one per kind of set, are indexed by the code browserCodeFor gives; createSoundSet fills a slot
 * in one of them, and the queries try the arrays in turn, so it has to run first. PatchName may
 * also correct the strip's bank or program in the song, and such writes are announced through the
 * EditSong or OnSongChanged hooks. While the Answering flag is set, a query works on a private
 * copy of a strip and its writes are not announced.
 */
#include "sounds/SoundNameProvider.h"

#include <optional>

#include "core/LaterProgramBanks.h"
#include "core/Song.h"
#include "core/SoundSets.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/NameQueries.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/BrowserDispatch.h"
#include "sounds/browser/SoundBrowser.h"

namespace vlx {

SoundNameProvider::SoundNameProvider(QString shippedDir, QString userDir)
    : Shipped(std::move(shippedDir)), User(std::move(userDir))
{
    // The data directory is used as a prefix for file names. An empty one stays empty, as adding
    // the slash would turn it into the root directory.
    if (!User.isEmpty() && !User.endsWith(u'/')) User += u'/';
}

SoundNameProvider::SoundNameProvider() : SoundNameProvider(shippedDataDir(), userDataDir()) {}

SoundNameProvider::~SoundNameProvider() = default;

// Returns true when the code's set is already loaded or a description row for it was found, false
// when it has no browser or no row. Texts about the lists are gathered in Messages until
// takeMessages fetches them.
bool SoundNameProvider::createSoundSet(int code)
{
    const int c = browserCodeFor(code);
    // A loaded set is kept and its files are not read again, whichever array holds it. Codes that
    // share a browser code share the set.
    if (Sets[size_t(c)] || ListSets[size_t(c)] || GroupedSets[size_t(c)] || StructureSets[size_t(c)] ||
        CanvasSets[size_t(c)])
        return true;
    // The lists of the browser the code table's family names; a family
    // without a browser of its own has none.
    // The Yamaha arrangers name their sounds from their own rows, whichever
    // browser their strips open.
    if (const GroupedSetDesc* row = yamahaArrangerSetDesc(c)) {
        GroupedSets[size_t(c)] = GroupedSet::create(*row, Shipped, User, german(), Grouped, Messages);
        return true;
    }
    const BrowserRoute route = browserRoute(c);
    if (route.Missing) return false;
    switch (route.Kind) {
    case BrowserKind::SoundCanvas:
        if (const SoundCanvasDesc* row = soundCanvasDesc(c)) {
            CanvasSets[size_t(c)] = SoundCanvasSet::create(*row, Shipped, Messages);
            return true;
        }
        return false;
    case BrowserKind::Grouped:
        if (const GroupedSetDesc* row = groupedSetDesc(c)) {
            GroupedSets[size_t(c)] = GroupedSet::create(*row, Shipped, User, german(), Grouped, Messages);
            return true;
        }
        return false;
    case BrowserKind::GmStructure:
        if (const GmStructureDesc* row = gmStructureDesc(c)) {
            StructureSets[size_t(c)] = GmStructureSet::create(*row, Shipped, Messages);
            return true;
        }
        return false;
    case BrowserKind::CategorySet:
        if (const SoundSetDesc* row = soundSetDesc(c)) {
            // A set's sort setting defaults to the row's own sorting.
            SoundSet::Switches switches;
            // The setting is read once, when the set is created, so a later change of it does not
            // reach a set already loaded. Without a setting name or a reader hook, the Switches
            // default stands.
            if (!row->SortSetting.isEmpty() && ReadBoolSetting)
                switches.Sort = ReadBoolSetting(row->SortSetting, row->Sounds.Sort);
            switches.Te200 = LimexTE200;
            ListSets[size_t(c)] = SoundSet::create(*row, Shipped, User, german(), Messages, switches);
            return true;
        }
        return false;
    case BrowserKind::GmOrdered:
        if (const GmOrderedDesc* d = gmOrderedDesc(c)) {
            Sets[size_t(c)] = GmOrderedSet::create(*d, Shipped, User, german(), Messages);
            return true;
        }
        return false;
    }
    return false;
}

// Only looks and loads nothing. The accessors below do the same and give null when the code has no
// set of their kind, which is how the queries find the right kind.
bool SoundNameProvider::hasSoundSet(int code) const
{
    const size_t c = size_t(browserCodeFor(code));
    return Sets[c] != nullptr || ListSets[c] != nullptr || GroupedSets[c] != nullptr || StructureSets[c] != nullptr ||
           CanvasSets[c] != nullptr;
}

const SoundSet* SoundNameProvider::soundSet(int code) const { return ListSets[size_t(browserCodeFor(code))].get(); }

const GroupedSet* SoundNameProvider::groupedSet(int code) const
{
    return GroupedSets[size_t(browserCodeFor(code))].get();
}

void SoundNameProvider::ResetCustomVoiceNames(int code)
{
    // Does nothing for a code without a loaded grouped set.
    if (GroupedSet* set = GroupedSets[size_t(browserCodeFor(code))].get()) yamahaResetCustomVoices(*set);
}

// Runs a write to the song and returns whether it changed anything. All repairs made here go
// through it, except those a GmOrderedSet writes during its own query.
bool SoundNameProvider::writeRepair(const std::function<bool()>& write)
{
    // The target is the temporary strip copy of AnswerAsFirstProgram, so the user's song has not
    // changed and no hook may hear of it.
    if (Answering) return write();
    bool changed = false;
    // Notes the result in `changed` as well as returning it, because EditSong takes the write as a
    // callback and its own result is not used. The callback refers to locals, so it must have run
    // by the time EditSong returns.
    const auto tracked = [&] { return changed = write(); };
    if (EditSong) EditSong(tracked);
    else if (tracked() && OnSongChanged) OnSongChanged();
    return changed;
}

bool SoundNameProvider::applyRepair(Song& song, const PatchAnswer& a)
{
    // Most questions need no repair; leaving here keeps them from opening an edit of the song.
    if (!a.Repair) return false;
    const StripRepair r = *a.Repair;
    return writeRepair([&song, r] { return ApplyStripRepair(song, r); });
}

const GmStructureSet* SoundNameProvider::gmStructureSet(int code) const
{
    return StructureSets[size_t(browserCodeFor(code))].get();
}

const SoundCanvasSet* SoundNameProvider::soundCanvasSet(int code) const
{
    return CanvasSets[size_t(browserCodeFor(code))].get();
}

const GmOrderedSet* SoundNameProvider::gmOrderedSet(int code) const { return Sets[size_t(browserCodeFor(code))].get(); }

const KitSource* SoundNameProvider::kitSource(int code) const
{
    // Unknown codes are turned away before the accessors use them to index the arrays.
    if (!IsKnownSoundSet(code)) return nullptr;
    if (const SoundSet* set = soundSet(code)) return set;
    if (const GroupedSet* set = groupedSet(code)) return set;
    if (const GmStructureSet* set = gmStructureSet(code)) return set;
    if (const SoundCanvasSet* set = soundCanvasSet(code)) return set;
    // The last kind to try; null here means that no set is loaded for the code.
    return gmOrderedSet(code);
}

QStringList SoundNameProvider::takeMessages()
{
    QStringList out;
    // The swap empties the store, so each message is handed out once.
    out.swap(Messages);
    return out;
}

void SoundNameProvider::showMessages(const std::function<void(const QString&)>& show)
{
    // Without a way to show them, the messages stay stored for a later call.
    if (!show) return;
    // All are taken before the first box: a box runs the event loop, and a
    // list read meanwhile is told by the next taker, not twice.
    for (const QString& m : takeMessages()) show(m);
}

QString SoundNameProvider::PatchName(int soundSetCode, Song& song, int MChannel)
{
    // A repair changes the sound the strip plays; its name is that sound's,
    // the one the song shows when saved and opened again, not the name of
    // the entry the repair was chosen by. A repair to a bank the set does not
    // know either is repaired in turn, as the next opening would. A set
    // whose strip keeps the answer that chose the repair still repairs in
    // turn; only the name shown differs.
    bool repaired = false;
    const QString first = patchNameOnce(soundSetCode, song, MChannel, repaired);
    QString name = first;
    // Asks again as long as the last query changed the strip, at most four more times, so two
    // banks that are each repaired to the other cannot loop forever. Where repairs are not
    // allowed, `repaired` stays false and the first answer stands.
    for (int pass = 0; repaired && pass < 4; ++pass) {
        repaired = false;
        name = patchNameOnce(soundSetCode, song, MChannel, repaired);
    }
    const GroupedSet* grouped = groupedSet(soundSetCode);
    // For a grouped set with this flag, the name found before the repairs is shown, though the
    // repairs stay in the song.
    return grouped && grouped->desc().RepairKeepsFirstName ? first : name;
}

namespace {

// The converter's repairs go into the strip's first program change and its
// bank selects, the sound the song starts with. Where the strip shows a later
// one, the name is only told.
bool repairsAllowed(const Song& song, int strip) { return StandsOnFirstProgram(song, strip); }

// A switched-on channel message of a strip's copy.
TypMidiEvent copyEvent(uint8_t status, uint8_t d1, uint8_t d2)
{
    TypMidiEvent e;
    e.Command = status;
    e.DType = 1;
    e.MType = -1;
    // A program change has a status and one data byte, the bank selects a status and two. The
    // length also serves as the on switch: an event of length 0 counts as off.
    e.DLength = (status & 0xF0) == 0xC0 ? 2 : 3;
    e.Value[0] = e.ValueOrg[0] = d1;
    e.Value[1] = e.ValueOrg[1] = d2;
    return e;
}

}  // namespace

// Finds which bank and program the set would settle on if the given ones were the strip's first.
// It runs the ordinary PatchName, repairs included, on a copy of the strip and then reads the
// bytes back from the copy's events. The result is empty for a bad channel or program, or when the
// set has not been created.
std::optional<StripSoundAnswer> SoundNameProvider::AnswerAsFirstProgram(int soundSetCode, const Song& song,
                                                                        int MChannel, int Ctrl00, int Ctrl32, int Patch)
{
    if (MChannel < 0 || MChannel > 15 || Patch < 0 || Patch > 127 || !hasSoundSet(soundSetCode)) return std::nullopt;
    const size_t s = size_t(MChannel);
    // The strip as it is, but on these events of its own and with no link
    // into the song: whatever the query writes stays in the copy.
    auto copy = std::make_unique<Song>();
    TMidiChannelData& d = copy->MidiData[s];
    d = song.MidiData[s];
    // The copied pointers still lead to events of the real song; a repair following one of them
    // would change that song.
    for (TCtrlEntry& e : d.CtrlArray) e.CtrlEvent = nullptr;
    for (TDrumsRec& r : d.DrumArray)
        r.FirstEvent = r.LevelEvent = r.LowPassEvent = r.PitchEvent = r.ReverbEvent = nullptr;
    const uint8_t ch = uint8_t(MChannel);
    TypMidiEvent msb = copyEvent(uint8_t(0xB0 | ch), 0, uint8_t(Ctrl00 & 0x7F));
    TypMidiEvent lsb = copyEvent(uint8_t(0xB0 | ch), 32, uint8_t(Ctrl32 & 0x7F));
    TypMidiEvent pc = copyEvent(uint8_t(0xC0 | ch), uint8_t(Patch), 0);
    // The copy now holds the addresses of three local events, so it must not outlive this call. A
    // repair that writes through these entries changes the locals, which are read after the query.
    d.CtrlArray[0] = {&msb, msb.Value[1]};
    d.CtrlArray[32] = {&lsb, lsb.Value[1]};
    d.Patch = int8_t(Patch);
    d.PatchEvent = &pc;
    // The copy's tables of first events name the same three events, so the strip's current program
    // is also its first one. repairsAllowed depends on that, and without it the query would tell a
    // name but repair nothing.
    copy->FirstPatches[s] = &pc;
    copy->FirstControllers[s][0] = &msb;
    copy->FirstControllers[s][32] = &lsb;
    // Puts the flag back however the block is left, an exception included, and to its former value
    // rather than false, so a nested call does not end the outer one's state.
    struct Restore {
        bool& Flag;
        const bool Was;
        ~Restore() { Flag = Was; }
    } restore{Answering, Answering};
    Answering = true;
    (void)PatchName(soundSetCode, *copy, MChannel);
    StripSoundAnswer a;
    a.Msb = msb.Value[1];
    a.Lsb = lsb.Value[1];
    // A query can switch a bank select off by setting its length to 0, so the byte alone does not
    // tell whether it is still sent.
    a.MsbOn = msb.DLength != 0;
    a.LsbOn = lsb.DLength != 0;
    // A program kept in the strip only counts as much as one in its event.
    a.Program = d.Patch != Patch ? d.Patch : pc.Value[0];
    return a;
}

// Corrects the bank selects of the strip's later program changes, which PatchName leaves alone,
// and returns whether anything was written. The set of soundSetCode and those of formerCodes have
// to be loaded beforehand, as a missing one gives empty answers.
bool SoundNameProvider::RepairLaterProgramBanks(int soundSetCode, const std::vector<int>& formerCodes, Song& song,
                                                int MChannel)
{
    // Does nothing while automatic program change is off. Channel index 9 is MIDI channel 10, the
    // General MIDI drum channel; it and strips switched to a drum part are left out.
    if (!AutoProgChange || MChannel < 0 || MChannel > 15 || MChannel == 9) return false;
    if (song.MidiData[size_t(MChannel)].DrumPart != 0 || !repairsAllowed(song, MChannel)) return false;
    std::vector<AnswerAsFirst> before;
    for (const int code : formerCodes)
        before.push_back([this, code, &song](int s, int m, int l, int p) {
            return AnswerAsFirstProgram(code, song, s, m, l, p);
        });
    // Collects the writes first and applies them afterwards, so every answer is based on the song
    // as it stood before this repair.
    const std::vector<LaterBankWrite> writes = LaterProgramBankWrites(
        song, LaterProgramsOfStrip(song, MChannel),
        [&](int s, int m, int l, int p) { return AnswerAsFirstProgram(soundSetCode, song, s, m, l, p); }, before);
    // With nothing to write, no edit is opened and no change is announced.
    if (writes.empty()) return false;
    return writeRepair([&writes] { return ApplyLaterBankWrites(writes); });
}

// One query without repetition: finds the loaded set, asks it for the name and applies the repair
// that comes with the answer. `repaired` tells PatchName whether the strip changed and has to be
// asked again.
QString SoundNameProvider::patchNameOnce(int soundSetCode, Song& song, int MChannel, bool& repaired)
{
    // A Patch of -1 means that the strip has no program to name. The channel test comes first
    // because it guards the array access.
    if (MChannel < 0 || MChannel > 15 || song.MidiData[size_t(MChannel)].Patch == -1) return QStringLiteral("???");
    // Decided once, before the query, for all kinds of sets. When it is false, the name is still
    // returned but the repair is dropped.
    const bool write = repairsAllowed(song, MChannel);
    auto applyIfAllowed = [&](const PatchAnswer& a) { return write && applyRepair(song, a); };
    auto writeIfAllowed = [&](const std::function<bool()>& w) { return write && writeRepair(w); };
    if (const GroupedSet* grouped = groupedSet(soundSetCode)) {
        NameQuerySettings s = settings();
        // The strip's registration is filed under its MIDI channel.
        if (OrganFluteEvent) s.OrganFluteEvent = OrganFluteEvent(song.MidiData[size_t(MChannel)].MidiChannel & 0x0F);
        const PatchAnswer a = grouped->PatchName(song, MChannel, s);
        repaired = applyIfAllowed(a);
        return a.Name;
    }
    if (const SoundSet* list = soundSet(soundSetCode)) {
        const PatchAnswer a = NameQueries(*list).PatchName(song, MChannel, settings());
        repaired = applyIfAllowed(a);
        return a.Name;
    }
    if (const GmStructureSet* gs = gmStructureSet(soundSetCode)) {
        const GmPatchAnswer a = gs->PatchName(song, MChannel, settings());
        if (!a.Repair.empty()) {
            // Copied so that the callback given to EditSong carries the values themselves; only
            // the song is held by reference.
            const GmStripWrite w = a.Repair;
            repaired = writeIfAllowed([&song, w] { return ApplyGmStripWrite(song, w); });
        }
        return a.Name;
    }
    if (const SoundCanvasSet* sc = soundCanvasSet(soundSetCode)) {
        // The Sound Canvas sets need the user's default map besides the general settings, and
        // their repairs use the same write as the GM-structure sets.
        const ScPatchAnswer a = sc->PatchName(song, MChannel, settings(), canvasMap());
        if (!a.Repair.empty()) {
            const ScStripWrite w = a.Repair;
            repaired = writeIfAllowed([&song, w] { return ApplyGmStripWrite(song, w); });
        }
        return a.Name;
    }
    const GmOrderedSet* set = gmOrderedSet(soundSetCode);
    if (!set) return QStringLiteral("???");
    bool changed = false;
    NameQuerySettings s = settings();
    // This kind writes its repairs during the query instead of returning them, so the permission
    // has to go in with the settings. The write does not pass through writeRepair, which is why
    // the hook is called here, under the same Answering condition.
    s.WriteRepairs = write;
    const QString name = set->PatchName(song, MChannel, s, changed);
    if (changed && OnSongChanged && !Answering) OnSongChanged();
    repaired = changed;
    return name;
}

QString SoundNameProvider::ProgramChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch)
{
    if (const GroupedSet* grouped = groupedSet(soundSetCode))
        return grouped->ProgramChangeName(Ctrl00, Ctrl32, Patch, settings());
    if (const SoundSet* list = soundSet(soundSetCode))
        return NameQueries(*list).ProgramChangeName(Ctrl00, Ctrl32, Patch, settings());
    if (const GmStructureSet* gs = gmStructureSet(soundSetCode)) return gs->ProgramChangeName(Ctrl00, Ctrl32, Patch, settings());
    if (const SoundCanvasSet* sc = soundCanvasSet(soundSetCode))
        return sc->ProgramChangeName(Ctrl00, Ctrl32, Patch, settings(), canvasMap());
    const GmOrderedSet* set = gmOrderedSet(soundSetCode);
    return set ? set->ProgramChangeName(Ctrl00, Ctrl32, Patch, settings()) : QString();
}

// The counterpart for drum strips, with the same order of lookups and the same empty result
// without a set.
QString SoundNameProvider::DrumsChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch)
{
    if (const GroupedSet* grouped = groupedSet(soundSetCode))
        return grouped->DrumsChangeName(Ctrl00, Ctrl32, Patch, settings());
    if (const SoundSet* list = soundSet(soundSetCode))
        return NameQueries(*list).DrumsChangeName(Ctrl00, Ctrl32, Patch, settings());
    if (const GmStructureSet* gs = gmStructureSet(soundSetCode)) return gs->DrumsChangeName(Ctrl00, Ctrl32, Patch, settings());
    if (const SoundCanvasSet* sc = soundCanvasSet(soundSetCode)) return sc->DrumsChangeName(Ctrl00, Ctrl32, Patch, canvasMap());
    const GmOrderedSet* set = gmOrderedSet(soundSetCode);
    return set ? set->DrumsChangeName(Ctrl00, Ctrl32, Patch, settings()) : QString();
}

// Tells whether the set has a named sound or kit with exactly these three numbers, with no
// fallback to a neighbouring bank. Only grouped and category sets are searched; for the other
// kinds the answer is false.
bool SoundNameProvider::ListsBank(int soundSetCode, int Ctrl00, int Ctrl32, int Patch)
{
    const auto same = [&](int m, int l, int p) {
        return m == Ctrl00 && l == Ctrl32 && p == Patch;
    };
    if (const GroupedSet* grouped = groupedSet(soundSetCode)) {
        // The bank may belong to any group, so each is searched for sounds and for kits until one
        // matches.
        for (int g = 0; g < int(grouped->Groups.size()); ++g)
            if (grouped->exactSound(g, Ctrl00, Ctrl32, Patch) >= 0 || grouped->exactKit(g, Ctrl00, Ctrl32, Patch) >= 0)
                return true;
        return false;
    }
    if (const SoundSet* list = soundSet(soundSetCode)) {
        // Nameless entries are passed over, so a placeholder row does not count as a listed sound.
        for (const auto& e : list->Sounds.Entries)
            if (!e.Name.isEmpty() && same(e.CC00, e.CC32, e.Patch)) return true;
        for (const KitRecord& k : list->DrumsArray)
            if (!k.Name.isEmpty() && same(k.CC00, k.CC32, k.Patch)) return true;
    }
    return false;
}

// Gives an empty list when no set is loaded, so callers can loop over the result without a test.
std::vector<OfferedKit> SoundNameProvider::offeredKits(int soundSetCode) const
{
    if (const GroupedSet* grouped = groupedSet(soundSetCode)) return grouped->offeredKits();
    if (const SoundSet* list = soundSet(soundSetCode)) return list->offeredKits();
    if (const GmStructureSet* gs = gmStructureSet(soundSetCode)) return gs->offeredKits();
    if (const SoundCanvasSet* sc = soundCanvasSet(soundSetCode)) return sc->offeredKits();
    if (const GmOrderedSet* set = gmOrderedSet(soundSetCode)) return offeredKitsOf(*set);
    return {};
}

// Leaves the comparison to the kit, because a kit need not fix all three numbers: those of the
// Sound Canvas leave the MSB as the strip has it. The list is built anew on each call, which
// matters to a caller asking in a loop.
bool SoundNameProvider::ListsKit(int soundSetCode, int Ctrl00, int Ctrl32, int Patch)
{
    for (const OfferedKit& k : offeredKits(soundSetCode))
        if (k.selectedBy(Ctrl00, Ctrl32, Patch)) return true;
    return false;
}

}  // namespace vlx
