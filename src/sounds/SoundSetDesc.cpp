#include "sounds/SoundSetDesc.h"

#include <algorithm>

namespace vlx {

namespace {

using C = ListColumn;

QString descSoundTail(const char* name) { return QStringLiteral(" beim Import der Sounds für ") + QString::fromUtf8(name); }
QString descKitTail(const char* name) { return QStringLiteral(" beim Import der Drums für ") + QString::fromUtf8(name); }

ListLayout descLayout(std::vector<ListColumn> cols, int base, const char* importName)
{
    ListLayout l;
    l.Columns = std::move(cols);
    l.MinFields = 4;
    l.ProgramBase = base;
    l.Tail = descSoundTail(importName);
    return l;
}

SoundSetDesc descRow(int code, const char* cls, const char* capDe, const char* capEn, const char* file, ListLayout sounds,
                 KitLineForm kits, const char* kitMissing, const char* kitBad, const char* openerName)
{
    SoundSetDesc d;
    d.Code = code;
    d.ClassName = QString::fromUtf8(cls);
    d.CaptionDe = QString::fromUtf8(capDe);
    d.CaptionEn = QString::fromUtf8(capEn);
    d.UserFile = QString::fromUtf8(file);
    d.Sounds = std::move(sounds);
    d.Kits = kits;
    d.KitTailMissing = descKitTail(kitMissing);
    d.KitTailBad = descKitTail(kitBad);
    d.Opener.CaptionDe = d.Opener.CaptionEn = QString::fromUtf8(openerName);
    // The solo silences the other strips whether or not the player runs.
    d.Policy.SoloAtOnce = true;
    return d;
}

std::vector<SoundSetDesc> makeDescRows()
{
    std::vector<SoundSetDesc> rows;
    const std::vector<ListColumn> msbFirst{C::Category, C::Name, C::Msb, C::Program};

    SoundSetDesc event = descRow(104, "TKetronEvent_Patches", "Ketron - Event", "Ketron - Event", "_Ketron_Event.txt",
                             descLayout(msbFirst, 0, "Ketron Event"), KitLineForm::ProgramSharing, "Ketron Event",
                             "Ketron Event", " Ketron Event");
    event.Names.DefaultKitName = QStringLiteral("Standard 1 (SD)");
    rows.push_back(event);

    SoundSetDesc lounge = descRow(101, "TKetronLounge_Patches", "Ketron - Lounge", "Ketron - Lounge", "_Ketron_Lounge.txt",
                              descLayout(msbFirst, 1, "Ketron Lounge"), KitLineForm::ProgramSharing, "Ketron Lounge",
                              "Ketron Lounge", " Ketron Lounge");
    lounge.Names.DefaultKitName = QStringLiteral("Standard 1 (SD)");
    rows.push_back(lounge);

    // The three sets below choose by mouse click only.
    SoundSetDesc mb = descRow(100, "TMBProMax_Patches", "MB Music - PRO.MAX/SX", "MB Music - PRO.MAX/SX sound set",
                          "_MBMusic_ProMax.txt", descLayout({C::Category, C::Name, C::Program, C::Msb}, 0, "MB Music PRO.MAX"),
                          KitLineForm::LsbProgram, "MB Music PRO.MAX", "MB Music PRO.MAX", " MB Music PRO.MAX/SX");
    mb.Policy.KeyReleaseChooses = false;
    // The kit the converter writes is the list's own 0/0/0, "Live 1".
    mb.Names.DefaultKitName.clear();
    rows.push_back(mb);

    SoundSetDesc divo = descRow(105, "TDIVO_Patches", "M-Live DIVO", "M-Live DIVO sound set", "_M-Live_DIVO.txt",
                            descLayout(msbFirst, 1, "M-Live DIVO"), KitLineForm::LsbProgram, "M-Live DIVO", "M-Live Divo",
                            " M-Live DIVO");
    divo.Policy.KeyReleaseChooses = false;
    divo.Names.Drums = DrumStrip::Strip10;
    divo.Names.DefaultKitName = QStringLiteral("Merish Drummer");
    rows.push_back(divo);

    SoundSetDesc merish = descRow(98, "TMerish5p_Patches", "M-Live Merish 5 (Plus)", "M-Live Merish5p sound set",
                              "_M-Live_Merish5p.txt", descLayout(msbFirst, 1, "M-Live Merish 5 Plus"),
                              KitLineForm::LsbProgram, "M-Live Merish5p", "M-Live Merish5p", " M-Live Merish5 plus");
    merish.Policy.KeyReleaseChooses = false;
    merish.Names.Drums = DrumStrip::Strip10;
    merish.Names.DefaultKitName = QStringLiteral("Standard Merish");
    rows.push_back(merish);
    return rows;
}

}  // namespace

const std::vector<SoundSetDesc>& soundSetDescs()
{
    static const std::vector<SoundSetDesc> rows = makeDescRows();
    return rows;
}

const SoundSetDesc* soundSetDesc(int code)
{
    const auto& rows = soundSetDescs();
    auto it = std::find_if(rows.begin(), rows.end(), [code](const SoundSetDesc& d) { return d.Code == code; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace vlx
