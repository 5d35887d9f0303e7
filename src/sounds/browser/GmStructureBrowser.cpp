/*
 * Runs the lists of a GM-ordered sound set and turns clicks on them into a bank and program
 * choice. Prepare fills View from the strip's stored controllers and program; after that the
 * handlers keep three things in step: the rows in View, the choice in CC00, CC32 and Patch, and
 * the strip itself. Variation, bank-list, flat and kit clicks pass through Choose, while capital
 * tones and bank radios set the choice themselves and call playChoice. The Show functions only
 * rebuild lists and may move the choice, but send nothing. The fill functions reset rows, so a
 * caller selects its row after calling them.
 */
#include "sounds/browser/GmStructureBrowser.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/browser/StripSound.h"

#include <algorithm>

namespace vlx {

namespace {

// Every row passes this test before it indexes a list; -1 fails it, and an empty list rejects all
// rows.
bool gmRow(int row, qsizetype size) { return row >= 0 && row < size; }

}  // namespace

// Radio 0 (GM) is added only when the set has banks, so an empty BankRadios also means that there
// is no bank-wise view. A set without a settings key starts in the structure view; one with a key
// but no Read function starts bank-wise.
GmStructureBrowser::GmStructureBrowser(const GmStructureSet& set, SongDocument& doc, IBrowserOutput& out,
                                       GmViewStore store, BrowserHooks hooks)
    : GmViewBrowser(doc, out, std::move(hooks), set.desc().Policy), Set(set), m_store(std::move(store))
{
    View.Categories = GmStructureSet::categories();
    View.Kits = set.KitTexts;
    for (const GmEntry& e : set.MegaVoices) View.Flat << e.Name;
    if (!set.Banks.empty()) {
        View.BankRadios.push_back(0);
        for (const GmBank& b : set.Banks) View.BankRadios.push_back(b.Number);
    }
    const QString& key = set.desc().ViewSetting;
    View.GMStructure = key.isEmpty() || (m_store.Read && m_store.Read(key));
}

// ---------------------------------------------------------------------------
// Lists

void GmStructureBrowser::fillCapitalTones(int category)
{
    // Lists and rows are emptied before the category is checked, so a bad category leaves nothing
    // stale on show.
    View.CapitalTones.clear();
    View.Variations.clear();
    View.CapitalRow = View.VariationRow = -1;
    View.CategoryRow = gmRow(category, View.Categories.size()) ? category : -1;
    if (View.CategoryRow < 0) return;
    // Eight programs to a category: category 2 lists programs 16 to 23. A program without entries
    // still gets a blank line, because the row is later added to 8 * category to get the program
    // back.
    for (int p = 8 * category; p < 8 * category + 8; ++p)
        View.CapitalTones << (Set.Map[size_t(p)].empty() ? QString() : Set.Map[size_t(p)][0].Name);
}

// Program 42 gives category 5 and capital row 2. VariationRow is left at -1 even though the
// variations are listed; callers choose it afterwards.
void GmStructureBrowser::fillStructure(int program)
{
    if (program < 0 || program > 127) {
        fillCapitalTones(-1);
        return;
    }
    fillCapitalTones(program / 8);
    View.CapitalRow = program % 8;
    for (const GmEntry& e : Set.Map[size_t(program)]) View.Variations << e.Name;
}

// In bank 0 a row is the program number itself. In other banks a row is a position in Sounds, and
// if several sounds share the program the last one is selected. An unknown bank leaves an empty
// list and returns -1, so callers test the list before taking its first sound.
int GmStructureBrowser::fillBankList(int bank, int program)
{
    View.Bank = bank;
    View.BankList.clear();
    View.BankListRow = -1;
    if (bank == 0) {
        for (const auto& row : Set.Map) View.BankList << (row.empty() ? QString() : row[0].Name);
        if (gmRow(program, View.BankList.size())) View.BankListRow = program;
        return View.BankListRow;
    }
    const GmBank* b = Set.bank(bank);
    if (!b) return -1;
    for (size_t i = 0; i < b->Sounds.size(); ++i) {
        View.BankList << b->Sounds[i].Name;
        if (b->Sounds[i].Program == program) View.BankListRow = int(i);
    }
    return View.BankListRow;
}

// Under a policy that writes at once, the song is updated before the sound is sent.
void GmStructureBrowser::playChoice()
{
    if (Policy.WritesAtOnce) UpdateMSB_LSB_PC();
    SendMSB_LSB_PC(CC00, CC32, Patch, Policy.Sounds);
}

void GmStructureBrowser::chooseSound(int msb, int lsb, int program) { Choose(msb, lsb, program, ClickKind::Sound); }

// ---------------------------------------------------------------------------
// The view switch

void GmStructureBrowser::storeView(bool structure)
{
    View.GMStructure = structure;
    const QString& key = Set.desc().ViewSetting;
    if (!key.isEmpty() && m_store.Write) m_store.Write(key, structure);
}

void GmStructureBrowser::ShowStructure()
{
    storeView(true);
    View.Shown = GmStructureView::Mode::Structure;
    View.Heading = tr2(German, QStringLiteral("Kategorien"), QStringLiteral("Categories"));
    fillStructure(Patch);
    // The lists follow the choice; the strip is never touched by a switch.
    if (!View.Variations.isEmpty()) View.VariationRow = std::max(0, Set.findSound(CC00, CC32, Patch));
}

void GmStructureBrowser::ShowBanks()
{
    if (View.BankRadios.empty()) return;
    storeView(false);
    View.Shown = GmStructureView::Mode::Banks;
    View.Heading = QStringLiteral("Sounds");
    // A set numbers its banks by either the MSB or the LSB, and only that byte decides which list
    // is shown. A byte that names no bank shows the GM list.
    const int byte = Set.desc().BankByte == GmBankByte::Msb ? CC00 : CC32;
    const bool known = Set.bank(byte) != nullptr;
    if (fillBankList(known ? byte : 0, Patch) < 0 && known && !View.BankList.isEmpty()) {
        // The bank lacks the program: its first sound becomes the choice (not heard until clicked).
        View.BankListRow = 0;
        Patch = int8_t(Set.bank(byte)->Sounds[0].Program);
    }
}

// The view is not stored, unlike the other two. A row is selected only when MSB, LSB and program
// all match the choice.
void GmStructureBrowser::ShowFlat()
{
    if (!Set.desc().HasMegaVoices) return;
    View.Shown = GmStructureView::Mode::Flat;
    View.FlatRow = -1;
    for (size_t i = 0; i < Set.MegaVoices.size(); ++i) {
        const GmEntry& e = Set.MegaVoices[i];
        if (e.Msb == CC00 && e.Lsb == CC32 && e.Program == Patch) View.FlatRow = int(i);
    }
}

// ---------------------------------------------------------------------------
// Clicks

void GmStructureBrowser::LB_CategoriesClick(int row) { fillCapitalTones(row); }

// A capital tone is chosen as bank 0/0 with its program: category 3, row 2 gives 8 * 3 + 2 = 26.
// VariationRow is set after fillStructure, which would reset it to -1.
void GmStructureBrowser::LB_CapitalTonesClick(int row)
{
    if (View.CategoryRow < 0 || !gmRow(row, View.CapitalTones.size())) return;
    CC00 = CC32 = 0;
    Patch = int8_t(8 * View.CategoryRow + row);
    fillStructure(Patch);
    View.VariationRow = 0;
    // Heard at once; the revoicer button keeps its state.
    playChoice();
}

void GmStructureBrowser::LB_VariationsClick(int row)
{
    if (View.CategoryRow < 0 || View.CapitalRow < 0 || !gmRow(row, View.Variations.size())) {
        updateSaveButton();
        return;
    }
    View.VariationRow = row;
    // Category and capital rows together give the program whose entries fill Variations, so a row
    // of that list indexes the same Map entry.
    const GmEntry& e = Set.Map[size_t(8 * View.CategoryRow + View.CapitalRow)][size_t(row)];
    chooseSound(e.Msb, e.Lsb, e.Program);
}

void GmStructureBrowser::BankRadioClick(int bank)
{
    if (std::find(View.BankRadios.begin(), View.BankRadios.end(), bank) == View.BankRadios.end()) return;
    const bool msb = Set.desc().BankByte == GmBankByte::Msb;
    CC00 = int8_t(msb ? bank : 0);
    CC32 = int8_t(msb ? 0 : bank);
    // The current program is kept when the new bank has it, so changing banks stays on the same
    // instrument number. The choice's bank bytes are already set here, even when the list turns
    // out empty.
    if (fillBankList(bank, Patch) < 0) {
        if (View.BankList.isEmpty()) return;
        // The bank lacks the program: its first sound, with that sound's own program.
        View.BankListRow = 0;
        Patch = int8_t(bank == 0 ? 0 : Set.bank(bank)->Sounds[0].Program);
    }
    playChoice();
}

void GmStructureBrowser::LB_BankListClick(int row)
{
    if (!gmRow(row, View.BankList.size())) {
        updateSaveButton();
        return;
    }
    View.BankListRow = row;
    const bool msb = Set.desc().BankByte == GmBankByte::Msb;
    // The GM list has one line for each program, so its row is the program; a bank's own list may
    // have gaps and must be looked up.
    const int program = View.Bank == 0 ? row : Set.bank(View.Bank)->Sounds[size_t(row)].Program;
    chooseSound(msb ? View.Bank : 0, msb ? 0 : View.Bank, program);
}

void GmStructureBrowser::LB_FlatClick(int row)
{
    if (!gmRow(row, qsizetype(Set.MegaVoices.size()))) {
        updateSaveButton();
        return;
    }
    View.FlatRow = row;
    const GmEntry& e = Set.MegaVoices[size_t(row)];
    // The hidden structure lists follow, so that switching back shows the voice.
    fillStructure(e.Program);
    // fillStructure has just set VariationRow to -1, which lets the loop run and stop at the first
    // match. The search asks for MSB 8, the same bank the choice is made with below.
    const auto& vars = Set.Map[size_t(e.Program)];
    for (size_t i = 0; i < vars.size() && View.VariationRow < 0; ++i)
        if (vars[i].Msb == 8 && vars[i].Lsb == e.Lsb) View.VariationRow = int(i);
    chooseSound(8, e.Lsb, e.Program);
}

void GmStructureBrowser::LB_DrumsClick(int row)
{
    if (!gmRow(row, qsizetype(Set.Kits.size()))) return;
    View.KitRow = row;
    const GmEntry& k = Set.Kits[size_t(row)];
    Choose(k.Msb, k.Lsb, k.Program, ClickKind::Kit);
}

// ---------------------------------------------------------------------------
// Opening

OpenResult GmStructureBrowser::Prepare(const OpenRequest& r)
{
    const GmStructureDesc& d = Set.desc();
    // An out-of-range strip opens as strip 0, which keeps the MidiData index valid.
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& md = m_doc.song().MidiData[size_t(s)];
    // The narrowing makes the bytes signed, so a stored 255 would read as -1, in the same form as
    // the choice fields.
    const int msb = int8_t(md.CtrlArray[0].CtrlValue);
    const int lsb = int8_t(md.CtrlArray[32].CtrlValue);
    const int program = md.Patch;
    const bool prefix = d.Form == GmSourceForm::PrefixFields;
    const bool kits = Set.isDrumStrip(s, msb, lsb);

    German = r.German;
    const int label = m_out.StripChannel(s) + 1;
    openFrame(s, label, r.SoundName);
    const QString prefixText = r.German ? d.SoundPrefixDe : d.SoundPrefixEn;
    const QString kitCaption = r.German ? d.KitCaptionDe : d.KitCaptionEn;

    if (kits) {
        Caption = kitCaption.isEmpty() ? prefixText + QString::number(label) : kitCaption;
        SaveToRevoicerVisible = false;
        View.SwitchVisible = false;
        View.Shown = GmStructureView::Mode::Kits;
        View.Heading = QStringLiteral("Drumsets");
        View.KitRow = -1;
        // A user kit is not listed: the window stays hidden.
        if (prefix && msb == 62) return {OpenResult::Outcome::NotListed, {}};
        // With prefix fields, only MSB 120 and 126 are looked up by full address. Any other MSB
        // takes the first kit with the same program, whatever its bank.
        if (!prefix || msb == 120 || msb == 126) {
            View.KitRow = Set.findKit(msb, lsb, program);
        } else {
            for (size_t i = 0; i < Set.Kits.size() && View.KitRow < 0; ++i)
                if (Set.Kits[i].Program == program) View.KitRow = int(i);
        }
        if (View.KitRow < 0 && r.AutoProgChange && !Set.Kits.empty()) {
            // The first kit for the strip's kept program only: the song's
            // program change stays as the file has it, and the browser's
            // choice stays the strip's own program.
            KeepStripProgram(m_doc, s, 0);
            View.KitRow = 0;
            emit m_doc.notifier().channelStateChanged(s);
        }
    } else {
        Caption = prefixText + QString::number(label);
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        View.SwitchVisible = !d.SwitchHidden;
        // A set with prefix fields opens in the structure view whatever choice was stored.
        const bool structure = prefix || View.GMStructure;
        if (structure) {
            View.Shown = GmStructureView::Mode::Structure;
            View.Heading = tr2(r.German, QStringLiteral("Kategorien"), QStringLiteral("Categories"));
            fillStructure(program);
            View.FlatRow = -1;
            // A user voice is not listed: the lists show its program with no
            // variation chosen, and the window is hidden.
            if (prefix && msb == 63) return {OpenResult::Outcome::NotListed, {}};
            if (program >= 0 && program <= 127) {
                View.VariationRow = Set.findSound(msb, lsb, program);
                // For bank 8 the result of findSound is dropped and the entry is found by name
                // prefix and LSB instead.
                if (prefix && msb == 8) {
                    // Bank 8 also holds the articulation voices, whose names carry no MegaVoice prefix.
                    View.VariationRow = -1;
                    const auto& row = Set.Map[size_t(program)];
                    for (size_t i = 0; i < row.size() && View.VariationRow < 0; ++i)
                        if ((row[i].Name.startsWith(QLatin1String("MegaVoice")) ||
                             row[i].Name.startsWith(QLatin1String("S.Articulation"))) &&
                            row[i].Lsb == lsb)
                            View.VariationRow = int(i);
                }
                // The flat list's row is found by name, since the two lists have different
                // positions; it stays -1 when no flat entry has that name.
                if (View.VariationRow >= 0 && prefix && msb == 8)
                    for (size_t i = 0; i < Set.MegaVoices.size(); ++i)
                        if (Set.MegaVoices[i].Name == Set.Map[size_t(program)][size_t(View.VariationRow)].Name) {
                            View.FlatRow = int(i);
                            break;
                        }
                // An unlisted variation falls back to the first row, and the strip is changed in
                // one of three ways. A prefix set keeps the MSB and clears the LSB; a record-only
                // set clears just the kept MSB and announces it; any other set clears the MSB and
                // keeps the LSB. So 5/3 becomes 5/0 in the first case and 0/3 in the last.
                if (View.VariationRow < 0 && r.AutoProgChange) {
                    // Event and kept value together: the strip plays what the list shows.
                    const StripSound now = ReadStripSound(m_doc.song(), s);
                    StripSoundWrite how;
                    how.KeepFlags = true;
                    how.MsbLength = how.LsbLength = -1;
                    if (prefix) WriteStripSound(m_doc, s, now.Msb, 0, program, how);
                    else if (d.StructureFallbackRecordOnly) {
                        KeepStripBankMsb(m_doc, s, 0);
                        emit m_doc.notifier().channelStateChanged(s);
                    }
                    else WriteStripSound(m_doc, s, 0, now.Lsb, program, how);
                    View.VariationRow = 0;
                }
            }
        } else {
            View.Shown = GmStructureView::Mode::Banks;
            View.Heading = QStringLiteral("Sounds");
            const bool byMsb = d.BankByte == GmBankByte::Msb;
            const int byte = byMsb ? msb : lsb;
            if (Set.bank(byte)) {
                CC00 = int8_t(byMsb ? byte : 0);
                CC32 = int8_t(byMsb ? 0 : byte);
                // Banks listed in BankFallbackAlways move to their first sound even without
                // AutoProgChange. Only Patch and the row change here; unlike the structure
                // fallback, nothing is written to the strip.
                const bool always = std::find(d.BankFallbackAlways.begin(), d.BankFallbackAlways.end(), byte) !=
                                    d.BankFallbackAlways.end();
                if (fillBankList(byte, program) < 0 && (always || r.AutoProgChange) && !View.BankList.isEmpty()) {
                    View.BankListRow = 0;
                    Patch = int8_t(Set.bank(byte)->Sounds[0].Program);
                }
            } else {
                // A bank the set lacks is shown as GM with the strip's program selected, and the
                // choice becomes 0/0 to agree with that list.
                CC00 = CC32 = 0;
                fillBankList(0, program);
            }
        }
    }
    // Reached only when the strip's sound is shown; both NotListed returns leave before it.
    SoloTick = md.Solo;
    return {};
}

}  // namespace vlx
