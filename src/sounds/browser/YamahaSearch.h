#pragma once
// The search panel of the Yamaha arranger browsers, without its window: the
// slide of the panel over the lists (one step of 4 pixels per 6 ms timer
// tick), the search over the shown voice group, the searches a group radio
// starts, and the choice of a hit. What differs between the models comes
// from their row.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vlx {

class GroupedBrowser;

// How a model's panel stops when it opens.
struct SearchSlideRule {
    int FixedLimit = -1;  // >= 0: opens until the height passes this value
    int ListExtra = 13;   // else until it passes the Panel list's height + this
    int FinalGap = -1;    // >= 0: once past, the panel ends this far above the with-effects box
};

// A model's search rules (from its window row).
struct YamahaSearchRules {
    SearchSlideRule Slide;
    QStringList PressSearches;  // the groups whose radio press searches at once
};

// The panel's height and slide: closed, opening, open, closing.
class SearchSlide {
public:
    static constexpr int kStep = 4;
    static constexpr int kTickMs = 6;

    explicit SearchSlide(SearchSlideRule rule = {}) : m_rule(rule) {}

    int Height = 0;
    bool Opening = false;  // open or opening (the search button's state)
    bool Running = false;  // the slide timer runs

    // The search button: turns the slide round at its current height.
    void Toggle()
    {
        Opening = !Opening;
        Running = true;
    }
    // Shut at once (each opening of the browser and the set-up).
    void Shut()
    {
        Height = 0;
        Opening = false;
        Running = false;
    }
    enum class Tick { Idle, Moved, Opened, Closed };
    // One timer tick. `listHeight`: the Panel voice list's height; `boxTop`
    // and `panelTop`: where the with-effects box and the panel stand.
    Tick Step(int listHeight, int boxTop, int panelTop);
    // The window was resized: an open or opening panel fills the room at once.
    void Fit(int boxTop, int panelTop);
    const SearchSlideRule& rule() const { return m_rule; }

private:
    SearchSlideRule m_rule;
};

class YamahaSearch {
public:
    // `after(ms, done)`: the browser's timer (a window's, a test's clock);
    // the rules are those of the set's window row.
    YamahaSearch(GroupedBrowser& b, std::function<void(int, std::function<void()>)> after);
    YamahaSearch(GroupedBrowser& b, YamahaSearchRules rules, std::function<void(int, std::function<void()>)> after);

    SearchSlide Slide;

    // "Suchen": opening empties the field and the hits and shows one blank
    // row; closing keeps both.
    void Btn_SearchClick();
    // The field's text changed: from three characters, the shown group's
    // names holding it (case ignored, nothing trimmed), in list order.
    void TextChanged(const QString& text);
    // A group radio pressed (before it switches) and released (after).
    void RadioPress(int group);
    void RadioRelease();
    // A hit row clicked: its voice is chosen as it stands (YamahaExtras::
    // SearchHit); the checked group and the lists' selections stay. The
    // blank row and rows past the hits do nothing. Returns whether a voice
    // was chosen.
    bool HitClick(int row);
    // Each opening of the browser: the panel shut, text and hits kept.
    void Shut() { Slide.Shut(); }

    int HitGroup() const { return m_hitGroup; }
    const std::vector<int>& HitEntries() const { return m_entries; }

private:
    void search();
    GroupedBrowser& m_b;
    QStringList m_pressSearches;
    std::function<void(int, std::function<void()>)> m_after;
    int m_hitGroup = -1;          // the group the hits come from
    std::vector<int> m_entries;   // their entries in that group, row by row
};

}  // namespace vlx
