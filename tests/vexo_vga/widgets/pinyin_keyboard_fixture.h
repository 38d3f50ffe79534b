// The pinyin keyboard's record and a small pinyin dictionary "dic.txt" (support/pinyin_dictionary.h).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library/record/roman_table.h"
#include "support/pinyin_dictionary.h"
#include "caption_canvas.h"

namespace pinyin_fixture {
using ws::Box;

const Box PANEL{200, 200, 880, 460};
const Box SYLLABLE{220, 220, 160, 56};
constexpr int PER_PAGE = 6;
inline Box choice_box(int i) { return Box{400 + i * 64, 220, 56, 56}; }
const Box PAGE_UP{800, 220, 56, 56}, PAGE_DOWN{864, 220, 56, 56}, CLOSE{1000, 214, 64, 48};
const Box TEXT{220, 296, 840, 56};
// Ten keys a row: a-j, k-t, u-z and 0-3, 4-9 and the four control keys.
inline Box key_box(int k) { return Box{220 + (k % 10) * 84, 380 + (k / 10) * 64, 76, 56}; }

// The keyboard record; per_page is written as given, and cut < 40 stops after that many keys.
inline std::string keyboard(const ws::Painter& panel, const Look& grey, const Look& hili, int per_page = PER_PAGE,
                            int cut = 40) {
    ws::Writer w;
    w.picture(PANEL.w, PANEL.h, panel, PANEL);
    for (int k = 0; k < cut; ++k) w.tri_button(grey(key_box(k)), hili(key_box(k)), key_box(k), key_box(k));
    if (cut < 40) return w.bytes();
    w.text_button(hili(SYLLABLE), SYLLABLE, SYLLABLE, {TEXT_ALIGN_LEFT_MIDDLE, 32, 10, 0, 0xFFFFE060u, BLACK});
    w.i32(per_page);
    for (int i = 0; i < per_page; ++i)
        w.text_button(hili(choice_box(i)), choice_box(i), choice_box(i),
                      {TEXT_ALIGN_MIDDLE_MIDDLE, 32, 0, 0, WHITE, BLACK});
    w.text_button(hili(TEXT), TEXT, TEXT, {TEXT_ALIGN_LEFT_MIDDLE, 32, 12, 0, WHITE, BLACK});
    w.tri_button(grey(PAGE_UP), hili(PAGE_UP), PAGE_UP, PAGE_UP);
    w.tri_button(grey(PAGE_DOWN), hili(PAGE_DOWN), PAGE_DOWN, PAGE_DOWN);
    w.hili_button(hili(CLOSE), CLOSE, CLOSE);
    return w.bytes();
}

using pinyin_dictionary::Entry;
using pinyin_dictionary::dictionary;

// The fixture's syllables: "ni" has nine characters (two pages), "a" a pair that is no
// character, and "e", last in the file, a count running past the file's end.
inline std::string fixture_dictionary() {
    return dictionary({{"zhong", "中种重"},
                       {"ni", "你尼泥逆拟腻妮倪匿"},
                       {"a", std::string("啊") + std::string("\x00\x41", 2) + "阿"},
                       {"e", "饿额", 5000}});
}
}  // namespace pinyin_fixture
