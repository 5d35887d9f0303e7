/*
 * Saves and restores plug-in state in two files: a binary set file with the instruments' chunks,
 * and beside it a text file with the effects' settings. Build and Parse functions turn table data
 * into bytes and back, while the Save and Load functions around them do the file access and apply
 * the values to the plug-ins. LoadVstSetPair reads both, the instruments first, and
 * VstEffectFileFor derives the second name from the first. Stored data is matched to plug-ins by
 * unique ID, so the plug-ins must be loaded before a set is. The last functions work out names and
 * folders for the file dialogs.
 */
#include "playback/vst/VstSetFiles.h"

#include "core/Ansi.h"
#include "core/FileRead.h"
#include "core/FileSave.h"
#include "core/Lang.h"
#include "core/PathBytes.h"
#include "platform/audio/AudioDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vlx {

namespace {

const QByteArray kTag11 = QByteArrayLiteral("VSTi_Format_1.1:");
const QByteArray kTag12 = QByteArrayLiteral("VSTi_Format_1.2:");
const QByteArray kEndTag = QByteArrayLiteral("VSTiEnd");
constexpr int kNameBytes = 32;
// The 16 bytes of the tag, then for each of the five slots 4 bytes of ID, 1 byte of sound set code
// and 4 bytes of chunk length.
constexpr int kHeadersEnd = 16 + 5 * 9;  // 61
const QByteArray kEffectFormat = QByteArrayLiteral("osVST_format_1.0");

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void putU32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// Does not check the size: the caller makes sure that four bytes lie at `at`. Without the cast to
// uint8_t a byte above 0x7F could be sign-extended and spoil the higher bytes.
uint32_t getU32(const QByteArray& b, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

// Six bytes for the slot numbers 1 to 5, such as "VSTi3:"; the parser counts on that length.
QByteArray marker(int n) { return QByteArrayLiteral("VSTi") + QByteArray::number(n) + ':'; }

// The whole file; on failure the path and the system's reason go to `error`.
bool readWhole(QFile& f, QByteArray& data, QString* error)
{
    const QString path = f.fileName();
    const FileReadResult r = OpenFileForReading(path, f);
    if (r.ok()) {
        data = f.readAll();
        // readAll also returns what it got before an error, so a partly read file shows only in
        // the error state.
        if (f.error() == QFileDevice::NoError) return true;
    }
    if (error) *error = path + QStringLiteral(": ") + (r.ok() ? f.errorString() : FileReadReason(r, false));
    return false;
}

}  // namespace

// ---- Instrument set file -----------------------------------------------------

QByteArray BuildVstiSetFile(const std::array<VstiSetSlotOut, 5>& table)
{
    // The header lists all five slots, but only slots with a chunk get a section after it. A
    // length of 0 is what tells the parser that there is no section, so both loops must judge a
    // slot alike.
    QByteArray b = kTag12;
    for (const auto& s : table) {
        putU32(b, s.uniqueID);
        b.append(char(s.soundSetCode));
        putU32(b, uint32_t(s.chunk.size()));
    }
    for (int n = 0; n < 5; ++n) {
        const auto& s = table[size_t(n)];
        if (s.chunk.isEmpty()) continue;
        b += marker(n + 1);
        // Cut and padded in bytes, not characters: "Synth (VSTi)" takes 12 bytes and is followed
        // by 20 bars.
        QByteArray name = stringToAnsi(s.name).left(kNameBytes);
        while (name.size() < kNameBytes) name.append('|');
        b += name;
        b += s.chunk;
    }
    // These bytes also let the last chunk pass the parser, which wants at least one byte after a
    // chunk.
    b += kEndTag;
    return b;
}

VstiSetFile ParseVstiSetFile(const QByteArray& data)
{
    VstiSetFile f;
    const qsizetype size = data.size();
    if (size <= 50) return f;
    const QByteArray tag = data.left(16);
    if (tag == kTag11) f.version = 11;
    else if (tag == kTag12) f.version = 12;
    else return f;
    f.valid = true;
    // Files of 51 to 60 bytes with a known tag count as valid but yield no entries.
    if (size < kHeadersEnd) return f;
    std::array<uint32_t, 5> lengths{};
    for (int n = 0; n < 5; ++n) {
        const qsizetype at = 16 + n * 9;
        f.entries[size_t(n)].uniqueID = getU32(data, at);
        // The sound set code at offset 4 is passed over here.
        lengths[size_t(n)] = getU32(data, at + 5);
    }
    // In a 1.2 file with the lengths 100, 0 and 20, slot 1 has its marker at 61, its name at 67
    // and its chunk at 99; slot 2 takes no room; slot 3 follows with its marker at 199, name at
    // 205 and chunk at 237. In a 1.1 file the chunk comes right after the marker.
    qsizetype pos = kHeadersEnd;
    const qsizetype nameBytes = f.version == 12 ? kNameBytes : 0;
    for (int n = 0; n < 5; ++n) {
        const uint32_t len = lengths[size_t(n)];
        if (len == 0) continue;
        VstiSetSlotIn& s = f.entries[size_t(n)];
        // The file ends early: the slots left over keep their IDs but have no chunk.
        if (pos + 6 > size) break;
        const bool ours = data.mid(pos, 6) == marker(n + 1);
        pos += 6;
        if (!ours) {
            pos += nameBytes + qsizetype(len);  // skipped; the slot has no chunk
            continue;
        }
        if (pos + nameBytes > size) break;
        if (nameBytes) {
            QByteArray name = data.mid(pos, nameBytes);
            while (name.endsWith('|')) name.chop(1);
            s.name = name;
            pos += nameBytes;
        }
        // Taken only when it lies inside with at least one byte after it.
        if (pos + qsizetype(len) < size) {
            s.chunk = data.mid(pos, qsizetype(len));
            s.hasChunk = true;
        }
        // Moves on even when the chunk was not taken. A length that reaches the end puts pos there
        // or beyond, and the next marker check ends the loop.
        pos += qsizetype(len);
    }
    return f;
}

// The file holds at most 32 bytes of a name, so a longer plug-in name is compared by its first 32
// bytes. A stored name shorter than that was not cut and must agree in full.
bool VstiNameMatches(const QByteArray& stored, const QString& name)
{
    const QByteArray ansi = stringToAnsi(name);
    if (ansi == stored) return true;
    return stored.size() == kNameBytes && ansi.size() > kNameBytes && ansi.left(kNameBytes) == stored;
}

// Gives pairs of file slot and table record, in that order. Nothing is changed here;
// LoadVSTiChunks applies the result.
std::vector<std::pair<int, int>> MatchVstiChunks(const VstiSetFile& file, const TVstSlots& table)
{
    std::vector<std::pair<int, int>> out;
    if (!file.valid) return out;
    for (int n = 0; n < 5; ++n) {
        const VstiSetSlotIn& s = file.entries[size_t(n)];
        if (!s.hasChunk) continue;
        if (table.IgnoreRolandSCVAChunk && s.uniqueID == kScvaUniqueID) continue;
        // Version 1.1 holds no names, so a chunk goes back only to the record at its own position,
        // and only if that record is in use and has the same ID.
        if (file.version == 11) {
            if (table.VSTiArray[size_t(n)].uniqueID == s.uniqueID && table.VSTiArray[size_t(n)].Handle != 0)
                out.emplace_back(n, n);
            continue;
        }
        // With names the position no longer matters. Two copies of one plug-in share their ID, and
        // the " #2" in the name tells them apart, so their chunks find them even after the files
        // were reordered.
        for (int i = 0; i < table.VSTiArrayElm && i < 5; ++i) {
            const TVSTiArray& e = table.VSTiArray[size_t(i)];
            if (e.uniqueID == s.uniqueID && VstiNameMatches(s.name, e.Name)) out.emplace_back(n, i);
        }
    }
    return out;
}

// Returns false only when the file cannot be written. A plug-in that gives no chunk is reported,
// and the set is saved without it.
bool SaveVSTiChunks(TVstSlots& table, const QString& path, const std::function<uint8_t(int)>& routeCode,
                    bool german, QStringList* messages)
{
    std::array<VstiSetSlotOut, 5> out;
    for (int n = 0; n < 5; ++n) {
        TVSTiArray& e = table.VSTiArray[size_t(n)];
        VstiSetSlotOut& o = out[size_t(n)];
        // ID, name and code are filled in before the checks below, so a slot without a chunk still
        // has its ID and code in the header.
        o.uniqueID = e.uniqueID;
        o.name = e.Name;
        o.soundSetCode = e.MidiRoutingIdx >= 0 && routeCode ? routeCode(e.MidiRoutingIdx) : 0;
        if (e.Handle == 0 || !e.Plugin) continue;
        if (table.IgnoreRolandSCVAChunk && e.uniqueID == kScvaUniqueID) continue;
        o.chunk = e.Plugin->chunk(false);
        if (o.chunk.isEmpty() && messages)
            messages->append(tr2(german, QStringLiteral("Fehler bei BASS_VST_GetChunk von "),
                                 QStringLiteral("Error BASS_VST_GetChunk from ")) +
                             e.Name + QStringLiteral(": ") + AudioErrorText(AE_NOTAVAIL));
    }
    const QByteArray bytes = BuildVstiSetFile(out);
    const FileSaveResult w = SaveFileBytes(path, bytes);
    if (!w.ok()) {
        if (messages)
            messages->append(w.status == FileSaveResult::NotAFile
                                 ? NotAFileMessage(path, german)
                                 : tr2(german, QStringLiteral("Fehler 7 beim Speichern der VSTi-Daten!"),
                                       QStringLiteral("Error 7 saving the VSTi data!")));
        return false;
    }
    return true;
}

// True means that the file could be read. Unknown content or chunks without a matching plug-in
// also give true and leave the plug-ins as they were.
bool LoadVSTiChunks(TVstSlots& table, const QString& path, QString* error)
{
    QFile f(path);
    QByteArray data;
    if (!readWhole(f, data, error)) return false;
    const VstiSetFile file = ParseVstiSetFile(data);
    for (const auto& [slot, entry] : MatchVstiChunks(file, table)) {
        TVSTiArray& e = table.VSTiArray[size_t(entry)];
        if (e.Plugin) e.Plugin->setChunk(file.entries[size_t(slot)].chunk, false);
    }
    return true;
}

// ---- Effect settings file -----------------------------------------------------

QString FormatVstParams(const std::vector<float>& values)
{
    QStringList items;
    // Fifteen digits are more than a float needs to come back unchanged: 0.1f is written as
    // 0.100000001490116 and read as the same float.
    for (float v : values) items << QString::number(double(v), 'g', 15);  // always "."
    return items.join(u'/');
}

// The place in the result is the parameter's index, so an unreadable item stays in the list with
// ok false instead of shifting those after it. "0,5/x/1" gives 0.5 at index 0, a failed item at 1
// and 1 at index 2.
std::vector<VstParamItem> ParseVstParams(const QString& text)
{
    std::vector<VstParamItem> out;
    if (text.isEmpty()) return out;
    QStringList items = text.split(u'/');
    if (items.size() > 1 && items.last().isEmpty()) items.removeLast();  // "1/2/" holds two values
    for (const QString& item : items) {
        VstParamItem p;
        p.text = item;
        QString t = item.trimmed();
        t.replace(u',', u'.');
        bool ok = false;
        const double v = t.toDouble(&ok);  // C locale: "." only
        p.ok = ok && !t.isEmpty();
        p.value = float(v);
        out.push_back(p);
    }
    return out;
}

// Two heading lines, then ten lines for each of the two effects: ID, On or Off, height, left, top,
// width, visibility, parameters, program and name. LoadVSTData picks lines by these positions, so
// the order and the count must not change on one side alone.
QByteArray BuildVstEffectFile(const TVstSlots& table)
{
    QStringList lines{QString::fromLatin1(kEffectFormat), QStringLiteral("-")};
    for (int k = 0; k < 2; ++k) {
        const TVSTArray& e = table.VSTArray[size_t(k)];
        if (e.Handle == 0 || !e.Plugin) {
            // An empty place must fill all ten lines too, or the next block would be read from the
            // wrong line. The ID 0 makes the loader skip it.
            lines << "0" << "Off" << "0" << "0" << "0" << "0" << "no" << QString() << "-1" << "-";
            continue;
        }
        std::vector<float> values;
        for (int i = 0; i < e.Plugin->paramCount(); ++i) values.push_back(e.Plugin->param(i));
        lines << QString::number(e.uniqueID) << (e.Bypassed ? "Off" : "On") << QString::number(e.Editor.ClientHeight)
              << QString::number(e.fLeft) << QString::number(e.fTop) << QString::number(e.Editor.ClientWidth)
              << (e.Editor.HasWindow && e.Editor.Visible ? "visible" : "no") << FormatVstParams(values)
              << QString::number(e.Plugin->program()) << e.Name;
    }
    QByteArray out;
    for (const QString& l : lines) out += stringToAnsi(l) + "\r\n";
    return out;
}

bool SaveVSTData(const TVstSlots& table, const QString& path, QString* error)
{
    const QByteArray bytes = BuildVstEffectFile(table);
    const FileSaveResult w = SaveFileBytes(path, bytes);
    if (!w.ok()) {
        if (error) *error = w.status == FileSaveResult::NotAFile ? NotAFileMessage(path, false) : w.systemError;
        return false;
    }
    return true;
}

// False only when an existing file cannot be read. A missing file is no error, and a wrong format
// line is reported but gives true as well.
bool LoadVSTData(TVstSlots& table, const QString& path, bool german, QStringList* messages,
                 const std::function<void(int)>& changed, QString* error)
{
    if (!QFileInfo::exists(path)) return true;
    QFile f(path);
    QByteArray data;
    if (!readWhole(f, data, error)) return false;
    QString text = ansiToString(data);
    // The pairs must go first; otherwise each would turn into two line breaks and push the later
    // lines out of place.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n')) lines.removeLast();
    int next = 0;
    // Past the end it gives empty strings. A block cut off by the end of the file thus stays ten
    // entries long, and without a readable ID it is skipped.
    auto NextLine = [&]() -> QString { return next < lines.size() ? lines[next++] : QString(); };
    auto say = [&](const QString& m) {
        if (messages) messages->append(m);
    };

    if (NextLine() != QLatin1String(kEffectFormat)) {
        say(tr2(german,
                QStringLiteral("Die Format-Angabe der \"osVST\"-Datei ist ungültig!\rVST-Effekte werden nicht geladen."),
                QStringLiteral("The format of \"osVST\" file is not valid!\rVST-Effects not loaded.")));
        return true;
    }
    NextLine();
    // Lets two copies of one effect get their own settings: the first block takes record 0, and
    // the second, with the same ID, goes on to record 1.
    std::array<bool, 2> claimed{false, false};
    for (int block = 0; block < 2; ++block) {
        QStringList b;
        for (int i = 0; i < 10; ++i) b << NextLine();
        bool ok = false;
        const uint32_t id = b[0].toUInt(&ok);
        if (!ok || id == 0) continue;
        // The first loaded effect with that ID that no earlier block took.
        int k = -1;
        for (int i = 0; i < table.VSTArrayElm && i < 2; ++i) {
            const TVSTArray& e = table.VSTArray[size_t(i)];
            if (e.uniqueID != 0 && e.uniqueID == id && !claimed[size_t(i)]) {
                k = i;
                break;
            }
        }
        if (k < 0) {
            say(tr2(german,
                    QStringLiteral("Das VST-Plugin ") + b[9] + QStringLiteral(" ist nicht vorhanden\rund wird daher ignoriert."),
                    QStringLiteral("The VST-plugin ") + b[9] + QStringLiteral(" is not available\rand therefor ignodered.")));
            continue;
        }
        claimed[size_t(k)] = true;
        TVSTArray& e = table.VSTArray[size_t(k)];
        // A value of -1 or unreadable text keeps the place the record already has.
        const int left = b[3].toInt(&ok);
        if (ok && left != -1) e.fLeft = left;
        const int top = b[4].toInt(&ok);
        if (ok && top != -1) e.fTop = top;
        if (e.Editor.HasWindow) e.Editor.Visible = b[6] == QLatin1String("visible");
        const bool bypass = b[1] == QLatin1String("Off");
        // The record changes only when the plug-in accepted the switch, so Bypassed keeps showing
        // its real state.
        if (e.Plugin && e.Plugin->setBypass(bypass)) e.Bypassed = bypass;
        if (e.Plugin) {
            const std::vector<VstParamItem> items = ParseVstParams(b[7]);
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].ok) {
                    e.Plugin->setParam(int(i), items[i].value);
                } else {
                    say(tr2(german, QStringLiteral("Fehler beim Setzen des Parameter "),
                            QStringLiteral("Error setting parameter ")) +
                        QString::number(i) + tr2(german, QStringLiteral(" auf "), QStringLiteral(" to ")) +
                        QStringLiteral("\"2=") + items[i].text + QStringLiteral("\"."));
                }
            }
        }
        // Passes the record's index, which can differ from the block number, once all values of
        // the effect are set.
        if (changed) changed(k);
    }
    return true;
}

