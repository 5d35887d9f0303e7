#pragma once
// The lists of one sound set outside the General MIDI program order, built
// once from its row: the sounds with their categories (from the user's list
// file when there is one, else the shipped list) and the kits with their
// note names (always the shipped list). The browser shows these tables, the
// name queries search them and the drum editors read the kits' note names.
#include "sounds/DrumKits.h"
#include "sounds/SoundSetDesc.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vlx {

// The user's switches a set's lists depend on: `Sort`, when given, replaces
// the row's sorting of the sound lines; `Te200`: the Tradition Exclusiv 200
// extension is on (the lists the row marks for it are appended).
struct SoundSetSwitches {
    std::optional<bool> Sort;
    bool Te200 = false;
};

class SoundSet final : public KitSource {
public:
    // Messages for the user (bad lines, an unreadable user file) are
    // appended to `messages`; creation never fails.
    using Switches = SoundSetSwitches;
    static std::unique_ptr<SoundSet> create(const SoundSetDesc& desc, const QString& shippedDir,
                                            const QString& userDir, bool german, QStringList& messages,
                                            const Switches& switches = {});
    // `ownKitLines`: how many of `kitLines` are the set's own list (an empty
    // line ends those; what follows is an appended list); -1: all of them.
    static std::unique_ptr<SoundSet> fromLines(const SoundSetDesc& desc, const QStringList& soundLines,
                                               const QStringList& kitLines, QStringList& messages,
                                               std::optional<bool> sort, int ownKitLines = -1);
    // The same from lines given by hand (tests, a list read elsewhere).
    static std::unique_ptr<SoundSet> fromLines(const SoundSetDesc& desc, const QStringList& soundLines,
                                               const QStringList& kitLines, QStringList& messages);

    const SoundSetDesc& desc() const { return *Desc; }
    QString caption(bool german) const { return german ? Desc->CaptionDe : Desc->CaptionEn; }

    SoundTable Sounds;                // entries with their category rows; Categories the category list
    std::vector<KitRecord> DrumsArray;  // the kits; Data holds the note names, TAB-separated
    QStringList LB_Drums;             // the kit names in list order
    QStringList BuiltInSoundLines;    // the shipped sound list (what "Voices speichern" writes)
    QStringList LoadedSoundLines;     // the sound list as read: the user's file or the shipped list
    bool FromUserFile = false;
    int SoundBadLines = 0;  // lines of the sound list the import told as bad
    // Sets with a user bank: the 128 user voices, line k program k.
    QStringList LB_User;
    // Sets with live drums: pattern n at index n-1, empty where the set has none.
    QStringList LiveDrums;

    // Live-drum lines "n<TAB>name" into `LiveDrums`.
    void setLiveDrums(const QStringList& lines);
    // Exactly 128 lines become the user voices, else "User Voice 1".."User Voice 128".
    void setUserVoices(const QStringList& lines);

    bool KitsFromUserFile = false;
    QStringList KitLines;             // the kit lines as read (the drum editors' note names)
    QStringList MoreKitLines;         // the appended kit list's lines, when appended
    std::map<QString, QStringList> NoteLines;  // the drum editors' note lists, by name

    // The kit line (index into DrumsArray) row `row` of the kit list stands
    // for; -1 outside the list. And the row of kit line `kit`; -1 when no row shows it.
    int kitOfRow(int row) const;
    int rowOfKit(int kit) const;
    // Whether a click selects kit-list row `row`: a row of the list whose kit
    // is among the set's kit programs (any other is no choice at all).
    bool kitRowSelectable(int row) const;
    // The kit a click on row `row` chooses; null where it selects none or
    // the row's line did not read (it names no kit).
    const KitRecord* kitChosenAt(int row) const;
    // Every kit the kit list offers; a click that chooses the program alone
    // leaves both bank bytes as the strip has them.
    std::vector<OfferedKit> offeredKits() const;

    // The lines "Voices speichern" writes to the set's user list file: the
    // shipped list, or the table as it stands where the row says so.
    QStringList voicesToSave() const;

    // The sounds of category `row`, in list order.
    QStringList soundsOf(int row) const;
    // Index into Sounds.Entries of the `k`-th sound of category `row`; -1 when none.
    int entryOf(int row, int k) const;

    // The kit lines under the list name the row gives them (and the appended list's).
    const QStringList* kitList(const QString& name) const override;
    const std::vector<KitRecord>* kitRecords(const QString& name) const override;

private:
    explicit SoundSet(const SoundSetDesc& d) : Desc(&d) {}
    void buildKits(const QStringList& lines, QStringList& messages, int ownKitLines);
    void buildHeadKits(const QStringList& lines, QStringList& messages, int ownKitLines);
    void buildKitRows();
    void takeWholeNameKits(const QStringList& shippedKitLines);
    std::vector<int> m_kitRows;
    // Kit lines whose first column holds no blank, where the row reads such
    // a column as the kit's whole name: line -> the name its row shows. The
    // kit is the shipped list's kit at that line, renamed; where there is
    // none, the row shows the name and chooses nothing.
    std::map<int, QString> m_kitWholeNames;
    // Kit lines that did not read (or lie after the empty line that ended
    // the list): they keep their place in DrumsArray, no row shows them.
    std::vector<bool> m_kitUnread;
    const SoundSetDesc* Desc;
};

}  // namespace vlx
