#pragma once
// The one way smftool opens a song: as the program does (HeadlessSong), with
// its default settings and every strip routed to one output of a sound-set code.
#include "app/SongIO.h"
#include "core/SoundSets.h"
#include "editors/EventExplainer.h"
#include "smftool_args.h"
#include "smftool_err.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

// Opens the song and prints what `describe` makes of it on standard output
// (the load's error on standard error). Returns the exit code.
int smftoolPrintSong(const QString& path, int code, const std::function<QString(vlx::HeadlessSong&)>& describe,
                     const vlx::SettingsValues& settings = {});

// Opens the song as the program does; what the user would be told about a
// file that was read all the same goes to standard error. False when it
// cannot be opened (the caller reports Loaded.Message).
// Inline, so that the command files the tests compile in need nothing more.
inline bool smftoolOpen(vlx::HeadlessSong& h, const QString& path)
{
    if (!h.open(path)) return false;
    for (const QString& m : h.Loaded.Warnings) smftoolPrint(stderr, m + u'\n');
    return true;
}

// What the list editor's program names read of the settings and the song's
// bindings, as the window gives it.
inline vlx::ProgramNameSettings smftoolProgramNameSettings(const vlx::HeadlessSong& h)
{
    vlx::ProgramNameSettings s;
    s.AutoSysex = h.Settings.AutoSysex;
    s.YamahaDSPsEnabled = h.Settings.YamahaDSPsEnabled;
    for (size_t c = 0; c < 16; ++c) s.OrganFluteSysexs[c] = h.Bindings.TyrosOrganFluteSysexs[c];
    return s;
}

// The drum parts the list names notes by, as the window gives them: the
// channels the load set up and the names of their kits' notes.
inline void smftoolListDrumParts(vlx::ExplainContext& ctx, const vlx::HeadlessSong& h)
{
    vlx::SetListDrumParts(ctx, h.Loaded.DrumEditors, h.Names,
                          {ctx.German, h.Settings.UseGermanChords, h.Settings.LimexTE200});
}

// "--format 0|1" taken out of the arguments: 1 when absent, -1 for anything
// else (an empty value too).
inline int smftoolTakeFormat(QStringList& args)
{
    const std::optional<QString> f = smftoolTakeOption(args, QStringLiteral("--format"));
    if (!f || *f == QLatin1String("1")) return 1;
    return *f == QLatin1String("0") ? 0 : -1;
}

// Saves the song as the program does; a failed save's message goes to
// standard error. Returns the exit code.
inline int smftoolSaveSong(vlx::HeadlessSong& h, int format, const QString& out)
{
    const vlx::SaveResult r = h.save(format, out);
    if (r.ok()) return 0;
    smftoolPrint(stderr, r.message + u'\n');
    return 1;
}

// A sound-set code given on the command line: a whole number that the code
// table knows. False for anything else (an unknown code would quietly play
// as General MIDI, a large one would wrap to another model).
inline bool smftoolModelCode(const QString& text, int& code)
{
    const std::optional<int> v = smftoolNumber(text, 0, 255);
    if (!v || !vlx::IsKnownSoundSet(*v)) return false;
    code = *v;
    return true;
}

// "--model CODE" taken out of the arguments: false when it is given and is no
// known code (an empty one too); `code` keeps what it held when it is absent.
inline bool smftoolTakeModel(QStringList& args, int& code)
{
    const std::optional<QString> m = smftoolTakeOption(args, QStringLiteral("--model"));
    return !m || smftoolModelCode(*m, code);
}
