#include "sounds/SoundNameProvider.h"

#include "core/Song.h"
#include "core/SoundSets.h"
#include "sounds/DataPaths.h"
#include "sounds/NameQueries.h"

namespace vlx {

SoundNameProvider::SoundNameProvider(QString shippedDir, QString userDir)
    : Shipped(std::move(shippedDir)), User(std::move(userDir))
{
    if (!User.isEmpty() && !User.endsWith(u'/')) User += u'/';
}

SoundNameProvider::SoundNameProvider() : SoundNameProvider(shippedDataDir(), userDataDir()) {}

bool SoundNameProvider::createSoundSet(int code)
{
    const int c = browserCodeFor(code);
    if (Sets[size_t(c)] || ListSets[size_t(c)]) return true;
    if (const SoundSetDesc* row = soundSetDesc(c)) {
        ListSets[size_t(c)] = SoundSet::create(*row, Shipped, User, GermanLanguage, Messages, LimexTE200);
        return true;
    }
    const GmOrderedDesc* d = gmOrderedDesc(c);
    if (!d) return false;
    Sets[size_t(c)] = GmOrderedSet::create(*d, Shipped, User, GermanLanguage, Messages);
    return true;
}

bool SoundNameProvider::hasSoundSet(int code) const
{
    const size_t c = size_t(browserCodeFor(code));
    return Sets[c] != nullptr || ListSets[c] != nullptr;
}

const SoundSet* SoundNameProvider::soundSet(int code) const { return ListSets[size_t(browserCodeFor(code))].get(); }

const GmOrderedSet* SoundNameProvider::gmOrderedSet(int code) const { return Sets[size_t(browserCodeFor(code))].get(); }

const KitSource* SoundNameProvider::kitSource(int code) const
{
    if (!IsKnownSoundSet(code)) return nullptr;
    if (const SoundSet* set = soundSet(code)) return set;
    return gmOrderedSet(code);
}

QStringList SoundNameProvider::takeMessages()
{
    QStringList out;
    out.swap(Messages);
    return out;
}

QString SoundNameProvider::PatchName(int soundSetCode, Song& song, int MChannel)
{
    if (MChannel < 0 || MChannel > 15 || song.MidiData[size_t(MChannel)].Patch == -1) return QStringLiteral("???");
    if (const SoundSet* list = soundSet(soundSetCode)) {
        const PatchAnswer a = NameQueries(*list).PatchName(song, MChannel, settings());
        if (a.Repair) {
            const StripRepair r = *a.Repair;
            if (EditSong) {
                EditSong([&song, r] { return ApplyStripRepair(song, r); });
            } else if (ApplyStripRepair(song, r) && OnSongChanged) {
                OnSongChanged();
            }
        }
        return a.Name;
    }
    const GmOrderedSet* set = gmOrderedSet(soundSetCode);
    if (!set) return QStringLiteral("???");
    bool changed = false;
    const QString name = set->PatchName(song, MChannel, settings(), changed);
    if (changed && OnSongChanged) OnSongChanged();
    return name;
}

QString SoundNameProvider::ProgramChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch)
{
    if (const SoundSet* list = soundSet(soundSetCode))
        return NameQueries(*list).ProgramChangeName(Ctrl00, Ctrl32, Patch, settings());
    const GmOrderedSet* set = gmOrderedSet(soundSetCode);
    return set ? set->ProgramChangeName(Ctrl00, Ctrl32, Patch, settings()) : QString();
}

QString SoundNameProvider::DrumsChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch)
{
    if (const SoundSet* list = soundSet(soundSetCode))
        return NameQueries(*list).DrumsChangeName(Ctrl00, Ctrl32, Patch, settings());
    const GmOrderedSet* set = gmOrderedSet(soundSetCode);
    return set ? set->DrumsChangeName(Ctrl00, Ctrl32, Patch, settings()) : QString();
}

}  // namespace vlx
