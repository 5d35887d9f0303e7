// `smftool sounds pages CODE`: the pages a GM-ordered sound browser offers
// (categories, capital tones with their variations and bank bytes, kits,
// user, expansion and card banks).
// `smftool sounds choose IN OUT --model CODE --strip S (1..16) (--program P
// [--variation V] | --kit K | --bank user|exb1|exb2|card --row R)`: opens
// the strip's browser on IN as the sound window does, makes the choice with
// the browser's own handlers, confirms it with OK and saves the song as OUT.
// `smftool sounds insert-patch IN OUT --strip S [--model CODE]`: the sound
// window's insertion of a bank select and program change for a strip that
// has none, with the model's bank repair after it; saves the song as OUT.
// `smftool sounds delay IN OUT --model CODE (--time V | --feedback V)`: a move
// of the GS delay time or feedback slider to V; saves the song as OUT.
// `smftool sounds revoice IN OUT --model CODE --rule MSB/LSB/PC=MSB/LSB/PC ...`:
// the auto-revoicer's replacement with the rules given, on every strip but
// the drum parts; saves the song as OUT (not when a program change without
// its bank selects ends the run).
#include "cmd_choose.h"
#include "cmd_open.h"
#include "smftool_args.h"

#include "core/SongDocument.h"
#include "mixer/GsDelaySliders.h"
#include "mixer/InsertPatch.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/SoundSetDesc.h"
#include "sounds/browser/BrowserDispatch.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/browser/AutoRevoicer.h"
#include "sounds/browser/SoundWindow.h"

#include <QDir>
#include <QTextStream>

#include <functional>

#include <cstdio>
#include <limits>

namespace {

using namespace vlx;

void print(const QString& s) { smftoolPrint(stdout, s); }
void fail(const QString& s) { smftoolPrint(stderr, s); }

QString bytes(const TPatch& p) { return QStringLiteral("%1/%2").arg(p.CC00).arg(p.CC32); }

}  // namespace

QString smftoolSoundPages(const GmOrderedSet& set)
{
    QString out;
    QTextStream ts(&out);
    const GmOrderedDesc& d = set.desc();
    ts << set.caption(false) << " (code " << d.Code << ", " << d.ClassName << ")\n";
    const QStringList cats = categoryNames();
    for (int c = 0; c < 16; ++c) {
        ts << "category " << c << ' ' << cats[c] << '\n';
        for (int p = 8 * c; p < 8 * c + 8; ++p) {
            if (d.Member == GmMember::GM) {
                ts << "  program " << p << ' ' << set.GmNames.value(p) << '\n';
                continue;
            }
            const TVariations& row = set.Map[size_t(p)];
            ts << "  program " << p << ' ' << (row.empty() ? QString() : row[0].Name) << ':';
            for (const TPatch& v : row) ts << ' ' << bytes(v) << ' ' << v.Name << ';';
            ts << '\n';
        }
    }
    ts << "kits\n";
    if (d.Member == GmMember::GM) {
        for (const GmKit& k : set.Drums) ts << "  program " << k.Patch << ' ' << k.Name << '\n';
    } else {
        for (const TPatch& k : set.Map[kDrumRow]) ts << "  " << bytes(k) << ' ' << k.Name << '\n';
    }
    auto flat = [&](const char* name, const QStringList& rows) {
        if (rows.isEmpty()) return;
        ts << name << '\n';
        for (int r = 0; r < rows.size(); ++r) ts << "  row " << r << ' ' << rows[r] << '\n';
    };
    flat("user bank", set.LB_User);
    flat("expansion bank 1", set.LB_EXB1);
    flat("expansion bank 2", set.LB_EXB2);
    flat("SR-G01 card", set.LB_SRG01);
    return out;
}

