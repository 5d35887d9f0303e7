#include "effects/MotifPartEq.h"

#include "core/ShippedData.h"

#include <QFile>

#include <cmath>
#include <cstdlib>

namespace vlx {

MotifPartEqTables ParseMotifPartEqTables(const QByteArray& text, const QString& fileName)
{
    MotifPartEqTables t;
    QString section;
    int lineNo = 0;
    auto fail = [&](const QString& why) {
        t.Error = QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNo).arg(why);
    };
    for (const QByteArray& raw : text.split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        if (section.startsWith(QLatin1String("outputs "))) {
            const QString kindName = section.mid(8);
            MotifAudioOutputs kind;
            if (kindName == QLatin1String("numbered")) kind = MotifAudioOutputs::Numbered;
            else if (kindName == QLatin1String("left-right")) kind = MotifAudioOutputs::LeftRight;
            else {
                fail(QStringLiteral("unknown outputs \"%1\"").arg(kindName));
                break;
            }
            MotifOutputChoice c;
            if (line == QLatin1String("-")) {
                c.Value = -1;
                t.Outputs[kind].push_back(c);
                continue;
            }
            const qsizetype eq = line.indexOf(u'='), bar = line.indexOf(u'|');
            bool ok = false;
            c.Value = eq > 0 ? line.left(eq).trimmed().toInt(&ok) : -1;
            if (!ok || bar < eq || c.Value < 0 || c.Value > 127) {
                fail(QStringLiteral("an output takes VALUE = ITEM | BOX"));
                break;
            }
            c.Item = line.mid(eq + 1, bar - eq - 1).trimmed();
            c.Box = line.mid(bar + 1).trimmed();
            t.Outputs[kind].push_back(c);
            continue;
        }
        std::map<int, QString>* table = section == QLatin1String("frequency") ? &t.Frequency
                                        : section == QLatin1String("q")       ? &t.Q
                                                                              : nullptr;
        const qsizetype eq = line.indexOf(u'=');
        bool ok = false;
        const int first = eq > 0 ? line.left(eq).trimmed().toInt(&ok) : 0;
        if (!table || !ok) {
            fail(QStringLiteral("unknown row \"%1\"").arg(line));
            break;
        }
        int v = first;
        for (const QString& w : line.mid(eq + 1).split(u' ', Qt::SkipEmptyParts)) (*table)[v++] = w;
    }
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
    static const MotifPartEqTables tables = [] {
        const QString path = shippedDataDir() + QStringLiteral("/effects/motif-part-eq.txt");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            MotifPartEqTables t;
            t.Error = QStringLiteral("%1: cannot be read").arg(path);
            return t;
        }
        return ParseMotifPartEqTables(f.readAll(), QStringLiteral("motif-part-eq.txt"));
    }();
    return tables;
}

QString MotifPartEqGainText(int value, int decimals, QChar point)
{
    if (value == 64) return QStringLiteral("0dB");
    // (v - 64) x 12 / 32 = (v - 64) x 375 thousandths: exact in whole thousandths.
    const int milli = std::abs(value - 64) * 375;
    const int unit = decimals >= 2 ? 10 : 100;   // thousandths per last digit
    int q = milli / unit;
    const int r = milli % unit;
    if (r * 2 > unit || (r * 2 == unit && q % 2 == 1)) ++q;
    const int scale = decimals >= 2 ? 100 : 10;
    QString frac = QString::number(q % scale).rightJustified(decimals >= 2 ? 2 : 1, u'0');
    const QString text = QString::number(q / scale) + point + frac;
    return (value > 64 ? QStringLiteral("+") : QStringLiteral("-")) + text + QStringLiteral("dB");
}

QString MotifPartEqFrequencyText(int value)
{
    const auto& t = MotifPartEq().Frequency;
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
    const auto it = MotifPartEq().Outputs.find(kind);
    if (it != MotifPartEq().Outputs.end())
        for (const MotifOutputChoice& c : it->second)
            if (c.Value >= 0 && c.Value == value) return c.Box;
    return QStringLiteral("Output L+R");
}

}  // namespace vlx
