// The touch setup skins of the system settings tab and its sub-screens: the tab, the peripheral
// confirmation dialog, machine information, TV output, touch calibration and the clock.
#pragma once
#include <string>

#include "tools/skin_canvas.h"

namespace skin {
// Writes them into dir ("vexo/setup/chs/").
void system_setup_skins(const Font& font, const std::string& dir);
}  // namespace skin