namespace {

// Opens IN for `code` as the program does (its default settings) and lets
// `work` edit the song through the opened song's own document, as the
// window's edits go through the program's; when it returns 0 the song is
// saved as OUT (format 1).
int editSongFile(const QString& in, const QString& outPath, int code,
                 const std::function<int(HeadlessSong&, SongDocument&)>& work)
{
    HeadlessSong t(code);
    if (!smftoolOpen(t, in)) {
        fail(t.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    const int rc = work(t, t.doc);
    if (rc != 0) return rc;
    const SaveResult saved = t.save(1, outPath);
    if (saved.status != SaveResult::Saved) {
        fail(saved.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

// The sound window's and the controller panel's edits, headless.
int smftoolSoundEdit(const QString& sub, QStringList args)
{
    const QString in = args.takeFirst();
    const QString outPath = args.takeFirst();
    bool ok = args.size() % 2 == 0;
    int code = 0, strip = -1, time = -1, feedback = -1;
    for (int i = 0; ok && i + 1 < args.size(); i += 2) {
        const QString& k = args[i];
        const QString& v = args[i + 1];
        // The strip as the sound window numbers it; the slider's own range.
        if (k == QLatin1String("--model")) ok = smftoolModelCode(v, code);
        else if (k == QLatin1String("--strip")) ok = smftoolStrip(v, strip);
        else if (k == QLatin1String("--time")) ok = smftoolNumber(v, kGsDelayTimeMin, kGsDelayTimeMax, time);
        else if (k == QLatin1String("--feedback")) ok = smftoolNumber(v, kGsDelayFeedbackMin, kGsDelayFeedbackMax, feedback);
        else ok = false;
    }
    args.clear();
    const bool insert = sub == QLatin1String("insert-patch");
    if (!ok || !args.isEmpty() || (insert && (strip < 0 || strip > 15)) || (!insert && (time < 0) == (feedback < 0))) {
        fail(QStringLiteral("usage: smftool sounds insert-patch IN OUT --strip S [--model CODE] | "
                            "sounds delay IN OUT --model CODE (--time V | --feedback V)\n"));
        return 2;
    }
    return editSongFile(in, outPath, code, [&](HeadlessSong& t, SongDocument& doc) {
        int rc = 0;
        if (insert) {
            if (doc.song().MidiData[size_t(strip)].PatchEvent) {
                fail(QStringLiteral("smftool: strip %1 has a program change already\n").arg(strip + 1));
                rc = 1;
            } else {
                const InsertPatchResult r = InsertStripPatch(doc, t.Names, strip, kInsertPatchPosition, code);
                if (r.Track < 0) {
                    fail(QStringLiteral("smftool: no track holds strip %1\n").arg(strip + 1));
                    rc = 1;
                } else {
                    // The bank selects as the model's repair left them: a
                    // switched-off one stays in the song unplayed and unsaved.
                    auto bank = [](PtrMidiEvent e) {
                        return e->DType == 1 ? QString::number(e->Value[1]) : QStringLiteral("off");
                    };
                    print(QStringLiteral("strip %1: bank %2/%3 program %4 at ticks %5, %6, %7 of track %8\n")
                              .arg(strip + 1)
                              .arg(bank(r.Events[0]), bank(r.Events[1]))
                              .arg(r.Events[2]->Value[0])
                              .arg(r.Events[0]->Position)
                              .arg(r.Events[1]->Position)
                              .arg(r.Events[2]->Position)
                              .arg(r.Track));
                }
            }
        } else {
            const GsDelayParam param = time >= 0 ? GsDelayParam::Time : GsDelayParam::Feedback;
            const GsDelayMove m = MoveGsDelaySlider(doc, t.Bindings, param, time >= 0 ? time : feedback, {});
            if (!m.Applied) {
                fail(QStringLiteral("smftool: the song has no GS delay message for code %1\n").arg(code));
                rc = 1;
            } else {
                const SysexSliderState& st = time >= 0 ? t.Bindings.DelayTimeSlider : t.Bindings.DelayFeedbackSlider;
                print(QStringLiteral("%1 %2 (%3)\n").arg(time >= 0 ? QStringLiteral("delay time") : QStringLiteral("delay feedback")).arg(st.Value).arg(st.Label));
            }
        }
        return rc;
    });
}

// The auto-revoicer's "replace Sounds" on a file: every strip plays the
// model (drum parts left out), the rules as given, in order.
int smftoolRevoice(QStringList args)
{
    const QString usage = QStringLiteral(
        "usage: smftool sounds revoice IN OUT --model CODE --rule MSB/LSB/PC=MSB/LSB/PC [--rule ...]\n");
    if (args.size() < 2) {
        fail(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    const QString outPath = args.takeFirst();
    int code = 0;
    std::vector<TRevoicerRec> rules;
    bool ok = args.size() % 2 == 0;
    for (int i = 0; ok && i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--model")) {
            ok = smftoolModelCode(args[i + 1], code);
            continue;
        }
        // A rule in the stored form's numbers: the source sound, "=", the new one.
        const QStringList sides = args[i + 1].split(QLatin1Char('='));
        const QStringList src = sides.value(0).split(QLatin1Char('/'));
        const QStringList dst = sides.value(1).split(QLatin1Char('/'));
        TRevoicerRec r;
        const QString text = QStringList{QString(), src.value(0), src.value(1), src.value(2),
                                         QString(), dst.value(0), dst.value(1), dst.value(2)}
                                 .join(QChar(9));
        ok = args[i] == QLatin1String("--rule") && sides.size() == 2 && src.size() == 3 && dst.size() == 3 &&
             ParseRevoicerRule(text, r);
        rules.push_back(r);
    }
    if (!ok || rules.empty()) {
        fail(usage);
        return 2;
    }
    // A program change without its bank selects ends the run: nothing is saved.
    return editSongFile(in, outPath, code, [&](HeadlessSong&, SongDocument& doc) {
        ReplaceContext c;
        c.MainCode = code;
        c.FileName = in;
        const ReplaceResult res = ReplaceSounds(doc, rules, c);
        print(QStringLiteral("%1 program changes replaced\n").arg(res.Replacements));
        if (res.Message.isEmpty()) return 0;
        fail(res.Message + QLatin1Char('\n'));
        return 1;
    });
}

}  // namespace

int smftoolSetPagesCommand(int code);
int smftoolSetSaveList(QStringList args);
int smftoolSetChoose(const QStringList& args);
int smftoolGroupedPagesCommand(int code, bool effects = false);
int smftoolGroupedChoose(const QStringList& args);
int smftoolGroupedSaveList(const QStringList& args);
int smftoolGroupedOpen(const QStringList& args);
int smftoolMotifSounds(const QString& sub, const QStringList& args);
int smftoolGmStructurePagesCommand(int code);
int smftoolGmStructureChoose(const QStringList& args);
int smftoolSoundCanvasPagesCommand(int code);
int smftoolSoundCanvasChoose(const QStringList& args);
int smftoolSoundCanvasOpen(const QStringList& args);
int smftoolYamahaChoose(const QStringList& args);
int smftoolYamahaOpen(const QStringList& args);
int smftoolGmStructureOpen(const QStringList& args);
int smftoolSetOpen(const QStringList& args);

int smftoolSoundsName(const QStringList& args);

namespace {

// What a GM-ordered browser shows once its opener has prepared it for a
// strip, and what the opening left in the strip's channel record.
QString gmOrderedOpenText(const TSoundBrowser& b, const OpenResult& r, const TMidiChannelData& d)
{
    QString out;
    auto line = [&out](const char* what, const QStringList& items, int row) { out += openedRowLine(what, items, row); };
    out += QStringLiteral("caption %1\n").arg(b.Caption);
    const char* views[] = {"sounds", "kits", "user", "exb1", "exb2", "card"};
    out += QStringLiteral("view %1\n").arg(QLatin1String(views[int(b.View)]));
    out += QStringLiteral("heading %1\n").arg(b.CategoriesLabel);
    const ExtraBanks banks = b.Member.Banks;
    if (banks == ExtraBanks::KorgUserExb || banks == ExtraBanks::KorgUser) {
        const char* names[] = {"gm2", "user", "exb1", "exb2"};
        out += QStringLiteral("bank %1\n").arg(QLatin1String(names[int(b.Bank)]));
    }
    // The Korg sets and the DoX-1 name their kit and sound lists above them.
    if (banks == ExtraBanks::KorgUserExb || banks == ExtraBanks::KorgUser || banks == ExtraBanks::KorgHidden)
        out += QStringLiteral("sound sets %1\n").arg(b.SoundSetsLabel);
    switch (b.View) {
    case BrowserView::Kits: line("kit", b.Drums, b.DrumRow); break;
    case BrowserView::User: line("sound", b.flatList(b.View), b.UserRow); break;
    case BrowserView::EXB1: line("sound", b.flatList(b.View), b.Exb1Row); break;
    case BrowserView::EXB2: line("sound", b.flatList(b.View), b.Exb2Row); break;
    case BrowserView::Card: line("sound", b.flatList(b.View), b.CardRow); break;
    case BrowserView::Sounds:
        out += QStringLiteral("category %1\n").arg(b.CategoryRow);
        line("capital tone", b.CapitalTones, b.CapitalRow);
        if (b.Member.Member != GmMember::GM) line("variation", b.Variations, b.VariationRow);
        break;
    }
    out += QStringLiteral("solo %1\n").arg(b.SoloTick ? QStringLiteral("on") : QStringLiteral("off"));
    out += QStringLiteral("old voice %1/%2 program %3\n").arg(b.BackupCC00).arg(b.BackupCC32).arg(b.BackupPatch);
    // A fallback of the opening changes the strip's record, not its program change.
    out += openedStripLine(d);
    if (!r.Message.isEmpty()) out += QStringLiteral("message %1\n").arg(r.Message);
    return out;
}

// `args` after "open"; -1 when the code's browser is not a GM-ordered one.
int smftoolGmOrderedOpen(const QStringList& args)
{
    SoundChoice c;
    bool german = false;
    if (!parseSoundOpen(args, c, german)) return 2;
    if (c.Code < 0 || browserRoute(c.Code).Kind != BrowserKind::GmOrdered) return -1;
    if (!soundOpenComplete(c)) return 2;
    SettingsValues settings = soundChoiceSettings(c);
    settings.GermanLanguage = german;
    HeadlessSong t(c.Code, settings);
    const int member = GmBrowserCode(c.Code);
    c.Code = member;
    int rc = 0;
    const GmOrderedSet* set = openSoundChoice(t, c, &SoundNameProvider::gmOrderedSet, rc);
    if (!set) return rc;
    SongDocument doc;
    doc.song() = std::move(t.song);
    NoBrowserOutput output;
    TSoundBrowser b(*set, doc, output);
    OpenRequest r = soundChoiceRequest(t, c);
    r.German = german;
    const OpenResult opened = b.Prepare(r);
    print(gmOrderedOpenText(b, opened, doc.song().MidiData[size_t(c.Strip)]));
    return 0;
}

}  // namespace

int smftoolSounds(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString usage = QStringLiteral(
        "usage: smftool sounds [--sorted] pages CODE [--effects] | sounds choose IN OUT --model CODE --strip S "
        "(--program P [--variation V] | --kit K | --bank user|exb1|exb2|card --row R) | "
        "sounds insert-patch IN OUT --strip S [--model CODE] | "
        "sounds delay IN OUT --model CODE (--time V | --feedback V) | "
        "sounds revoice IN OUT --model CODE --rule MSB/LSB/PC=MSB/LSB/PC [--rule ...] | "
        "sounds choose IN OUT --model CODE --strip S (--category C --row R | --row R | --kit K) [--group G] "
        "[--cancel] | sounds save-list CODE [--group G] [--overwrite] [--german] | "
        "sounds name CODE MSB/LSB/PC [--kit] [--auto-prog on|off] [--german] | "
        "sounds choose IN OUT --model CODE --strip S (--program P [--variation V] | --bank gm|N --row R | "
        "--group megavoices --row R | --kit K) [--cancel]\n");
    if (args.isEmpty() || (args.size() == 1 && args[0] == QLatin1String("--sorted"))) {
        fail(usage);
        return 2;
    }
    gSoundListsSorted = args.removeAll(QStringLiteral("--sorted")) > 0;
    const QString sub = args.takeFirst();
    bool ok = false;
    if (const int motif = smftoolMotifSounds(sub, args); motif >= 0) return motif;
    if (sub == QLatin1String("pages") && args.size() == 2 && args[1] == QLatin1String("--effects")) {
        // The Yamaha arrangers' voice tables with the effect data beside each voice.
        int code = 0;
        if (!smftoolNumber(args[0], 0, 255, code) || !yamahaArrangerSetDesc(code)) {
            fail(usage);
            return 2;
        }
        return smftoolGroupedPagesCommand(code, true);
    }
    if (sub == QLatin1String("pages") && args.size() == 1) {
        int code = 0;
        ok = smftoolNumber(args[0], 0, 255, code);
        // The Yamaha arrangers' voice tables; their browser window is not built yet.
        if (ok && yamahaArrangerSetDesc(code)) return smftoolGroupedPagesCommand(code);
        // The pages of the browser the code table's family names.
        const BrowserRoute route = browserRoute(code);
        if (ok && !route.Missing) {
            int rc = -1;
            switch (route.Kind) {
            case BrowserKind::CategorySet: rc = smftoolSetPagesCommand(code); break;
            case BrowserKind::Grouped: rc = smftoolGroupedPagesCommand(code); break;
            case BrowserKind::GmStructure: rc = smftoolGmStructurePagesCommand(code); break;
            case BrowserKind::SoundCanvas: rc = smftoolSoundCanvasPagesCommand(code); break;
            case BrowserKind::GmOrdered: break;
            }
            if (rc >= 0) return rc;
        }
        const GmOrderedDesc* d = ok && !route.Missing ? gmOrderedDesc(code) : nullptr;
        if (!d || d->Code != code) {
            fail(QStringLiteral("smftool: code %1 has no GM-ordered sound browser\n").arg(args[0]));
            return 1;
        }
        QStringList messages;
        auto set = GmOrderedSet::create(*d, shippedDataDir(), userDataDir(), false, messages);
        for (const QString& m : messages) fail(m + QLatin1Char('\n'));
        print(smftoolSoundPages(*set));
        return 0;
    }
    if ((sub == QLatin1String("insert-patch") || sub == QLatin1String("delay")) && args.size() >= 2)
        return smftoolSoundEdit(sub, args);
    if (sub == QLatin1String("revoice")) return smftoolRevoice(args);
    if (sub == QLatin1String("name")) return smftoolSoundsName(args);
    if (sub == QLatin1String("open")) {
        // The Tyros 1 and the other GM-structure sets open their own browser.
        if (const int rc = smftoolGmStructureOpen(args); rc >= 0) return rc;
        // The Sound Canvas sets open their maps' categories, capital tones, variations and kits.
        if (const int rc = smftoolSoundCanvasOpen(args); rc >= 0) return rc;
        // The GM-ordered sets open their browser of categories, capital tones and variations.
        if (const int rc = smftoolGmOrderedOpen(args); rc >= 0) return rc;
        // The sets listed by category open their browser of categories and kits.
        if (const int rc = smftoolSetOpen(args); rc >= 0) return rc;
        // The multi-bank sets open their banks' category and sound lists and kits.
        if (const int rc = smftoolGroupedOpen(args); rc >= 0) return rc;
        return smftoolYamahaOpen(args);
    }
    if (sub == QLatin1String("save-list")) {
        const int grouped = smftoolGroupedSaveList(args);
        return grouped >= 0 ? grouped : smftoolSetSaveList(args);
    }
    if (sub == QLatin1String("choose")) {
        // The browser the code table's family names chooses; the General
        // MIDI order's choosing follows here.
        const BrowserRoute route = browserRoute(soundChooseCode(args));
        // The Yamaha arrangers choose in their own browser headless.
        int rc = smftoolYamahaChoose(args);
        if (rc < 0 && !route.Missing) {
            switch (route.Kind) {
            case BrowserKind::CategorySet: rc = smftoolSetChoose(args); break;
            case BrowserKind::Grouped: rc = smftoolGroupedChoose(args); break;
            case BrowserKind::GmStructure: rc = smftoolGmStructureChoose(args); break;
            case BrowserKind::SoundCanvas: rc = smftoolSoundCanvasChoose(args); break;
            case BrowserKind::GmOrdered: break;
            }
        }
        if (rc >= 0) return rc;
    }
    if (sub != QLatin1String("choose") || args.size() < 2) {
        fail(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    const QString outPath = args.takeFirst();
    int code = 0, strip = -1, program = -1, variation = 0, kit = -1, row = -1;
    QString bank;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& k = args[i];
        const QString& v = args[i + 1];
        int* target = k == QLatin1String("--model")       ? &code
                      : k == QLatin1String("--strip")     ? &strip
                      : k == QLatin1String("--program")   ? &program
                      : k == QLatin1String("--variation") ? &variation
                      : k == QLatin1String("--kit")       ? &kit
                      : k == QLatin1String("--row")       ? &row
                                                          : nullptr;
        if (k == QLatin1String("--bank")) {
            bank = v;
            continue;
        }
        if (!target) {
            fail(usage);
            return 2;
        }
        // The strip as the sound window numbers it (1..16); the rows, kits,
        // programs and variations from 0, as the browser's lists count them.
        ok = target == &code    ? smftoolModelCode(v, code)
             : target == &strip ? smftoolStrip(v, strip)
                                : smftoolNumber(v, 0, std::numeric_limits<int>::max(), *target);
        if (!ok) {
            fail(usage);
            return 2;
        }
    }
    if (args.size() % 2 != 0 || strip < 0 || strip > 15 || (program < 0 && kit < 0 && bank.isEmpty()) ||
        program > 127 || variation < 0) {
        fail(usage);
        return 2;
    }

    HeadlessSong t(code);
    if (!smftoolOpen(t, in)) {
        fail(t.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    const int member = GmBrowserCode(code);
    const GmOrderedSet* set = (t.Names.createSoundSet(member), t.Names.gmOrderedSet(member));
    if (!set) {
        fail(QStringLiteral("smftool: the sound lists of code %1 cannot be read\n").arg(member));
        return 1;
    }
    const TMidiChannelData& d = t.song.MidiData[size_t(strip)];
    if (!d.Active || d.Patch < 0) {
        fail(QStringLiteral("smftool: strip %1 has no program change\n").arg(strip + 1));
        return 1;
    }

    SongDocument doc;
    doc.song() = std::move(t.song);
    NoBrowserOutput output;  // headless: the choice is only written
    TSoundBrowser b(*set, doc, output);
    OpenRequest r;
    r.Strip = strip;
    r.ChannelLabel = strip + 1;
    r.AutoProgChange = t.Settings.AutoProgChange;
    b.Prepare(r);
    // A row the browser does not list is no choice: the usage, and nothing saved.
    const auto refused = [&] {
        fail(usage);
        return 2;
    };
    if (program >= 0) {
        b.LB_CategoriesClick(program / 8);
        b.LB_CapitalTonesClick(program % 8);
        if (variation > 0 && variation >= b.Variations.size()) return refused();
        if (variation > 0) b.LB_VariationsClick(variation);
    } else if (kit >= 0) {
        if (kit >= b.Drums.size()) return refused();
        b.LB_DrumsClick(kit);
    } else {
        const BrowserView v = bank == QLatin1String("user") ? BrowserView::User
                              : bank == QLatin1String("exb1") ? BrowserView::EXB1
                              : bank == QLatin1String("exb2") ? BrowserView::EXB2
                              : bank == QLatin1String("card") ? BrowserView::Card
                                                              : BrowserView::Sounds;
        if (v == BrowserView::Sounds || row < 0 || row >= b.flatList(v).size()) return refused();
        b.LB_BankClick(v, row);
    }
    const bool chosen = b.CC00 != b.BackupCC00 || b.CC32 != b.BackupCC32 || b.Patch != b.BackupPatch;
    b.Btn_OKClick();
    t.song = std::move(doc.song());
    print(QStringLiteral("strip %1: bank %2/%3 program %4%5\n")
              .arg(strip + 1)
              .arg(b.CC00)
              .arg(b.CC32)
              .arg(b.Patch)
              .arg(chosen ? QString() : QStringLiteral(" (unchanged)")));
    const SaveResult saved = t.save(1, outPath);
    if (saved.status != SaveResult::Saved) {
        fail(saved.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}
