// `smftool sounds name CODE MSB/LSB/PC [--kit] [--auto-prog on|off]
// [--german]`: the name a Yamaha arranger's sound set gives a program change
// row (its kit's name with --kit), as the event list shows it. MSB and LSB
// 255 stand for a bank select the song lacks.
#include "sounds/SoundNameProvider.h"
#include "sounds/YamahaNames.h"
#include "smftool_args.h"
#include "smftool_err.h"

#include <QStringList>

#include <cstdio>

namespace {

int yamahaNamesFail(const QString& s)
{
    smftoolPrint(stderr, s);
    return 2;
}

}  // namespace

int smftoolSoundsName(const QStringList& args)
{
    const QString usage = QStringLiteral(
        "usage: smftool sounds name CODE MSB/LSB/PC [--kit] [--auto-prog on|off] [--german]\n");
    if (args.size() < 2) return yamahaNamesFail(usage);
    int code = 0;
    bool ok = smftoolNumber(args[0], 0, 255, code);
    if (!ok || !vlx::hasYamahaNameRules(code))
        return yamahaNamesFail(QStringLiteral("smftool: code %1 is none of the Yamaha arrangers\n").arg(args[0]));
    const QStringList v = args[1].split(u'/');
    int values[3] = {0, 0, 0};
    ok = v.size() == 3;
    for (int i = 0; i < 3 && ok; ++i) ok = smftoolNumber(v[i], 0, i == 2 ? 127 : 255, values[i]);
    if (!ok) return yamahaNamesFail(usage);
    bool kit = false, autoProg = false, german = false;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--kit")) kit = true;
        else if (args[i] == QLatin1String("--german")) german = true;
        else if (args[i] == QLatin1String("--auto-prog") && i + 1 < args.size() &&
                 (args[i + 1] == QLatin1String("on") || args[i + 1] == QLatin1String("off")))
            autoProg = args[++i] == QLatin1String("on");
        else return yamahaNamesFail(usage);
    }
    vlx::SoundNameProvider names;
    names.AutoProgChange = autoProg;
    names.GermanLanguage = german;
    if (!names.createSoundSet(code)) return yamahaNamesFail(QStringLiteral("smftool: no sound set for code %1\n").arg(code));
    for (const QString& m : names.takeMessages()) smftoolPrint(stderr, QStringLiteral("warning: ") + m + u'\n');
    const auto msb = int8_t(values[0]), lsb = int8_t(values[1]), pc = int8_t(values[2]);
    const QString name = kit ? names.DrumsChangeName(code, msb, lsb, pc) : names.ProgramChangeName(code, msb, lsb, pc);
    smftoolPrint(stdout, name + u'\n');
    return 0;
}
