// The effect catalogue against values copied by hand from the keyboards'
// type tables: lookups, row order, descriptors, display tables and value texts.
#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QString>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

using namespace vlx;

namespace {

// Chorus and reverb of ten models, variation of ten, insertion of eleven,
// the vocal effect of two.
constexpr size_t kViewCount = 60;   // with the Genos chorus, reverb and variation, the vocal effect views of the Tyros 4/5 and the Genos, and the Motif ES, XF and XS blocks

// The catalogue is read from the shipped folder on the first call and kept in a function-local
// static, so the tests that go through cat() or V() share one loaded object and pay for the
// parsing once. It is const and loaded without a user folder. Tests that need other files or a
// single model build their own catalogue with load() instead of touching this one.
const EffectCatalogue& cat()
{
    static const EffectCatalogue c = EffectCatalogue::load(EffectCatalogueShippedDir(), QString());
    return c;
}

// Shorthand for a view that must exist. ADD_FAILURE records a failure but does not leave the test,
// so a missing view is reported with its names and the caller still receives a reference it can
// ask for counts and rows. The names are the compact keys of the catalogue, such as "PSRS900" and
// "chorus", not the names printed on the keyboards.
const EffectCatalogueView& V(const char* model, const char* block)
{
    const EffectCatalogueView* v = cat().view(QString::fromLatin1(model), QString::fromLatin1(block));
    if (!v) {
        ADD_FAILURE() << "no view " << model << " " << block;
        // The fallback is static because the function returns a reference: an ordinary local would
        // be gone before the caller could read it. It holds no rows, so a count check that follows
        // fails as well and does not pass by accident.
        static const EffectCatalogueView empty;
        return empty;
    }
    return *v;
}

// One expected row: the name as the catalogue should show it and the two type bytes in decimal.
// The row number is not stored; it is the position in the vector, which is why expectRows can
// compare by index.
struct Listed {
    QString Name;
    int Msb, Lsb;
};

// "Name" MSB/LSB pairs, optionally preceded by the row number.
std::vector<Listed> parseListed(const QString& text)
{
    // Turns a list literal into rows in the order of the text. Only the quoted name and the two
    // numbers behind it are taken, so separators, line breaks and printed row numbers fall away:
    // both `"Hall 2" 1/16,` and `1 "Hall 2" 1/16;` give {"Hall 2", 1, 16}. A malformed entry is
    // skipped without a word, so the callers check the size of the result before they use it.
    std::vector<Listed> out;
    // The name is anything without a quote, then exactly one space and two decimal numbers joined
    // by a slash. The quotes are what keep digits inside a name, as in "Vintage Distortion Clean
    // 1" 98/17, apart from the bytes. The expression is static so that it is compiled once for
    // both lists.
    static const QRegularExpression re(QStringLiteral("\"([^\"]+)\" (\\d+)/(\\d+)"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        // Group 0 would be the whole match; the name and the bytes are groups 1 to 3. The pattern
        // lets nothing but digits into groups 2 and 3, so toInt() meets no other characters here.
        const auto m = it.next();
        out.push_back({m.captured(1), m.captured(2).toInt(), m.captured(3).toInt()});
    }
    return out;
}

// The PSR-S900 chorus table as its type list gives it, rows 0 to 273.
const char* const kS900Chorus = R"LIST("Hall 1" 1/0, "Hall 2" 1/16, "Hall 3" 1/17, "Hall 4" 1/18, "Hall 5" 1/1, "Hall M" 1/6, "Hall L" 1/7, "Atmo Hall" 1/23, "Acoustic Room" 2/20, "Drums Room" 2/21, "Perc Room" 2/22, "Room 1" 2/16, "Room 2" 2/17, "Room 3" 2/18, "Room 4" 2/19, "Room 5" 2/0, "Room 6" 2/1, "Room 7" 2/2, "Room S" 2/5, "Room M" 2/6, "Room L" 2/7, "Stage 1" 3/16, "Stage 2" 3/17, "Stage 3" 3/0, "Stage 4" 3/1, "Plate 1" 4/16, "Plate 2" 4/17, "Plate 3" 4/0, "GM Plate" 4/7
"Tunnel" 17/0, "Canyon" 18/0, "Basement" 19/0, "White Room" 16/0
"Delay LCR1" 5/16, "Delay LCR2" 5/0, "Delay LR" 6/0, "Echo" 7/0, "Cross Delay 1" 8/0, "Cross Delay 2" 8/16
"Tempo Delay 1" 21/0, "Tempo Delay 2" 21/16, "Tempo Echo" 21/8, "Tempo Cross 1" 22/0, "Tempo Cross 2" 22/16, "Tempo Cross 3" 22/17, "Tempo Cross 4" 22/18
"Karaoke 1" 20/0, "Karaoke 2" 20/1, "Karaoke 3" 20/2, "ER 1" 9/0, "ER 2" 9/1, "Gate Reverb" 10/0, "Revers Gate" 11/0
"Chorus 1" 66/17, "Chorus 2" 66/8, "Chorus 3" 66/16, "Chorus 4" 66/1, "Chorus 5" 65/2, "Chorus 6" 65/0, "Chorus 7" 65/1, "Chorus 8" 65/8, "Chorus Fast" 65/16, "Chorus Lite" 65/17, "GM Chorus 1" 65/3, "GM Chorus 2" 65/4, "GM Chorus 3" 65/5, "GM Chorus 4" 65/6, "FB Chorus" 65/7, "Celeste 1" 66/0, "Celeste 2" 66/2, "Symphonic 1" 68/16, "Symphonic 2" 68/0, "Ens Detune" 87/0, "Ens Detune 2" 87/16
"Flanger 1" 67/8, "Flanger 2" 67/16, "Flanger 3" 67/17, "Flanger 4" 67/1, "Flanger 5" 67/0, "GM Flanger" 67/7, "Vintage Flanger" 104/0, "Tempo Flanger" 107/0, "Dyn Flanger" 110/0
"Phaser 1" 72/0, "Phaser 2" 72/8, "Phaser 3" 72/19, "Tempo Phaser 1" 108/0, "Tempo Phaser 2" 108/16, "EP Phaser 1" 72/17, "EP Phaser 2" 72/18, "EP Phaser 3" 72/16, "Dyn Phaser" 111/0
"Vintage Distortion Warm" 98/22, "Vintage Distortion Classic Hard" 98/23, "Vintage Distortion Classic Soft" 98/20, "Vintage Distortion Metal" 98/24, "Vintage Distortion Crunch" 98/18, "Vintage Distortion Blues" 98/21, "Vintage Distortion Edgy" 98/19, "Vintage Distortion Solid" 98/25, "Vintage Distortion Clean 1" 98/17, "Vintage Distortion Clean 2" 98/26, "Vintage Distortion Twin" 98/16, "Vintage Distortion JazzClean" 98/27, "Vintage Distortion Hard" 98/0, "Vintage Distortion Soft" 98/2, "Vintage Distortion Rocabily" 103/18, "Vintage Distortion Fusion" 103/19
"Stereo Amp Solid" 75/29, "Stereo Amp Crunch" 75/30, "Stereo Amp Blues" 75/28, "Stereo Amp Clean" 75/27, "Stereo Amp Harp" 75/31, "Distortion Hard 1" 75/16, "Distortion Hard 2" 75/22, "Distortion Soft 1" 75/17, "Distortion Soft 2" 75/23, "Distortion Heavy" 73/0, "Overdrive" 74/0, "Stereo Dist" 73/8, "Stereo Overdrive" 74/8, "Stereo Distortion Hard" 75/18, "Stereo Distortion Soft" 75/19, "Amp Simulator 1" 75/0, "Amp Simulator 2" 75/1, "Stereo Amp 1" 75/20, "Stereo Amp 2" 75/21, "Stereo Amp 3" 75/8, "Stereo Amp 4" 75/24, "Stereo Amp 5" 75/25, "Stereo Amp 6" 75/26
"Distortion + Delay 1" 95/16, "Distortion + Delay 2" 95/0, "Overdrive + Delay 1" 95/17, "Overdrive + Delay 2" 95/1, "Compr. + Distortion + Delay 1" 96/16, "Compr. + Distortion + Delay 2" 96/0, "Compr. + Overdrive + Delay 1" 96/17, "Compr. + Overdrive + Delay 2" 96/1, "Vintage Distortion Hard + Delay" 98/1, "Vintage Distortion Soft + Delay" 98/3, "Distortion + Tempo Delay" 100/0, "Overdrive + Tempo Delay" 100/1, "Compressor + Distortion 1" 73/16, "Compressor + Distortion 2" 73/1, "Compr.+ Distort + Tempo Delay" 101/0, "Compr.+ Overdr.+ Tmp_Delay 1" 101/1, "Compr.+ Overdr.+ Tmp_Delay 2" 101/16, "Compr.+ Overdr.+ Tmp_Delay 3" 101/17, "Compr.+ Overdr.+ Tmp_Delay 4" 101/18, "Compr.+ Overdr.+ Tmp_Delay 5" 101/19, "Compr.+ Overdr.+ Tmp_Delay 6" 101/20, "Vint_Dist Hard + Tmp_Delay 1" 103/0, "Vint_Dist Hard + Tmp_Delay 2" 103/17, "Vint_Dist Soft + Tmp_Delay 1" 103/1, "Vint_Dist Soft + Tmp_Delay 2" 103/16
"Pitch Change 1" 80/16, "Pitch Change 2" 80/0, "Pitch Change 3" 80/1
"Auto Wah 1" 78/16, "Auto Wah 2" 78/0, "Auto Wah + Distortion 1" 78/17, "Auto Wah + Distortion 2" 78/1, "Auto Wah + Distortion Hard" 78/21, "Auto Wah + Distortion Heavy" 78/23, "Auto Wah + Distortion Lite" 78/25, "Auto Wah + Overdrive 1" 78/18, "Auto Wah + Overdrive 2" 78/2, "Auto Wah + Overdrive Hard" 78/22, "Auto Wah + Overdrive Heavy" 78/24, "Auto Wah + Overdrive Lite" 78/26, "Tempo Auto Wah" 79/0, "Tempo Auto Wah + Distortion" 79/1, "Tmp AutoWah + Distortion Hard" 79/21, "Tmp AutoWah + Distortion Heavy" 79/23, "Tmp AutoWah + Distortion Lite" 79/25, "Tempo Auto Wah + Overdrive" 79/2, "Tmp AutoWah + Overdrive Hard" 79/22, "Tmp AutoWah + Overdrive Heavy" 79/24, "Tmp AutoWah + Overdrive Lite" 79/26, "Touch Wah 1" 82/0, "Touch Wah 2" 82/8, "Touch Wah + Distortion 1" 82/16, "Touch Wah + Distortion 2" 82/1, "Touch Wah + Distortion Hard" 82/21, "Touch Wah + Distortion Heavy" 82/23, "Touch Wah + Distortion Lite" 82/25, "Touch Wah + Overdrive 1" 82/17, "Touch Wah + Overdrive 2" 82/2, "Touch Wah + Overdrive Hard" 82/22, "Touch Wah + Overdrive Heavy" 82/24, "Touch Wah + Overdrive Lite" 82/26, "Wah + Distortion + Delay 1" 97/16, "Wah + Distortion + Delay 2" 97/0, "Wah + Overdrive + Delay 1" 97/17, "Wah + Overdrive + Delay 2" 97/1, "Wah + Distortion + Tempo Delay" 102/0, "Wah + Overdrive + Tempo Delay 1" 102/1, "Wah + Overdrive + Tempo Delay 2" 102/16, "Clavi Touch Wah" 82/18, "EP Touch Wah" 82/19, "Pedal Wah" 122/0, "Pedal Wah + Distortion" 122/1, "Pedal Wah + Distortion Hard" 122/21, "Pedal Wah + Distortion Heavy" 122/23, "Pedal Wah + Distortion Lite" 122/25, "Pedal Wah + Overdrive" 122/2, "Pedal Wah + Overdrive Hard" 122/22, "Pedal Wah + Overdrive Heavy" 122/24, "Pedal Wah + Overdrive Lite" 122/26, "Vintage Pedal Wah Basic" 125/1, "Vintage Pedal Wah Disco" 125/16
"Compressor Medium" 83/16, "Compressor Heavy" 83/17, "Compressor Melody" 105/16, "Compressor Bass" 105/17, "MultiBand Compressor" 105/0, "Compressor" 83/0, "Noise Gate" 84/0
"Dual Rotary Bright" 99/16, "Dual Rotary Warm" 99/17, "Dual Rotary SP1" 99/0, "Dual Rotary SP2" 99/1, "Rotary SP 1" 69/16, "Rotary SP 2" 71/17, "Rotary SP 3" 71/18, "Rotary SP 4" 70/17, "Rotary SP 5" 66/18, "Rotary SP 6" 69/0, "Rotary SP 7" 71/22, "2Way Rotary SP" 86/0, "Distortion Rotary SP" 69/1, "Distortion 2Rotary SP" 86/1, "Overdrive Rotary SP" 69/2, "Overdrive 2Rot SP" 86/2, "Amp + Rot SP" 69/3, "Amp + 2Rot SP" 86/3
"Tremolo 1" 70/16, "Tremolo 2" 71/19, "Tremolo 3" 70/0, "EP Tremolo" 70/18, "GT Tremolo 1" 71/20, "GT Tremolo 2" 70/19, "Vibe Vibrate" 119/0, "Tempo Tremolo" 120/0, "Auto Pan 1" 71/16, "Auto Pan 2" 71/0, "Auto Pan 3" 71/1, "EP Auto Pan" 71/21, "Tempo Auto Pan 1" 121/0, "Tempo Auto Pan 2" 121/1
"EQ Disco" 76/16, "EQ Tel" 76/17, "2Band EQ" 77/0, "3Band EQ" 76/0, "Stereo 3Band EQ" 76/18, "Harmonic Enhancer 1" 81/16, "Harmonic Enhancer 2" 81/0, "Voice Cancel" 85/0, "Ambience" 88/0, "Talking Mod" 93/0, "Loop FX1" 94/16, "Loop FX2" 94/17, "Lo-Fi" 94/0, "Lo-Fi Drum 1" 94/18, "Lo-Fi Drum 2" 94/19, "Lo-Fi Drum 3" 76/19, "Lo-Fi Drum 4" 76/20, "Dyn Filter" 109/0, "Dyn Ring Modulator" 112/0, "Ring Modulator" 113/0, "Isolator" 115/0
"Thru" 64/0, "No Effect" 0/0)LIST";

// The Tyros 5 reverb table, rows 0 to 292.
const char* const kTyros5Reverb = R"LIST(0 "Hall 1" 1/0; 1 "Hall 2" 1/16; 2 "Hall 3" 1/17; 3 "Hall 4" 1/18; 4 "Hall 5" 1/1; 5 "Hall M" 1/6; 6 "Hall L" 1/7; 7 "Atmosphere Hall" 1/23; 8 "Acoustic Room" 2/20; 9 "Drums Room" 2/21.
10 "Percussion Room" 2/22; 11 "Room 1" 2/16; 12 "Room 2" 2/17; 13 "Room 3" 2/18; 14 "Room 4" 2/19; 15 "Room 5" 2/0; 16 "Room 6" 2/1; 17 "Room 7" 2/2; 18 "Room S" 2/5; 19 "Room M" 2/6.
20 "Room L" 2/7; 21 "Stage" 3/16; 22 "Stage 2" 3/17; 23 "Stage 3" 3/0; 24 "Stage 4" 3/1; 25 "Plate" 4/16; 26 "Plate 2" 4/17; 27 "Plate 3" 4/0; 28 "GM Plate" 4/7; 29 "Tunnel" 17/0.
30 "Canyon" 18/0; 31 "Basement" 19/0; 32 "White Room" 16/0; 33 "Delay LCR1" 5/16; 34 "Delay LCR2" 5/0; 35 "Delay LR" 6/0; 36 "Echo" 7/0; 37 "Cross Delay 1" 8/0; 38 "Cross Delay 2" 8/16; 39 "Tempo Delay 1" 21/0.
40 "Tempo Delay 2" 21/16; 41 "Tempo Echo" 21/8; 42 "Tempo Cross 1" 22/0; 43 "Tempo Cross 2" 22/16; 44 "Tempo Cross 3" 22/17; 45 "Tempo Cross 4" 22/18; 46 "Karaoke 1" 20/0; 47 "Karaoke 2" 20/1; 48 "Karaoke 3" 20/2; 49 "ER 1" 9/0.
50 "ER 2" 9/1; 51 "Gate Reverb" 10/0; 52 "Revers Gate" 11/0; 53 "Chorus 1" 66/17; 54 "Chorus 2" 66/8; 55 "Chorus 3" 66/16; 56 "Chorus 4" 66/1; 57 "Chorus 5" 65/2; 58 "Chorus 6" 65/0; 59 "Chorus 7" 65/1.
60 "Chorus 8" 65/8; 61 "Chorus Fast" 65/16; 62 "Chorus Lite" 65/17; 63 "GM Chorus 1" 65/3; 64 "GM Chorus 2" 65/4; 65 "GM Chorus 3" 65/5; 66 "GM Chorus 4" 65/6; 67 "FB Chorus" 65/7; 68 "Celeste 1" 66/0; 69 "Celeste 2" 66/2.
70 "Symphonic 1" 68/16; 71 "Symphonic 2" 68/0; 72 "Ens Detune 1" 87/0; 73 "Ens Detune 2" 87/16; 74 "Flanger 1" 67/8; 75 "Flanger 2" 67/16; 76 "Flanger 3" 67/17; 77 "Flanger 4" 67/1; 78 "Flanger 5" 67/0; 79 "GM Flanger" 67/7.
80 "Vintage Flanger" 104/0; 81 "Tempo Flanger" 107/0; 82 "Dyn Flanger" 110/0; 83 "Phaser 1" 72/0; 84 "Phaser 2" 72/8; 85 "Phaser 3" 72/19; 86 "Tempo Phaser 1" 108/0; 87 "Tempo Phaser 2" 108/16; 88 "EP Phaser 1" 72/17; 89 "EP Phaser 2" 72/18.
90 "EP Phaser 3" 72/16; 91 "Dyn Phaser" 111/0; 92 "Vintage Distortion Warm" 98/22; 93 "Vintage Distortion Classic Hard" 98/23; 94 "Vintage Distortion Classic Soft" 98/20; 95 "Vintage Distortion Metal" 98/24; 96 "Vintage Distortion Crunch" 98/18; 97 "Vintage Distortion Blues" 98/21; 98 "Vintage Distortion Edgy" 98/19; 99 "Vintage Distortion Solid" 98/25.
100 "Vintage Distortion Clean 1" 98/17; 101 "Vintage Distortion Clean 2" 98/26; 102 "Vintage Distortion Twin" 98/16; 103 "Vintage Distortion JazzClean" 98/27; 104 "Vintage Distortion Hard" 98/0; 105 "Vintage Distortion Soft" 98/2; 106 "Vintage Distortion Rocabily" 103/18; 107 "Vintage Distortion Fusion" 103/19; 108 "Stereo Amp Solid" 75/29; 109 "Stereo Amp Crunch" 75/30.
110 "Stereo Amp Blues" 75/28; 111 "Stereo Amp Clean" 75/27; 112 "Stereo Amp Harp" 75/31; 113 "Distortion Hard 1" 75/16; 114 "Distortion Hard 2" 75/22; 115 "Distortion Soft 1" 75/17; 116 "Distortion Soft 2" 75/23; 117 "Distortion Heavy" 73/0; 118 "Overdrive" 74/0; 119 "Stereo Dist" 73/8.
120 "Stereo Overdrive" 74/8; 121 "Stereo Distortion Hard" 75/18; 122 "Stereo Distortion Soft" 75/19; 123 "Amp Simulator 1" 75/0; 124 "Amp Simulator 2" 75/1; 125 "Stereo Amp 1" 75/20; 126 "Stereo Amp 2" 75/21; 127 "Stereo Amp 3" 75/8; 128 "Stereo Amp 4" 75/24; 129 "Stereo Amp 5" 75/25.
130 "Stereo Amp 6" 75/26; 131 "Distortion + Delay 1" 95/16; 132 "Distortion + Delay 2" 95/0; 133 "Overdrive + Delay 1" 95/17; 134 "Overdrive + Delay 2" 95/1; 135 "Compr. + Distortion + Delay 1" 96/16; 136 "Compr. + Distortion + Delay 2" 96/0; 137 "Compr. + Overdrive + Delay 1" 96/17; 138 "Compr. + Overdrive + Delay 2" 96/1; 139 "Vintage Distortion Hard + Delay" 98/1.
140 "Vintage Distortion Soft + Delay" 98/3; 141 "Distortion + Tempo Delay" 100/0; 142 "Overdrive + Tempo Delay" 100/1; 143 "Compressor + Distortion 1" 73/16; 144 "Compressor + Distortion 2" 73/1; 145 "Compr.+ Distort + Tempo Delay" 101/0; 146 "Compr.+ Overdr.+ Tmp_Delay 1" 101/1; 147 "Compr.+ Overdr.+ Tmp_Delay 2" 101/16; 148 "Compr.+ Overdr.+ Tmp_Delay 3" 101/17; 149 "Compr.+ Overdr.+ Tmp_Delay 4" 101/18.
150 "Compr.+ Overdr.+ Tmp_Delay 5" 101/19; 151 "Compr.+ Overdr.+ Tmp_Delay 6" 101/20; 152 "Vint_Dist Hard + Tmp_Delay 1" 103/0; 153 "Vint_Dist Hard + Tmp_Delay 2" 103/17; 154 "Vint_Dist Soft + Tmp_Delay 1" 103/1; 155 "Vint_Dist Soft + Tmp_Delay 2" 103/16; 156 "Pitch Change 1" 80/16; 157 "Pitch Change 2" 80/0; 158 "Pitch Change 3" 80/1; 159 "Auto Wah 1" 78/16.
160 "Auto Wah 2" 78/0; 161 "Auto Wah + Distortion 1" 78/17; 162 "Auto Wah + Distortion 2" 78/1; 163 "Auto Wah + Distortion Hard" 78/21; 164 "Auto Wah + Distortion Heavy" 78/23; 165 "Auto Wah + Distortion Lite" 78/25; 166 "Auto Wah + Overdrive 1" 78/18; 167 "Auto Wah + Overdrive 2" 78/2; 168 "Auto Wah + Overdrive Hard" 78/22; 169 "Auto Wah + Overdrive Heavy" 78/24.
170 "Auto Wah + Overdrive Lite" 78/26; 171 "Tempo Auto Wah" 79/0; 172 "Tempo Auto Wah + Distortion" 79/1; 173 "Tmp AutoWah + Distortion Hard" 79/21; 174 "Tmp AutoWah + Distortion Heavy" 79/23; 175 "Tmp AutoWah + Distortion Lite" 79/25; 176 "Tempo Auto Wah + Overdrive" 79/2; 177 "Tmp AutoWah + Overdrive Hard" 79/22; 178 "Tmp AutoWah + Overdrive Heavy" 79/24; 179 "Tmp AutoWah + Overdrive Lite" 79/26.
180 "Touch Wah 1" 82/0; 181 "Touch Wah 2" 82/8; 182 "Touch Wah + Distortion 1" 82/16; 183 "Touch Wah + Distortion 2" 82/1; 184 "Touch Wah + Distortion Hard" 82/21; 185 "Touch Wah + Distortion Heavy" 82/23; 186 "Touch Wah + Distortion Lite" 82/25; 187 "Touch Wah + Overdrive 1" 82/17; 188 "Touch Wah + Overdrive 2" 82/2; 189 "Touch Wah + Overdrive Hard" 82/22.
190 "Touch Wah + Overdrive Heavy" 82/24; 191 "Touch Wah + Overdrive Lite" 82/26; 192 "Wah + Distortion + Delay 1" 97/16; 193 "Wah + Distortion + Delay 2" 97/0; 194 "Wah + Overdrive + Delay 1" 97/17; 195 "Wah + Overdrive + Delay 2" 97/1; 196 "Wah + Distortion + Tempo Delay" 102/0; 197 "Wah + Overdrive + Tempo Delay 1" 102/1; 198 "Wah + Overdrive + Tempo Delay 2" 102/16; 199 "Clavi Touch Wah" 82/18.
200 "EP Touch Wah" 82/19; 201 "Pedal Wah" 122/0; 202 "Pedal Wah + Distortion" 122/1; 203 "Pedal Wah + Distortion Hard" 122/21; 204 "Pedal Wah + Distortion Heavy" 122/23; 205 "Pedal Wah + Distortion Lite" 122/25; 206 "Pedal Wah + Overdrive" 122/2; 207 "Pedal Wah + Overdrive Hard" 122/22; 208 "Pedal Wah + Overdrive Heavy" 122/24; 209 "Pedal Wah + Overdrive Lite" 122/26.
210 "Vintage Pedal Wah Basic" 125/1; 211 "Vintage Pedal Wah Disco" 125/16; 212 "Compressor Medium" 83/16; 213 "Compressor Heavy" 83/17; 214 "Compressor Melody" 105/16; 215 "Compressor Bass" 105/17; 216 "MultiBand Compressor" 105/0; 217 "Compressor" 83/0; 218 "Noise Gate" 84/0; 219 "Dual Rotary Bright" 99/16.
220 "Dual Rotary Warm" 99/17; 221 "Dual Rotary SP1" 99/0; 222 "Dual Rotary SP2" 99/1; 223 "Rotary SP 1" 69/16; 224 "Rotary SP 2" 71/17; 225 "Rotary SP 3" 71/18; 226 "Rotary SP 4" 70/17; 227 "Rotary SP 5" 66/18; 228 "Rotary SP 6" 69/0; 229 "Rotary SP 7" 71/22.
230 "2Way Rotary SP" 86/0; 231 "Distortion Rotary SP" 69/1; 232 "Distortion 2Rotary SP" 86/1; 233 "Overdrive Rotary SP" 69/2; 234 "Overdrive 2Rot SP" 86/2; 235 "Amp + Rot SP" 69/3; 236 "Amp + 2Rot SP" 86/3; 237 "Tremolo 1" 70/16; 238 "Tremolo 2" 71/19; 239 "Tremolo 3" 70/0.
240 "EP Tremolo" 70/18; 241 "GT Tremolo 1" 71/20; 242 "GT Tremolo 2" 70/19; 243 "Vibe Vibrate" 119/0; 244 "Tempo Tremolo" 120/0; 245 "Auto Pan 1" 71/16; 246 "Auto Pan 2" 71/0; 247 "Auto Pan 3" 71/1; 248 "EP Auto Pan" 71/21; 249 "Tempo Auto Pan 1" 121/0.
250 "Tempo Auto Pan 2" 121/1; 251 "EQ Disco" 76/16; 252 "EQ Tel" 76/17; 253 "2Band EQ" 77/0; 254 "3Band EQ" 76/0; 255 "Stereo 3Band EQ" 76/18; 256 "Harmonic Enhancer 1" 81/16; 257 "Harmonic Enhancer 2" 81/0; 258 "Voice Cancel" 85/0; 259 "Ambience" 88/0.
260 "Talking Mod" 93/0; 261 "Loop FX1" 94/16; 262 "Loop FX2" 94/17; 263 "Lo-Fi" 94/0; 264 "Lo-Fi Drum 1" 94/18; 265 "Lo-Fi Drum 2" 94/19; 266 "Lo-Fi Drum 3" 76/19; 267 "Lo-Fi Drum 4" 76/20; 268 "Dyn Filter" 109/0; 269 "Dyn Ring Modulator" 112/0.
270 "Ring Modulator" 113/0; 271 "Isolator" 115/0; 272 "Basic Hall" 1/21; 273 "Light Hall" 1/22; 274 "Ballad Hall" 1/19; 275 "Piano Hall" 1/20; 276 "Large Hall" 1/2; 277 "Medium Hall" 1/3; 278 "Warm Room" 2/3; 279 "Woody Room" 2/4.
280 "Rich Plate" 4/1; 281 "Vocal Hall 1" 1/27; 282 "Vocal Hall 2" 1/28; 283 "Real Large Hall" 1/32; 284 "Real Medium Hall" 1/33; 285 "Real Bright Hall" 1/34; 286 "Real Room" 2/32; 287 "Real Power Room" 2/33; 288 "Real Large Plate" 4/32; 289 "Real Medium Plate" 4/33.
290 "Real Rattle Plate" 4/34; 291 "Thru" 64/0; 292 "No Effect" 0/0.)LIST";

