// The drawing pieces of the touch setup skins (skin_setup.cpp) that every setup skin file uses:
// button faces with captions, their lit looks, the panel background and the top of a tab page.
#pragma once
#include <string>

#include "tools/skin_canvas.h"
#include "tools/skin_setup_layout.h"
#include "tools/widget_stream.h"

namespace skin::parts {
namespace ws = widget_stream;
using setup_layout::Area;

ws::Box box(const Area& a);
// A button face with its caption at a's place on the canvas (canvas origin at ox, oy).
void face(Canvas& c, const Font& f, const Area& a, const std::string& text, Argb colour, int ox = 0, int oy = 0);
Canvas lit(const Font& f, const Area& a, const std::string& text);
ws::Painter paint(const Canvas& c);
// The background drawn in screen coordinates: the panel and its title.
Canvas screen(const Font& f, const Area& panel, const std::string& title);
void write_background(ws::Writer& w, const Canvas& bg, const Area& panel);
// A button record (its normal face lies in the background) and a three-state one (grey, lit).
void button(ws::Writer& w, const Font& f, const Area& a, const std::string& text);
void tri_button(ws::Writer& w, const Font& f, const Area& a, const std::string& text);
// A confirm/cancel dialog file at path: the question, the confirm button's text.
void confirm_dialog(const Font& f, const std::string& path, const std::string& question, const std::string& yes);
// A tab page's background with its tab bar and exit faces, and the records of that top.
Canvas tab_background(const Font& f);
void tab_top(ws::Writer& w, const Font& f, const Canvas& bg);
// "0".."9", delete, delete-all.
extern const char* kKeyText[12];
}  // namespace skin::parts
