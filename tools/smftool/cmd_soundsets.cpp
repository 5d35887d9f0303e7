// The sound sets outside the General MIDI order, headless:
// `smftool sounds pages CODE`: the set's categories with their sounds and its kits.
// `smftool sounds choose IN OUT --model CODE --strip S (--category C --row R |
// --row R | --kit K) [--group G] [--cancel]`: opens the strip's browser on IN
// as the sound window does, makes the choice with the browser's handlers,
// ends it with OK (or Cancel) and saves the song as OUT. `--auto-prog off`
// opens it with the automatic sound converter off (the program's default: on).
// `smftool sounds save-list CODE [--group G] [--overwrite] [--german]`: the category
// label's "Voices speichern": the built-in sound list into the set's user
// list file; an existing file is kept unless --overwrite answers yes.
// `smftool sounds open FILE --model CODE --strip S [--german] [--auto-prog
// on|off]`: what the browser shows once the sound window opened it for the
// strip (caption, view, heading, selected category, sound or kit, Solo, the
// opening sound, the strip's bank and program after the opener's fallbacks);
// the file is left alone.
#include "cmd_choose.h"
#include "smftool_err.h"
#include "core/Lang.h"

#include "core/SongDocument.h"
#include "sounds/DataPaths.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace vlx;

void setPrint(const QString& s) { smftoolPrint(stdout, s); }
void setFail(const QString& s) { smftoolErr(s); }

const QString kSetUsage = QStringLiteral(
    "usage: smftool sounds choose IN OUT --model CODE --strip S (--category C --row R | --row R | --kit K) "
    "[--group G] [--cancel] [--auto-prog on|off] | sounds save-list CODE [--group G] [--overwrite] [--german]\n");

}  // namespace

QString smftoolSetPages(const SoundSet& set)
{
    QString out;
    QTextStream ts(&out);
    const SoundSetDesc& d = set.desc();
    ts << set.caption(false) << " (code " << d.Code << ", " << d.ClassName << ")\n";
    ts << "sounds " << set.Sounds.Entries.size() << ", categories " << set.Sounds.Categories.size() << ", kits "
       << set.DrumsArray.size() << '\n';
    const std::vector<std::vector<size_t>> byCategory = set.Sounds.entriesByCategory();
    for (int c = 0; c < set.Sounds.Categories.size(); ++c) {
        ts << "category " << c << ' ' << set.Sounds.Categories[c] << '\n';
        for (const size_t i : byCategory[size_t(c)]) {
            const SoundEntry& e = set.Sounds.Entries[i];
            ts << "  " << e.CC00 << '/' << e.CC32 << " program " << e.Patch << ' ' << e.Name << '\n';
        }
    }
    ts << "kits\n";
    for (const KitRecord& k : set.DrumsArray)
        ts << "  " << k.CC00 << '/' << k.CC32 << " program " << k.Patch << ' ' << k.Name << '\n';
    if (!set.LB_User.isEmpty()) {
        ts << "user voices " << set.LB_User.size() << " (bank 2/0)\n";
        for (int i = 0; i < set.LB_User.size(); ++i) ts << "  2/0 program " << i << ' ' << set.LB_User[i] << '\n';
    }
    if (!set.LiveDrums.isEmpty()) {
        int n = 0;
        for (const QString& l : set.LiveDrums) n += l.isEmpty() ? 0 : 1;
        ts << "live drums " << n << " (bank 4/0)\n";
        for (int i = 0; i < set.LiveDrums.size(); ++i)
            if (!set.LiveDrums[i].isEmpty()) ts << "  4/0 program " << i << ' ' << set.LiveDrums[i] << '\n';
    }
    return out;
}

// The set of `code` read as the program reads it; null (and a message) when
// the code has no such set.
static std::unique_ptr<SoundSet> smftoolLoadSet(int code, QStringList& messages)
{
    const SoundSetDesc* d = soundSetDesc(code);
    if (!d) return nullptr;
    return SoundSet::create(*d, shippedDataDir(), userDataDir(), false, messages);
}

int smftoolSetPagesCommand(int code)
{
    QStringList messages;
    auto set = smftoolLoadSet(code, messages);
    if (!set) {
        // A damaged row file leaves its sets out; say why.
        if (const QString fault = soundSetRowsError(); !fault.isEmpty()) {
            setFail(QStringLiteral("smftool: ") + fault + QLatin1Char('\n'));
            return 1;
        }
        return -1;
    }
    for (const QString& m : messages) setFail(m + QLatin1Char('\n'));
    setPrint(smftoolSetPages(*set));
    return 0;
}

