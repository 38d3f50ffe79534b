// The animation files of a classic skin: the category pages' orbit, fly-in track, element
// frames, return button and labels, and the main page's path with its item pictures.
#pragma once
#include <string>

#include "tools/skin_canvas.h"

namespace skin {
// Writes them into the skin directory dir (".../img<n>/"), with the "cht/" and "english/"
// variants of the files that have them; the element frames and item pictures only for skin 1.
void motion_files(const Font& font, const std::string& dir, int n);
// The main page's 250 carousel frames ("rotation/aa1_00NNN.png", 535x300 each, 160 MB a set)
// of one language (0 simplified, 1 "cht/", 2 "english/"), the items where "coordinate.txt"
// puts them.
void carousel_frames(const Font& font, const std::string& dir, int lang);
}  // namespace skin
