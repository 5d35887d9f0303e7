#pragma once
// What every sound browser's `smftool sounds choose IN OUT --model CODE
// --strip S ...` shares: its options, the song and strip it opens, and the
// line and file it ends with. Each browser family's command only clicks.
// Inline, so that the command files the tests compile in need nothing more.
#include "cmd_open.h"
#include "smftool_args.h"

#include "app/SongIO.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/browser/SoundBrowser.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <limits>

struct SoundChoice {
    QString In, Out;
    int Code = -1;
    int Strip = -1;  // 0..15 (given as 1..16, like the sound window's rows)
    QString Group;
    bool Cancel = false;
    bool AutoProg = true;
    bool BankGm = false;  // "--bank gm"
    int Category = -1, Row = -1, Kit = -1, Program = -1, Variation = -1, Bank = -1;
    QString Search;  // "--search TEXT" (the Korg Pa search panel)
};

// "--sorted": the multi-bank lists with each set's sort option at its
// default, as a new user's sound window shows them; without it every list
// in the order of its file.
inline bool gSoundListsSorted = false;
inline vlx::GroupedOptions smftoolGroupedOptions()
{
    return gSoundListsSorted ? vlx::defaultGroupedOptions() : vlx::GroupedOptions{};
}

inline void soundChoosePrint(const QString& s) { smftoolPrint(stdout, s); }
inline void soundChooseFail(const QString& s) { smftoolPrint(stderr, s); }

// The --model code of the arguments after "choose"; -1 without one.
inline int soundChooseCode(const QStringList& args)
{
    int code = -1;
    for (int i = 2; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--model")) smftoolModelCode(args[i + 1], code);
    return code;
}

// Reads the arguments after "choose". `numbers` are the whole-number
// options this browser takes besides --strip ("--category", "--row", ...).
// False (usage printed) on an option it does not take, a missing or
// negative value, or a strip outside 1..16.
inline bool parseSoundChoice(const QStringList& args, const QStringList& numbers, const QString& usage,
                             SoundChoice& c)
{
    const auto refuse = [&] {
        soundChooseFail(usage);
        return false;
    };
    if (args.size() < 2) return refuse();
    c.In = args[0];
    c.Out = args[1];
    c.Code = soundChooseCode(args);
    for (int i = 2; i < args.size(); ++i) {
        const QString& k = args[i];
        if (k == QLatin1String("--cancel")) {
            c.Cancel = true;
            continue;
        }
        if (i + 1 >= args.size()) return refuse();
        const QString v = args[++i];
        if (k == QLatin1String("--model")) continue;
        if (k == QLatin1String("--group")) {
            c.Group = v;
            continue;
        }
        if (k == QLatin1String("--search") && numbers.contains(k)) {
            c.Search = v;
            continue;
        }
        if (k == QLatin1String("--auto-prog") && (v == QLatin1String("on") || v == QLatin1String("off"))) {
            c.AutoProg = v == QLatin1String("on");
            continue;
        }
        if (k == QLatin1String("--bank") && v == QLatin1String("gm") && numbers.contains(k)) {
            c.BankGm = true;
            c.Bank = 0;
            continue;
        }
        int* target = k == QLatin1String("--strip") ? &c.Strip
                      : !numbers.contains(k)         ? nullptr
                      : k == QLatin1String("--category")  ? &c.Category
                      : k == QLatin1String("--row")       ? &c.Row
                      : k == QLatin1String("--kit")       ? &c.Kit
                      : k == QLatin1String("--program")   ? &c.Program
                      : k == QLatin1String("--variation") ? &c.Variation
                      : k == QLatin1String("--bank")      ? &c.Bank
                                                          : nullptr;
        if (!target || !smftoolNumber(v, 0, std::numeric_limits<int>::max(), *target)) return refuse();
    }
    --c.Strip;
    if (c.Strip < 0 || c.Strip > 15) return refuse();
    return true;
}

inline QString soundOpenUsage()
{
    return QStringLiteral("usage: smftool sounds open FILE --model CODE --strip S [--german] [--auto-prog on|off]\n");
}

// Reads the arguments after "open": FILE --model CODE --strip S [--german]
// [--auto-prog on|off], the file into `c.In`. False (usage printed) on an
// option it does not take or a missing value; the code and strip are the
// caller's to check, since it first decides whether the code is its own.
inline bool parseSoundOpen(const QStringList& args, SoundChoice& c, bool& german)
{
    german = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& k = args[i];
        bool ok = true;
        if (k == QLatin1String("--german")) german = true;
        else if (k == QLatin1String("--model") && i + 1 < args.size()) ok = smftoolModelCode(args[++i], c.Code);
        else if (k == QLatin1String("--strip") && i + 1 < args.size()) ok = smftoolStrip(args[++i], c.Strip);
        else if (k == QLatin1String("--auto-prog") && i + 1 < args.size()) {
            const QString v = args[++i];
            ok = v == QLatin1String("on") || v == QLatin1String("off");
            c.AutoProg = v == QLatin1String("on");
        } else if (c.In.isEmpty() && !k.startsWith(QLatin1String("--"))) c.In = k;
        else ok = false;
        if (!ok) {
            soundChooseFail(soundOpenUsage());
            return false;
        }
    }
    return true;
}

