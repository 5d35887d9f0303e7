/*
 * Turns the stored routing table and the devices present now into the list of active output
 * routes, and works out what the window shows for a sound set or a route. Routes come in three
 * passes: stored entries matched by device name, loaded VST slots still unclaimed, and one default
 * route if the table is still empty. The first two passes share the slots' MidiRoutingIdx, which
 * the first writes and the second tests. The panel layout is calculated separately, from an
 * instrument code and three switches.
 */
#include "playback/Routes.h"

#include "core/EffectModelTable.h"
#include "core/Instruments.h"
#include "core/SoundSets.h"

#include <algorithm>

namespace vlx {

namespace {
// The code of the model of that name; a name missing from the model list
// gives the General MIDI set.
uint8_t codeOf(const QString& name)
{
    const uint8_t c = InstrumentCodeByName(name);
    return c == kNoInstrumentCode ? kGeneralMidiCode : c;
}
}  // namespace

std::vector<TMidiRouting> BuildRouteTable(const RouteBuildInput& in)
{
    // A null device list counts as an empty one; the static vector gives the reference an object
    // that outlives this call.
    static const std::vector<TDeviceList> kNoDevices;
    const std::vector<TDeviceList>& devices = in.Devices ? *in.Devices : kNoDevices;
    std::vector<TMidiRouting> routes;
    auto full = [&] { return int(routes.size()) >= kMaxMidiRoutes; };

    // Stored routes whose device is present; every device of that name yields one.
    if (in.MidiRouteLoad)
        for (const TMidiRouting& stored : *in.MidiRouteLoad) {
            if (stored.OutputName.isEmpty()) continue;
            for (const TDeviceList& d : devices) {
                // The loop goes on after a match, so one stored entry gives two routes when two
                // devices share its name, in device order.
                if (d.Name != stored.OutputName || full()) continue;
                TMidiRouting r;
                r.Delay = 0;
                r.Instrument = stored.Instrument;
                r.OutputName = stored.OutputName;
                r.OutputDevID = uint8_t(d.DeviceID);
                r.MSWavetable = false;
                r.VSTi = d.VSTi;
                r.VSTiHandle = d.VSTiHandle;
                if (d.VSTi) {
                    // For a VST instrument DeviceID is the slot number, 0 to 4. The index is taken
                    // before push_back and so is the place this route is about to get: with two
                    // routes in the table the slot gets 2. Without it the next pass would add the
                    // instrument a second time.
                    if (in.VSTiArray && d.DeviceID >= 0 && d.DeviceID < 5)
                        (*in.VSTiArray)[size_t(d.DeviceID)].MidiRoutingIdx = int32_t(routes.size());
                    r.Delay = int32_t(in.AudioTotalLatencyTime);
                    r.VSTiUniqueID = d.VSTiUniqueID;
                    // A VST route keeps its stored sound set only if it is one of these three. The
                    // replacement comes before codeOf, so that name and InstrumValue agree.
                    if (r.Instrument != QLatin1String("GM Soundset") && r.Instrument != QLatin1String("GM2 Soundset") &&
                        r.Instrument != QLatin1String("Roland SC-VA (VSTi)"))
                        r.Instrument = QStringLiteral("GM Soundset");
                }
                r.InstrumValue = codeOf(r.Instrument);
                routes.push_back(r);
            }
        }

    // Loaded VST instruments no stored route claimed.
    if (in.VSTiArray)
        for (int s = 0; s < 5; ++s) {
            TVSTiSlot& slot = (*in.VSTiArray)[size_t(s)];
            // Here -1 means unclaimed. The builder never sets a slot back to -1, so slots have to
            // arrive with it to be considered.
            if (!slot.isOK || slot.MidiRoutingIdx != -1 || full()) continue;
            TMidiRouting r;
            r.Delay = int32_t(in.AudioTotalLatencyTime);
            r.OutputName = slot.Name;
            r.OutputDevID = uint8_t(s);
            r.VSTi = true;
            r.VSTiHandle = slot.Handle;
            r.VSTiUniqueID = slot.uniqueID;
            slot.MidiRoutingIdx = int32_t(routes.size());
            if (r.OutputName.startsWith(QLatin1String("Roland SC-VA"))) {
                r.Instrument = QStringLiteral("Roland SC-VA (VSTi)");
            } else {
                r.Instrument = QStringLiteral("GM Soundset");
            }
            r.InstrumValue = codeOf(r.Instrument);
            routes.push_back(r);
        }

    // Nothing left: one default route.
    if (routes.empty()) {
        TMidiRouting r;
        const TMidiRouting* stored0 = in.MidiRouteLoad ? &(*in.MidiRouteLoad)[0] : nullptr;
        // The default route keeps the sound set of stored entry 0 even though that entry gave no
        // route of its own.
        if (stored0 && !stored0->Instrument.isEmpty()) {
            r.Instrument = stored0->Instrument;
            r.InstrumValue = codeOf(r.Instrument);
        } else {
            r.Instrument = QStringLiteral("GM Soundset");
            r.InstrumValue = kGeneralMidiCode;
        }
        if (!devices.empty()) {
            const TDeviceList* pick = &devices.front();
            // The wavetable is looked for only when entry 0 names no output; if it names an absent
            // device, the first device in the list is taken.
            if (!stored0 || stored0->OutputName.isEmpty())
                for (const TDeviceList& d : devices) {
                    const QString low = d.Name.toLower();
                    if (low.contains(QLatin1String("microsoft")) && low.contains(QLatin1String("wavetable"))) {
                        pick = &d;
                        break;
                    }
                }
            r.OutputDevID = uint8_t(pick->DeviceID);
            r.OutputName = pick->Name;
            r.MSWavetable = r.OutputName.contains(QLatin1String("Microsoft GS Wavetable"));
            // The instrument fields come from the list's first entry.
            r.VSTi = devices.front().VSTi;
            r.VSTiHandle = devices.front().VSTiHandle;
            r.VSTiUniqueID = devices.front().VSTiUniqueID;
            if (r.VSTi) r.Delay = int32_t(in.AudioTotalLatencyTime);
        } else {
            r.OutputDevID = 0;
            r.OutputName = QStringLiteral("Virtual MIDI");
        }
        // From here the table has at least one entry, so route 0 exists even with no devices and
        // no stored table.
        routes.push_back(r);
    }
    return routes;
}

EffectPanelLayout EffectPanelFor(int code, bool autoSysex, bool yamahaDSPs, bool motifDSPs)
{
    EffectPanelLayout l;
    const EffectModelDesc* m = EffectModel(code);
    // A code without a model ends in the plain layout. Each branch below requires a panel kind
    // other than None, so m is not null where it is read.
    const EffectPanelKind panel = m ? m->Panel : EffectPanelKind::None;
    if (autoSysex && yamahaDSPs && panel == EffectPanelKind::Yamaha) {
        l.kind = EffectPanelLayout::YamahaDSPs;
        l.LogoY = 8;
        l.ButtonsY = 155;
        l.YamahaHeight = 80;
        l.YamahaY = 60;
        l.YamahaWidth = m->PanelWidth;
        l.YamahaBitmap = QStringLiteral("Panel_Yamaha_") + QString::number(m->PanelWidth);
        // The models with a master EQ get the extra buttons, the picture further left.
        l.YamahaX = m->CopiesMasterEq ? 758 : 800;
        l.VocalButtons = m->CopiesMasterEq;
        l.Dsp5Hidden = m->PanelDsp5Hidden;
    } else if (autoSysex && motifDSPs && panel == EffectPanelKind::Motif) {
        l.kind = EffectPanelLayout::MotifDSPs;
        l.LogoY = 20;
        l.ButtonsY = 140;
        l.YamahaBitmap = QStringLiteral("Panel_Yamaha_Motif");
        l.YamahaHeight = 40;
        l.YamahaWidth = 156;
        l.YamahaX = 800;
        l.YamahaY = 80;
    } else if (autoSysex && yamahaDSPs && panel == EffectPanelKind::Genos) {
        // Sixteen insertion buttons take two rows, eight one.
        const bool twoRows = m->InsertionButtons > 8;
        l.kind = EffectPanelLayout::GenosDSPs;
        l.LogoY = -1;
        l.ButtonsY = 165;
        // Two rows make the panel 35 taller but start it 20 higher: its lower edge moves from 140
        // to 155, still above ButtonsY at 165.
        l.GenosHeight = twoRows ? 150 : 115;
        l.GenosY = twoRows ? 5 : 25;
        l.GenosDsp9To16 = twoRows;
        l.GenosButtonsY = twoRows ? 120 : 85;
    }
    return l;
}

bool IsXGFamilyCode(int code) { return IsYamahaSet(code); }

// A VST route is named by its output, since its Instrument is only a sound set and often the same
// for different instruments.
QString RoutingLabelText(const TMidiRouting& r) { return r.VSTi ? r.OutputName : r.Instrument; }

}  // namespace vlx
