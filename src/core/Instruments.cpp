#include "core/Instruments.h"

namespace vlx {

const std::array<TInstrument, kInstrumentCount> InstrumentArray = {{
    TInstrument{"Deebach MAX II", 102},
    TInstrument{"GM Soundset", 0},
    TInstrument{"GM2 Soundset", 16},
    TInstrument{"GEM Genesys Pro", 13},
    TInstrument{"GEM Genesys Pro S/XP", 28},
    TInstrument{"GEM GM-X", 35},
    TInstrument{"HDS Pro.Sound.1", 39},
    TInstrument{"Ketron Audya, Audya 4, Audya 5", 55},
    TInstrument{"Ketron Event", 104},
    TInstrument{"Ketron Lounge", 101},
    TInstrument{"Ketron MIDJAY", 20},
    TInstrument{"Ketron MIDJAY PLUS", 46},
    TInstrument{"Ketron MIDJPRO", 76},
    TInstrument{"Ketron SD1", 10},
    TInstrument{"Ketron SD1 plus", 30},
    TInstrument{"Ketron SD2/SD4", 40},
    TInstrument{"Ketron SD3", 47},
    TInstrument{"Ketron SD5", 32},
    TInstrument{"Ketron SD7", 79},
    TInstrument{"Ketron SD9", 92},
    TInstrument{"Ketron SD40", 84},
    TInstrument{"Ketron SD1000", 73},
    TInstrument{"Ketron X1", 11},
    TInstrument{"Ketron XD3", 49},
    TInstrument{"Ketron XD9", 50},
    TInstrument{"Korg i30", 24},
    TInstrument{"Korg Kronos", 78},
    TInstrument{"Korg MP10 Pro", 63},
    TInstrument{"Korg Pa1Xpro", 14},
    TInstrument{"Korg Pa1Xpro + XMS-1 V3", 48},
    TInstrument{"Korg Pa2Xpro", 43},
    TInstrument{"Korg Pa3X Musikant", 64},
    TInstrument{"Korg Pa4X Musikant", 82},
    TInstrument{"Korg Pa5X Musikant", 103},
    TInstrument{"Korg Pa60/Pa80", 36},
    TInstrument{"Korg Pa500 Musikant", 52},
    TInstrument{"Korg Pa700", 90},
    TInstrument{"Korg Pa800", 42},
    TInstrument{"Korg Pa900 (Musikant)", 75},
    TInstrument{"Korg Pa1000 (Musikant)", 91},
    TInstrument{"Limex ALPIN MASTER 16", 23},
    TInstrument{"Limex ALPIN MASTER 32", 29},
    TInstrument{"Limex ALPIN MASTER 128", 57},
    TInstrument{"Limex Doppelpack 256", 56},
    TInstrument{"Limex G4", 85},
    TInstrument{"Limex G4 Plus", 86},
    TInstrument{"Limex G5", 93},
    TInstrument{"Limex HQ200", 65},
    TInstrument{"Limex HQ260", 66},
    TInstrument{"Limex Quattropack", 77},
    TInstrument{"Limex Tradition Exclusiv", 44},
    TInstrument{"Limex Tradition Exclusiv 200v3", 58},
    TInstrument{"MB Music PRO.MAX/SX", 100},
    TInstrument{"Miditemp DoX-1", 37},
    TInstrument{"Miditemp MP11", 67},
    TInstrument{"M-Live DIVO", 105},
    TInstrument{"M-Live Merish5 (Plus)", 98},
    TInstrument{"M-Live Okyweb4", 99},
    TInstrument{"Roland BK-9", 72},
    TInstrument{"Roland DisCover 5", 38},
    TInstrument{"Roland fantom XR", 25},
    TInstrument{"Roland G-70 (SR-G01)", 22},
    TInstrument{"Roland Integra-7", 71},
    TInstrument{"Roland Juno-Stage", 68},
    TInstrument{"Roland SC-88", 15},
    TInstrument{"Roland SC-88Pro", 1},
    TInstrument{"Roland SC-880", 2},
    TInstrument{"Roland SC-8820", 3},
    TInstrument{"Roland SC-8850", 4},
    TInstrument{"Roland SC-D70", 17},
    TInstrument{"Roland SC-VA (VSTi)", 83},
    TInstrument{"Roland SD-50", 61},
    TInstrument{"Roland Sonic Cell", 45},
    TInstrument{"Roland VIMA JM-8", 60},
    TInstrument{"Soli GM ALPHA", 27},
    TInstrument{"Soli Tradition XL", 21},
    TInstrument{"Solton SG-X", 12},
    TInstrument{"Technics KN6000", 53},
    TInstrument{"V3Sound MM-Edition", 94},
    TInstrument{"V3Sound MPR5+", 88},
    TInstrument{"V3Sound Musik Wendrak", 96},
    TInstrument{"V3Sound Sonority", 89},
    TInstrument{"V3Sound Sonority XXL", 95},
    TInstrument{"V3Sound TR521", 81},
    TInstrument{"Yamaha Genos", 87},
    TInstrument{"Yamaha Motif XF", 69},
    TInstrument{"Yamaha Motif-Rack ES", 26},
    TInstrument{"Yamaha Motif-Rack XS", 51},
    TInstrument{"Yamaha MU-90", 8},
    TInstrument{"Yamaha PSR-3000", 18},
    TInstrument{"Yamaha PSR-8000", 5},
    TInstrument{"Yamaha PSR-9000", 6},
    TInstrument{"Yamaha PSR-S900", 41},
    TInstrument{"Yamaha PSR-S910", 59},
    TInstrument{"Yamaha PSR-S950", 70},
    TInstrument{"Yamaha PSR-S970", 80},
    TInstrument{"Yamaha PSR-SX900", 97},
    TInstrument{"Yamaha 9000Pro", 7},
    TInstrument{"Yamaha S90", 33},
    TInstrument{"Yamaha S90ES", 34},
    TInstrument{"Yamaha Tyros", 9},
    TInstrument{"Yamaha Tyros 2", 31},
    TInstrument{"Yamaha Tyros 3", 54},
    TInstrument{"Yamaha Tyros 4", 62},
    TInstrument{"Yamaha Tyros 5", 74},
    TInstrument{"Yamaha XG Soundset", 19},
}};

uint8_t InstrumentCodeByName(const QString& name)
{
    for (const TInstrument& i : InstrumentArray)
        if (name == QLatin1String(i.Name)) return i.Value;
    return 255;
}

QString InstrumentNameByCode(int code)
{
    for (const TInstrument& i : InstrumentArray)
        if (i.Value == code) return QString::fromLatin1(i.Name);
    return QStringLiteral("GM Soundset");
}

bool IsKnownInstrumentCode(int code)
{
    for (const TInstrument& i : InstrumentArray)
        if (i.Value == code) return true;
    return false;
}

}  // namespace vlx
