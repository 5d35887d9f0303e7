/*
 * Exports one vocal block of a song, harmony or effect, to a file of its own and prints that
 * file's path. The arguments and the model are checked before the song is opened. The model's two
 * vocal controllers are then filled from the song's track, and the chosen one is handed to the
 * exporter with the model's records. Exit code 2 means wrong arguments; 1 means the model, the
 * open or the export failed.
 */
#include "cmd_effects_vocal_export.h"

#include "cmd_convert.h"
#include "cmd_open.h"

#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/VocalExport.h"
#include "effects/VocalSync.h"

#include <cstdio>
#include <memory>

using namespace vlx;

int smftoolEffectsVocalExport(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString usage =
        QStringLiteral("usage: smftool effects vocal-export IN --model CODE --block vh|ve [--dir DIR] [--locale de]\n");
    const QString dir = smftoolTakeOption(args, QStringLiteral("--dir")).value_or(QString());
    const QString block = smftoolTakeOption(args, QStringLiteral("--block")).value_or(QString());
    const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
    const QString locale = smftoolTakeOption(args, QStringLiteral("--locale")).value_or(QString());
    int code = 0;
    // With the options taken out, only IN may be left, so an unknown or repeated option fails the
    // count. A missing --block or --model arrives here as an empty string; the empty block matches
    // neither name.
    if (args.size() != 1 || (block != QLatin1String("vh") && block != QLatin1String("ve")) || !smftoolModelCode(m, code)) {
        smftoolErr(usage);
        return 2;
    }
    const VocalBlock which = block == QLatin1String("vh") ? VocalBlock::Harmony : VocalBlock::Effect;
    const EffectModelDescriptor* d = EffectDescriptor(code);
    if (!d || !VocalExportOffered(*d, which)) {
        smftoolErr(QStringLiteral("smftool: model %1 has no vocal editor that writes a block file\n").arg(code));
        return 1;
    }
    SettingsValues settings;
    settings.YamahaVocalHarmony = true;
    // Only the exact text "de" selects German; another locale is accepted and leaves it off.
    settings.GermanLanguage = locale == QLatin1String("de");
    HeadlessSong h(code, settings);
    const QString in = args.first();
    if (!smftoolOpen(h, in)) {
        smftoolErr(h.Loaded.Message + u'\n');
        return 1;
    }
    ModelEffectRecords& rec = h.EffectRecords.of(d->Row->Id);
    // The model's own vocal controllers, as the open's sync left them.
    const std::shared_ptr<VocalControllers> c = rec.vocalControllers(h.doc, *d);
    c->setGerman(settings.GermanLanguage);
    VocalEffectController& ve = c->Effect;
    VocalHarmonyController& vh = c->Harmony;
    // The editors show what the song holds, as the open's sync left it.
    VocalSyncOptions vo;
    vo.German = settings.GermanLanguage;
    // Must come before the export, which takes its values from these controllers. Both are synced,
    // whichever block was asked for.
    SyncVocalFromTrack(h.doc, rec, h.EffectRecords.loadsOf(d->Row->Id), *d, vo, &vh, &ve);
    const VocalExportResult r = which == VocalBlock::Harmony ? VocalExport(vh, rec, in, settings.GermanLanguage, dir)
                                                             : VocalExport(ve, rec, in, settings.GermanLanguage, dir);
    if (!r.Written) {
        QString msg = r.Message;
        // The message may separate its lines with carriage returns, which on a terminal would
        // overwrite one another.
        msg.replace(u'\r', u'\n');
        smftoolErr(QStringLiteral("smftool: ") + msg + u'\n');
        return 1;
    }
    smftoolPrint(stdout, r.Path + u'\n');
    return 0;
}