// Compares a whole view with a list, position by position. The helper returns void because the
// ASSERT macros of GoogleTest need that, and a failed ASSERT leaves only this helper: the calling
// test goes on with its next table. That is wanted in RowOrderSnapshots, where one wrong table
// should not hide the others.
void expectRows(const EffectCatalogueView& v, const std::vector<Listed>& want)
{
    // The sizes must match before the loop runs, since the loop bound comes from the view while
    // the index also goes into `want`. A view with one row more would otherwise read past the end
    // of the expected list.
    ASSERT_EQ(v.rowCount(), int(want.size())) << v.Model.toStdString() << " " << v.Block.toStdString();
    for (int i = 0; i < v.rowCount(); ++i) {
        const YamahaEffectType* r = v.row(i);
        EXPECT_EQ(r->Name, want[size_t(i)].Name) << v.Model.toStdString() << " row " << i;
        EXPECT_EQ(r->MSB, want[size_t(i)].Msb) << v.Model.toStdString() << " row " << i;
        EXPECT_EQ(r->LSB, want[size_t(i)].Lsb) << v.Model.toStdString() << " row " << i;
    }
}

}  // namespace

TEST(EffectCatalogue, LoadsEveryViewWithoutMessages)
{
    // Messages collects what load() had to complain about. The joined text is printed on failure,
    // so the file and line of a problem in the shipped data show up directly in the test output.
    EXPECT_TRUE(cat().Messages.isEmpty()) << cat().Messages.join(u'\n').toStdString();
    EXPECT_EQ(cat().views().size(), kViewCount);
}

