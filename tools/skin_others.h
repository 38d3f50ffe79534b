// The icon files of the classic skin's Others pop-up ("data/others1.dat" .. "others6.dat").
#pragma once
#include <string>

#include "tools/skin_canvas.h"

namespace skin {
// Writes the six levels' icons into dir ("<skin>/", "<skin>/cht/" or "<skin>/english/") with
// the captions of column lang (0 simplified, 1 traditional, 2 English).
void others_icon_files(const Font& font, const std::string& dir, int lang);
}  // namespace skin
