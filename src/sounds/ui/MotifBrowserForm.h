#pragma once
// The Motif-Rack ES, Motif XF and Motif-Rack XS voice browser window: the
// multi-bank window laid out at the Motif's size, the group radios along the
// top (the XF and XS under a "Voices" heading), the category and voice lists
// below, the kit lists over both, the four buttons along the bottom.
#include "sounds/ui/GroupedBrowserForm.h"

namespace vlx {

class TMotifBrowserForm final : public TGroupedBrowserForm {
    Q_OBJECT
public:
    TMotifBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent = nullptr);
    void ShowState() override;

    QLabel* L_Voices = nullptr;  // the XF and XS only

private:
    void place();
};

// The window of a multi-bank browser: the Motif one for the Motif rows.
TGroupedBrowserForm* MakeGroupedBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent = nullptr);

}  // namespace vlx
