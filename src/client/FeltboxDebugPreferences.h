#pragma once

// The switches live with the debug panel that sets them.
#include "debugview/FeltboxDebugPreferences.h"
