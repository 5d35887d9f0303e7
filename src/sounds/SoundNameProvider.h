#pragma once
// Names sounds and drum kits the way the keyboard model of a strip's output
// route names them. Opening a song creates the sound sets of the routes in
// use (createSoundSet); a code whose set was never created answers "???"
// for a strip and an empty text for a program change, as the browsers do
// before their windows exist.
#include "core/SoundNames.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/GroupedOptions.h"
#include "sounds/GmStructureSet.h"
#include "sounds/SoundCanvasSet.h"
#include "sounds/SoundSet.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vlx {

class GroupedSet;
struct PatchAnswer;

class SoundNameProvider final : public ISoundNameProvider {
public:
    // `shippedDir` holds "sounds/"; `userDir` is the user's data folder (ends with '/').
    SoundNameProvider(QString shippedDir, QString userDir);
    SoundNameProvider();  // the program's own folders
    ~SoundNameProvider();

    // Settings: the automatic sound converter and the interface language.
    bool AutoProgChange = false;
    bool GermanLanguage = false;
    // The window's language, asked whenever lists are read and names are
    // given, so that what the lists tell the user speaks it whichever way
    // they come to be read (an open, the settings window, a route change, a
    // browser). Unset: GermanLanguage.
    std::function<bool()> ReadGermanLanguage;
    // The user's yes/no settings a set's lists depend on (a set that sorts
    // its list when the user asks); unset: every such setting at its default.
    std::function<bool(const QString& key, bool defaultValue)> ReadBoolSetting;
    // The Limex Tradition Exclusiv 200 extension: read when a set is created.
    bool LimexTE200 = false;
    // Called whenever a name query adapted the song (the converter rewrote a
    // channel's bank select or program); the main window marks the song changed.
    std::function<void()> OnSongChanged;
    // Runs a name query's repair of a strip as one edit of the song (under
    // the song's lock); `write` returns whether a byte changed. Unset: the
    // repair is written directly and OnSongChanged follows a change.
    std::function<void(const std::function<bool()>& write)> EditSong;
    // The song's Organ Flutes registration event of a MIDI channel (0..15),
    // which names the Organ Flutes voices of the Yamaha arrangers; unset: none.
    std::function<const TypMidiEvent*(int channel)> OrganFluteEvent;
    // Settings the multi-bank sets read when they are created:
    // "Korg Kronos 2015" and "SortSounds MP11".
    GroupedOptions Grouped;
    // The Sound Canvas default map settings, read at every name query;
    // unset: no default map.
    std::function<ScDefaultMap()> ReadSoundCanvasMap;

    // Creates the lists of the code's sound set, once (code 0 and codes
    // outside 1..105: General MIDI). Codes whose browser family has no lists
    // here yet stay without a set. Returns whether the set exists afterwards.
    bool createSoundSet(int code);
    bool hasSoundSet(int code) const;
    const GmOrderedSet* gmOrderedSet(int code) const;
    // The set of a code outside the General MIDI order; null when the code
    // is of another family or its set was never created.
    const SoundSet* soundSet(int code) const;
    // The set of a multi-bank code; null when never created or another family's.
    const GroupedSet* groupedSet(int code) const;
    // Gives the Custom voices of a Yamaha arranger set their numbered names
    // ("Custom Voice 1" ...), which the browser and the name queries show.
    void ResetCustomVoiceNames(int code);
    // The set of a GM-structure code (Tyros 1, i30, ...); null otherwise.
    const GmStructureSet* gmStructureSet(int code) const;
    // The set of a Sound Canvas code (SC-88 ... SC-D70); null otherwise.
    const SoundCanvasSet* soundCanvasSet(int code) const;
    // The kits of the code's set; null when it was never created and for a
    // code outside 0..105, which has no set of its own.
    const KitSource* kitSource(int code) const;
    // Messages for the user from creating sets (unusable user files, skipped entries).
    QStringList takeMessages();
    // Takes the messages collected so far and gives each to `show`, one call
    // per message, in the order the lists were read. Without `show` they stay
    // collected for the next taker.
    void showMessages(const std::function<void(const QString&)>& show);

    QString PatchName(int soundSetCode, Song& song, int MChannel) override;
    QString ProgramChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch) override;
    QString DrumsChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch) override;
    // Sounds and kits of the category-list and multi-bank sets; the
    // GM-ordered sets answer no (their banks are found by MSB alone).
    bool ListsBank(int soundSetCode, int Ctrl00, int Ctrl32, int Patch) override;
    // The kits the code's browser offers in its kit lists, as its clicks
    // choose them; none while the set was never created.
    std::vector<OfferedKit> offeredKits(int soundSetCode) const;
    bool ListsKit(int soundSetCode, int Ctrl00, int Ctrl32, int Patch) override;
    // Asks the strip's name query on a copy of the strip, in a song of its
    // own, standing on these bank selects and this program.
    std::optional<StripSoundAnswer> AnswerAsFirstProgram(int soundSetCode, const Song& song, int MChannel, int Ctrl00,
                                                         int Ctrl32, int Patch) override;
    // After the strip's model changed (its route, or the model of its
    // output): its later program changes get the bank its first one gets,
    // as an open on that model gives them; only while the strip stands on
    // its first program change, as the first one's repair. Written as a name
    // query's repair is; true when a byte changed.
    // `formerCodes` are the models the strip had since the open: a later bank
    // one of their repairs gave the new model does not list goes where the
    // new model puts 0/0.
    bool RepairLaterProgramBanks(int soundSetCode, const std::vector<int>& formerCodes, Song& song, int MChannel);

private:
    NameQuerySettings settings() const { return {AutoProgChange || Answering, german()}; }
    bool german() const { return ReadGermanLanguage ? ReadGermanLanguage() : GermanLanguage; }
    // While a query answers on a copy of a strip: its repairs go into the
    // copy only, and no one is told of a change.
    bool Answering = false;
    QString Shipped;
    QString User;
    std::array<std::unique_ptr<GmOrderedSet>, 106> Sets;
    std::array<std::unique_ptr<SoundSet>, 106> ListSets;
    std::array<std::unique_ptr<GroupedSet>, 106> GroupedSets;
    // A name query's repair, as a song edit when the app gave one.
    // Both write through EditSong (or directly) and say whether a byte changed.
    bool writeRepair(const std::function<bool()>& write);
    bool applyRepair(Song& song, const PatchAnswer& a);
    // One answer of the strip's set; `repaired` when it rewrote the strip's sound.
    QString patchNameOnce(int soundSetCode, Song& song, int MChannel, bool& repaired);
    std::array<std::unique_ptr<GmStructureSet>, 106> StructureSets;
    QStringList Messages;
    std::array<std::unique_ptr<SoundCanvasSet>, 106> CanvasSets;
    ScDefaultMap canvasMap() const { return ReadSoundCanvasMap ? ReadSoundCanvasMap() : ScDefaultMap{}; }
};

}  // namespace vlx