// The instrument file alone decides the result: if it cannot be read the effects are not touched,
// while trouble with the effect file does not turn the result to false.
bool LoadVstSetPair(TVstSlots& table, const QString& setFile, bool german, QStringList* messages,
                    const std::function<void(int)>& changed)
{
    if (!LoadVSTiChunks(table, setFile)) return false;
    LoadVSTData(table, VstEffectFileFor(setFile), german, messages, changed);
    return true;
}

// ---- Names of the pair ---------------------------------------------------------

QString VstEffectFileFor(const QString& setFile)
{
    // Sets saved under a name without the ending keep their effect file
    // under that name minus its last character ("myset" beside "myse").
    return setFile.isEmpty() ? QString() : setFile.chopped(1);
}

// Replaces only the last ending: "/a/my.song.mid" gives "/a/my.song.osvsti". A name without an
// ending is kept whole, and one that is nothing but an ending, such as ".mid", gives an empty
// string.
QString VstiSetBeside(const QString& songPath)
{
    if (songPath.isEmpty()) return QString();
    const QFileInfo f(songPath);
    const QString base = f.suffix().isEmpty() ? f.fileName() : f.completeBaseName();
    if (base.isEmpty()) return QString();
    return QDir(f.path()).filePath(base + QStringLiteral(".osvsti"));
}

