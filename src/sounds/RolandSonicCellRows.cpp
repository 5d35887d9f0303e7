// The Roland SonicCell on the multi-bank view: the Juno-Stage's design with
// the SonicCell's own lists, files and captions.
#include "sounds/RolandGrouped.h"

namespace vlx {

namespace {

// Category, name, MSB, LSB, program and a remark; a line of fewer fields stops the list.
ListLayout sonicCellLayout(const QString& tail, bool remark)
{
    ListLayout l;
    l.Columns = {ListColumn::Category, ListColumn::Name, ListColumn::Msb, ListColumn::Lsb, ListColumn::Program};
    if (remark) l.Columns.push_back(ListColumn::Remark);
    l.MinFields = 5;
    l.ShortLine = BadLinePolicy::Stop;
    l.BadNumber = BadLinePolicy::Stop;
    l.Tail = tail;
    l.Break = QStringLiteral("\r\r");
    return l;
}

SoundGroupDesc sonicCellGroup(const char* token, const char* label, const char* list, const char* file, int count,
                              const char* what, const char* saveDe, const char* saveEn, bool remark)
{
    SoundGroupDesc g;
    g.Token = QString::fromUtf8(token);
    g.LabelDe = g.LabelEn = QString::fromUtf8(label);
    g.BuiltIn = QString::fromUtf8(list);
    g.Keys = GroupKeys::MsbLsbProgram;
    g.OpenerKeys = GroupKeys::LsbProgram;
    g.UserFile = QString::fromUtf8(file);
    // A file of another length is left aside for the built-in list, without a word.
    g.Accept = Acceptance::ExactLines;
    g.Count = count;
    g.Layout = sonicCellLayout(QStringLiteral(" beim Import der ") + QString::fromUtf8(what) + QStringLiteral(" für SonicCell"),
                               remark);
    g.SaveMenuDe = QString::fromUtf8(saveDe);
    g.SaveMenuEn = QString::fromUtf8(saveEn);
    return g;
}

}  // namespace

GroupedSetDesc sonicCellRow()
{
    GroupedSetDesc d = groupedRowHead({.Code = 45,
                                       .Class = "TSonicCellPatches",
                                       .CaptionDe = "Roland SonicCell",
                                       .CaptionEn = "Roland SonicCell sound set",
                                       .Opener = QStringLiteral("Roland SonicCell")});
    d.WritesAtOk = true;
    d.UserKitsNamed = false;
    d.OwnNames = &kSonicCellNames;
    SoundGroupDesc presets = sonicCellGroup("presets", "Presets", "Presets", "_Roland_SonicCell_Presets.txt", 896,
                                            "Presets", "Presets speichern", "save presets", true);
    presets.FindByName = true;
    presets.Banks = {{87, 2, 127}};
    presets.Kits = GroupKits::Rows;
    presets.KitLines = QStringLiteral("Kits");
    presets.KitMsbRest = true;
    presets.KitOtherMsb = true;
    SoundGroupDesc gm2 = sonicCellGroup("gm2", "GM2", "GM2_Sounds", "_Roland_SonicCell_GM2.txt", 256, "GM2 Sounds",
                                        "GM2-Sounds speichern", "save GM2 sounds", false);
    NameRule gm2Word;
    gm2Word.On = NameRule::Key::Always;
    gm2Word.Text = QStringLiteral(" (GM2)");
    gm2.Layout.Names = {gm2Word};
    gm2.Banks = {{121, -128, 127}};
    SoundGroupDesc user = sonicCellGroup("user", "User", "User_Sounds", "_Roland_SonicCell_User.txt", 256,
                                         "User Sounds", "User-Sounds speichern", "save user sounds", true);
    user.Banks = {{87, -128, 1}};
    // The SRX bank: names from a user file only, never offered for choosing.
    SoundGroupDesc srx = sonicCellGroup("srx", "SRX", "SRX_Sounds", "_Roland_SonicCell_SRX.txt", 128, "SRX Sounds",
                                        "SRX-Sounds speichern", "save SRX sounds", true);
    srx.Shown = false;
    srx.FindByName = true;
    srx.Banks = {{93, -128, 127}};
    d.Groups = {presets, gm2, user, srx};
    junoStageKitsAndSrx(d);
    return d;
}

}  // namespace vlx
