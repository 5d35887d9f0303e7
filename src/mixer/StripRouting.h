#pragma once
// Output routing of a strip: the routing popup's items, the choice of a
// route for the active strip (or, with Ctrl, for all strips), and the drum
// bank a drum strip gets on its new route's model. A route choice sends
// nothing; it changes the route the player uses for the strip.
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace vlx {

struct MixerContext;
class Song;

// The popup opens only with a song, several outputs in use and at least two routes.
bool RoutingPopupAvailable(const MixerContext& ctx);

struct TRouteItem {
    QString Text;
    bool Checked = false;
    int Route = 0;
    int Delay = 0;  // the route's delay in ms
};
QString RoutingPopupTitle(bool german, int channel0);
// One item per route, the active strip's route checked. The popup has room
// for 15 routes; routes beyond are not offered.
std::vector<TRouteItem> RoutingPopupItems(const MixerContext& ctx);
constexpr int kMaxRouteItems = 15;

// The routing box's text for strip `s`: the VST instrument's name or the model name.
QString RoutingLabelText(const MixerContext& ctx, int s);
// Its hover text: the model in quotes, " am MIDI-Ausgang " / " on MIDI output ", the port in quotes.
QString RoutingLabelHint(const MixerContext& ctx, int s);

// The bank a drum strip selects on a model.
struct TDrumBankDefaults {
    enum Switch { On, Off, Kept };
    int Msb = 0;
    int Lsb = 0;
    Switch MsbSwitch = Kept;
    Switch LsbSwitch = Kept;
};
// For sound-set code `code`; `allStrips` when every strip is routed at once.
TDrumBankDefaults DrumBankDefaults(int code, bool allStrips, bool scDefaultMap, int scDefaultMapIdx);
// Writes the defaults into strip `s`: its bank select values and, where the
// strip has them, the events in effect. A missing bank select event is not
// created: the strip's value alone takes the bank.
void ApplyDrumBankDefaults(Song& song, int s, const TDrumBankDefaults& d);

// Route `r` for the active strip, or with `allStrips` for every strip: the
// drum strips' banks and drum-part message, the active strip's track delay,
// the VST instrument flags, the song marked changed. False when `r` is no route.
bool ChooseRoute(MixerContext& ctx, int r, bool allStrips);

// Each strip's model (sound-set code) as its later program changes last got
// their banks for it: at the open, or after the strip's model changed.
using StripModels = std::array<int, 16>;
// The model of every strip now.
StripModels StripModelsNow(const MixerContext& ctx);
// Those models, and for each strip the others it had since the open.
struct LaterBanksModels {
    StripModels Now{};
    std::array<std::vector<int>, 16> Former;
};
// Every strip whose model is no longer the one in `prepared` gets the banks
// of its later program changes for the new model, as an open on that model
// gives them, where it stands on its first program change (after playing or
// a seek nothing is written, as for the first one's repair); `prepared`
// then holds the models of now, and the former ones among its Former.
// Nothing is written without a loaded song.
// The lists of a new model are read first, in route order, and what they
// found wrong in the user's list files goes to `showMessage`, one call per
// message, before any strip is written; without it the messages stay
// collected in the sound names.
void PrepareLaterBanksForNewModels(MixerContext& ctx, LaterBanksModels& prepared,
                                   const std::function<void(const QString&)>& showMessage = {});

// The drum strips whose editors read their kit again after a route was
// chosen: the active strip when it is a drum part, or with `allStrips` every
// drum part whose slot is in use.
std::vector<int> RoutedDrumStrips(const MixerContext& ctx, bool allStrips);

}  // namespace vlx
