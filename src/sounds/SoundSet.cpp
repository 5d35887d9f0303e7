#include "sounds/SoundSet.h"

#include "sounds/DataPaths.h"
#include "sounds/SoundLists.h"

namespace vlx {

namespace {

// "n" as the kit heads write it: a whole number 0..127.
std::optional<int> kitHeadNumber(const QString& s)
{
    const std::optional<int> v = readListNumber(s);
    if (!v || *v < 0 || *v > 127) return std::nullopt;
    return v;
}

// The user voice names of the file when it holds exactly 128 lines, else
// nothing (the numbered defaults); a file that exists but cannot be read is
// reported.
QStringList loadUserVoices(const ListSource& src, bool german, QStringList& messages)
{
    const LoadedList l = loadListSource(src, german);
    messages += l.Messages;
    return l.FromUser ? l.Lines : QStringList();
}

}  // namespace

std::unique_ptr<SoundSet> SoundSet::create(const SoundSetDesc& desc, const QString& shippedDir, const QString& userDir,
                                           bool german, QStringList& messages, std::optional<bool> sort)
{
    ListSource sounds;
    sounds.BuiltIn = builtInListPath(desc.Code, QStringLiteral("Sounds"), shippedDir);
    sounds.UserFile = desc.UserFile.isEmpty() ? QString() : userListPath(desc.UserFile, userDir);
    sounds.Accept = desc.UserAccept;
    sounds.Count = desc.UserCount;
    LoadedList loaded = loadListSource(sounds, german);
    messages += loaded.Messages;

    QStringList kits;
    readListFile(builtInListPath(desc.Code, QStringLiteral("DrumSet"), shippedDir), kits);

    auto set = fromLines(desc, loaded.Lines, kits, messages, sort);
    set->FromUserFile = loaded.FromUser;
    if (loaded.FromUser) readListFile(sounds.BuiltIn, set->BuiltInSoundLines);

    // The kit names as the list shows them, where they are spelled otherwise.
    QStringList shown;
    if (readListFile(builtInListPath(desc.Code, QStringLiteral("DrumNames"), shippedDir), shown) &&
        shown.size() == set->LB_Drums.size())
        set->LB_Drums = shown;
    QStringList live;
    if (readListFile(builtInListPath(desc.Code, QStringLiteral("LiveDrums"), shippedDir), live))
        set->setLiveDrums(live);
    if (!desc.UserVoiceFile.isEmpty()) {
        ListSource voices;
        voices.UserFile = userListPath(desc.UserVoiceFile, userDir);
        voices.Accept = Acceptance::ExactLines;
        voices.Count = 128;
        set->setUserVoices(loadUserVoices(voices, german, messages));
    }
    return set;
}

std::unique_ptr<SoundSet> SoundSet::fromLines(const SoundSetDesc& desc, const QStringList& soundLines,
                                              const QStringList& kitLines, QStringList& messages)
{
    return fromLines(desc, soundLines, kitLines, messages, std::nullopt);
}

std::unique_ptr<SoundSet> SoundSet::fromLines(const SoundSetDesc& desc, const QStringList& soundLines,
                                              const QStringList& kitLines, QStringList& messages,
                                              std::optional<bool> sort)
{
    std::unique_ptr<SoundSet> set(new SoundSet(desc));
    set->buildKits(kitLines, messages);
    ImportReport report;
    ListLayout layout = desc.Sounds;
    if (sort) layout.Sort = *sort;
    set->Sounds = buildSoundTable(soundLines, layout, report);
    messages += report.Messages;
    set->BuiltInSoundLines = soundLines;
    return set;
}

void SoundSet::buildKits(const QStringList& lines, QStringList& messages)
{
    const SoundSetDesc& d = *Desc;
    auto report = [&](int n, const QString& tail, const QString& line) {
        messages << QStringLiteral("Fehler in Zeile ") + QString::number(n) + tail + u'\r' + line;
    };
    DrumsArray.assign(size_t(lines.size()), KitRecord{});
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        KitRecord& k = DrumsArray[size_t(i)];
        k.CC00 = 0;
        k.CC32 = 0;
        k.Patch = 0;
        k.CatIndex = 0;
        const qsizetype tab = line.indexOf(u'\t');
        const QString head = tab < 0 ? line : line.left(tab);
        if (tab < 0) {
            report(i + 1, d.KitTailMissing, line);
        } else {
            k.Data = line.mid(tab + 1);
            if (d.Kits == KitLineForm::ProgramSharing) k.Data.replace(u',', u'\t');
        }
        // The head: "[lsb ]program name"; numbers set before a failure stay.
        QString rest = head;
        bool ok = true;
        auto take = [&](int& field) {
            const qsizetype b = rest.indexOf(u' ');
            const std::optional<int> v = kitHeadNumber(b < 0 ? rest : rest.left(b));
            rest = b < 0 ? QString() : rest.mid(b + 1);
            if (!v) return false;
            field = *v;
            return true;
        };
        if (d.Kits == KitLineForm::LsbProgram) ok = take(k.CC32);
        ok = ok && take(k.Patch);
        if (ok) k.Name = rest;
        if (!ok || k.Name.isEmpty()) report(i + 1, d.KitTailBad, line);
    }
    for (const KitRecord& k : DrumsArray) LB_Drums << k.Name;
    if (d.Kits != KitLineForm::ProgramSharing) return;
    // "##p": the note names of the first kit with program p.
    for (KitRecord& k : DrumsArray) {
        if (!k.Data.startsWith(QLatin1String("##"))) continue;
        const std::optional<int> p = readListNumber(k.Data.mid(2));
        if (!p) continue;
        for (const KitRecord& base : DrumsArray) {
            if (base.Patch == *p && !base.Data.startsWith(QLatin1String("##"))) {
                k.Data = base.Data;
                break;
            }
        }
    }
}

void SoundSet::setLiveDrums(const QStringList& lines)
{
    LiveDrums = QStringList(128, QString());
    for (const QString& l : lines) {
        const qsizetype tab = l.indexOf(u'\t');
        const std::optional<int> n = readListNumber(tab < 0 ? l : l.left(tab));
        // A line that does not begin with a pattern number 1..128 is passed over.
        if (!n || *n < 1 || *n > 128) continue;
        LiveDrums[*n - 1] = tab < 0 ? QString() : l.mid(tab + 1);
    }
}

void SoundSet::setUserVoices(const QStringList& lines)
{
    if (lines.size() == 128) {
        LB_User = lines;
        return;
    }
    LB_User.clear();
    for (int i = 1; i <= 128; ++i) LB_User << QStringLiteral("User Voice ") + QString::number(i);
}

QStringList SoundSet::soundsOf(int row) const
{
    QStringList out;
    for (const SoundEntry& e : Sounds.Entries)
        if (e.CatIndex == row) out << e.Name;
    return out;
}

int SoundSet::entryOf(int row, int k) const
{
    int seen = 0;
    for (size_t i = 0; i < Sounds.Entries.size(); ++i) {
        if (Sounds.Entries[i].CatIndex != row) continue;
        if (seen++ == k) return int(i);
    }
    return -1;
}

const std::vector<KitRecord>* SoundSet::kitRecords(const QString& name) const
{
    return name == QLatin1String("DrumsArray") ? &DrumsArray : nullptr;
}

}  // namespace vlx
