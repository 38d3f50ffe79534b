// Key picture packs and layer masks of the generated classic skin.
#pragma once
#include <string>
#include <vector>

#include "tools/skin_canvas.h"

namespace skin {
// The input methods' key packs of one language directory (dir ends in '/'; lang 0 simplified,
// 1 traditional, 2 English): word counts in every language, the rest in the skin directory.
void key_packs(const Font& font, const std::string& dir, int lang);
// The alpha masks "one_.pcx" (skin 2 only) and "two_.pcx" of skin directory n.
void layer_masks(const std::string& dir, int n);
}  // namespace skin
