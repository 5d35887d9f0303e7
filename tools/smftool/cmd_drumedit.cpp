// `smftool drums IN OUT [--model CODE] [--part 1|2|3] EDIT`: a drum editor's
// edit on a file without a window, the song saved to OUT in the format it
// was read in. EDIT is one of
//   set NOTE velo|pitch|reverb|lowpass|level VALUE   (a row slider moved to VALUE)
//   insert NOTE COLUMN | delete NOTE COLUMN          (the row popup's command)
//   remap NOTE TARGET                                (the note plays as TARGET)
//   reset                                            (offsets and remaps back to 0)
// CODE is the sound-set code every strip plays through (default 19, the XG set).
#include "cmd_open.h"
#include "smftool_args.h"

#include "app/SongIO.h"
#include "cmd_open.h"
#include "core/SongDocument.h"
#include "smftool_err.h"
#include "editors/drums/DrumEditing.h"

#include <QString>
#include <QStringList>

#include "core/Lang.h"

#include <cstdio>
#include <optional>

namespace {

struct DrumEditArgs {
    QString In, Out;
    int Code = 19;
    int Part = 1;
    QStringList Edit;
};

std::optional<vlx::DrumColumn> drumColumnNamed(const QString& name)
{
    using vlx::DrumColumn;
    static const std::pair<const char*, DrumColumn> kNames[] = {{"velo", DrumColumn::Velocity},
                                                                 {"pitch", DrumColumn::Pitch},
                                                                 {"reverb", DrumColumn::Reverb},
                                                                 {"lowpass", DrumColumn::LowPass},
                                                                 {"level", DrumColumn::Level}};
    for (const auto& [n, c] : kNames)
        if (name == QLatin1String(n)) return c;
    return std::nullopt;
}

}  // namespace

// Carries out `edit` on drum part `partIndex` (0..2); an error text, empty when done.
QString smftoolApplyDrumEdit(vlx::DrumPartRef& part, int partIndex, int code, const QStringList& edit)
{
    using namespace vlx;
    const QString what = edit.value(0);
    const std::optional<int> note = smftoolNumber(edit.value(1), 0, 127);
    if (what == QLatin1String("reset") && edit.size() == 1) {
        DrumResetDefaults(part);
        return {};
    }
    if (!note) return QStringLiteral("a note 0..127 is needed");
    if (what == QLatin1String("remap") && edit.size() == 3) {
        const std::optional<int> target = smftoolNumber(edit[2], 0, 127);
        if (!target) return QStringLiteral("a target note 0..127 is needed");
        DrumRemapNote(part, *note, *target);
        return {};
    }
    const std::optional<DrumColumn> column = drumColumnNamed(edit.value(2));
    if (!column) return QStringLiteral("a column velo, pitch, reverb, lowpass or level is needed");
    if (!DrumColumnOffered(partIndex, code, *column))
        return QStringLiteral("the model of code %1 has no %2 column").arg(code).arg(edit[2]);
    const TDrumsRec& r = part.Doc.song().MidiData[size_t(part.Strip)].DrumArray[size_t(*note)];
    if (what == QLatin1String("set") && edit.size() == 4) {
        const DrumColumnSpec* s = DrumColumnSpecOf(*column);
        const std::optional<int> value = smftoolNumber(edit[3], s ? s->Min : 0, s ? s->Max : 127);
        if (!value) return QStringLiteral("the value is outside the column's range");
        if (*column == DrumColumn::Velocity && !r.Active) return QStringLiteral("note %1 is not played").arg(*note);
        DrumSliderChange(part, *note, *column, *value);
        return {};
    }
    if ((what == QLatin1String("insert") || what == QLatin1String("delete")) && edit.size() == 3) {
        const DrumColumnSpec* s = DrumColumnSpecOf(*column);
        if (!s) return QStringLiteral("the velo column has no values to insert or delete");
        const bool set = r.*s->Value >= 0;
        if (set == (what == QLatin1String("insert")))
            return QStringLiteral("note %1 %2").arg(*note).arg(set ? "has that value already" : "has no such value");
        DrumInsertDelete(part, *note, *column);
        return {};
    }
    return QStringLiteral("unknown drum edit");
}

int smftoolDrums(const QStringList& argsIn)
{
    using namespace vlx;
    const QString usage = QStringLiteral(
        "usage: smftool drums IN OUT [--model CODE] [--part 1|2|3] set NOTE COLUMN VALUE | insert NOTE COLUMN |"
        " delete NOTE COLUMN | remap NOTE TARGET | reset\n");
    QStringList args = argsIn;
    DrumEditArgs a;
    for (const char* opt : {"--model", "--part"}) {
        const qsizetype i = args.indexOf(QLatin1String(opt));
        if (i < 0) continue;
        bool ok = false;
        if (opt[2] == 'm') {
            ok = smftoolModelCode(args.value(i + 1), a.Code);
        } else if (const std::optional<int> part = smftoolNumber(args.value(i + 1), 1, 3)) {
            a.Part = *part;
            ok = true;
        }
        if (!ok) {
            smftoolPrint(stderr, usage);
            return 2;
        }
        args.remove(i, 2);
    }
    if (args.size() < 3) {
        smftoolPrint(stderr, usage);
        return 2;
    }
    a.In = args[0];
    a.Out = args[1];
    a.Edit = args.mid(2);

    HeadlessSong t(a.Code);
    if (!smftoolOpen(t, a.In)) {
        smftoolErr(t.Loaded.Message + u'\n');
        return 1;
    }
    const DrumEditorSetup& e = t.Loaded.DrumEditors[size_t(a.Part - 1)];
    if (e.Strip < 0 || e.Strip > 15) {
        smftoolErr(QStringLiteral("the song has no drum part %1\n").arg(a.Part));
        return 1;
    }
    // The edit runs on a document, as in the program; the song comes back
    // to be saved with the load's writer settings.
    SongDocument doc;
    doc.song().swap(t.song);
    DrumPartRef part{doc, e.Strip, e.Track, t.Settings.GermanLanguage, {}};
    part.KeepsBlock = e.Nrpn;
    const QString error = smftoolApplyDrumEdit(part, a.Part - 1, a.Code, a.Edit);
    t.song.swap(doc.song());
    if (!error.isEmpty()) {
        smftoolErr(error + u'\n' + usage);
        return 2;
    }
    const SaveResult saved = t.save(t.song.MidiFileOrgFormat == 0 ? 0 : 1, a.Out);
    if (saved.status != SaveResult::Saved) {
        smftoolErr(saved.message + u'\n');
        return 1;
    }
    return 0;
}