// One model's catalogue holds that model's views, equal to the whole one's;
// a model whose name only starts another's ("PSRS9" of "PSRS900") gets none.
TEST(EffectCatalogue, OneModelLoadsOnlyItsOwnViews)
{
    // The third argument restricts loading to one model. The result is a catalogue of its own, not
    // a window onto cat(), so the loop below can compare the two loads with each other.
    const EffectCatalogue tyros = EffectCatalogue::load(EffectCatalogueShippedDir(), QString(), QStringLiteral("Tyros5"));
    EXPECT_TRUE(tyros.Messages.isEmpty()) << tyros.Messages.join(u'\n').toStdString();
    ASSERT_EQ(tyros.views().size(), 5u);   // with its vocal effect
    for (const EffectCatalogueView& v : tyros.views()) {
        EXPECT_EQ(v.Model, QStringLiteral("Tyros5"));
        // view() takes the exact key and gives a pointer that is null when there is no such view.
        // The ASSERT is needed because the next two lines read through that pointer. Comparing the
        // row and usable counts with the full load shows that the filter leaves out whole views
        // but does not thin the ones it keeps.
        const EffectCatalogueView* whole = cat().view(v.Model, v.Block);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(v.rowCount(), whole->rowCount());
        EXPECT_EQ(v.usableCount(), whole->usableCount());
    }
    // findView() is the more forgiving lookup: "Tyros 5" with a space reaches the view whose Model
    // is "Tyros5". It still searches only what was loaded, so the Tyros 4 chorus, which exists in
    // the full catalogue, must come back as null here.
    EXPECT_NE(tyros.findView(QStringLiteral("Tyros 5"), QStringLiteral("insertion")), nullptr);
    EXPECT_EQ(tyros.findView(QStringLiteral("Tyros4"), QStringLiteral("chorus")), nullptr);
    EXPECT_TRUE(EffectCatalogue::load(EffectCatalogueShippedDir(), QString(), QStringLiteral("PSRS9")).views().empty());
    // The addresses are compared, not the contents: asking twice for the same model must return
    // the same object. Code that keeps pointers to views or rows from TheEffectCatalogue() depends
    // on that, and a repeated call need not read the files again.
    EXPECT_EQ(&TheEffectCatalogue(QStringLiteral("Genos")), &TheEffectCatalogue(QStringLiteral("Genos")));
    EXPECT_EQ(TheEffectCatalogue(QStringLiteral("Genos")).views().size(), 5u);
}

// Row counts, usable counts and the rows of "Thru" and "No Effect".
TEST(EffectCatalogue, RowCountsAndSpecialRows)
{
    // Expected figures for one view. `rows` counts the table, `usable` the rows the keyboard
    // offers, and the last two are row numbers from 0. A `thru` of -1 means that the table has no
    // "Thru" row, as in the reverb of the Tyros 1 and 2; noEffect has no such escape, because
    // these views all end with that row.
    struct Case {
        const char* model;
        const char* block;
        int rows, usable, thru, noEffect;
    };
    // The usable figures agree with the ranges in UsableMasksInFull, so both have to change
    // together. For the Tyros 1 chorus the ranges 53-60, 63-72 and 74-79 give 8 + 10 + 6 rows, and
    // the single rows 83, 227 and 273 add 3, which makes 27.
    const Case cases[] = {
        {"PSRS900", "chorus", 274, 31, 272, 273},   {"PSRS910", "chorus", 274, 72, 272, 273},
        {"PSRS950", "chorus", 274, 72, 272, 273},   {"PSRS970", "chorus", 274, 107, 272, 273},
        {"PSRSX900", "chorus", 275, 108, 273, 274}, {"Tyros1", "chorus", 274, 27, 272, 273},
        {"Tyros2", "chorus", 274, 31, 272, 273},    {"Tyros3", "chorus", 274, 107, 272, 273},
        {"Tyros4", "chorus", 274, 107, 272, 273},   {"Tyros5", "chorus", 274, 107, 272, 273},
        {"PSRS900", "reverb", 279, 35, 277, 278},   {"PSRS910", "reverb", 283, 43, 281, 282},
        {"PSRS950", "reverb", 283, 43, 281, 282},   {"PSRS970", "reverb", 293, 53, 291, 292},
        {"PSRSX900", "reverb", 300, 60, 298, 299},  {"Tyros1", "reverb", 278, 35, -1, 277},
        {"Tyros2", "reverb", 278, 35, -1, 277},     {"Tyros3", "reverb", 283, 43, 281, 282},
        {"Tyros4", "reverb", 285, 45, 283, 284},    {"Tyros5", "reverb", 293, 53, 291, 292},
    };
    for (const Case& c : cases) {
        // The trace adds model and block to any failure up to the end of this pass through the
        // loop, so the checks below need no message of their own.
        SCOPED_TRACE(std::string(c.model) + " " + c.block);
        const EffectCatalogueView& v = V(c.model, c.block);
        EXPECT_EQ(v.rowCount(), c.rows);
        EXPECT_EQ(v.usableCount(), c.usable);
        // Where the table has "Thru", its row is present under MSB 64 but not marked usable. "No
        // Effect" below is the opposite case: it is usable although none of its parameters is
        // used. Code that offers types to the user must therefore go by the Usable flag, not by
        // whether a type has parameters.
        if (c.thru >= 0) {
            ASSERT_NE(v.row(c.thru), nullptr);
            EXPECT_EQ(v.row(c.thru)->Name, QStringLiteral("Thru"));
            EXPECT_EQ(v.row(c.thru)->MSB, 64);
            EXPECT_FALSE(v.row(c.thru)->Usable);
        }
        ASSERT_NE(v.row(c.noEffect), nullptr);
        // This checks the numbers of the case itself: "No Effect" is the last row, so its index is
        // one below the row count, such as 273 for 274 rows. An edit that changes only one of the
        // two columns is caught here.
        EXPECT_EQ(c.noEffect, c.rows - 1);
        EXPECT_EQ(v.row(c.noEffect)->Name, QStringLiteral("No Effect"));
        EXPECT_TRUE(v.row(c.noEffect)->Usable);
        for (const EffectParamInfo& p : v.row(c.noEffect)->Params) EXPECT_FALSE(p.used());
        // Every row read is bounds-checked.
        EXPECT_EQ(v.row(-1), nullptr);
        // The first index past the table gives null just like -1. A caller may thus pass on the
        // result of a failed lookup, which is -1, and test the pointer afterwards.
        EXPECT_EQ(v.row(c.rows), nullptr);
        // Three ways to find nothing, with the same answer -1: a pair of valid 7-bit values that
        // no row uses, a negative MSB, and an LSB of 128, one past the largest 7-bit value. The
        // last two must not reach some row by wrapping or masking.
        EXPECT_EQ(v.GetFxIndex(127, 127), -1);
        EXPECT_EQ(v.GetFxIndex(-1, 0), -1);
        EXPECT_EQ(v.GetFxIndex(1, 128), -1);
    }
}

