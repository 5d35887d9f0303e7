#pragma once
// What the part EQ and output editor of the Motif ES, XF and XS shows beside
// its sliders: the value texts of its frequencies and Q, its gain texts and
// its output menu, read at run time from data/effects/motif-part-eq.txt.
#include "core/EffectModelTable.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <map>
#include <vector>

namespace vlx {

struct MotifOutputChoice {
    int Value = 0;     // the data byte of the output message; -1: a separator
    QString Item;      // the menu item's text
    QString Box;       // what the output box then shows
};

struct MotifPartEqTables {
    std::map<int, QString> Frequency;   // value to text ("62,5", "7,40k")
    std::map<int, QString> Q;           // value to text ("0,7")
    std::map<MotifAudioOutputs, std::vector<MotifOutputChoice>> Outputs;
    QString Error;
};

MotifPartEqTables ParseMotifPartEqTables(const QByteArray& text, const QString& fileName);
// The shipped tables, read at first use.
const MotifPartEqTables& MotifPartEq();

// A gain of the Motif part EQ: (v - 64) x 12 / 32 dB with `decimals` places
// (2 low and mid, 1 high), an exact half to the even digit, "+" above 64,
// "0dB" at 64.
QString MotifPartEqGainText(int value, int decimals, QChar point);
// A frequency: its table text and "Hz"; a value without one, its number and "Hz".
QString MotifPartEqFrequencyText(int value);
// A Q: its table text; a value without one, its number.
QString MotifPartEqQText(int value);
// The output box's text for data byte `value`: "Output L+R" for 0 and for any value the model's menu lacks.
QString MotifOutputBoxText(MotifAudioOutputs kind, int value);

}  // namespace vlx
