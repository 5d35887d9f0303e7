// The VST tests load amsynth.
#include "support/PluginLeakSuppressions.h"
