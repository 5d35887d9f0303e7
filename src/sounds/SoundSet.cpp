#include "sounds/SoundSet.h"

#include "sounds/DataPaths.h"

namespace vlx {

namespace {

// "n" as the kit heads write it: a whole number 0..127.
std::optional<int> kitHeadNumber(const QString& s)
{
    const std::optional<int> v = readListNumber(s);
    if (!v || *v < 0 || *v > 127) return std::nullopt;
    return v;
}

}  // namespace

std::unique_ptr<SoundSet> SoundSet::create(const SoundSetDesc& desc, const QString& shippedDir, const QString& userDir,
                                           bool german, QStringList& messages)
{
    ListSource sounds;
    sounds.BuiltIn = builtInListPath(desc.Code, QStringLiteral("Sounds"), shippedDir);
    sounds.UserFile = desc.UserFile.isEmpty() ? QString() : userListPath(desc.UserFile, userDir);
    sounds.Accept = Acceptance::Exists;
    LoadedList loaded = loadListSource(sounds, german);
    messages += loaded.Messages;

    QStringList kits;
    readListFile(builtInListPath(desc.Code, QStringLiteral("DrumSet"), shippedDir), kits);

    auto set = fromLines(desc, loaded.Lines, kits, messages);
    set->FromUserFile = loaded.FromUser;
    if (loaded.FromUser) readListFile(sounds.BuiltIn, set->BuiltInSoundLines);
    return set;
}

std::unique_ptr<SoundSet> SoundSet::fromLines(const SoundSetDesc& desc, const QStringList& soundLines,
                                              const QStringList& kitLines, QStringList& messages)
{
    std::unique_ptr<SoundSet> set(new SoundSet(desc));
    set->buildKits(kitLines, messages);
    ImportReport report;
    set->Sounds = buildSoundTable(soundLines, desc.Sounds, report);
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
