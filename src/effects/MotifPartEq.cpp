/*
 * Reads the value texts and output menus of the part EQ editor from a sectioned text file and
 * turns data bytes into the texts shown. The parser yields either complete tables or empty ones
 * with an error text. The text functions go through one shared copy, loaded at the first call that
 * needs it, and fall back to plain numbers or a fixed output text when a value has no entry. Gain
 * texts are calculated and need no table.
 */
#include "effects/MotifPartEq.h"

#include "core/FileRead.h"
#include "core/SectionFile.h"
#include "core/ShippedData.h"


#include <cmath>
#include <cstdlib>

namespace vlx {

MotifPartEqTables ParseMotifPartEqTables(const QByteArray& text, const QString& fileName)
{
    MotifPartEqTables t;
    SectionFileOptions options;
    options.RowsWithoutValue = true;   // "-": an output menu's separator
    options.RowsBeforeSection = true;  // answered below as unknown rows
    const SectionFile file = ParseSections(text, fileName, options);
    t.Error = file.Error;
    auto fail = [&](int line, const QString& why) { t.Error = SectionFault(fileName, line, why); };
    for (const Section& sec : file.Sections) {
        const QString& section = sec.Name;
        for (const SectionRow& row : sec.Rows) {
            // The breaks below leave only the current section's rows; this test keeps the later
            // sections from being read after a fault, and the first error from being overwritten.
            // It also skips all rows when the section parser itself failed.
            if (!t.Error.isEmpty()) break;
            const QString& line = row.Text;
            if (section.startsWith(QLatin1String("outputs "))) {
                const QString kindName = section.mid(8);
                MotifAudioOutputs kind;
                if (kindName == QLatin1String("numbered")) kind = MotifAudioOutputs::Numbered;
                else if (kindName == QLatin1String("left-right")) kind = MotifAudioOutputs::LeftRight;
                else {
                    fail(row.Line, QStringLiteral("unknown outputs \"%1\"").arg(kindName));
                    break;
                }
                MotifOutputChoice c;
                if (line == QLatin1String("-")) {
                    c.Value = -1;
                    t.Outputs[kind].push_back(c);
                    continue;
                }
                const qsizetype bar = row.Value.indexOf(u'|');
                bool ok = false;
                // Without a key or value, ok stays false and the row is refused below, so the -1
                // set here never reaches a menu; only the "-" row stores it.
                c.Value = row.HasValue && !row.Key.isEmpty() ? row.Key.toInt(&ok) : -1;
                if (!ok || bar < 0 || c.Value < 0 || c.Value > 127) {
                    fail(row.Line, QStringLiteral("an output takes VALUE = ITEM | BOX"));
                    break;
                }
                c.Item = row.Value.left(bar).trimmed();
                c.Box = row.Value.mid(bar + 1).trimmed();
                t.Outputs[kind].push_back(c);
                continue;
            }
            std::map<int, QString>* table = section == QLatin1String("frequency") ? &t.Frequency
                                            : section == QLatin1String("q")       ? &t.Q
                                                                                  : nullptr;
            bool ok = false;
            const int first = row.HasValue && !row.Key.isEmpty() ? row.Key.toInt(&ok) : 0;
            if (!table || !ok) {
                fail(row.Line, QStringLiteral("unknown row \"%1\"").arg(line));
                break;
            }
            // A row names its first value and the words after it take the following ones: "10 = a
            // b c" fills 10, 11 and 12. A value given twice keeps the later text.
            int v = first;
            for (const QString& w : row.Value.split(u' ', Qt::SkipEmptyParts)) (*table)[v++] = w;
        }
    }
    // The sizes count distinct values, so overlapping rows show up here as a table that is too
    // small. A menu counts as present once it has one row, even a separator.
    if (t.Error.isEmpty() && (t.Frequency.size() != 210 || t.Q.size() != 32 || t.Outputs.size() != 2))
        t.Error = QStringLiteral("%1: needs 210 frequency texts, 32 Q texts and both output menus").arg(fileName);
    if (!t.Error.isEmpty()) {
        t.Frequency.clear();
        t.Q.clear();
        t.Outputs.clear();
    }
    return t;
}

const MotifPartEqTables& MotifPartEq()
{
    // Built once and kept for the life of the program: after a failed read the tables stay empty
    // with their error, and the file is not tried again.
    static const MotifPartEqTables tables = [] {
        const QString path = shippedDataDir() + QStringLiteral("/effects/motif-part-eq.txt");
        QByteArray bytes;
        if (!ReadFileBytes(path, bytes).ok()) {
            MotifPartEqTables t;
            t.Error = QStringLiteral("%1: cannot be read").arg(path);
            return t;
        }
        return ParseMotifPartEqTables(bytes, QStringLiteral("motif-part-eq.txt"));
    }();
    return tables;
}

// Two or more decimals give two places, anything less gives one. The sign comes from the value,
// not from the rounded number.
QString MotifPartEqGainText(int value, int decimals, QChar point)
{
    if (value == 64) return QStringLiteral("0dB");
    // (v - 64) x 12 / 32 = (v - 64) x 375 thousandths: exact in whole thousandths.
    const int milli = std::abs(value - 64) * 375;
    const int unit = decimals >= 2 ? 10 : 100;   // thousandths per last digit
    int q = milli / unit;
    const int r = milli % unit;
    // Integer arithmetic keeps exact halves recognisable. With two places, 65 gives 375
    // thousandths, q = 37 and r = 5: a half on an odd digit, so 38 and "+0.38dB" with a dot as
    // point. 67 gives 1125, q = 112 and r = 5: already even, so 1.12.
    if (r * 2 > unit || (r * 2 == unit && q % 2 == 1)) ++q;
    const int scale = decimals >= 2 ? 100 : 10;
    // The padding keeps both places when the fraction is zero: 72 gives 3.00, not 3.0.
    QString frac = QString::number(q % scale).rightJustified(decimals >= 2 ? 2 : 1, u'0');
    const QString text = QString::number(q / scale) + point + frac;
    return (value > 64 ? QStringLiteral("+") : QStringLiteral("-")) + text + QStringLiteral("dB");
}

QString MotifPartEqFrequencyText(int value)
{
    const auto& t = MotifPartEq().Frequency;
    // Looked up with find because the shared table is const and must not grow by a value that was
    // only asked for.
    const auto it = t.find(value);
    return (it == t.end() ? QString::number(value) : it->second) + QStringLiteral("Hz");
}

QString MotifPartEqQText(int value)
{
    const auto& t = MotifPartEq().Q;
    const auto it = t.find(value);
    return it == t.end() ? QString::number(value) : it->second;
}

QString MotifOutputBoxText(MotifAudioOutputs kind, int value)
{
    // Separators carry -1, so the loop demands a value of at least 0; otherwise asking for -1
    // would return a separator's empty box text. If several items share a value, the first one
    // wins.
    const auto it = MotifPartEq().Outputs.find(kind);
    if (it != MotifPartEq().Outputs.end())
        for (const MotifOutputChoice& c : it->second)
            if (c.Value >= 0 && c.Value == value) return c.Box;
    return QStringLiteral("Output L+R");
}

}  // namespace vlx
