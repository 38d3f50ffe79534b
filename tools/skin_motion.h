// The animation files of a classic skin: the category pages' orbit, fly-in track, element
// frames, return button and labels, and the main page's path with its item pictures.
#pragma once
#include <string>

#include "tools/skin_canvas.h"

namespace skin {
// Writes them into the skin directory dir (".../img<n>/"), with the "cht/" and "english/"
// variants of the wanted languages. The files every skin has alike (element frames, item
// pictures, carousel frames) are linked from the skin directory drawn when it has them. Of the
// main page's 250 carousel frames ("rotation/aa1_00NNN.png", 535x300, the items where
// "coordinate.txt" puts them) all_frames writes all, else frame 0.
void motion_files(const Font& font, const std::string& dir, int n, const std::string& drawn, bool all_frames);
// The return button's 50 frames "data/fanhui.dat" alone (motion_files writes them too): the skin
// switch reads them from the 3-D skin's directory as from a classic one.
void fanhui_file(const Font& font, const std::string& dir);
}  // namespace skin
