// PanelSwitch: header-only behaviour; this file keeps the one-class-per-pair layout.
#include "frontend/PanelSwitch.h"
