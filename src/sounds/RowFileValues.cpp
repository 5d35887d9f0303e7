/*
 * Turns the text values of the row files into typed values and runs the shared loop over a row's
 * keys. The parsers below refuse a bad value with false or an empty optional instead of guessing.
 * readKeys hands each key to the caller's taker, which can use those parsers, and gathers the keys
 * in a set; missingKey is meant to run afterwards on that same set. The one state kept between
 * calls is the text store behind kept, which a mutex guards.
 */
#include "sounds/RowFileValues.h"

#include <list>
#include <mutex>
#include <string>

namespace vlx::rowvalues {

using C = ListColumn;

// Blanks are trimmed outside the quotes only, so " GM " in quotes keeps both of its blanks. A
// single quote mark is too short to be a pair and comes back as it is.
QString unquoted(const QString& v)
{
    const QString t = v.trimmed();
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') return t.mid(1, t.size() - 2);
    return t;
}

// The split comes before the unquoting, so a bar separates even between quotes. An empty value
// still yields one empty part, which is why twoTexts may read the first part without a check.
QStringList parts(const QString& v)
{
    QStringList out;
    for (const QString& p : v.split(u'|')) out.push_back(unquoted(p));
    return out;
}

const char* kept(const QString& text)
{
    static std::mutex lock;
    // A list never moves its elements, so the pointers handed out stay valid while later texts are
    // added. A vector would move short strings together with their characters.
    static std::list<std::string> texts;
    const std::lock_guard<std::mutex> hold(lock);
    const std::string s = text.toStdString();
    // Equal texts share one copy, so reading the same rows again does not make the store grow.
    for (const std::string& t : texts)
        if (t == s) return t.c_str();
    return texts.emplace_back(s).c_str();
}

std::optional<int> number(const QString& v, int lo, int hi)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < lo || n > hi) return std::nullopt;
    return n;
}

std::optional<int> formWidth(const QString& v)
{
    // The wide range is checked first, then the gap is cut out: 400 passes, 401 to 499 are
    // refused, 500 to 4000 pass.
    const auto n = number(v, 400, 4000);
    if (n && *n != 400 && *n < 500) return std::nullopt;
    return n;
}