int smftoolSetSaveList(QStringList args)
{
    int code = -1;
    const SoundSetDesc* d = smftoolNumber(args.value(0), 0, 255, code) ? soundSetDesc(code) : nullptr;
    if (!d) {
        setFail(QStringLiteral("smftool: code %1 has no category-list sound browser\n").arg(args.value(0)));
        return 1;
    }
    args.removeFirst();
    bool overwrite = false, german = false;
    QString group;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--overwrite")) overwrite = true;
        else if (args[i] == QLatin1String("--german") || args[i] == QLatin1String("--de")) german = true;
        else if (args[i] == QLatin1String("--group") && i + 1 < args.size()) group = args[++i];
        else {
            setFail(kSetUsage);
            return 2;
        }
    }
    // These sets keep one sound list; a group names no other.
    if (!group.isEmpty() && group != QLatin1String("sounds")) {
        setFail(QStringLiteral("smftool: code %1 has no list group %2\n").arg(code).arg(group));
        return 2;
    }
    if (!d->SaveVoices) {
        setFail(QStringLiteral("smftool: code %1 offers no list to save\n").arg(code));
        return 1;
    }
    QStringList messages;
    auto set = smftoolLoadSet(code, messages);
    const QString path = userListPath(d->UserFile);
    if (QFileInfo::exists(path) && !overwrite) {
        // The overwrite question answered No.
        setFail(overwriteQuestion(d->UserFile, german, saveQuestionWording(*d)) + QStringLiteral(" -> No\n"));
        return 1;
    }
    // The window's save command: nothing when there are no lines.
    const QStringList lines = set->voicesToSave();
    if (lines.isEmpty() && set->SoundBadLines > 0) {
        setFail(listUnreadMessage(d->UserFile, german) + QLatin1Char('\n'));
        return 1;
    }
    if (lines.isEmpty()) {
        setPrint(QStringLiteral("no lines to write\n"));
        return 0;
    }
    const WriteResult w = writeSoundList(path, lines, german);
    if (!w.Ok) {
        setFail(w.Message + QLatin1Char('\n'));
        smftoolWriteFault(QStringLiteral("smftool"), path, w.Reason);
        return 1;
    }
    setPrint(QStringLiteral("%1 lines written to %2\n").arg(lines.size()).arg(path));
    if (d->SaveTellsUser) setPrint(listSavedInDataFolderMessage(d->UserFile, german) + QLatin1Char('\n'));
    return 0;
}

// `args` after "choose"; -1 when the model is no category-list set (the
// GM-ordered chooser then takes the command).
int smftoolSetChoose(const QStringList& args)
{
    if (args.size() < 2 || !soundSetDesc(soundChooseCode(args))) return -1;
    SoundChoice c;
    if (!parseSoundChoice(args, {QStringLiteral("--category"), QStringLiteral("--row"), QStringLiteral("--kit")},
                          kSetUsage, c))
        return 2;
    const int code = c.Code, strip = c.Strip, category = c.Category, row = c.Row, kit = c.Kit;
    QString group = c.Group;
    // A set with a user bank: "--group user --row R" chooses user voice R,
    // "--group factory" the factory sounds (as "sounds").
    const bool userGroup = group == QLatin1String("user");
    if (group == QLatin1String("factory")) group = QStringLiteral("sounds");
    const bool flat = category < 0 && row >= 0 && !userGroup;
    if ((kit < 0 && row < 0) || (kit >= 0 && row >= 0) ||
        (userGroup && (row < 0 || category >= 0 || soundSetDesc(code)->UserVoiceFile.isEmpty())) ||
        (!group.isEmpty() && !userGroup && group != QLatin1String("sounds") && group != QLatin1String("kits"))) {
        setFail(kSetUsage);
        return 2;
    }

    HeadlessSong t(code, soundChoiceSettings(c));
    int rc = 0;
    const SoundSet* set = openSoundChoice(t, c, &SoundNameProvider::soundSet, rc);
    if (!set) return rc;

    SongDocument& doc = t.doc;
    NoBrowserOutput output;  // headless: the choice is only written
    SoundSetBrowser b(*set, doc, output);
    const QString refusal = b.Prepare(soundChoiceRequest(t, c)).Message;
    if (!refusal.isEmpty()) {
        setFail(refusal + QLatin1Char('\n'));
        return 1;
    }
    const auto refused = [&] {
        setFail(kSetUsage);
        return 2;
    };
    if (kit >= 0) {
        if (kit >= b.View.Kits.size()) return refused();
        b.LB_DrumsClick(kit);
    } else if (userGroup) {
        if (row >= b.View.User.size()) return refused();
        b.RB_UserMouseDown();
        b.LB_UserClick(row);
    } else if (flat) {
        if (row >= b.View.Flat.size()) return refused();
        b.LB_FlatClick(row);
    } else {
        if (category >= b.View.Categories.size()) return refused();
        b.LB_CategoriesClick(category);
        if (row >= b.View.Sounds.size()) return refused();
        b.LB_SoundsClick(row);
    }
    return finishSoundChoice(t, c, b);
}

