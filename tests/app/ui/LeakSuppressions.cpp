// The VST tests of the program load amsynth.
#include "support/PluginLeakSuppressions.h"