TEST(EffectCatalogue, ChorusLookup)
{
    // (MSB, LSB) -> row on PSR-S900, S910, S950, S970, SX900
    struct Case {
        // The bytes looked up and the row expected from each model; -1 means that the lookup must
        // not find the type.
        int msb, lsb;
        int s900, s910, s950, s970, sx900;
    };
    // The same bytes can be found on one model and not on another although both tables hold the
    // row. "Tunnel" is row 29 in all five, yet the PSR-S970 and SX900 answer -1 because row 29 is
    // not usable there. The PSR-S910 and S950 return row 84 for 72/8 even though it is not in
    // their usable ranges, so their chorus lookup does not filter.
    const Case cases[] = {
        {0, 0, 273, 273, 273, 273, 274},   // "No Effect"
        {64, 0, 272, 272, 272, -1, -1},    // "Thru": found only where any row is found
        {17, 0, 29, 29, 29, -1, -1},       // "Tunnel"
        {1, 0, 0, 0, 0, 0, 0},             // "Hall 1"
        {115, 0, 271, 271, 271, -1, 272},  // "Isolator"; on the PSR-SX900 "Real Rotary"
        {98, 0, 104, 104, 104, -1, -1},    // "Vintage Distortion Hard"
        {72, 8, 84, 84, 84, 84, 84},       // "Phaser 2"
    };
    const char* models[] = {"PSRS900", "PSRS910", "PSRS950", "PSRS970", "PSRSX900"};
    for (const Case& c : cases) {
        // The order here has to follow `models`, since the two arrays are joined only by the index
        // m. A swapped pair would compile and compare one keyboard with the figures of another.
        const int want[] = {c.s900, c.s910, c.s950, c.s970, c.sx900};
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(V(models[m], "chorus").GetFxIndex(c.msb, c.lsb), want[m]) << models[m] << " " << c.msb << "/" << c.lsb;
    }
    // On the PSR-SX900 both rows carry the bytes 115/0. Row 271 comes first but is not usable, so
    // the lookup passes over it and returns 272. A lookup that stopped at the first match of the
    // bytes would select the "Isolator" instead.
    EXPECT_EQ(V("PSRSX900", "chorus").row(271)->Name, QStringLiteral("Isolator"));
    EXPECT_EQ(V("PSRSX900", "chorus").row(272)->Name, QStringLiteral("Real Rotary"));

    // Tyros: 1 and 2 find any row, 3 to 5 only usable ones.
    EXPECT_EQ(V("Tyros1", "chorus").GetFxIndex(98, 0), 104);
    // The same query on two models: "Thru" is row 272 in both tables and usable in neither, so the
    // different answers show the lookup rule of the view and not a difference in the rows.
    EXPECT_EQ(V("Tyros2", "chorus").GetFxIndex(64, 0), 272);
    EXPECT_EQ(V("Tyros4", "chorus").GetFxIndex(64, 0), -1);
    // "Delay LCR1" only where any row is found; "Phaser 2" everywhere, usable or not.
    const char* tyros[] = {"Tyros1", "Tyros2", "Tyros3", "Tyros4"};
    // Parallel to `tyros`, one expected row per model. "Delay LCR1" is row 33 in these tables and
    // not usable in any of them, which makes it a good probe for the two kinds of lookup.
    const int lcr[] = {33, 33, -1, -1};
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(V(tyros[m], "chorus").GetFxIndex(5, 16), lcr[m]) << tyros[m];
        EXPECT_EQ(V(tyros[m], "chorus").GetFxIndex(72, 8), 84) << tyros[m];
        // Row 84 is usable from the Tyros 2 on, hence m > 0. The Tyros 1 nevertheless found it one
        // line above, so finding a row and being allowed to offer it are separate questions on
        // that model.
        EXPECT_EQ(V(tyros[m], "chorus").row(84)->Usable, m > 0) << tyros[m];
    }
    // The Tyros 5 filters its lookup. 65/0 and 21/0 lie in usable ranges and give rows 58 and 39,
    // while 98/0 exists as row 104 outside them and gives -1. The last query, 1/21, fails for
    // another reason: that hall belongs to the reverb table and has no row in the chorus table at
    // all.
    const EffectCatalogueView& t5 = V("Tyros5", "chorus");
    EXPECT_EQ(t5.GetFxIndex(65, 0), 58);
    EXPECT_EQ(t5.GetFxIndex(0, 0), 273);
    EXPECT_EQ(t5.GetFxIndex(64, 0), -1);
    EXPECT_EQ(t5.GetFxIndex(1, 0), 0);
    EXPECT_EQ(t5.GetFxIndex(21, 0), 39);
    EXPECT_EQ(t5.GetFxIndex(98, 0), -1);
    EXPECT_EQ(t5.GetFxIndex(1, 21), -1);
}

