// The touch setup skins of "vexo/setup/chs": the password, system information and update
// confirmation screens, and the tab pages of the setup home.
#pragma once
#include <string>

#include "tools/skin_canvas.h"

namespace skin {
// Writes them under the machine's "vexo" directory.
void setup_skins(const Font& font, const std::string& vexo_dir);
}  // namespace skin
