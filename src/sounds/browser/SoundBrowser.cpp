/*
 * Runs the sound window of a GM-ordered tone set: it picks the view that fits a strip's stored
 * sound, fills the lists, and turns clicks into bank and program values that are stored and sent.
 * Prepare comes first, since the click handlers work on the strip index, view and rows it sets. A
 * category click only fills the next list, while a tone, variation, kit or bank list click sets
 * CC00, CC32 and Patch and passes them to SendMSB_LSB_PC. What differs between models comes from
 * the Member record. Bank, m_listedBank and SRG01Mode carry the chosen bank between the views.
 */
#include "sounds/browser/SoundBrowser.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/browser/StripSound.h"

#include <array>
#include <functional>

namespace vlx {

namespace {

// Rows come from list widgets, so -1 for no selection and a row left over from a longer list are
// both refused here.
bool browserRow(int row, qsizetype size) { return row >= 0 && row < size; }

// A stored 255 means that no value is set and becomes -1, which no table entry can equal. Other
// values are cut to seven bits.
int storedBank(const TCtrlEntry& e) { return e.CtrlValue == 255 ? -1 : e.CtrlValue & 0x7F; }

uint8_t entryKey(const TPatch& p, ListByte key) { return key == ListByte::CC00 ? p.CC00 : p.CC32; }

FramePolicy framePolicy(const BrowserMember& m)
{
    FramePolicy p;
    p.WritesAtOnce = m.WritesAtOnce;
    p.VstAtOnce = m.VstAtOnce;
    p.Sounds = m.Sounds;
    p.Kits = m.Kits;
    p.SoloAtOnce = m.SoloSendsAtOnce;
    p.HasSaveToRevoicer = m.HasSaveToRevoicer;
    p.RevoicerNeedsMainRoute = m.RevoicerNeedsMainRoute;
    // Every member except GM writes its bank bytes as well as the program.
    p.WriteBanks = m.Member != GmMember::GM;
    p.LsbSilentAfterOk = m.LsbSilentAfterOk;
    p.EnterIgnored = m.EnterIgnored;
    return p;
}

}  // namespace

// The base class is built before Set and Member exist, so its policy has to be taken from the
// parameter `set`.
TSoundBrowser::TSoundBrowser(const GmOrderedSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks)
    : BrowserFrame(doc, out, std::move(hooks), framePolicy(browserMember(set.desc().Member))),
      Set(set),
      Member(browserMember(set.desc().Member))
{
}

QStringList TSoundBrowser::flatList(BrowserView v) const
{
    switch (v) {
    case BrowserView::User: return Set.LB_User;
    case BrowserView::EXB1: return Set.LB_EXB1;
    case BrowserView::EXB2: return Set.LB_EXB2;
    case BrowserView::Card: return Set.LB_SRG01;
    // Views without a flat list give an empty one, so LB_BankClick refuses any row for them.
    default: return {};
    }
}

// ---------------------------------------------------------------------------
// Tables

const TVariations* TSoundBrowser::programRow(int p) const
{
    // Callers rely on the null for a strip without a program (-1) and for the GM member, which has
    // names but no variation table.
    if (p < 0 || p > 127 || Member.Member == GmMember::GM) return nullptr;
    return &Set.Map[size_t(p)];
}

namespace {

// The kits a Korg bank button lists (the others list the drum row).
const TVariations* kitTableOf(const GmOrderedSet& set, const BrowserMember& m, KorgBank bank)
{
    if (m.Member == GmMember::GM) return nullptr;
    if (m.Kit == KitTakes::KorgBanks) {
        auto bankKits = [](const std::vector<TVariations>& t) -> const TVariations* {
            // A Korg bank table holds its sounds in rows 0 to 255, two banks of 128 programs, and
            // its kits in row 256. A shorter table gives null, which means no kits; it does not
            // fall back to the drum row.
            return t.size() > 256 ? &t[256] : nullptr;
        };
        if (bank == KorgBank::User && m.Banks != ExtraBanks::KorgHidden) return bankKits(set.MapUser);
        if (bank == KorgBank::EXB1 && m.Banks == ExtraBanks::KorgUserExb) return bankKits(set.MapEXB1);
        if (bank == KorgBank::EXB2 && m.Banks == ExtraBanks::KorgUserExb) return bankKits(set.MapEXB2);
    }
    return &set.Map[kDrumRow];
}

// The bank select MSB, LSB and program a click on kit entry `e` chooses,
// the kits listed being those of bank `listed`; -1 for a bank byte the
// click leaves as it is. `card`: the entry is one of the G-70 card's kits.
std::array<int, 3> kitRowValues(const BrowserMember& m, const TPatch& e, KorgBank listed, bool card)
{
    // Each case says which fields of the entry hold the numbers. With KorgBanks, an entry whose
    // CC32 is 5, listed under User, gives its own CC00 as MSB, 64 as LSB and 5 as program.
    switch (m.Kit) {
    case KitTakes::MsbLsb0: return {e.CC00, 0, e.CC32};
    case KitTakes::MsbKeepLsb: return {e.CC00, -1, e.CC32};
    case KitTakes::ProgramInCC00: return {-1, -1, e.CC00};
    case KitTakes::KorgBanks: {
        const KorgBank bank = m.Banks == ExtraBanks::KorgHidden ? KorgBank::GM2 : listed;
        return {e.CC00, bank == KorgBank::User ? 64 : bank == KorgBank::EXB1 ? 68 : bank == KorgBank::EXB2 ? 70 : 0,
                e.CC32};
    }
    // The bank bytes are fixed here and the entry's CC00 is the program: 92/25 for a card kit, 0/4
    // for an internal one.
    case KitTakes::G70: return {card ? 92 : 0, card ? 25 : 4, e.CC00};
    case KitTakes::GmDrums: break;
    }
    return {-1, -1, -1};
}

// The Korg bank buttons a member's kit view offers.
std::vector<KorgBank> kitBanksOf(const BrowserMember& m)
{
    // Members without Korg banks still get one entry, so that offeredKitsOf walks their single
    // drum row once.
    if (m.Kit != KitTakes::KorgBanks) return {KorgBank::GM2};
    if (m.Banks == ExtraBanks::KorgUserExb) return {KorgBank::GM2, KorgBank::User, KorgBank::EXB1, KorgBank::EXB2};
    return {KorgBank::GM2, KorgBank::User};
}

}  // namespace

std::vector<OfferedKit> offeredKitsOf(const GmOrderedSet& set)
{
    // Uses the same table and value helpers as LB_DrumsClick, so the kits reported here stay equal
    // to what a click really chooses. Change the rules in the helpers, not in one of the callers.
    const BrowserMember& m = browserMember(set.desc().Member);
    std::vector<OfferedKit> out;
    // The General MIDI kits are a program alone.
    if (m.Kit == KitTakes::GmDrums) {
        for (const GmKit& k : set.Drums) out.push_back({-1, -1, k.Patch});
        return out;
    }
    for (const KorgBank bank : kitBanksOf(m)) {
        const TVariations* table = kitTableOf(set, m, bank);
        if (!table) continue;
        for (size_t row = 0; row < table->size(); ++row) {
            // The last six rows count as card kits: in a table of 20 rows, row 14 is the first, as
            // 14 + 6 >= 20. Adding to the row instead of subtracting from the unsigned size avoids
            // a wrap for tables shorter than six.
            const std::array<int, 3> v = kitRowValues(m, (*table)[row], bank, row + 6 >= table->size());
            out.push_back({v[0], v[1], v[2]});
        }
    }
    return out;
}

// The kits the kit list shows now (their rows are the list's rows).
const TVariations* TSoundBrowser::kitTable() const
{
    // The result depends on View and Bank, so both must be set before this is called. Outside the
    // kit view the Korg button is ignored and the GM2 bank is used.
    return kitTableOf(Set, Member, View == BrowserView::Kits ? Bank : KorgBank::GM2);
}

void TSoundBrowser::fillCapitalTones(int category)
{
    CapitalTones.clear();
    if (category < 0 || category > 15) return;
    // Eight programs make a category, so category 3 lists programs 24 to 31.
    for (int p = 8 * category; p < 8 * category + 8; ++p) {
        if (Member.Member == GmMember::GM) {
            CapitalTones << Set.GmNames.value(p);
            continue;
        }
        // A program without entries still adds an empty name. Skipping it would shift the later
        // rows, and a click computes the program from the row.
        QString name = Set.Map[size_t(p)].empty() ? QString() : Set.Map[size_t(p)][0].Name;
        if (Member.DropXgPrefix && name.startsWith(QLatin1String("XG "))) name = name.mid(3);
        CapitalTones << name;
    }
}

void TSoundBrowser::fillVariations(int program)
{
    Variations.clear();
    // The row is cleared even when the new list has entries; callers select one afterwards if they
    // want to.
    VariationRow = -1;
    if (const TVariations* row = programRow(program))
        for (const TPatch& v : *row) Variations << v.Name;
}

void TSoundBrowser::fillDrums()
{
    Drums.clear();
    if (Member.Member == GmMember::GM) {
        for (const GmKit& k : Set.Drums) Drums << k.Name;
        return;
    }
    // One name per table entry, in table order, because a clicked row is used directly as the
    // index into the same table.
    if (const TVariations* t = kitTable())
        for (const TPatch& k : *t) Drums << k.Name;
}

void TSoundBrowser::updateSaveButton(bool routeCondition)
{
    // With routeCondition false the strip's route does not matter; otherwise it must be 0. In both
    // cases the member must have the button and the sound must differ from the backup.
    const bool route = !routeCondition || m_out.StripRoute(MidiIndex) == 0;
    SaveToRevoicerEnabled = Member.HasSaveToRevoicer && route && differsFromBackup();
}

// ---------------------------------------------------------------------------
// Opening

void TSoundBrowser::setStripProgramOnly(int program)
{
    // The opener's fallbacks adapt the channel record, not the song's
    // events, and leave the unsaved-changes flags alone.
    SongEdit edit(m_doc, SongEdit::Values);
    edit.keepFlags();
    // Only the channel record changes. The member Patch keeps the program that was read at
    // opening.
    m_doc.song().MidiData[MidiIndex].Patch = int8_t(program);
}

void TSoundBrowser::resetBankEvent(int ctrl, int value)
{
    SongEdit edit(m_doc, SongEdit::Values);
    edit.keepFlags();
    TCtrlEntry& e = m_doc.song().MidiData[MidiIndex].CtrlArray[size_t(ctrl)];
    e.CtrlValue = uint8_t(value);
    // The value is held twice, in the channel record and in the event it came from, if there is
    // one. Both are set so that they agree.
    if (e.CtrlEvent) e.CtrlEvent->Value[1] = uint8_t(value);
}

OpenResult TSoundBrowser::Prepare(const OpenRequest& r)
{
    const Song& song = m_doc.song();
    // A strip outside 0 to 15 falls back to strip 0, and a channel label outside 1 to 16 to the
    // strip's own number plus one.
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& d = song.MidiData[size_t(s)];
    m_german = r.German;
    Opened = true;

    // Steps 1 to 5: channel, strip, backup, name.
    const int label = r.ChannelLabel < 1 || r.ChannelLabel > 16 ? s + 1 : r.ChannelLabel;
    MidiChannel = uint8_t(label - 1);
    MidiIndex = uint8_t(s);
    const StripSound now = ReadStripSound(song, s);
    BackupPatch = Patch = int8_t(d.Patch);
    // The current values need real bytes, so a missing bank becomes 0 here. The stored values read
    // below keep -1, which lets the view and row searches tell "nothing stored" from bank 0.
    BackupCC00 = CC00 = int8_t(now.Msb < 0 ? 0 : now.Msb);
    BackupCC32 = CC32 = int8_t(now.Lsb < 0 ? 0 : now.Lsb);
    keepOpeningFlags();
    BackupName = r.SoundName;
    const int storedMsb = storedBank(d.CtrlArray[0]);
    const int storedLsb = storedBank(d.CtrlArray[32]);

    const QString model = QString::fromUtf8(r.German ? Member.ModelDe : Member.ModelEn);
    const QString previousCaption = Caption;
    Caption = model + tr2(r.German, " - Midikanal ", " - midi-channel ") + QString::number(label);

    // Korg: the bank button of the stored LSB, before the view decision.
    if (Member.Banks == ExtraBanks::KorgUserExb || Member.Banks == ExtraBanks::KorgUser) {
        // Each Korg bank spans two LSBs, the second for sounds 128 to 255, so either one checks
        // the button. Members without expansion banks treat 68 to 71 as GM2.
        const bool exb = Member.Banks == ExtraBanks::KorgUserExb;
        if (storedLsb == 64 || storedLsb == 65)
            Bank = KorgBank::User;
        else if (exb && (storedLsb == 68 || storedLsb == 69))
            Bank = KorgBank::EXB1;
        else if (exb && (storedLsb == 70 || storedLsb == 71))
            Bank = KorgBank::EXB2;
        else
            Bank = KorgBank::GM2;
    }

    // Step 6: the view.
    const uint8_t w = Member.KitView;
    // Each flag of KitView enables one test, and one that holds is enough. Strip 9 is the tenth
    // strip, counted from 0.
    const bool kits = ((w & KitStrip9) && s == 9) || ((w & KitMsb120) && storedMsb == 120) ||
                      ((w & KitMsb126or127) && (storedMsb == 126 || storedMsb == 127)) ||
                      ((w & KitMsb127) && storedMsb == 127) || ((w & KitDrumPart) && d.DrumPart != 0);
    if (kits) {
        openKitView(r, storedMsb, storedLsb);
    } else {
        // With this limit a sound view opens only for no stored MSB, 0, or 20 to 24; 19 is
        // refused. Kit views are not limited, since they were decided before.
        if (Member.SoliBankLimit && !(storedMsb <= 0 || (storedMsb >= 20 && storedMsb <= 24))) {
            // A refused bank leaves the view of the last opening, caption included.
            Caption = previousCaption;
            return OpenResult::editNotAllowed(r);
        }
        openSoundView(r, storedMsb, storedLsb);
    }
    // Step 9.
    SoloTick = d.Solo;
    return {};
}

void TSoundBrowser::openKitView(const OpenRequest& r, int storedMsb, int storedLsb)
{
    const TMidiChannelData& d = m_doc.song().MidiData[MidiIndex];
    if (Member.FixedKitCaption)
        Caption = QString::fromUtf8(Member.KitCaptionBlank ? " " : "") +
                  QString::fromUtf8(r.German ? Member.ModelDe : Member.ModelEn) +
                  tr2(r.German, " - Midikanal 10", " - midi-channel 10");
    CategoriesLabel = QString::fromUtf8(Member.KitLabel);
    SoundSetsLabel = QStringLiteral("Drumkits");
    SaveToRevoicerVisible = false;
    // The view must be Kits before fillDrums runs, as kitTable looks at Bank only in that view.
    View = BrowserView::Kits;
    DrumRow = -1;

    // The Korg kit list follows the stored LSB, whatever button it checked.
    const KorgBank checked = Bank;
    if (Member.Kit == KitTakes::KorgBanks) {
        const bool exb = Member.Banks == ExtraBanks::KorgUserExb;
        // Only the first LSB of a bank lists its kits. A stored 65 checks the User button in
        // Prepare but lists the GM2 kits here.
        if (storedLsb == 64 && Member.Banks != ExtraBanks::KorgHidden)
            Bank = KorgBank::User;
        else if (exb && storedLsb == 68)
            Bank = KorgBank::EXB1;
        else if (exb && storedLsb == 70)
            Bank = KorgBank::EXB2;
        else
            Bank = KorgBank::GM2;
    }
    fillDrums();
    const TVariations* table = kitTable();
    // The listed bank is remembered apart from the checked button, which is then put back.
    // LB_DrumsClick needs the former to find the right table.
    m_listedBank = Bank;
    Bank = checked;
    const int patch = d.Patch;

    // The loop has no break, so the last kit with this program is selected.
    if (Member.KitFind == KitSearch::GmLast) {
        for (size_t k = 0; k < Set.Drums.size(); ++k)
            if (Set.Drums[k].Patch == patch) DrumRow = int(k);
    } else if (table) {
        const int n = int(table->size());
        // A strip without a program (-1) matches no kit. KitKey says which byte of the entry holds
        // the program.
        auto matches = [&](int k) { return patch >= 0 && entryKey((*table)[size_t(k)], Member.KitKey) == patch; };
        // Stops before `to`, so a backward search runs from n - 1 to -1 and still tests row 0.
        // `extra` narrows the match further.
        auto first = [&](int from, int to, int step, const std::function<bool(int)>& extra) {
            for (int k = from; k != to; k += step)
                if (matches(k) && extra(k)) return k;
            return -1;
        };
        auto any = [](int) { return true; };
        switch (Member.KitFind) {
        case KitSearch::FirstMatch: DrumRow = first(0, n, 1, any); break;
        case KitSearch::EveryMatch:
        case KitSearch::KorgByLsb:
            // Runs to the end on purpose of the rule: among several matching rows the highest one
            // is selected.
            for (int k = 0; k < n; ++k)
                if (matches(k)) DrumRow = k;
            break;
        case KitSearch::ByMsbDirection:
            // A program can occur in more than one row; MSB 126 takes the last such row, any other
            // MSB the first.
            DrumRow = storedMsb == 126 ? first(n - 1, -1, -1, any) : first(0, n, 1, any);
            break;
        case KitSearch::Psr3000Groups: {
            auto named = [&](const char* prefix) {
                return [&, prefix](int k) { return (*table)[size_t(k)].Name.startsWith(QLatin1String(prefix)); };
            };
            // The same program can belong to several kit groups, so the name prefix decides for
            // MSB 120 and 126, searching from the end. Other banks take the first match whatever
            // its name.
            if (storedMsb == 120)
                DrumRow = first(n - 1, -1, -1, named("GM2"));
            else if (storedMsb == 126)
                DrumRow = first(n - 1, -1, -1, named("SFX"));
            else
                DrumRow = first(0, n, 1, any);
            break;
        }
        case KitSearch::GemMsbAndProgram:
            DrumRow = first(0, n, 1, [&](int k) { return (*table)[size_t(k)].CC00 == storedMsb; });
            break;
        case KitSearch::G70CardOrInternal: {
            // With 30 kits the split is at 24: LSB 25 searches rows 24 to 29, any other LSB rows 0
            // to 23. A table shorter than six counts wholly as card kits.
            const int cardFrom = n >= 6 ? n - 6 : 0;
            const int from = storedLsb == 25 ? cardFrom : 0;
            const int to = storedLsb == 25 ? n : cardFrom;
            for (int k = from; k < to; ++k)
                if (matches(k)) DrumRow = k;
            break;
        }
        case KitSearch::GmLast: break;
        }
    }

    // Step 7.5: the fallback.
    if (DrumRow < 0 && r.AutoProgChange && !Drums.isEmpty()) {
        if (Member.KitFallbackResetsMsb) resetBankEvent(0, 0);
        if (Member.KitFallbackStoresBank04) {
            SongEdit edit(m_doc, SongEdit::Values);
            edit.keepFlags();
            TMidiChannelData& md = m_doc.song().MidiData[MidiIndex];
            md.CtrlArray[0].CtrlValue = 0;
            md.CtrlArray[32].CtrlValue = 4;
            CC00 = 0;
            CC32 = 4;
        }
        // The strip now plays program 0, matching the first row selected below. Without
        // AutoProgChange nothing is changed and the list stays without a selection.
        setStripProgramOnly(0);
        DrumRow = 0;
    }
}

void TSoundBrowser::openSoundView(const OpenRequest& r, int storedMsb, int storedLsb)
{
    SaveToRevoicerEnabled = false;
    SaveToRevoicerVisible = Member.HasSaveToRevoicer && r.RevoicerVisible;
    CategoriesLabel = tr2(r.German, "Kategorien", "Categories");
    SoundSetsLabel = QStringLiteral("Sounds");
    const int patch = Patch;

    // Korg user and expansion banks show their flat list.
    const bool korg = Member.Banks == ExtraBanks::KorgUserExb || Member.Banks == ExtraBanks::KorgUser;
    if (korg && Bank != KorgBank::GM2) {
        const int lower = Bank == KorgBank::User ? 64 : Bank == KorgBank::EXB1 ? 68 : 70;
        // The list runs through both LSBs of the bank: program 5 is row 5 under LSB 64 and row 133
        // under LSB 65.
        const int row = patch < 0 ? -1 : storedLsb == lower ? patch : patch + 128;
        View = Bank == KorgBank::User ? BrowserView::User : Bank == KorgBank::EXB1 ? BrowserView::EXB1
                                                                                    : BrowserView::EXB2;
        (View == BrowserView::User ? UserRow : View == BrowserView::EXB1 ? Exb1Row : Exb2Row) = row;
        return;
    }
    // The G-70 card's sounds.
    if (Member.Banks == ExtraBanks::G70Card && storedLsb == 25) {
        View = BrowserView::Card;
        SRG01Mode = true;
        // Card programs run from 0 to 75. Anything else selects the first sound and sets the strip
        // to program 0, whether or not AutoProgChange is on.
        if (patch < 0 || patch >= 76) {
            CardRow = 0;
            setStripProgramOnly(0);
        } else {
            CardRow = patch;
        }
        return;
    }
    if (Member.Banks == ExtraBanks::G70Card) SRG01Mode = false;

    View = BrowserView::Sounds;
    // Program 42 opens category 5 with row 2 selected. Without a program the first category is
    // shown and no tone is selected.
    CategoryRow = patch < 0 ? 0 : patch / 8;
    fillCapitalTones(CategoryRow);
    CapitalRow = patch < 0 ? -1 : patch % 8;
    if (Member.Member == GmMember::GM) {
        Variations.clear();
        VariationRow = -1;
        return;
    }
    fillVariations(patch);
    const TVariations* row = programRow(patch);
    if (!row) return;
    const bool search = !(Member.VariationOnlyMsb0 && storedMsb != 0);
    // A bank that is not stored stays -1 and equals no entry's byte, so it ends in the fallback
    // below instead of matching bank 0.
    const int key = Member.VariationKey == ListByte::CC00 ? storedMsb : storedLsb;
    if (search)
        for (size_t i = 0; i < row->size(); ++i)
            if (entryKey((*row)[i], Member.VariationKey) == key) {
                VariationRow = int(i);
                break;
            }
    if (VariationRow < 0 && r.AutoProgChange && !row->empty()) {
        // The first variation gets selected, so the bank bytes are reset to go with it. Which
        // ones, and to what, depends on the member.
        switch (Member.Fallback) {
        case FallbackResets::Lsb: resetBankEvent(32, 0); break;
        case FallbackResets::Msb: resetBankEvent(0, 0); break;
        case FallbackResets::Msb0Lsb4:
            resetBankEvent(0, 0);
            resetBankEvent(32, 4);
            break;
        }
        VariationRow = 0;
    }
}

// ---------------------------------------------------------------------------
// List clicks

void TSoundBrowser::LB_CategoriesClick(int row)
{
    // Only the lists change: the current sound stays and nothing is sent until a tone is clicked.
    // A row outside 0 to 15 leaves all three lists without a selection.
    CapitalTones.clear();
    Variations.clear();
    CapitalRow = VariationRow = -1;
    CategoryRow = browserRow(row, 16) ? row : -1;
    if (CategoryRow >= 0) fillCapitalTones(CategoryRow);
    if (Member.Banks == ExtraBanks::G70Card) SRG01Mode = false;
}

void TSoundBrowser::LB_CapitalTonesClick(int row)
{
    // An invalid row changes nothing, but the current sound is still sent again at the end.
    const bool selected = CategoryRow >= 0 && browserRow(row, CapitalTones.size());
    if (Member.Member == GmMember::GM) {
        if (selected) {
            CapitalRow = row;
            Patch = int8_t(8 * CategoryRow + row);
        }
        SendMSB_LSB_PC(0, 0, Patch, MessageSet::Program);
        return;
    }
    if (selected) {
        CapitalRow = row;
        CC00 = int8_t(Member.CapitalMsb);
        CC32 = int8_t(Member.CapitalLsb);
        Patch = int8_t(8 * CategoryRow + row);
        if (Member.WritesAtOnce) UpdateMSB_LSB_PC();
        // This clears VariationRow, so the first variation can only be selected after it.
        fillVariations(Patch);
        if (!Variations.isEmpty()) VariationRow = 0;
        if (Member.Banks == ExtraBanks::G70Card) SRG01Mode = false;
    }
    SendMSB_LSB_PC(CC00, CC32, Patch, Member.Sounds);
}

void TSoundBrowser::LB_VariationsClick(int row)
{
    if (CategoryRow < 0 || CapitalRow < 0) return;
    // The program comes from the two selected rows, not from Patch, which may still hold another
    // sound.
    const int p = 8 * CategoryRow + CapitalRow;
    const TVariations* entries = programRow(p);
    // With no variation selected there is nothing to take: the click is ignored.
    if (!entries || !browserRow(row, qsizetype(entries->size())) || !browserRow(row, Variations.size())) return;
    const TPatch& e = (*entries)[size_t(row)];
    VariationRow = row;
    switch (Member.Variation) {
    case VariationTakes::Msb: CC00 = int8_t(e.CC00); break;
    case VariationTakes::MsbLsb0:
        CC00 = int8_t(e.CC00);
        CC32 = 0;
        break;
    case VariationTakes::Lsb121:
        // Here only the LSB tells the variations apart; the MSB is fixed at 121.
        CC32 = int8_t(e.CC32);
        CC00 = 121;
        break;
    case VariationTakes::MsbAndLsb:
        CC00 = int8_t(e.CC00);
        CC32 = int8_t(e.CC32);
        break;
    }
    if (Member.VariationSetsProgram) Patch = int8_t(p);
    if (Member.WritesAtOnce) UpdateMSB_LSB_PC();
    SendMSB_LSB_PC(CC00, CC32, Patch, Member.Sounds);
    if (Member.Banks == ExtraBanks::G70Card) SRG01Mode = false;
    updateSaveButton(Member.RevoicerNeedsMainRoute);
}

void TSoundBrowser::LB_DrumsClick(int row)
{
    if (!browserRow(row, Drums.size())) return;
    // These two are for the KitAuditioned hook. General MIDI kits report 0/0, other members the
    // bank that results from the click.
    int msbOut = CC00, lsbOut = CC32;
    if (Member.Kit == KitTakes::GmDrums) {
        if (!browserRow(row, qsizetype(Set.Drums.size()))) return;
        Patch = int8_t(Set.Drums[size_t(row)].Patch);
        msbOut = lsbOut = 0;
    } else {
        const TVariations* table = kitTable();
        if (Member.Kit == KitTakes::KorgBanks) {
            // The kit the list shows: its table and LSB follow the list, so
            // a click never takes a kit of another bank than the one listed.
            const KorgBank checked = Bank;
            Bank = m_listedBank;
            table = kitTable();
            Bank = checked;
        }
        if (!table || !browserRow(row, qsizetype(table->size()))) return;
        const std::array<int, 3> v = kitRowValues(Member, (*table)[size_t(row)], m_listedBank, row >= Drums.size() - 6);
        // A -1 means the kit does not set this byte, so the strip's current bank value stays in
        // force.
        if (v[0] >= 0) CC00 = int8_t(v[0]);
        if (v[1] >= 0) CC32 = int8_t(v[1]);
        Patch = int8_t(v[2]);
        msbOut = CC00;
        lsbOut = CC32;
    }
    DrumRow = row;
    if (Member.WritesAtOnce) UpdateMSB_LSB_PC();
    SendMSB_LSB_PC(CC00, CC32, Patch, Member.Kits);

    const int channel = m_out.StripChannel(MidiIndex);
    if (m_hooks.KitAuditioned) m_hooks.KitAuditioned(channel, msbOut, lsbOut, Patch);
    // Each drum part forced to channel 10 hears the kit there too, but only live.
    const int copies = m_hooks.ForcedToChannel10 ? m_hooks.ForcedToChannel10(channel) : 0;
    if (copies > 0 && m_out.CanSendNow(MidiIndex, Member.VstAtOnce))
        for (int i = 0; i < copies; ++i) {
            if (Member.Kit != KitTakes::GmDrums) {
                // 0xB9 is a control change and 0xC9 a program change on channel 10. The bank
                // select has to go out first, because it takes effect with the next program
                // change. General MIDI kits have no bank and skip it.
                m_out.Send(MidiIndex, 0xB9, 0, uint8_t(CC00 & 0x7F));
                m_out.Send(MidiIndex, 0xB9, 32, uint8_t(CC32 & 0x7F));
            }
            m_out.Send(MidiIndex, 0xC9, uint8_t(Patch & 0x7F), 0);
        }
}

void TSoundBrowser::LB_BankClick(BrowserView list, int row)
{
    if (!browserRow(row, flatList(list).size())) return;
    if (list == BrowserView::Card) {
        // A program has seven bits, and the card has a single bank with no second LSB to go on to.
        if (row > 127) return;
        CC00 = 93;
        CC32 = 25;
        Patch = int8_t(row);
        SRG01Mode = true;
        CardRow = row;
    } else {
        const int base = list == BrowserView::User ? 64 : list == BrowserView::EXB1 ? 68 : 70;
        CC00 = 121;
        // Row 130 of the EXB1 list becomes LSB 69 and program 2, the reverse of the row computed
        // in openSoundView.
        CC32 = int8_t(row <= 127 ? base : base + 1);
        Patch = int8_t(row % 128);
        (list == BrowserView::User ? UserRow : list == BrowserView::EXB1 ? Exb1Row : Exb2Row) = row;
        if (Member.WritesAtOnce) UpdateMSB_LSB_PC();
    }
    SendMSB_LSB_PC(CC00, CC32, Patch, MessageSet::MsbLsbProgram);
    updateSaveButton(true);
}

void TSoundBrowser::BankButton(KorgBank bank)
{
    if (Member.Kit != KitTakes::KorgBanks) return;
    if (Member.Banks != ExtraBanks::KorgUserExb && (bank == KorgBank::EXB1 || bank == KorgBank::EXB2)) return;
    Bank = bank;
    const TMidiChannelData& d = m_doc.song().MidiData[MidiIndex];
    // For a strip that is no drum part the button only switches the list; the sound changes with
    // the next click there.
    if (d.DrumPart == 0) {
        View = bank == KorgBank::GM2 ? BrowserView::Sounds : bank == KorgBank::User ? BrowserView::User
               : bank == KorgBank::EXB1                   ? BrowserView::EXB1
                                                          : BrowserView::EXB2;
        return;
    }
    View = BrowserView::Kits;
    // Must be set together with Bank, otherwise a later kit click would read the table of the bank
    // listed before.
    m_listedBank = bank;
    fillDrums();
    const TVariations* table = kitTable();
    DrumRow = -1;
    if (table)
        for (size_t k = 0; k < table->size(); ++k)
            if ((*table)[k].CC32 == Patch) DrumRow = int(k);
    // The new bank has no kit with the current program, so the first row and program 0 are taken.
    // Unlike in a sound view, the button itself chooses and sends a kit.
    if (DrumRow < 0) {
        DrumRow = Drums.isEmpty() ? -1 : 0;
        Patch = 0;
    }
    CC00 = 120;
    CC32 = int8_t(bank == KorgBank::User ? 64 : bank == KorgBank::EXB1 ? 68 : bank == KorgBank::EXB2 ? 70 : 0);
    if (Member.WritesAtOnce) UpdateMSB_LSB_PC();
    if (m_hooks.KitListed) m_hooks.KitListed(m_out.StripChannel(MidiIndex), CC00, CC32, Patch);
    SendMSB_LSB_PC(CC00, CC32, Patch, MessageSet::MsbLsbProgram);
}

void TSoundBrowser::RB_InternalSounds()
{
    if (Member.Banks != ExtraBanks::G70Card) return;
    View = BrowserView::Sounds;
    // The current sound is one of the card's, so its program number must not select an internal
    // tone that happens to share it.
    if (SRG01Mode) {
        CategoryRow = CapitalRow = VariationRow = -1;
        CapitalTones.clear();
        Variations.clear();
        return;
    }
    // An internal sound gets its rows back from Patch, and the variation from the first entry with
    // the current MSB.
    CategoryRow = Patch < 0 ? 0 : Patch / 8;
    fillCapitalTones(CategoryRow);
    CapitalRow = Patch < 0 ? -1 : Patch % 8;
    fillVariations(Patch);
    if (const TVariations* row = programRow(Patch))
        for (size_t i = 0; i < row->size(); ++i)
            if ((*row)[i].CC00 == uint8_t(CC00)) {
                VariationRow = int(i);
                break;
            }
}

void TSoundBrowser::RB_SRG01()
{
    if (Member.Banks != ExtraBanks::G70Card) return;
    View = BrowserView::Card;
    // The row follows the program only while a card sound is chosen; an internal sound leaves the
    // list unselected. Nothing is sent by this switch.
    CardRow = SRG01Mode ? Patch : -1;
}

}  // namespace vlx