TEST(EffectCatalogue, ReverbLookup)
{
    // As in the chorus test, with one column for each of the ten models. Every number is a row of
    // that model's own reverb table, so equal bytes often have different rows.
    struct Case {
        int msb, lsb;
        int s900, s910, s950, s970, sx900, t1, t2, t3, t4, t5;
    };
    // In these cases the reverb lookup finds only usable rows, also on the models whose chorus
    // lookup finds any row: 64/0 is -1 in every column. The position of the later halls depends on
    // the table. 1/2 is row 272 where the older five halls come first and 276 where the four newer
    // ones precede them; 1/21 moves the other way, from 277 to 272.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 278, 282, 282, 292, 299, 277, 277, 282, 284, 292},
        {64, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {5, 16, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {1, 23, -1, 7, 7, 7, 7, -1, -1, 7, 7, 7},
        {2, 22, -1, 10, 10, 10, 10, -1, -1, 10, 10, 10},
        {1, 2, 272, 272, 272, 276, 276, 272, 272, 276, 276, 276},
        {1, 21, -1, 277, 277, 272, 272, -1, -1, 272, 272, 272},
        {1, 35, -1, -1, -1, -1, 291, -1, -1, -1, -1, -1},
        {1, 32, -1, -1, -1, 283, 283, -1, -1, -1, -1, 283},
        {1, 27, -1, -1, -1, 281, 281, -1, -1, -1, 281, 281},
        {4, 18, -1, -1, -1, -1, 297, -1, -1, -1, -1, -1},
        {17, 0, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29},
    };
    const char* models[] = {"PSRS900", "PSRS910", "PSRS950", "PSRS970", "PSRSX900",
                            "Tyros1", "Tyros2", "Tyros3", "Tyros4", "Tyros5"};
    for (const Case& c : cases) {
        // These values must stand in the same order as `models`, the five PSR-S keyboards first
        // and then Tyros 1 to 5.
        const int want[] = {c.s900, c.s910, c.s950, c.s970, c.sx900, c.t1, c.t2, c.t3, c.t4, c.t5};
        for (int m = 0; m < 10; ++m)
            EXPECT_EQ(V(models[m], "reverb").GetFxIndex(c.msb, c.lsb), want[m]) << models[m] << " " << c.msb << "/" << c.lsb;
    }
    // The PSR-S900 holds rows 7 to 10 though its lookup never finds them.
    const EffectCatalogueView& s900 = V("PSRS900", "reverb");
    // Names and LSBs of the four rows from 7 on. Only the first has MSB 1, the three room types
    // have MSB 2, which is what the conditional in the loop expresses.
    const char* names[] = {"Atmo Hall", "Acoustic Room", "Drums Room", "Perc Room"};
    const int lsbs[] = {23, 20, 21, 22};
    for (int i = 0; i < 4; ++i) {
        const YamahaEffectType* r = s900.row(7 + i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Name, QString::fromLatin1(names[i]));
        EXPECT_EQ(r->MSB, i == 0 ? 1 : 2);
        EXPECT_EQ(r->LSB, lsbs[i]);
        EXPECT_FALSE(r->Usable);
        // Params counts from 0 while the slots count from 1, so index 14 is slot 15. The check
        // shows that a row outside the usable ranges still carries its full parameter description.
        EXPECT_EQ(r->Params[14].Name, QStringLiteral("Feedback Level"));
    }
}

TEST(EffectCatalogue, TwoByteTypes)
{
    // The MSB alone decides whether a type sends its values as two bytes. Both lists sit close to
    // the borders: 5 to 8 against 4 and 9, 95 to 98 against 94 and 99, and 104 between 103 and
    // 105. A rule written as one wide range would fail on them.
    for (int msb : {5, 6, 7, 8, 95, 96, 97, 98, 104}) EXPECT_TRUE(IsTwoByteEffectMsb(msb)) << msb;
    for (int msb : {0, 4, 9, 94, 99, 103, 105, 112, 124, 127}) EXPECT_FALSE(IsTwoByteEffectMsb(msb)) << msb;
    // The value is split into two groups of seven bits, high part first: 1000 = 7 * 128 + 104,
    // which gives 0x07 and 0x68. A split at eight bits would give 0x03 and 0xE8, and the second is
    // not a valid MIDI data byte.
    const auto bytes = SplitTwoByteValue(1000);
    EXPECT_EQ(bytes[0], 0x07);
    EXPECT_EQ(bytes[1], 0x68);
    // 16383 is 127 * 128 + 127, the largest value two 7-bit bytes can hold. 128 is the first value
    // that needs the high byte, so together the two cases cover the carry and the upper end.
    EXPECT_EQ(SplitTwoByteValue(16383)[0], 0x7F);
    EXPECT_EQ(SplitTwoByteValue(16383)[1], 0x7F);
    EXPECT_EQ(SplitTwoByteValue(128)[0], 0x01);
    EXPECT_EQ(SplitTwoByteValue(128)[1], 0x00);
    // A default past the two bytes (30000 of "Compr. + Overdrive + Delay 1")
    // or below zero never yields a byte with the high bit set.
    EXPECT_EQ(SplitTwoByteValue(30000)[0], 0x7F);
    // Values outside 0 to 16383 are held at the nearer end before they are split. Without that,
    // 30000 shifted right by seven bits would be 234 or 0xEA, which has the high bit set and would
    // be read as a status byte in a MIDI message. -5 becomes 0 for the same reason.
    EXPECT_EQ(SplitTwoByteValue(30000)[1], 0x7F);
    EXPECT_EQ(SplitTwoByteValue(-5)[0], 0x00);
    EXPECT_EQ(SplitTwoByteValue(-5)[1], 0x00);
    // "Delay LCR1" is such a type, its delays reaching 16383.
    const YamahaEffectType* lcr = V("PSRS900", "chorus").row(33);
    // Links the byte rule with the catalogue data: the row's own MSB has to select two bytes
    // because its first parameter goes up to 16383, far beyond a single 7-bit value.
    EXPECT_TRUE(IsTwoByteEffectMsb(lcr->MSB));
    EXPECT_EQ(lcr->Params[0].Max, 16383);
}

// Row order of every view against the lists of the type tables.
TEST(EffectCatalogue, RowOrderSnapshots)
{
    const std::vector<Listed> s900 = parseListed(QString::fromUtf8(kS900Chorus));
    // All the chorus lists below are edited copies of this one, and `renamed` writes to fixed row
    // numbers without checking them. A list that parsed short must therefore end the test here.
    ASSERT_EQ(s900.size(), 274u);
    expectRows(V("PSRS900", "chorus"), s900);

    // Name variants of the other PSR-S chorus tables.
    auto renamed = [&](std::vector<std::pair<int, const char*>> names) {
        // Works on a copy, so `s900` stays the common base and the variants cannot affect each
        // other. Only names are replaced; the bytes and the order of the PSR-S900 rows are taken
        // over, and expectRows then verifies them for the other models too.
        std::vector<Listed> r = s900;
        for (const auto& [i, n] : names) r[size_t(i)].Name = QString::fromUtf8(n);
        return r;
    };
    const auto s910 = renamed({{10, "Percussion Room"}, {72, "Ens Detune 1"}});
    expectRows(V("PSRS910", "chorus"), s910);
    expectRows(V("PSRS950", "chorus"), s910);
    const auto s970 = renamed({{7, "Atmosphere Hall"}, {21, "Stage"}, {25, "Plate"}, {70, "Symphonic"},
                               {72, "Ens Detune 1"}, {74, "Flanger"}, {83, "Phaser"}, {86, "Tempo Phaser"},
                               {88, "E-Piano Phaser"}, {223, "Rotary Speaker"}, {237, "Tremolo"},
                               {240, "E-Piano Tremolo"}, {245, "Auto Pan"}, {249, "Tempo Auto Pan"}});
    expectRows(V("PSRS970", "chorus"), s970);
    // The PSR-SX900 list is the S970 list with one more row. The insert comes after the renaming
    // because it shifts what follows: "Thru" moves from 272 to 273 and "No Effect" from 273 to
    // 274, giving 275 rows. The new row repeats the bytes 115/0 of the row just before it.
    std::vector<Listed> sx900 = s970;
    sx900.insert(sx900.begin() + 272, Listed{QStringLiteral("Real Rotary"), 115, 0});
    expectRows(V("PSRSX900", "chorus"), sx900);

    // Tyros 1 and 2 name rows 72 and 231 to 236 their own way.
    const auto t12 = renamed({{231, "Distortion + Rotary SP"}, {232, "Distortion + 2Rotary SP"},
                              {233, "Overdrive + Rotary SP"}, {234, "Overdrive + 2Rotary SP"},
                              {235, "Amp + Rotary SP"}, {236, "Amp + 2Rotary SP"}});
    expectRows(V("Tyros1", "chorus"), t12);
    expectRows(V("Tyros2", "chorus"), t12);
    const auto t34 = renamed({{72, "Ens Detune 1"}});
    expectRows(V("Tyros3", "chorus"), t34);
    expectRows(V("Tyros4", "chorus"), t34);
    // The same fourteen names as for the PSR-S970. Row 10 is not among them, so both keep the
    // PSR-S900 name "Perc Room" there, unlike the PSR-S910 and S950.
    const auto t5c = renamed({{7, "Atmosphere Hall"}, {21, "Stage"}, {25, "Plate"}, {70, "Symphonic"},
                              {72, "Ens Detune 1"}, {74, "Flanger"}, {83, "Phaser"}, {86, "Tempo Phaser"},
                              {88, "E-Piano Phaser"}, {223, "Rotary Speaker"}, {237, "Tremolo"},
                              {240, "E-Piano Tremolo"}, {245, "Auto Pan"}, {249, "Tempo Auto Pan"}});
    expectRows(V("Tyros5", "chorus"), t5c);

    // Reverb: the Tyros 5 list, and the others from it.
    const std::vector<Listed> t5 = parseListed(QString::fromUtf8(kTyros5Reverb));
    // The tails below pick rows by number up to 292 and `common` copies the first 272, so the list
    // must be complete before any of that is done.
    ASSERT_EQ(t5.size(), 293u);
    expectRows(V("Tyros5", "reverb"), t5);
    // Rows 0 to 271, which the ten reverb tables share apart from a few names. The end iterator is
    // not included, so row 272, the first of the additional halls, belongs to the tails.
    std::vector<Listed> common(t5.begin(), t5.begin() + 272);
    auto withTail = [&](std::vector<std::pair<int, const char*>> names, std::vector<int> tail) {
        // Builds a table in two steps: names are changed within the common rows, then rows of the
        // Tyros 5 list are appended in the order given. A number in `tail` names the source row,
        // not the place it ends up in. With the tail {276, 277, ...}, "Large Hall" comes from row
        // 276 and lands in row 272.
        std::vector<Listed> r = common;
        for (const auto& [i, n] : names) r[size_t(i)].Name = QString::fromUtf8(n);
        for (int t : tail) r.push_back(t5[size_t(t)]);
        return r;
    };
    // The names that the Tyros 1 to 4 and the PSR-S900 use in the common rows. They are defined
    // once because five tables need the same four changes.
    const std::vector<std::pair<int, const char*>> oldNames = {{7, "Atmo Hall"}, {10, "Perc Room"}, {21, "Stage 1"}, {25, "Plate 1"}};
    // The tail has 292 but not 291, so this table ends with "No Effect" and has no "Thru". It
    // comes to 272 + 6 = 278 rows, the figure RowCountsAndSpecialRows expects.
    expectRows(V("Tyros1", "reverb"), withTail(oldNames, {276, 277, 278, 279, 280, 292}));
    expectRows(V("Tyros2", "reverb"), withTail(oldNames, {276, 277, 278, 279, 280, 292}));
    expectRows(V("Tyros3", "reverb"), withTail(oldNames, {272, 273, 274, 275, 276, 277, 278, 279, 280, 291, 292}));
    expectRows(V("Tyros4", "reverb"),
               withTail(oldNames, {272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 291, 292}));
    // The PSR-S reverb tables: S900 names rows 10 "Perc Room"; the new halls
    // come after the older five on the S910 and S950, before them on the S970.
    expectRows(V("PSRS900", "reverb"), withTail(oldNames, {276, 277, 278, 279, 280, 291, 292}));
    const std::vector<std::pair<int, const char*>> s910Names = {{7, "Atmo Hall"}, {10, "Percussion Room"}, {21, "Stage 1"}, {25, "Plate 1"}};
    // The five older halls first and the four newer ones after them: "Large Hall" becomes row 272
    // and "Basic Hall" row 277. The Tyros 3 has the same eleven rows in the other order, so equal
    // row counts do not mean that a row number can be carried from one model to another.
    expectRows(V("PSRS910", "reverb"), withTail(s910Names, {276, 277, 278, 279, 280, 272, 273, 274, 275, 291, 292}));
    expectRows(V("PSRS950", "reverb"), withTail(s910Names, {276, 277, 278, 279, 280, 272, 273, 274, 275, 291, 292}));
    std::vector<int> s970Tail;
    // Both ends are included: 21 rows from 272 to 292, which together with the common part make
    // 293. With no names to change, the PSR-S970 reverb table equals that of the Tyros 5.
    for (int i = 272; i <= 292; ++i) s970Tail.push_back(i);
    expectRows(V("PSRS970", "reverb"), withTail({}, s970Tail));
    // The last two entries, "Thru" and "No Effect", are left off because the PSR-SX900 has seven
    // more types in front of them. What remains ends with row 290, so the rows of `plus` start at
    // 291.
    std::vector<Listed> sx = withTail({}, std::vector<int>(s970Tail.begin(), s970Tail.end() - 2));
    // Rows 291 to 299 of the PSR-SX900: seven types of its own, then the two closing rows once
    // more. This puts "Large Plate +" in row 297, "Thru" in 298 and "No Effect" in 299, the same
    // positions the lookup and usable tests rely on.
    const Listed plus[] = {{QStringLiteral("Real Large Hall +"), 1, 35},  {QStringLiteral("Real Medium Hall +"), 1, 36},
                           {QStringLiteral("Real Small Hall +"), 1, 37},  {QStringLiteral("Real Room +"), 2, 34},
                           {QStringLiteral("Real Large Plate +"), 4, 35}, {QStringLiteral("Real Medium Plate +"), 4, 36},
                           {QStringLiteral("Large Plate +"), 4, 18},      {QStringLiteral("Thru"), 64, 0},
                           {QStringLiteral("No Effect"), 0, 0}};
    sx.insert(sx.end(), std::begin(plus), std::end(plus));
    expectRows(V("PSRSX900", "reverb"), sx);
}

// The usable rows of every view, row by row.
TEST(EffectCatalogue, UsableMasksInFull)
{
    struct Case {
        const char* model;
        const char* block;
        // Ranges of row numbers with both ends included. A single row is written as a pair of
        // equal numbers, such as {227, 227}.
        std::vector<std::pair<int, int>> usable;
    };
    // Shared by the PSR-S970 and the Tyros 3, 4 and 5, whose chorus blocks offer the same rows. It
    // adds up to 107 rows. The PSR-SX900 has the same ranges up to 250 but needs its own entry,
    // because its inserted row moves "No Effect" to 274.
    const std::vector<std::pair<int, int>> ty3 = {{0, 28}, {39, 50}, {53, 79}, {81, 81}, {83, 90}, {156, 158}, {219, 230}, {237, 250}, {273, 273}};
    const Case cases[] = {
        {"PSRS900", "chorus", {{53, 60}, {63, 72}, {74, 79}, {83, 84}, {88, 90}, {227, 227}, {273, 273}}},
        {"PSRS910", "chorus", {{0, 28}, {39, 48}, {53, 79}, {83, 83}, {88, 90}, {227, 227}, {273, 273}}},
        {"PSRS950", "chorus", {{0, 28}, {39, 48}, {53, 79}, {83, 83}, {88, 90}, {227, 227}, {273, 273}}},
        {"PSRS970", "chorus", ty3},
        {"PSRSX900", "chorus", {{0, 28}, {39, 50}, {53, 79}, {81, 81}, {83, 90}, {156, 158}, {219, 230}, {237, 250}, {272, 272}, {274, 274}}},
        {"Tyros1", "chorus", {{53, 60}, {63, 72}, {74, 79}, {83, 83}, {227, 227}, {273, 273}}},
        {"Tyros2", "chorus", {{53, 60}, {63, 72}, {74, 79}, {83, 84}, {88, 90}, {227, 227}, {273, 273}}},
        {"Tyros3", "chorus", ty3},
        {"Tyros4", "chorus", ty3},
        {"Tyros5", "chorus", ty3},
        {"PSRS900", "reverb", {{0, 6}, {11, 32}, {272, 276}, {278, 278}}},
        {"PSRS910", "reverb", {{0, 32}, {272, 280}, {282, 282}}},
        {"PSRS950", "reverb", {{0, 32}, {272, 280}, {282, 282}}},
        {"PSRS970", "reverb", {{0, 32}, {272, 290}, {292, 292}}},
        {"PSRSX900", "reverb", {{0, 32}, {272, 297}, {299, 299}}},
        {"Tyros1", "reverb", {{0, 6}, {11, 32}, {272, 277}}},
        {"Tyros2", "reverb", {{0, 6}, {11, 32}, {272, 277}}},
        {"Tyros3", "reverb", {{0, 32}, {272, 280}, {282, 282}}},
        {"Tyros4", "reverb", {{0, 32}, {272, 282}, {284, 284}}},
        {"Tyros5", "reverb", {{0, 32}, {272, 290}, {292, 292}}},
    };
    for (const Case& c : cases) {
        const EffectCatalogueView& v = V(c.model, c.block);
        for (int i = 0; i < v.rowCount(); ++i) {
            bool want = false;
            // A row is expected to be usable when at least one range holds it. The comparison
            // covers every row of the view, so it also fails for a row that is marked usable but
            // stands in no range, which a loop over the ranges alone would miss.
            for (const auto& [a, b] : c.usable) want = want || (i >= a && i <= b);
            EXPECT_EQ(v.row(i)->Usable, want) << c.model << " " << c.block << " row " << i;
        }
    }
}

// Usable masks, spot-checked at their edges.
TEST(EffectCatalogue, UsableMasks)
{
    struct Case {
        const char* model;
        const char* block;
        // Two lists of single row numbers: those that must be usable and those that must not.
        std::vector<int> usable, notUsable;
    };
    // The rows are picked from both sides of a border. For the PSR-S900 chorus, 53 and 60 are the
    // ends of a range and 52 and 61 lie just outside it. An end that is read as excluded, or a
    // range that starts one row off, shows up here with an exact row number.
    const Case cases[] = {
        {"PSRS900", "chorus", {53, 60, 63, 72, 74, 79, 83, 84, 88, 90, 227, 273}, {0, 52, 61, 62, 73, 80, 85, 91, 226, 272}},
        {"PSRS910", "chorus", {0, 28, 39, 48, 53, 79, 83, 88, 90, 227, 273}, {29, 38, 49, 50, 80, 84, 85, 272}},
        {"PSRS970", "chorus", {49, 50, 81, 84, 87, 156, 158, 219, 230, 237, 250, 273}, {80, 82, 91, 159, 231, 251, 271, 272}},
        {"PSRSX900", "chorus", {250, 272, 274}, {271, 273}},
        {"Tyros1", "chorus", {53, 60, 63, 72, 74, 79, 83, 227, 273}, {61, 62, 73, 84, 88, 272}},
        {"Tyros2", "chorus", {84, 88, 89, 90}, {85, 86, 87}},
        {"PSRS900", "reverb", {0, 6, 11, 32, 272, 276, 278}, {7, 10, 33, 271, 277}},
        {"PSRSX900", "reverb", {0, 32, 272, 297, 299}, {33, 271, 298}},
        {"Tyros1", "reverb", {0, 6, 11, 32, 272, 277}, {7, 10, 33, 271}},
        {"Tyros5", "reverb", {0, 32, 272, 290, 292}, {33, 271, 291}},
    };
    for (const Case& c : cases) {
        const EffectCatalogueView& v = V(c.model, c.block);
        for (int i : c.usable) EXPECT_TRUE(v.row(i)->Usable) << c.model << " " << c.block << " " << i;
        for (int i : c.notUsable) EXPECT_FALSE(v.row(i)->Usable) << c.model << " " << c.block << " " << i;
    }
}

TEST(EffectCatalogue, Descriptors)
{
    // The PSR-S900 chorus serves as the reference for most of the checks here. Row numbers count
    // from 0, Params indexes from 0, and the slot of a parameter is its index plus 1.
    const EffectCatalogueView& s900c = V("PSRS900", "chorus");
    // "Chorus 6", the chorus block's default type.
    const YamahaEffectType* ch6 = s900c.row(58);
    EXPECT_EQ(ch6->Name, QStringLiteral("Chorus 6"));
    // Slot numbers with their defaults in the array below, entry by entry. Slots 5 and 14 are left
    // out because this type does not use them; they are checked separately after the loop. The
    // subtraction of 1 turns the slot into an index.
    const int ch6Slots[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15};
    const int ch6Defaults[] = {6, 54, 77, 106, 28, 64, 46, 64, 64, 46, 64, 10, 0};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(ch6->Params[size_t(ch6Slots[i] - 1)].Default, ch6Defaults[i]) << ch6Slots[i];
    EXPECT_FALSE(ch6->Params[4].used());
    EXPECT_FALSE(ch6->Params[13].used());
    EXPECT_EQ(ch6->Params[0].Name, QStringLiteral("LFO Frequency"));
    // DisplayTable is the number of the table that turns the raw value into text, and 0 means that
    // there is none. The unit is held apart from the table, so the same table can serve parameters
    // with different units.
    EXPECT_EQ(ch6->Params[0].DisplayTable, 1);
    EXPECT_EQ(ch6->Params[0].Unit, QStringLiteral("Hz"));
    EXPECT_EQ(ch6->Params[3].DisplayTable, 2);
    // "Rotary SP 5": the chorus slots, slot 3 named "Feedback Level", slot 13 defaulting to 120.
    const YamahaEffectType* rot5 = s900c.row(227);
    EXPECT_EQ(rot5->Params[2].Name, QStringLiteral("Feedback Level"));
    EXPECT_EQ(rot5->Params[0].Default, 40);
    EXPECT_EQ(rot5->Params[3].Default, 26);
    EXPECT_EQ(rot5->Params[12].Default, 120);
    // "Symphonic 1": slot 3 unused yet with a range.
    const EffectParamInfo& sym3 = s900c.row(70)->Params[2];
    EXPECT_FALSE(sym3.used());
    EXPECT_EQ(sym3.Min, 1);
    EXPECT_EQ(sym3.Max, 127);
    EXPECT_EQ(sym3.Default, 64);
    // "Delay LCR1".
    const YamahaEffectType* lcr = s900c.row(33);
    EXPECT_EQ(lcr->Params[0].Name, QStringLiteral("Lch Delay"));
    EXPECT_EQ(lcr->Params[0].Min, 1);
    EXPECT_EQ(lcr->Params[0].Default, 3128);
    EXPECT_EQ(lcr->Params[0].Unit, QStringLiteral("ms"));
    EXPECT_EQ(lcr->Params[3].Default, 3139);
    EXPECT_EQ(lcr->Params[9].Default, 32);
    EXPECT_EQ(lcr->Params[12].Default, 28);
    EXPECT_EQ(lcr->Params[14].Default, 46);
    EXPECT_FALSE(lcr->Params[7].used());
    // Defaults outside the range are kept as they are.
    EXPECT_EQ(s900c.row(137)->Params[0].Default, 30000);
    EXPECT_EQ(s900c.row(143)->Params[14].Name, QStringLiteral("Ration"));
    EXPECT_EQ(s900c.row(143)->Params[14].Default, 50);
    EXPECT_EQ(s900c.row(141)->Params[8].DisplayTable, 16);
    // The chorus block's reverbs reach 63 where the reverb block's reach 127.
    EXPECT_EQ(s900c.row(0)->Params[2].Max, 63);
    EXPECT_EQ(s900c.row(0)->Params[10].Max, 63);
    EXPECT_EQ(V("Tyros5", "chorus").row(0)->Params[2].Max, 63);
    EXPECT_EQ(V("Tyros5", "chorus").row(29)->Params[5].Max, 37);
    EXPECT_EQ(V("Tyros5", "chorus").row(29)->Params[6].Max, 73);
    EXPECT_EQ(V("PSRS900", "reverb").row(0)->Params[2].Max, 127);
    EXPECT_EQ(V("Tyros5", "reverb").row(0)->Params[2].Max, 127);
    // "Hall 1" shows "Feedback Level" plainly, the other halls through table 16;
    // "Hall 5" its "Dry/Wet" through table 15.
    EXPECT_EQ(s900c.row(0)->Params[14].DisplayTable, 0);
    EXPECT_EQ(s900c.row(1)->Params[14].DisplayTable, 16);
    EXPECT_EQ(s900c.row(4)->Params[9].DisplayTable, 15);
    EXPECT_EQ(V("Tyros5", "reverb").row(7)->Params[14].Unit, QStringLiteral("dB"));
    // "White Room" width: 0..37 on the PSR-S910 and S950, 0..104 elsewhere, default 30.
    for (const char* m : {"PSRS910", "PSRS950"}) {
        EXPECT_EQ(V(m, "reverb").row(32)->Params[5].Max, 37) << m;
        EXPECT_EQ(V(m, "reverb").row(32)->Params[6].Max, 73) << m;
    }
    for (const char* m : {"PSRS900", "PSRS970", "PSRSX900", "Tyros5"}) {
        EXPECT_EQ(V(m, "reverb").row(32)->Params[5].Max, 104) << m;
        EXPECT_EQ(V(m, "reverb").row(32)->Params[5].Default, 30) << m;
    }
    // The tempo LFOs start at "16th".
    EXPECT_EQ(s900c.row(81)->Params[0].Min, 5);
    EXPECT_EQ(s900c.row(81)->Params[0].Max, 21);
    EXPECT_EQ(s900c.row(81)->Params[0].DisplayTable, 14);
    EXPECT_EQ(s900c.row(81)->Params[2].DisplayTable, 17);
    EXPECT_EQ(s900c.row(249)->Params[0].Max, 29);
    // "Real Rotary".
    const YamahaEffectType* rr = V("PSRSX900", "chorus").row(272);
    EXPECT_EQ(rr->Params[0].Default, 1);
    EXPECT_EQ(rr->Params[10].DisplayTable, 123);
    EXPECT_EQ(rr->Params[10].Min, 14);
    EXPECT_EQ(rr->Params[15].DisplayTable, 127);
    EXPECT_EQ(rr->Params[15].Unit, QStringLiteral("rpm"));
    EXPECT_FALSE(rr->Params[8].used());
    // Reverb layouts: "Real Large Hall" (layout D) and "Large Hall" (layout C).
    const EffectCatalogueView& s970r = V("PSRS970", "reverb");
    // Two rows of the same view with different parameter layouts. Slot 2 is unused in the first,
    // slot 11 in the second, and slot 3 of "Large Hall" ends at 63 where that of "Hall 1" in the
    // Tyros 5 reverb reaches 127. Ranges must therefore be read from the row, not assumed for the
    // whole block.
    const YamahaEffectType* real = s970r.row(283);
    EXPECT_EQ(real->Params[3].Name, QStringLiteral("High Damp Freq"));
    EXPECT_EQ(real->Params[14].Max, 59);
    EXPECT_EQ(real->Params[15].Default, 66);
    EXPECT_FALSE(real->Params[1].used());
    const YamahaEffectType* large = s970r.row(276);
    EXPECT_EQ(large->Name, QStringLiteral("Large Hall"));
    EXPECT_EQ(large->Params[2].Max, 63);
    EXPECT_EQ(large->Params[13].Default, 8);
    EXPECT_FALSE(large->Params[10].used());
}

// The Tyros 1 to 5 variation start every parameter inside its range, where
// the shared descriptors (the PSR-S900 chorus above) keep defaults past it: a
// default the slider cannot reach would leave the type's message switched on.
TEST(EffectCatalogue, TyrosVariationDefaultsLieInTheirRanges)
{
    for (const char* m : {"Tyros1", "Tyros2", "Tyros3", "Tyros4", "Tyros5"}) {
        const EffectCatalogueView& v = V(m, "variation");
        for (int r = 0; r < v.rowCount(); ++r) {
            for (size_t k = 0; k < 16; ++k) {
                const EffectParamInfo& p = v.row(r)->Params[k];
                // Unused slots are left out: they may keep any range and default, and since
                // nothing is sent or shown for them the rule does not apply.
                if (!p.used()) continue;
                EXPECT_GE(p.Default, p.Min) << m << " row " << r << " slot " << k + 1;
                EXPECT_LE(p.Default, p.Max) << m << " row " << r << " slot " << k + 1;
            }
        }
        // Held at the nearer bound.
        EXPECT_EQ(v.row(137)->Params[0].Default, 16383) << m;
        EXPECT_EQ(v.row(141)->Params[7].Default, 1) << m;
        EXPECT_EQ(v.row(142)->Params[8].Default, 1) << m;
        EXPECT_EQ(v.row(143)->Params[14].Default, 7) << m;
    }
}

// The later Tyros variation editors show the shared XG rows (0 to 271) in
// slots 5 to 10 as the Tyros 1 does; "L/R Diffusion" and "Lag" of the wah +
// tempo delay types keep their "ms". The Tyros 5 differs only where its own
// list 1 (two decimals below 10) names the value and in its pedal wahs' slot
// 8 (half decibels from 64).
TEST(EffectCatalogue, LaterTyrosVariationSlotsFiveToTenReadAsTyros1)
{
    // The Tyros 1 view is the yardstick for the loop below, so its own texts are fixed first. Both
    // come from an offset of 64: 70 - 64 gives "+6ms" and 60 - 64 gives "-4ms". Without these two
    // lines, an error common to all the views would pass as agreement.
    const EffectCatalogueView& t1 = V("Tyros1", "variation");
    EXPECT_EQ(t1.ValueText(196, 8, 70, u'.'), QStringLiteral("+6ms"));
    EXPECT_EQ(t1.ValueText(198, 9, 60, u'.'), QStringLiteral("-4ms"));
    const struct {
        const char* model;
        int row, slot, value;
        const char* text;
    } cases[] = {
        {"Tyros3", 196, 8, 70, "+6ms"}, {"Tyros3", 197, 9, 64, "+0ms"}, {"Tyros3", 198, 9, 1, "-63ms"},
        {"Tyros4", 196, 9, 127, "+63ms"}, {"Tyros4", 197, 8, 60, "-4ms"}, {"Tyros4", 198, 8, 70, "+6ms"},
        {"Tyros5", 196, 8, 63, "-1ms"}, {"Tyros5", 197, 9, 70, "+6ms"}, {"Tyros5", 198, 9, 64, "+0ms"},
        {"Tyros5", 270, 5, 19, "0.80Hz"}, {"Tyros5", 210, 8, 64, "+0.0dB"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(V(k.model, "variation").ValueText(k.row, k.slot, k.value, u'.'), QString::fromLatin1(k.text))
            << k.model << " row " << k.row << " slot " << k.slot << " value " << k.value;
    // `own` marks the model that has texts of its own, which is only the Tyros 5. For the other
    // two no exception is allowed.
    for (const auto& [m, own] : {std::pair{"Tyros3", false}, std::pair{"Tyros4", false}, std::pair{"Tyros5", true}}) {
        const EffectCatalogueView& v = V(m, "variation");
        for (int r = 0; r <= 271; ++r) {
            for (int k = 5; k <= 10; ++k) {
                // Leaves out the places where the Tyros 5 is meant to differ: slot 8 of the two
                // vintage pedal wahs in rows 210 and 211, and parameters shown through table 1.
                // The table number is read from the Tyros 1, so a wrong table number in the Tyros
                // 5 view cannot excuse itself from the comparison.
                if (own && ((k == 8 && (r == 210 || r == 211)) || t1.row(r)->Params[size_t(k - 1)].DisplayTable == 1))
                    continue;
                // Samples instead of the full range: both ends, the centre 64 with its neighbour
                // 63, and 59 and 60, around which the cutoff texts change to "Thru". An offset
                // that is off by one or a limit that is misplaced shows at one of them.
                for (int value : {0, 1, 19, 59, 60, 63, 64, 70, 100, 127}) {
                    // ASSERT rather than EXPECT, because a view with one wrong rule could fail
                    // thousands of times: 272 rows * 6 slots * 10 values make 16320 comparisons
                    // for a model without exceptions. The first difference names the row, slot and
                    // value and ends the test.
                    ASSERT_EQ(v.ValueText(r, k, value, u'.'), t1.ValueText(r, k, value, u'.'))
                        << m << " row " << r << " slot " << k << " value " << value;
                }
            }
        }
    }
}

// The PSR-S900 and S910 insertion "Compressor" starts from the keyboard's own
// settings: a parameter left there sends nothing, so the window must show
// what the keyboard keeps.
TEST(EffectCatalogue, InsertionCompressorDescriptors)
{
    // The full description expected for one parameter. `def` is the starting value and `table` the
    // number of the display table, with 0 for none.
    struct Slot {
        const char* name;
        int min, max, def, table;
        const char* unit;
    };
    // The values are raw ones. The upper ends of the first, second and fourth parameter fit their
    // tables: 19 reads "40" in table 8, 15 reads "680" in table 9 and 7 reads "20.0" in table 10.
    // A larger maximum would let the slider run past the last text and show a bare number.
    const Slot want[] = {
        {"Attack", 0, 19, 7, 8, "ms"},          {"Release", 0, 15, 2, 9, "ms"},
        {"Threshold", 79, 121, 100, 0, "dB"},   {"Ratio", 0, 7, 4, 10, ""},
        {"Output Level", 0, 127, 96, 18, ""},
    };
    for (const char* m : {"PSRS900", "PSRS910"}) {
        // Insertion has its own view with its own descriptors. A change to the compressor in the
        // chorus or reverb block is not noticed here, and the reverse holds as well.
        const YamahaEffectType* c = V(m, "insertion").row(217);
        ASSERT_NE(c, nullptr) << m;
        EXPECT_EQ(c->Name, QStringLiteral("Compressor")) << m;
        for (size_t k = 0; k < 5; ++k) {
            const EffectParamInfo& p = c->Params[k];
            EXPECT_EQ(p.Name, QString::fromUtf8(want[k].name)) << m << " slot " << k + 1;
            EXPECT_EQ(p.Min, want[k].min) << m << " slot " << k + 1;
            EXPECT_EQ(p.Max, want[k].max) << m << " slot " << k + 1;
            EXPECT_EQ(p.Default, want[k].def) << m << " slot " << k + 1;
            EXPECT_EQ(p.DisplayTable, want[k].table) << m << " slot " << k + 1;
            EXPECT_EQ(p.Unit, QString::fromUtf8(want[k].unit)) << m << " slot " << k + 1;
        }
        // The five parameters above fill slots 1 to 5; the remaining eleven have to be unused, or
        // the window would show controls that this type does not have.
        for (size_t k = 5; k < 16; ++k) EXPECT_FALSE(c->Params[k].used()) << m << " slot " << k + 1;
    }
}

// The PSR-SX900 "Boutique DC" amps but the clean one end their ninth
// parameter at 100, where the Genos table keeps the full 0 to 127.
TEST(EffectCatalogue, BoutiqueAmpsNinthParameterRange)
{
    // `row` is a row of that model's insertion table and `max` the upper end expected for the
    // ninth parameter, which is Params[8].
    struct Case {
        const char* model;
        int row, max;
    };
    const Case cases[] = {
        {"PSRSX900", 325, 127}, {"PSRSX900", 326, 100}, {"PSRSX900", 327, 100}, {"PSRSX900", 328, 100},
        {"Genos", 326, 127},    {"Genos", 328, 127},
    };
    // Minimum and default are the same in every case, 0 and 64, so only the upper end tells the
    // models apart. As 64 lies below 100, the narrower range does not require another default.
    for (const Case& c : cases) {
        const YamahaEffectType* t = V(c.model, "insertion").row(c.row);
        ASSERT_NE(t, nullptr) << c.model << " row " << c.row;
        EXPECT_EQ(t->Params[8].Min, 0) << c.model << " row " << c.row;
        EXPECT_EQ(t->Params[8].Max, c.max) << c.model << " row " << c.row;
        EXPECT_EQ(t->Params[8].Default, 64) << c.model << " row " << c.row;
    }
}

TEST(EffectCatalogue, ParamValueText)
{
    const EffectCatalogueView& v = V("PSRS900", "chorus");
    // A table number, a raw value and the text expected from the table alone. ParamValueText adds
    // no unit; ValueText does that.
    struct Case {
        int table, value;
        const char* text;
    };
    // Where a table has no row for the value, the plain number comes back. Table 4 ends at 69, so
    // 69 gives "30.0" and 70 gives "70"; a negative value, table 0 and the unknown table 25 behave
    // alike. Each end is tested with its neighbour for this reason: the last row shows the table
    // is complete, the next value shows that nothing is read past it. Trailing zeros as in "980.0"
    // belong to the text and must not be trimmed.
    const Case cases[] = {
        {4, 0, "0.3"},     {4, 47, "5.0"},       {4, 48, "5.5"},      {4, 57, "10.0"},      {4, 58, "11.0"},
        {4, 68, "25.0"},   {4, 69, "30.0"},      {4, 70, "70"},       {13, 0, "44.1k"},     {13, 5, "7.4k"},
        {13, 21, "2.0k"},  {13, 22, "1.92k"},    {13, 43, "1.00k"},   {13, 44, "980.0"},    {13, 71, "613.0"},
        {13, 127, "345.0"}, {14, 0, "64th/3"},   {14, 16, "2nd."},    {14, 17, "4th*4"},    {14, 77, "4th*64"},
        {16, 64, "0"},     {16, 48, "-25.19"},   {16, 0, "-oo"},      {16, 1, "-99.21"},    {16, 80, "25.20"},
        {17, 64, "0.00"},  {17, 1, "-72.29"},    {3, 0, "Thru"},      {3, 60, "Thru"},      {3, 34, "1.0k"},
        {3, 61, "61"},     {10, 7, "20.0"},      {10, 8, "8"},        {23, 139, "36.2"},    {23, 140, "140"},
        {23, 32, "1.0"},   {24, 16, "180"},      {24, 17, "17"},      {24, 1, "-158"},      {0, 5, "5"},
        {4, -1, "-1"},     {25, 5, "5"},         {15, 0, "- / -"},    {15, 1, "0 /-oo"},    {15, 2, "0 /-71.97"},
        {15, 64, "0 / 0"}, {15, 127, "-oo / 0"}, {19, 32, "25.20"},   {19, 127, "100.00"},  {19, 4, "3.13"},
        {11, 37, "10.2"},  {11, 80, "22.4"},     {11, 104, "30.2"},   {1, 0, "0"},          {1, 19, "0.8"},
        {1, 127, "39.7"},  {2, 100, "10.0"},     {2, 101, "11.1"},    {2, 127, "50.0"},     {5, 1, "1.7"},
        {5, 127, "200.0"}, {6, 127, "20.0"},     {7, 1, "3.2"},       {18, 1, "-84.15"},    {18, 127, "0.00"},
        {20, 63, "110.0"}, {20, 64, "112"},      {20, 127, "227"},    {21, 55, "186.7"},    {22, 98, "1000.7"},
        {12, 0, "10"},     {9, 15, "680"},       {8, 19, "40"},       {123, 13, "13"},      {123, 14, "14"},
        // Middle rows of tables 21 to 23, from the Tyros 1 and 2 effect lists.
        {21, 30, "78.1"},  {22, 40, "39.7"},     {23, 100, "19.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(v.ParamValueText(c.table, c.value), QString::fromUtf8(c.text)) << c.table << " " << c.value;
    // Table numbers are local to a view: 123 exists only in the PSR-SX900 chorus block.
    const EffectCatalogueView& sx = V("PSRSX900", "chorus");
    EXPECT_EQ(sx.ParamValueText(123, 13), QStringLiteral("13"));
    EXPECT_EQ(sx.ParamValueText(123, 14), QStringLiteral("0.21"));
    EXPECT_EQ(sx.ParamValueText(123, 64), QStringLiteral("1.00"));
    EXPECT_EQ(sx.ParamValueText(124, 58), QStringLiteral("41.0"));
    EXPECT_EQ(sx.ParamValueText(127, 127), QStringLiteral("817.6"));
    EXPECT_EQ(sx.ParamValueText(127, 128), QStringLiteral("128"));
    EXPECT_EQ(V("PSRSX900", "reverb").ParamValueText(123, 14), QStringLiteral("14"));
    EXPECT_EQ(V("Tyros4", "reverb").ParamValueText(16, 48), QStringLiteral("-25.19"));
}

// The value texts of the reverb editors.
TEST(EffectCatalogue, ReverbValueTexts)
{
    // One call of ValueText and its result. Many of the expected texts can be worked out by hand:
    // a balance or pan counts from 64, so 1 gives 63 to one side and 127 gives 63 to the other; a
    // delay is in tenths of a millisecond, so 5000 is "500.0ms" and 14860 is "1.4860s".
    struct Case {
        const char* model;
        // The row counts from 0 and the slot from 1, as on the keyboard's parameter list. The
        // value is the raw one before any offset, scale or table.
        int row, slot, value;
        // The decimal sign to be used. It does not reach every text: table texts keep their point,
        // as in "2.1s" with a comma asked for. Even for a computed text it depends on the view:
        // row 283, slot 6, value 5 gives "0,5" on the PSR-S970 and "0.5" on the PSR-SX900.
        char point;
        const char* text;
    };
    // More of the arithmetic behind the PSR-SX900 entries: phases move in steps of three degrees,
    // so 4 gives (4 - 64) * 3 = -180. Row 210 slot 4 counts half steps from 64, so 40 gives -12.0.
    // Row 80 slot 5 counts from 100, so 150 gives +50%. Row 181 slot 16 reads the release table
    // from 52 on, so 67 is its row 15, "680"; 40 lies before the table and stays "40ms".
    const Case cases[] = {
        // default display: table text and unit, or the plain number
        {"PSRS900", 0, 1, 18, ',', "2.1s"},
        {"PSRS900", 0, 2, 10, '.', "10"},
        {"PSRS900", 0, 3, 127, '.', "200.0ms"},
        {"PSRS900", 29, 6, 37, '.', "10.2m"},
        // "HPF CutOff": the unit only above 0
        {"PSRS900", 0, 4, 0, '.', "Thru"},
        {"PSRS900", 0, 4, 1, '.', "22Hz"},
        {"PSRS900", 272, 4, 0, '.', "Thru"},
        {"PSRSX900", 297, 4, 34, '.', "1.0kHz"},
        // "LPF CutOff": the unit only below 60
        {"PSRS910", 20, 5, 60, '.', "Thru"},
        {"PSRS910", 20, 5, 59, '.', "18.0kHz"},
        {"PSRS970", 272, 5, 60, '.', "Thru"},
        // "Er/Rev Balance"
        {"PSRS950", 0, 13, 64, '.', "E=R"},
        {"PSRS950", 0, 13, 1, '.', "E63>R"},
        {"PSRS950", 0, 13, 127, '.', "E<R63"},
        // "High Damp"
        {"PSRS900", 11, 14, 10, ',', "1.0"},
        {"PSRS900", 11, 14, 5, ',', "0.5"},
        {"PSRS900", 276, 14, 1, '.', "0.1"},
        // "Feedback Level": an offset from 64 without unit, also where the unit is "dB"
        {"PSRS910", 0, 15, 64, '.', "+0"},
        {"PSRS910", 1, 15, 1, '.', "-63"},
        {"PSRS910", 7, 15, 127, '.', "+63"},
        {"PSRS970", 281, 15, 70, '.', "+6"},
        // the Real types
        {"PSRS970", 283, 4, 60, '.', "Thru"},
        {"PSRS970", 283, 4, 59, '.', "18.0kHz"},
        {"PSRS970", 283, 6, 5, ',', "0,5"},
        {"PSRS970", 283, 6, 10, '.', "1.0"},
        {"PSRSX900", 283, 6, 5, ',', "0.5"},
        {"PSRSX900", 296, 6, 10, ',', "1.0"},
        {"PSRSX900", 291, 14, 52, '.', "-12dB"},
        {"PSRSX900", 291, 14, 64, '.', "+0dB"},
        {"PSRSX900", 291, 16, 76, '.', "+12dB"},
        {"PSRS970", 290, 13, 26, '.', "400Hz"},
        // the other types the PSR-SX900 steps through
        {"PSRSX900", 33, 1, 5000, '.', "500.0ms"},
        {"PSRSX900", 33, 1, 14860, '.', "1.4860s"},
        {"PSRSX900", 33, 1, 5000, ',', "500,0ms"},
        {"PSRSX900", 36, 6, 16383, '.', "1.6383s"},
        {"PSRSX900", 271, 1, 0, '.', "Off"},
        {"PSRSX900", 271, 1, 1, '.', "On"},
        {"PSRSX900", 261, 6, 120, '.', "12.0"},
        {"PSRSX900", 261, 6, 10, ',', "1,0"},
        {"PSRSX900", 53, 1, 127, '.', "39.7Hz"},
        {"PSRSX900", 49, 1, 5, '.', "Spr"},
        {"PSRSX900", 51, 1, 3, '.', "TypeB"},
        {"PSRSX900", 84, 13, 4, '.', "-180deg"},
        {"PSRSX900", 84, 13, 124, '.', "+180deg"},
        {"PSRSX900", 135, 13, 79, '.', "-48dB"},
        {"PSRSX900", 156, 11, 1, '.', "L63"},
        {"PSRSX900", 156, 11, 64, '.', "C"},
        {"PSRSX900", 156, 13, 127, '.', "R63"},
        {"PSRSX900", 219, 9, 40, '.', "L24>H"},
        {"PSRSX900", 219, 9, 100, '.', "L<H36"},
        {"PSRSX900", 219, 15, 60, '.', "180deg"},
        {"PSRSX900", 219, 16, 1, '.', "Fast"},
        {"PSRSX900", 230, 12, 20, '.', "60deg"},
        {"PSRSX900", 210, 4, 40, '.', "-12.0"},
        {"PSRSX900", 210, 4, 88, '.', "+12.0"},
        {"PSRSX900", 210, 7, 80, '.', "+40.0dB"},
        {"PSRSX900", 210, 8, 64, '.', "+32.0dB"},
        {"PSRSX900", 210, 8, 24, '.', "-8.0dB"},
        {"PSRSX900", 80, 5, 150, '.', "+50%"},
        {"PSRSX900", 80, 5, 1, '.', "-99%"},
        {"PSRSX900", 268, 4, 16, '.', "+0"},
        {"PSRSX900", 261, 3, 6, '.', "+0dB"},
        {"PSRSX900", 224, 4, 5, '.', "L/R"},
        {"PSRSX900", 214, 1, 12, '.', "Basic"},
        {"PSRSX900", 39, 3, 10, '.', "1.0"},
        {"PSRSX900", 243, 16, 0, '.', "Off"},
        {"PSRSX900", 181, 16, 52, '.', "10ms"},
        {"PSRSX900", 181, 16, 67, '.', "680ms"},
        // below the release range there is no table row: the plain value
        {"PSRSX900", 181, 16, 40, '.', "40ms"},
        // the wah + tempo delay types offset "L/R Diffusion" and "Lag" and keep their unit
        {"PSRSX900", 196, 8, 70, '.', "+6ms"},
        {"PSRSX900", 198, 9, 60, '.', "-4ms"},
        {"PSRSX900", 141, 9, 64, '.', "+0ms"},
    };
    for (const Case& c : cases) {
        // Although many of the row numbers belong to delays, wahs or rotary speakers, they are all
        // read from the reverb view. The same row and slot can read differently in another block:
        // slot 8 of row 210 at 64 is "+32.0dB" here and "+0.0dB" in the Tyros 5 variation.
        const EffectCatalogueView& v = V(c.model, "reverb");
        EXPECT_EQ(v.ValueText(c.row, c.slot, c.value, QChar::fromLatin1(c.point)), QString::fromUtf8(c.text))
            << c.model << " row " << c.row << " slot " << c.slot << " value " << c.value;
    }
    // The chorus blocks show the table text and the unit.
    EXPECT_EQ(V("Tyros5", "chorus").ValueText(0, 3, 63, u'.'), QStringLiteral("99.3ms"));
    // A comma is asked for and the point stays, because the number is a table text. In the last
    // two lines one type shows both forms: slot 13 has the unit "rpm", slot 11 has none and gives
    // the bare table text.
    EXPECT_EQ(V("PSRS900", "chorus").ValueText(53, 1, 127, u','), QStringLiteral("39.7Hz"));
    EXPECT_EQ(V("PSRSX900", "chorus").ValueText(272, 13, 1, u'.'), QStringLiteral("22.7rpm"));
    EXPECT_EQ(V("PSRSX900", "chorus").ValueText(272, 11, 14, u'.'), QStringLiteral("0.21"));
    // Out of the view: the plain number.
    EXPECT_EQ(V("PSRS900", "reverb").ValueText(400, 1, 7, u'.'), QStringLiteral("7"));
    // Slot 17 is one past the last. Like row 400 in a table of 279 rows it must lead to the plain
    // value and not to a read outside the arrays.
    EXPECT_EQ(V("PSRS900", "reverb").ValueText(0, 17, 7, u'.'), QStringLiteral("7"));
}

// "Analog Feel" of "Vintage Flanger" and "Output Level" of the rotary speakers
// with distortion or amp show their value and unit, not a release time read
// from a table they lack.
TEST(EffectCatalogue, OwnLabelsNotTheWahRelease)
{
    // These types share slot 16 with the touch wahs, whose release time is read from a table that
    // starts at 52. The PSR-SX900 reverb is used because it has that rule, for example in row 181.
    const EffectCatalogueView& v = V("PSRSX900", "reverb");
    EXPECT_EQ(v.row(80)->Params[15].Name, QStringLiteral("Analog Feel"));
    EXPECT_EQ(v.row(80)->Params[15].Max, 10);
    for (int value : {0, 5, 10}) EXPECT_EQ(v.ValueText(80, 16, value, u'.'), QString::number(value));
    for (int row = 231; row <= 236; ++row) {
        EXPECT_EQ(v.row(row)->Params[15].Name, QStringLiteral("Output Level")) << row;
        EXPECT_EQ(v.row(row)->Params[15].Max, 127) << row;
        // The values include 52 and 60, which would read as release times if the wah rule were
        // applied: 52 gives "10ms" in row 181 but has to give "52" here. 0 and 127 check the ends
        // of the range.
        for (int value : {0, 40, 52, 60, 127}) EXPECT_EQ(v.ValueText(row, 16, value, u'.'), QString::number(value)) << row;
    }
    // rule() gives the special display rule of a row and slot, or null if there is none. The texts
    // above could be right by chance for some values; the null shows that no rule is attached to
    // these slots.
    EXPECT_EQ(v.rule(80, 16), nullptr);
    EXPECT_EQ(v.rule(231, 16), nullptr);
}

namespace {

// Reads a shipped file so that a test can alter a copy. The name is appended directly, so the
// folder has to end with a separator. A file that cannot be opened yields an empty text, which the
// callers notice through their contains() checks or through writeText. Line ends are not
// converted; the search strings of the tests rely on plain "\n".
QString shippedText(const QString& name)
{
    QFile f(EffectCatalogueShippedDir() + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Creates or overwrites the file. Asking for more than 0 bytes means that an empty text counts as
// a failure, so an unreadable source file cannot turn into an empty user file. The file is closed
// when f leaves the function, before any catalogue reads it.
bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
}

}  // namespace

// A user file of the same name replaces the shipped one; a damaged one is
// named with its line, and the shipped file stays in force.
TEST(EffectCatalogue, UserFilesReplaceShippedOnes)
{
    // The folder and its contents are removed when the object goes out of scope, so it has to live
    // as long as a catalogue may still read from it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString user = dir.path() + u'/';
    QString chorus = shippedText(QStringLiteral("Effects_PSRS900_Chorus.txt"));
    // The exact line must be present before it is replaced. Otherwise the replacement would do
    // nothing, the user file would equal the shipped one and the test would check nothing. The
    // line breaks on both sides make sure that a whole line is matched.
    ASSERT_TRUE(chorus.contains(QStringLiteral("\n58 = 65/0 | Chorus 6\n")));
    chorus.replace(QStringLiteral("\n58 = 65/0 | Chorus 6\n"), QStringLiteral("\n58 = 65/0 | My Chorus\n"));
    ASSERT_TRUE(writeText(user + QStringLiteral("Effects_PSRS900_Chorus.txt"), chorus));
    QString tables = shippedText(QStringLiteral("EffectTables.txt"));
    // replace() changes every occurrence of the line. Whether it took effect is seen below, where
    // table 4 must answer "30.0 long" for 69.
    tables.replace(QStringLiteral("\n69 = 30.0\n"), QStringLiteral("\n69 = 30.0 long\n"));
    ASSERT_TRUE(writeText(user + QStringLiteral("EffectTables.txt"), tables));
    {
        const EffectCatalogue c = EffectCatalogue::load(EffectCatalogueShippedDir(), user);
        EXPECT_TRUE(c.Messages.isEmpty()) << c.Messages.join(u'\n').toStdString();
        EXPECT_EQ(c.view(QStringLiteral("PSRS900"), QStringLiteral("chorus"))->row(58)->Name, QStringLiteral("My Chorus"));
        // A view file concerns one model and block, so the PSR-S910 keeps the shipped name. The
        // table file is shared: its change reaches the Tyros 5 reverb, although no file of that
        // model was replaced.
        EXPECT_EQ(c.view(QStringLiteral("PSRS910"), QStringLiteral("chorus"))->row(58)->Name, QStringLiteral("Chorus 6"));
        EXPECT_EQ(c.view(QStringLiteral("Tyros5"), QStringLiteral("reverb"))->ParamValueText(4, 69), QStringLiteral("30.0 long"));
    }
    // Damaged user files: a row missing, a type without bytes, a table row past its end.
    const struct {
        const char* file;
        // The damage is made by replacing `from` with `to` in a copy of the shipped file. Each
        // entry breaks one rule only: no gap in the row numbers, a declared count equal to the
        // rows listed, usable rows within the table, known types, type bytes present, and table
        // rows below the declared length. Table 24 has rows 0 to 16, so declaring 2 makes its
        // later rows too many.
        QString from, to;
        // A part of the message that belongs to this kind of damage. It keeps a file from being
        // refused for the wrong reason without the test noticing.
        const char* message;
    } damages[] = {
        {"Effects_PSRS900_Chorus.txt", QStringLiteral("\n58 = 65/0 | Chorus 6\n"), QStringLiteral("\n"), "line "},
        {"Effects_PSRS900_Chorus.txt", QStringLiteral("rows = 274"), QStringLiteral("rows = 275"), "274 rows listed, 275 declared"},
        {"Effects_PSRS900_Chorus.txt", QStringLiteral("usable = 53-60"), QStringLiteral("usable = 53-600"), "past the table"},
        {"Effects_PSRS900_Chorus.txt", QStringLiteral("\n58 = 65/0 | Chorus 6\n"), QStringLiteral("\n58 = 65/99 | Chorus 6\n"), "unknown type 65/99"},
        {"EffectTypes.txt", QStringLiteral("type = 65/0\n"), QString(), "has no type bytes"},
        {"EffectTables.txt", QStringLiteral("table 24 | 17 | specified\n"), QStringLiteral("table 24 | 2 | specified\n"), "bad table row"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.message);
        // A new folder for each case, so exactly one damaged file is present and the good user
        // files written above play no part.
        QTemporaryDir bad;
        ASSERT_TRUE(bad.isValid());
        QString text = shippedText(QString::fromLatin1(d.file));
        ASSERT_TRUE(text.contains(d.from));
        text.replace(d.from, d.to);
        ASSERT_TRUE(writeText(bad.path() + u'/' + QString::fromLatin1(d.file), text));
        // The path is passed without a closing slash, while the load above had one. Both forms
        // have to work.
        const EffectCatalogue c = EffectCatalogue::load(EffectCatalogueShippedDir(), bad.path());
        // Exactly one message: a single damage must not set off a series of complaints about the
        // views that depend on the file. The size is also what makes reading Messages[0] possible.
        ASSERT_EQ(c.Messages.size(), 1) << c.Messages.join(u'\n').toStdString();
        EXPECT_TRUE(c.Messages[0].contains(QString::fromLatin1(d.file))) << c.Messages[0].toStdString();
        EXPECT_TRUE(c.Messages[0].contains(QString::fromLatin1(d.message))) << c.Messages[0].toStdString();
        EXPECT_TRUE(c.Messages[0].contains(QStringLiteral("the shipped file is used")));
        // No view may be lost, and the row that several of the cases damage has to show the
        // shipped name and be found by its bytes again. This proves that the refused file was
        // replaced as a whole and that none of its rows remained.
        ASSERT_EQ(c.views().size(), kViewCount);
        EXPECT_EQ(c.view(QStringLiteral("PSRS900"), QStringLiteral("chorus"))->row(58)->Name, QStringLiteral("Chorus 6"));
        EXPECT_EQ(c.view(QStringLiteral("PSRS900"), QStringLiteral("chorus"))->GetFxIndex(65, 0), 58);
    }
    // Without the shipped folder nothing loads, and it says so.
    const EffectCatalogue none = EffectCatalogue::load(dir.path() + QStringLiteral("/missing"), QString());
    EXPECT_TRUE(none.views().empty());
    EXPECT_FALSE(none.Messages.isEmpty());
}

// A user's type list or table file that reads well but lacks a type or a table
// set the shipped views name (a shortened copy, a file of an older program)
// must not take the views with it: it is refused as a whole, named once, and
// every view stays in force with the shipped file.
TEST(EffectCatalogue, IncompleteUserFilesLeaveEveryViewInForce)
{
    const struct {
        // The file to copy; the cut in `from` and `to` renames a section heading and leaves the
        // rest as it was. The file can still be parsed and the gap appears only when a view asks
        // for the type 1/16 or the set "real-rotary". That is the difference from the damaged
        // files above, which are faulty in themselves.
        const char* file;
        QString from, to;
    } cuts[] = {
        // "Hall 2" taken out: every view names it in row 1.
        {"EffectTypes.txt", QStringLiteral("[1/16] Hall 2\ntype = 1/16\n"), QStringLiteral("[1/16x] Hall 2\ntype = 1/16\n")},
        // The rotary speaker tables only the PSR-SX900 chorus uses.
        {"EffectTables.txt", QStringLiteral("[set real-rotary]"), QStringLiteral("[set rotary-old]")},
    };
    for (const auto& d : cuts) {
        SCOPED_TRACE(d.file);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString text = shippedText(QString::fromLatin1(d.file));
        ASSERT_TRUE(text.contains(d.from));
        text.replace(d.from, d.to);
        ASSERT_TRUE(writeText(dir.path() + u'/' + QString::fromLatin1(d.file), text));
        const EffectCatalogue c = EffectCatalogue::load(EffectCatalogueShippedDir(), dir.path());
        // Checked before the message count, with the messages attached, since a lost view is the
        // more serious outcome and the messages would explain it.
        ASSERT_EQ(c.views().size(), kViewCount) << c.Messages.join(u'\n').toStdString();
        ASSERT_EQ(c.Messages.size(), 1) << c.Messages.join(u'\n').toStdString();
        // The full path must be named, not just the file name: the shipped file has the same name,
        // and the user has to know which of the two was refused.
        EXPECT_TRUE(c.Messages[0].contains(dir.path() + u'/' + QString::fromLatin1(d.file))) << c.Messages[0].toStdString();
        EXPECT_TRUE(c.Messages[0].contains(QStringLiteral("the shipped file is used"))) << c.Messages[0].toStdString();
        // Both results are read in both cases. Row 1 needs the type that the first cut takes away,
        // and the text of table 123 needs the set that the second one renames, so each cut has a
        // check that would fail if the incomplete file were in use.
        EXPECT_EQ(c.view(QStringLiteral("PSRS900"), QStringLiteral("chorus"))->row(1)->Name, QStringLiteral("Hall 2"));
        const EffectCatalogueView* sx = c.view(QStringLiteral("PSRSX900"), QStringLiteral("chorus"));
        EXPECT_EQ(sx->GetFxIndex(115, 0), 272);
        EXPECT_EQ(sx->ParamValueText(123, 14), QStringLiteral("0.21"));
    }
}

// The release times (21), carrier frequencies (22) and vintage flanger delay
// offsets (23) are the same lists in every editor; their rows between the
// telling ones read as the keyboards show them, not as plain numbers.
TEST(EffectCatalogue, ReleaseCarrierAndOffsetTablesInFull)
{
    // Table, raw value and text. The values are taken from between the ends, where a table with
    // missing rows would answer with the plain number and, for example, show 70 instead of
    // "499.4".
    const std::tuple<int, int, const char*> rows[] = {
        {21, 6, "5.2"},  {21, 16, "17.3"},  {21, 70, "499.4"}, {21, 110, "1433.1"},
        {22, 6, "4.7"},  {22, 16, "11.4"},  {22, 30, "22.9"},  {22, 70, "211.3"},  {22, 110, "1947.5"},
        {23, 16, "0.4"}, {23, 30, "0.9"},   {23, 40, "1.4"},   {23, 70, "6.4"},    {23, 110, "23.5"},
    };
    // Tables are held by each view, so the same numbers are checked in three views of different
    // keyboards.
    for (const char* model : {"PSRS900", "PSRSX900", "Tyros5"}) {
        const EffectCatalogueView& v = V(model, "reverb");
        for (const auto& [table, value, text] : rows)
            EXPECT_EQ(v.ParamValueText(table, value), QString::fromLatin1(text)) << model << " " << table << " " << value;
        for (int table : {21, 22, 23}) {
            const EffectDisplayTable& t = v.Tables.at(table);
            // Known marks the values that have a text. Counting the marks finds a gap anywhere in
            // the table, also at values that are not sampled above. Tables 21 and 22 cover the 128
            // values from 0 to 127; table 23 has 140, which agrees with ParamValueText, where 139
            // still has a text and 140 does not.
            EXPECT_EQ(std::count(t.Known.begin(), t.Known.end(), true), table == 23 ? 140 : 128) << model << " " << table;
        }
    }
}
