#pragma once
// The one reader of the program's "[section] key = value" data files: the
// model descriptors, the effect catalogues and editor tables, the name rules
// and the sound-set rows. It finds the sections and their rows; each table
// checks its own keys and values and words its faults through fault(), so
// that every data file reports a fault alike: "file, line N: what is wrong".
//
// Lines are trimmed; blank lines and lines starting with "#" are skipped. A
// line "[name]" (or "[name] title") starts a section; any other line is a row of the section
// before it, split at its first "=" into key and value (both trimmed).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace vlx {

struct SectionRow {
    int Line = 0;          // 1-based line number in the file
    QString Text;          // the whole trimmed line
    QString Key;           // left of the first "=", trimmed; the whole line without one
    QString Value;         // right of the first "=", trimmed
    bool HasValue = false; // the line holds a "="
};

struct Section {
    int Line = 0;   // the line of "[name]"; 0 for the rows before the first section
    QString Name;   // trimmed, without the brackets
    QString Title;  // what follows "]" on the line, trimmed (SectionTitles)
    QString Text;   // the whole trimmed line
    std::vector<SectionRow> Rows;
};

struct SectionFileOptions {
    // Rows without "=" (tables of their own form) are handed on; else such a
    // row is the fault NoValue.
    bool RowsWithoutValue = false;
    // Rows before the first section are kept in a section of no name (line
    // 0); else they are the fault RowBeforeSection.
    bool RowsBeforeSection = false;
    // "[name] title": text after "]" is the section's title; else such a
    // line is the fault BadSection.
    bool SectionTitles = false;
    // The wording of the reader's own faults, where a table has its own.
    QString BadSection = QStringLiteral("bad section");
    QString NoValue = QStringLiteral("no \"=\"");
    QString RowBeforeSection = QStringLiteral("a row before the first section");
};

// The wording of the effect data files (models.txt, blocks.txt): a section
// name without "]", a line without "key = value", and `rowBeforeSection`.
SectionFileOptions KeyValueFileOptions(const QString& rowBeforeSection);

struct SectionFile {
    QString FileName;               // as faults name it (usually the file's name alone)
    std::vector<Section> Sections;  // in file order
    QString Error;                  // "" or the first fault; then Sections is empty
    int LineCount = 0;              // lines read (text after the last line end counts as one)

    bool ok() const { return Error.isEmpty(); }
};

// "file, line N: what" (line 0: "file: what").
QString SectionFault(const QString& fileName, int line, const QString& what);
// The same in the chosen language: "Datei, Zeile N: ..." for German.
QString SectionFault(const QString& fileName, int line, const QString& what, bool german);

// Faults of the form above (one per line) in the chosen language (the "what"
// stays as the table worded it): for German "file, Zeile N: what".
QString SectionFaultText(const QString& fault, bool german);

// The faults of several files, one per line; the empty ones left out.
QString JoinFaults(std::initializer_list<QString> faults);

// Reads already decoded lines (line 1 first).
SectionFile ParseSections(const QStringList& lines, const QString& fileName, const SectionFileOptions& options = {});
// Reads UTF-8 text.
SectionFile ParseSections(const QByteArray& utf8, const QString& fileName, const SectionFileOptions& options = {});
// Reads the UTF-8 file at `path`; faults name the file by its name alone.
// A file that cannot be read is a fault "file: cannot be read".
SectionFile ReadSectionFile(const QString& path, const SectionFileOptions& options = {});

}  // namespace vlx