// `args` after "open"; -1 when the model is no category-list set.
int smftoolSetOpen(const QStringList& args)
{
    SoundChoice c;
    bool german = false;
    if (!parseSoundOpen(args, c, german)) return 2;
    if (c.Code < 0 || !soundSetDesc(c.Code)) return -1;
    if (!soundOpenComplete(c)) return 2;
    SettingsValues settings = soundChoiceSettings(c);
    settings.GermanLanguage = german;
    HeadlessSong t(c.Code, settings);
    int rc = 0;
    const SoundSet* set = openSoundChoice(t, c, &SoundNameProvider::soundSet, rc);
    if (!set) return rc;
    NoBrowserOutput output;  // an opening sends nothing
    SoundSetBrowser b(*set, t.doc, output);
    OpenRequest r = soundChoiceRequest(t, c);
    r.German = german;
    const OpenResult opened = b.Prepare(r);
    QString out;
    if (!opened.Message.isEmpty()) {
        // A refused bank: the browser still takes the strip's opening sound
        // (and, where the set names it first, its caption), but prepares no list.
        out += QStringLiteral("message %1\n").arg(opened.Message);
        if (!b.Caption.isEmpty()) out += QStringLiteral("caption %1\n").arg(b.Caption);
        // The lists the window shows: what the set sets before its bank test,
        // the rest as the browser was before.
        const CategoryView::Lists l = ShownLists(b.View);
        QStringList shown;
        const std::pair<bool, const char*> parts[] = {{l.Categories, "categories"}, {l.Sounds, "sounds"}, {l.Kits, "kits"},
                                                      {l.Flat, "flat"},             {l.User, "user"},     {l.Radios, "radios"}};
        for (const auto& [on, name] : parts)
            if (on) shown << QLatin1String(name);
        out += QStringLiteral("lists %1\n").arg(shown.join(u' '));
        out += QStringLiteral("opening %1/%2 program %3\n").arg(b.BackupCC00).arg(b.BackupCC32).arg(b.BackupPatch);
        out += openedStripLine(t.doc.song().MidiData[size_t(c.Strip)]);
        setPrint(out);
        return 0;
    }
    const CategoryView& v = b.View;
    auto line = [&out](const char* what, const QStringList& items, int row) { out += openedRowLine(what, items, row); };
    out += QStringLiteral("caption %1\n").arg(b.Caption);
    const char* views[] = {"sounds", "kits", "flat", "user"};
    out += QStringLiteral("view %1\n").arg(QLatin1String(views[int(v.Shown)]));
    out += QStringLiteral("heading %1\n").arg(v.Heading);
    switch (v.Shown) {
    case CategoryView::Mode::Kits: line("kit", v.Kits, v.KitRow); break;
    case CategoryView::Mode::User: line("user voice", v.User, v.UserRow); break;
    case CategoryView::Mode::Flat: line("sound", v.Flat, v.FlatRow); break;
    case CategoryView::Mode::Sounds:
        line("category", v.Categories, v.CategoryRow);
        line("sound", v.Sounds, v.SoundRow);
        break;
    }
    out += QStringLiteral("solo %1\n").arg(b.SoloTick ? QStringLiteral("on") : QStringLiteral("off"));
    out += QStringLiteral("opening %1/%2 program %3\n").arg(b.BackupCC00).arg(b.BackupCC32).arg(b.BackupPatch);
    out += openedStripLine(t.doc.song().MidiData[size_t(c.Strip)]);
    setPrint(out);
    return 0;
}
