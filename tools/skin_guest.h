// The skins of the guests' screens of the service panel: the advertisement screen ("adv.pcx")
// and the information feedback form ("info_feedback.pcx"), in "img_new", "img3/cht" and
// "img3/english".
#pragma once
#include <string>

#include "tools/skin_canvas.h"

namespace skin {
// Writes them under the machine's "vexo" directory.
void guest_skins(const Font& font, const std::string& vexo_dir);
}  // namespace skin