// "0 2-4" gives 0, 2, 3, 4. Order and duplicates are kept as written. A falling range such as
// "5-2" refuses the whole value, and so does "-5", whose part before the dash is empty and no
// number.
std::optional<std::vector<int>> numbers(const QString& value, int lo, int hi)
{
    std::vector<int> out;
    for (const QString& word : value.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList ends = word.split(u'-');
        if (ends.size() > 2) return std::nullopt;
        const auto a = number(ends[0], lo, hi);
        // A single number is its own upper end, so the loop below serves both forms.
        const auto b = ends.size() == 2 ? number(ends[1], lo, hi) : a;
        if (!a || !b || *b < *a) return std::nullopt;
        for (int p = *a; p <= *b; ++p) out.push_back(p);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

bool yes(const QString& v, bool& flag)
{
    if (v != QLatin1String("yes") && v != QLatin1String("no")) return false;
    flag = v == QLatin1String("yes");
    return true;
}

bool blankLines(const QString& v, bool& isShort)
{
    if (v != QLatin1String("end") && v != QLatin1String("skip")) return false;
    isShort = v == QLatin1String("end");
    return true;
}

// "exact 256" sets ExactLines and a count of 256. The other two forms leave count untouched, and a
// refused value changes neither output.
bool accept(const QString& v, Acceptance& out, int& count)
{
    const QStringList w = v.split(u' ', Qt::SkipEmptyParts);
    if (w.size() == 1 && w[0] == QLatin1String("exists")) out = Acceptance::Exists;
    else if (w.size() == 1 && w[0] == QLatin1String("at-least-one")) out = Acceptance::AtLeastOne;
    else if (w.size() == 2 && w[0] == QLatin1String("exact")) {
        const auto n = number(w[1], 1, 1000000);
        if (!n) return false;
        out = Acceptance::ExactLines;
        count = *n;
    } else return false;
    return true;
}

bool twoTexts(const QString& v, QString& de, QString& en)
{
    const QStringList p = parts(v);
    if (p.size() > 2) return false;
    de = p[0];
    en = p.value(1, p[0]);
    return true;
}

bool unknown(const QString& v, UnknownText& out)
{
    QString de, en;
    if (!twoTexts(v, de, en)) return false;
    // UnknownText holds bare C strings, so both texts go through kept; pointers into the local
    // strings would dangle after the return.
    out = UnknownText{kept(de), kept(en)};
    return true;
}

bool columns(const QString& v, std::vector<ListColumn>& out)
{
    // Words are appended as they are read, so after a refusal out may already hold the columns
    // before the bad word.
    for (const QString& w : v.split(u' ', Qt::SkipEmptyParts)) {
        ListColumn c{};
        if (!word<ListColumn>(w,
                              {{"category", C::Category},
                               {"sub-category", C::SubCategory},
                               {"name", C::Name},
                               {"msb", C::Msb},
                               {"lsb", C::Lsb},
                               {"program", C::Program},
                               {"remark", C::Remark},
                               {"ignore", C::Ignore}},
                              c))
            return false;
        out.push_back(c);
    }
    return !out.empty();
}

bool lineBreak(const QString& v, QString& out)
{
    return word<QString>(v, {{"single", QStringLiteral("\r")}, {"double", QStringLiteral("\r\r")}}, out);
}

QString importTail(const QString& model, const QString& what)
{
    return QStringLiteral(" beim Import der %1 für ").arg(what) + model;
}

QString readKeys(const std::vector<SectionRow>& rows, size_t from, size_t to, std::set<QString>& seen, int& line,
                 const KeyTaker& take, std::initializer_list<const char*> repeatable)
{
    for (size_t i = from; i < to && i < rows.size(); ++i) {
        const QString &key = rows[i].Key, &v = rows[i].Value;
        // Set before the checks, so a fault points at its own row.
        line = rows[i].Line;
        bool again = false;
        for (const char* r : repeatable) again = again || key == QLatin1String(r);
        // The insert runs for repeatable keys too, since missingKey must find them in seen.
        if (!seen.insert(key).second && !again) return QStringLiteral("\"%1\" given twice").arg(key);
        const Taken t = take(key, v);
        if (t == Taken::Unknown) return QStringLiteral("unknown key \"%1\"").arg(key);
        // An empty value is refused even if take accepted it; take has run by then, so it must
        // cope with empty text.
        if (t == Taken::Bad || v.isEmpty()) return QStringLiteral("bad value of \"%1\": \"%2\"").arg(key, v);
    }
    return {};
}

QString missingKey(const std::set<QString>& seen, std::initializer_list<const char*> required, int code)
{
    // The order of required decides which of several missing keys is named.
    for (const char* key : required)
        if (!seen.count(QLatin1String(key))) return QStringLiteral("code %1 without \"%2\"").arg(code).arg(QLatin1String(key));
    return {};
}

// "msb 0 prefix "GM " | lsb 64 65 suffix " (User)" | always prefix "TE200 "".
bool nameRules(const QString& v, std::vector<NameRule>& out)
{
    // In lsb 64 65 suffix " (User)" the text is cut off at the first quote, the last word gives
    // the place, the first word the key, and 64 and 65 remain as the values.
    for (const QString& part : v.split(u'|')) {
        const QString p = part.trimmed();
        const int at = p.indexOf(u'"');
        if (at < 0) return false;
        // The words' text is one quoted text closing the rule: a text left
        // open or followed by more would put stray quotes or words in names.
        const QString text = p.mid(at);
        if (text.size() < 2 || !text.endsWith(u'"') || text.count(u'"') != 2) return false;
        QStringList w = p.left(at).split(u' ', Qt::SkipEmptyParts);
        NameRule r;
        r.Text = text.mid(1, text.size() - 2);
        // The size check must come first, because both ends of the list are taken off here.
        if (w.size() < 2 || !word<NameRule::Place>(w.takeLast(), {{"prefix", NameRule::Place::Prefix}, {"suffix", NameRule::Place::Suffix}}, r.At) ||
            !word<NameRule::Key>(w.takeFirst(),
                             {{"always", NameRule::Key::Always}, {"msb", NameRule::Key::Msb}, {"lsb", NameRule::Key::Lsb}}, r.On))
            return false;
        // "always" takes no numbers, while "msb" and "lsb" need at least one.
        if ((r.On == NameRule::Key::Always) != w.isEmpty()) return false;
        if (!w.isEmpty()) {
            const auto n = numbers(w.join(u' '), 0, 127);
            if (!n) return false;
            r.Values = *n;
        }
        out.push_back(r);
    }
    return true;
}

}  // namespace vlx::rowvalues