// Adds to the full name instead of replacing the ending: "song.mid" becomes "song.mid.osvsti".
QString VstiSetOfBackup(const QString& backupPath)
{
    return backupPath.isEmpty() ? QString() : backupPath + QStringLiteral(".osvsti");
}

QString VstiSetProposal(const QString& songPath) { return QFileInfo(VstiSetBeside(songPath)).fileName(); }

// Finds the real spelling of a folder remembered in lower case. "/data/midi/sets" becomes
// "/data/Midi/sets/" when only "Midi" exists on the disk. Paths that exist, are relative or
// contain capitals come back unchanged, as does one with a step that cannot be resolved.
QString VstiSetDialogFolder(const QString& remembered)
{
    if (!remembered.startsWith(u'/') || PathIsFolder(remembered) || remembered != remembered.toLower())
        return remembered;
    // Ends in a slash at the start of each round, so that the next step can simply be appended.
    QString found = QStringLiteral("/");
    for (const QString& step : remembered.split(u'/', Qt::SkipEmptyParts)) {
        if (!PathIsFolder(found + step)) {
            QString match;
            for (const QString& entry :
                 QDir(found).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                if (entry.toLower() != step) continue;
                if (!match.isEmpty()) return remembered;  // two folders lower alike: no guess
                match = entry;
            }
            if (match.isEmpty()) return remembered;
            found += match;
        } else {
            found += step;
        }
        found += u'/';
    }
    return PathIsFolder(found) ? found : remembered;
}

// An empty result means that there is nothing to store: the folder is the one already remembered,
// or PathStoresAsText refuses it.
QString VstiSetFolderToRemember(const QString& remembered, const QString& chosenFile)
{
    const QString folder = FolderOfFile(chosenFile);
    if (folder == remembered || !PathStoresAsText(folder)) return QString();
    return folder;
}

}  // namespace vlx