// A code the caller serves, with a file and a strip of 1..16; else the usage.
inline bool soundOpenComplete(const SoundChoice& c)
{
    if (!c.In.isEmpty() && c.Strip >= 0 && c.Strip <= 15) return true;
    soundChooseFail(soundOpenUsage());
    return false;
}

inline vlx::SettingsValues soundChoiceSettings(const SoundChoice& c)
{
    vlx::SettingsValues s;
    s.AutoProgChange = c.AutoProg;
    return s;
}

// Opens the song, creates the code's sound set (read through `get`, the
// family's accessor) and checks that the strip plays a program. Null when it
// cannot go on; `rc` then holds the exit code and the reason is printed.
template <class Set>
const Set* openSoundChoice(vlx::HeadlessSong& t, const SoundChoice& c,
                           const Set* (vlx::SoundNameProvider::*get)(int) const, int& rc)
{
    rc = 1;
    if (!smftoolOpen(t, c.In)) {
        soundChooseFail(t.Loaded.Message + QLatin1Char('\n'));
        return nullptr;
    }
    t.Names.createSoundSet(c.Code);
    const Set* set = (t.Names.*get)(c.Code);
    if (!set) {
        soundChooseFail(QStringLiteral("smftool: the sound lists of code %1 cannot be read\n").arg(c.Code));
        return nullptr;
    }
    const vlx::TMidiChannelData& d = t.song.MidiData[size_t(c.Strip)];
    if (!d.Active || d.Patch < 0) {
        soundChooseFail(QStringLiteral("smftool: strip %1 has no program change\n").arg(c.Strip + 1));
        return nullptr;
    }
    rc = 0;
    return set;
}

// One line of an opened browser's listing: what, the selected row and its
// text ("kit 3 Jazz Kit"; "category -1" when nothing is selected).
inline QString openedRowLine(const char* what, const QStringList& items, int row)
{
    return QStringLiteral("%1 %2%3\n")
        .arg(QLatin1String(what))
        .arg(row)
        .arg(row >= 0 && row < items.size() ? QStringLiteral(" ") + items[row] : QString());
}

// The strip's kept bank values (-1: none) and program after an opening.
inline QString openedStripLine(const vlx::TMidiChannelData& d)
{
    auto stored = [](const vlx::TCtrlEntry& e) { return e.CtrlValue == 255 ? -1 : int(e.CtrlValue); };
    return QStringLiteral("strip bank %1/%2 program %3\n").arg(stored(d.CtrlArray[0])).arg(stored(d.CtrlArray[32])).arg(d.Patch);
}

// The sound window's opening request for the chosen strip.
inline vlx::OpenRequest soundChoiceRequest(const vlx::HeadlessSong& t, const SoundChoice& c)
{
    vlx::OpenRequest r;
    r.Strip = c.Strip;
    r.ChannelLabel = c.Strip + 1;
    r.AutoProgChange = t.Settings.AutoProgChange;
    return r;
}

// After the clicks: OK or Cancel, the strip's sound printed, the song saved.
template <class Browser>
int finishSoundChoice(vlx::HeadlessSong& t, const SoundChoice& c, Browser& b)
{
    const bool chosen = b.differsFromBackup();
    if (c.Cancel) b.Btn_CancelClick();
    else b.Btn_OKClick();
    soundChoosePrint(QStringLiteral("strip %1: bank %2/%3 program %4%5\n")
                         .arg(c.Strip + 1)
                         .arg(b.CC00)
                         .arg(b.CC32)
                         .arg(b.Patch)
                         .arg(c.Cancel ? QStringLiteral(" (cancelled)")
                              : chosen ? QString()
                                       : QStringLiteral(" (unchanged)")));
    const vlx::SaveResult saved = t.save(1, c.Out);
    if (saved.status != vlx::SaveResult::Saved) {
        soundChooseFail(saved.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}
