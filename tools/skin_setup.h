// The touch setup skins of "vexo/setup/chs": the password, system information and update
// confirmation screens, and the tab pages of the setup home.
#pragma once
#include <string>

#include "tools/skin_canvas.h"

namespace skin {
// Writes them under the machine's "vexo" directory.
void setup_skins(const Font& font, const std::string& vexo_dir);

// The setup skins' drawing, for the other touch screens drawn alike: a 1280 x 720 background with
// a panel and its title; a control's face with its caption (canvas origin at ox, oy); a
// control's highlighted look.
Canvas setup_panel(const Font& f, int x, int y, int w, int h, const std::string& title);
void setup_face(Canvas& c, const Font& f, int x, int y, int w, int h, const std::string& text, Argb colour,
                int ox = 0, int oy = 0);
Canvas setup_lit(const Font& f, int w, int h, const std::string& text);
}  // namespace skin
