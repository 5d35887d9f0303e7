/*
 * Slides the search panel open and shut, lists the sounds of the group on show whose names contain
 * the typed text, and passes a chosen hit on as the strip's voice. The caller drives the slide by
 * repeated `Step` calls, and typing or a group radio starts a search. Each search fills the
 * panel's lines and hits together with a private list of entry numbers, and `HitClick` uses that
 * list to get from a row back to the sound.
 */
#include "sounds/browser/YamahaSearch.h"

#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaBrowserLayout.h"

#include <algorithm>

namespace vlx {

SearchSlide::Tick SearchSlide::Step(int listHeight, int boxTop, int panelTop)
{
    if (!Running) return Tick::Idle;
    if (Opening) {
        // The test comes before the step: the panel stops on the first step past the limit.
        const bool past = m_rule.FixedLimit >= 0 ? Height > m_rule.FixedLimit : Height > listHeight + m_rule.ListExtra;
        // A height equal to the limit still moves: with a limit of 100 and a step of 10, 100
        // becomes 110 and the next call stops there.
        if (!past) {
            Height += kStep;
            return Tick::Moved;
        }
        Running = false;
        // Replaces the stepped height by the exact one: box top 500, panel top 80 and gap 5 give
        // 415. A negative gap keeps the stepped height.
        if (m_rule.FinalGap >= 0) Height = std::max(0, boxTop - panelTop - m_rule.FinalGap);
        return Tick::Opened;
    }
    // The call that reaches 0 still returns Moved; Closed comes with the next one.
    if (Height >= 1) {
        Height = std::max(0, Height - kStep);
        return Tick::Moved;
    }
    Running = false;
    return Tick::Closed;
}

// Ends a running slide without an Opened tick, as the next `Step` returns Idle. A closing or
// closed panel is left as it is.
void SearchSlide::Fit(int boxTop, int panelTop)
{
    if (!Opening) return;
    Running = false;
    Height = std::max(0, boxTop - panelTop - 5);
}

namespace {

YamahaSearchRules rowRules(const GroupedBrowser& b)
{
    const YamahaWindowRow* row = yamahaWindowRow(b.Set.desc().Code);
    return row ? YamahaSearchRules{row->Slide, row->PressSearches} : YamahaSearchRules{};
}

}  // namespace

YamahaSearch::YamahaSearch(GroupedBrowser& b, std::function<void(int, std::function<void()>)> after)
    : YamahaSearch(b, rowRules(b), std::move(after))
{
}

YamahaSearch::YamahaSearch(GroupedBrowser& b, YamahaSearchRules rules, std::function<void(int, std::function<void()>)> after)
    : Slide(rules.Slide), m_b(b), m_pressSearches(std::move(rules.PressSearches)), m_after(std::move(after))
{
}

void YamahaSearch::Btn_SearchClick()
{
    const bool opening = !Slide.Opening;
    Slide.Toggle();
    m_b.Search.Open = Slide.Opening;
    if (!opening) return;  // closing keeps the text and the hits
    // Has to run before the placeholder line is set, because the search empties the lines. That
    // line has no entry number, so a click on it is refused by `HitClick`.
    TextChanged(QString());
    m_b.Search.Lines = {QStringLiteral("    ")};
}

void YamahaSearch::TextChanged(const QString& text)
{
    m_b.Search.Text = text;
    search();
}

void YamahaSearch::search()
{
    SearchPanel& s = m_b.Search;
    s.Lines.clear();
    s.Hits.clear();
    s.Picked = -1;
    m_entries.clear();
    // Kept with the results, so that hits still point into their own group after another one is
    // shown.
    m_hitGroup = m_b.View.Current;
    const QString t = s.Text.toLower();
    // The old results are already gone here, so shortening the text to two characters empties the
    // list.
    if (t.size() < 3 || m_hitGroup < 0 || m_hitGroup >= int(m_b.Set.Groups.size())) return;
    const auto& entries = m_b.Set.Groups[size_t(m_hitGroup)].Sounds.Entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].Name.toLower().contains(t)) continue;
        s.Lines << entries[i].Name;
        s.Hits.push_back(entries[i]);
        m_entries.push_back(int(i));
    }
}

// `group` only supplies the token for the test; the search itself reads the group on show.
void YamahaSearch::RadioPress(int group)
{
    const auto& groups = m_b.Set.desc().Groups;
    if (group < 0 || group >= int(groups.size())) return;
    if (Slide.Height > 10 && m_b.Search.Text.size() > 2 && m_pressSearches.contains(groups[size_t(group)].Token))
        search();
}

void YamahaSearch::RadioRelease()
{
    if (Slide.Height <= 1) return;
    // The text length is tested when the delay ends, not at the release. The call holds `this`, so
    // the object must outlive the delay.
    auto again = [this] {
        if (m_b.Search.Text.size() > 2) search();
    };
    if (m_after) m_after(100, again);
    else again();
}

bool YamahaSearch::HitClick(int row)
{
    if (row < 0 || row >= int(m_entries.size())) return false;
    const int g = m_hitGroup;
    if (g < 0 || g >= int(m_b.Set.Groups.size()) || !m_b.Yamaha) return false;
    const int entry = m_entries[size_t(row)];
    // The number dates from the search, so it is checked against the list as it is now.
    if (entry < 0 || entry >= int(m_b.Set.Groups[size_t(g)].Sounds.Entries.size())) return false;
    // The hit itself, not a click in a list: the checked group and every
    // list's selection stay, also for hits of a group left during the
    // delayed search.
    m_b.Yamaha->SearchHit(g, entry);
    m_b.Search.Picked = row;
    return true;
}

}  // namespace vlx
