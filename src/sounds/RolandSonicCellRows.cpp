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

// One SonicCell bank: its radio, built-in list, user file of Count lines,
// the words its import messages use and its save item.
struct SonicCellBank {
    const char* Token = "";
    const char* Label = "";
    const char* List = "";
    const char* File = "";
    int Count = 0;
    const char* What = "";  // " beim Import der <What> für SonicCell"
    const char* SaveDe = "";
    const char* SaveEn = "";
    bool Remark = false;  // a remark column follows the program
};

SoundGroupDesc sonicCellGroup(const SonicCellBank& b)
{
    const char* file = b.File;
    const int count = b.Count;
    const char* what = b.What;
    const char* saveDe = b.SaveDe;
    const char* saveEn = b.SaveEn;
    const bool remark = b.Remark;
    SoundGroupDesc g;
    g.Token = QString::fromUtf8(b.Token);
    g.LabelDe = g.LabelEn = QString::fromUtf8(b.Label);
    g.BuiltIn = QString::fromUtf8(b.List);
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
    // The radios of the Juno-Stage's design; a user file may spell a
    // category of another bank in other letter case.
    d.SwitchRule = GroupSwitchRule::JunoStage;
    d.CarryIgnoresCase = true;
    SoundGroupDesc presets = sonicCellGroup({.Token = "presets",
                                             .Label = "Presets",
                                             .List = "Presets",
                                             .File = "_Roland_SonicCell_Presets.txt",
                                             .Count = 896,
                                             .What = "Presets",
                                             .SaveDe = "Presets speichern",
                                             .SaveEn = "save presets",
                                             .Remark = true});
    presets.FindByName = true;
    presets.Banks = {{87, 2, 127}};
    presets.Kits = GroupKits::Rows;
    presets.KitLines = QStringLiteral("Kits");
    presets.KitMsbRest = true;
    presets.KitOtherMsb = true;
    SoundGroupDesc gm2 = sonicCellGroup({.Token = "gm2",
                                         .Label = "GM2",
                                         .List = "GM2_Sounds",
                                         .File = "_Roland_SonicCell_GM2.txt",
                                         .Count = 256,
                                         .What = "GM2 Sounds",
                                         .SaveDe = "GM2-Sounds speichern",
                                         .SaveEn = "save GM2 sounds",
                                         .Remark = false});
    NameRule gm2Word;
    gm2Word.On = NameRule::Key::Always;
    gm2Word.Text = QStringLiteral(" (GM2)");
    gm2.Layout.Names = {gm2Word};
    gm2.Banks = {{121, -128, 127}};
    SoundGroupDesc user = sonicCellGroup({.Token = "user",
                                          .Label = "User",
                                          .List = "User_Sounds",
                                          .File = "_Roland_SonicCell_User.txt",
                                          .Count = 256,
                                          .What = "User Sounds",
                                          .SaveDe = "User-Sounds speichern",
                                          .SaveEn = "save user sounds",
                                          .Remark = true});
    user.Banks = {{87, -128, 1}};
    // The SRX bank: names from a user file only, never offered for choosing.
    SoundGroupDesc srx = sonicCellGroup({.Token = "srx",
                                         .Label = "SRX",
                                         .List = "SRX_Sounds",
                                         .File = "_Roland_SonicCell_SRX.txt",
                                         .Count = 128,
                                         .What = "SRX Sounds",
                                         .SaveDe = "SRX-Sounds speichern",
                                         .SaveEn = "save SRX sounds",
                                         .Remark = true});
    srx.Shown = false;
    srx.FindByName = true;
    srx.Banks = {{93, -128, 127}};
    d.Groups = {presets, gm2, user, srx};
    junoStageKitsAndSrx(d);
    return d;
}

}  // namespace vlx
