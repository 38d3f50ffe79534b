// The sound and scene panels' pictures: the two sound screens ("sound_base0.pcx" karaoke,
// "sound_base1.pcx" amplifier) with their layouts, the highlights and level fill
// ("sound_icon.pcx"), the scene panel with its fifteen icons in two states, and the TV
// pictures of the three effect clips. Layout x are written 266 right of the screen's, as the
// machine's files hold them.
#include <array>
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"

namespace skin {
namespace {
using Box = std::array<int, 4>;  // x, y, w, h in the panel

// SOUND_X and SOUND_Y are the panel's corner; the boxes below are measured from that corner, so
// the same Box serves both for drawing on the canvas and for the layout line, where line() adds
// the offsets.
constexpr int SOUND_X = 298, SOUND_Y = 120, SOUND_W = 684, SOUND_H = 455, FILE_SHIFT = 266;
// No target here has language 3, which is why the fourth column of the sound captions can stay
// empty. A German target added to this list would draw blank captions.
const std::vector<Target> kSound = {{"img_new/cht/", 1}, {"img_new/english/", 2}, {"img_new/", 0}};

// The order is the column order on the karaoke screen and also the numbering behind its control
// codes. The first three are the live columns in column_button(), so moving an entry changes its
// face, its code and its place.
Words kSlots[9] = {{"音乐", "音樂", "Music", ""},   {"高音", "高音", "Treble", ""},  {"低音", "低音", "Bass", ""},
                   {"麦克风", "麥克風", "Mic", ""}, {"麦高音", "麥高音", "M.Treb", ""}, {"麦低音", "麥低音", "M.Bass", ""},
                   {"回声", "回聲", "Echo", ""},    {"延时", "延時", "Delay", ""},   {"重复", "重複", "Repeat", ""}};
Words kKeyUp = {"升调", "升調", "Key+", ""}, kKeyDn = {"降调", "降調", "Key-", ""}, kKeyOrg = {"原调", "原調", "Org.", ""};
Words kReset = {"复位", "復位", "Reset", ""}, kToAmp = {"功放", "功放", "Amp", ""}, kToKtv = {"K歌", "K歌", "Karaoke", ""};

// Nine columns at a pitch of 72: slot 0 starts at 18 and slot 8 at 594, whose 68 wide value box
// ends at 658, inside the 684 wide panel.
int column_x(int slot) { return 18 + slot * 72; }
// Down a column the boxes follow one another without overlap: up button 118 to 158, value 162 to
// 188, bar 192 to 352, down button 356 to 392. The button and bar sizes must equal their entries
// in sound_icons().
Box up_box(int x) { return {x, 118, 60, 40}; }
Box down_box(int x) { return {x, 356, 60, 36}; }
Box bar_box(int x) { return {x + 20, 192, 20, 160}; }
Box value_box(int x) { return {x - 4, 162, 68, 26}; }
const Box CLOSE = {640, 8, 36, 36};

// Writes one layout line, shifted from panel to file coordinates: up_box(18) at (18, 118) becomes
// 582, 238. The optional fifth number is the control's highlight, counted from 0 in the size list
// of sound_icons(); bars and value boxes leave it out.
void line(Gen& g, const Box& b, int picture = -1) {
    if (picture < 0)
        g.w.line({b[0] + SOUND_X + FILE_SHIFT, b[1] + SOUND_Y, b[2], b[3]});
    else
        g.w.line({b[0] + SOUND_X + FILE_SHIFT, b[1] + SOUND_Y, b[2], b[3], picture});
}

// The first rounded box stays visible as a two-pixel border around the face. The text size is six
// tenths of the height in whole numbers, so a 44 high button gets 26.
void button(Canvas& c, const Font& f, const Box& b, const std::string& text, Argb face, Argb ink = 0xFFFFFFFF) {
    c.rounded(b[0], b[1], b[2], b[3], 8, 0xFF101820);
    c.rounded(b[0] + 2, b[1] + 2, b[2] - 4, b[3] - 4, 7, face);
    c.caption(f, text, b[0], b[1], b[2], b[3], b[3] * 6 / 10, ink);
}

// The microphone and echo columns' buttons take no touch (the panel tests only the music,
// treble and bass ones): they are drawn greyed, as buttons that do nothing.
constexpr Argb kInactiveFace = 0xFF3A4048, kInactiveInk = 0xFF7A828A;
void column_button(Canvas& c, const Font& f, const Box& b, const char* text, int slot) {
    if (slot < 3)
        button(c, f, b, text, kTints[0]);
    else
        button(c, f, b, text, kInactiveFace, kInactiveInk);
}

// The close button is drawn here for both screens, but each screen must still write the layout
// line for CLOSE at its own place in the control order.
Canvas panel_base(const Font& f, const std::string& title) {
    Canvas c(SOUND_W, SOUND_H);
    c.rounded(0, 0, SOUND_W, SOUND_H, 20, 0xFF182840);
    c.frame(4, 4, SOUND_W - 8, SOUND_H - 8, 2, 0xFFE0B040);
    c.caption(f, title, 20, 14, 300, 36, 28, 0xFFE0B040);
    c.fill(350, 60, 300, 24, 0xFF0C1420);  // the message line
    button(c, f, CLOSE, "X", 0xFFB03030);
    return c;
}

// The frame lies one pixel outside the box, so a level fill of the box's full 20 x 160 does not
// cover it.
void bar_trough(Canvas& c, const Box& b) {
    c.fill(b[0], b[1], b[2], b[3], 0xFF05080C);
    c.frame(b[0] - 1, b[1] - 1, b[2] + 2, b[3] + 2, 1, 0xFF607080);
}

// The pack holds 24 control lines, nine bar lines, nine value lines and then the base picture.
// Drawing order does not matter, but the order of the lines does, since a control's code is its
// place among them.
void karaoke(Gen& g) {
    Canvas c = panel_base(g.font, g.lang == 2 ? "Karaoke sound" : g.lang == 1 ? "K歌音效" : "K歌音效");
    const Box keys[3] = {{20, 402, 96, 44}, {124, 402, 96, 44}, {228, 402, 96, 44}};
    const Box reset = {440, 402, 110, 44}, to_amp = {560, 402, 110, 44};
    for (int slot = 0; slot < 9; slot++) {
        const int x = column_x(slot);
        c.caption(g.font, g.t(kSlots[slot]), x - 6, 90, 72, 24, 18, 0xFFD0E0F0);
        column_button(c, g.font, up_box(x), "+", slot);
        column_button(c, g.font, down_box(x), "-", slot);
        const Box v = value_box(x);
        c.fill(v[0], v[1], v[2], v[3], 0xFF0C1420);
        bar_trough(c, bar_box(x));
    }
    button(c, g.font, keys[0], g.t(kKeyUp), kTints[1]);
    button(c, g.font, keys[1], g.t(kKeyDn), kTints[1]);
    button(c, g.font, keys[2], g.t(kKeyOrg), kTints[1]);
    button(c, g.font, reset, g.t(kReset), kTints[3]);
    button(c, g.font, to_amp, g.t(kToAmp), kTints[4]);
    // Controls 0..23: the up and down pairs of the nine values with the key buttons at 6..8.
    for (int code = 0; code <= 23; code++) {
        // The three key buttons interrupt the up and down pairs, so the pairs after them start
        // again from code 9.
        if (code >= 6 && code <= 8) {
            line(g, keys[code - 6], 2);
        } else if (code <= 20) {
            // Codes 0 to 5 cover slots 0 to 2 with up on the even code; codes 9 to 20 cover slots
            // 3 to 8 with up on the odd one. Code 3 is slot 1 down; code 12 gives 3 + 3 / 2 = 4
            // and is even, so slot 4 down.
            const int slot = code <= 5 ? code / 2 : 3 + (code - 9) / 2;
            const bool up = code <= 5 ? code % 2 == 0 : code % 2 == 1;
            line(g, up ? up_box(column_x(slot)) : down_box(column_x(slot)), up ? 0 : 1);
        } else {
            // The last three codes are 21 close, 22 the switch to the amplifier screen and 23
            // reset. The latter two share highlight 3 because both are 110 x 44.
            line(g, code == 21 ? CLOSE : code == 22 ? to_amp : reset, code == 21 ? 4 : 3);
        }
    }
    for (int slot = 0; slot < 9; slot++) line(g, bar_box(column_x(slot)));
    for (int slot = 0; slot < 9; slot++) line(g, value_box(column_x(slot)));
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

// Controls are gathered in a list while the buttons are drawn and written out afterwards, so the
// order of the push_back calls is the order in the file: 18 control lines, two bars, four empty
// boxes, then the picture.
void amplifier(Gen& g) {
    Canvas c = panel_base(g.font, g.lang == 2 ? "Amplifier" : "功放控制");
    Words grid[8] = {{"回声+", "回聲+", "Echo+", ""},   {"回声-", "回聲-", "Echo-", ""},   {"延时+", "延時+", "Delay+", ""},
                     {"延时-", "延時-", "Delay-", ""},  {"高音+", "高音+", "Treb+", ""},   {"高音-", "高音-", "Treb-", ""},
                     {"低音+", "低音+", "Bass+", ""},   {"低音-", "低音-", "Bass-", ""}};
    Words cols[2] = {{"功放", "功放", "AMP", ""}, {"话筒", "話筒", "MIC", ""}};
    std::vector<std::pair<Box, int>> controls;
    for (int k = 0; k < 2; k++) {
        const int x = 40 + 100 * k;
        c.caption(g.font, g.t(cols[k]), x - 10, 90, 80, 24, 20, 0xFFD0E0F0);
        button(c, g.font, up_box(x), "+", kTints[2]);
        button(c, g.font, down_box(x), "-", kTints[2]);
        bar_trough(c, bar_box(x));
    }
    controls.push_back({up_box(40), 0});
    controls.push_back({down_box(40), 1});
    controls.push_back({up_box(140), 0});
    controls.push_back({down_box(140), 1});
    for (int k = 0; k < 8; k++) {
        // Two rows of four: k = 5 lands at x 250 + 104 = 354, y 150 + 70 = 220. The last column
        // ends at 658, still inside the panel.
        const Box b = {250 + (k % 4) * 104, 150 + (k / 4) * 70, 96, 50};
        button(c, g.font, b, g.t(grid[k]), kTints[5]);
        controls.push_back({b, 5});
    }
    const Box keys[3] = {{20, 402, 96, 44}, {124, 402, 96, 44}, {228, 402, 96, 44}};
    Words* captions[3] = {&kKeyUp, &kKeyDn, &kKeyOrg};
    for (int k = 0; k < 3; k++) {
        button(c, g.font, keys[k], g.t(*captions[k]), kTints[1]);
        controls.push_back({keys[k], 2});
    }
    const Box to_ktv = {560, 402, 110, 44};
    button(c, g.font, to_ktv, g.t(kToKtv), kTints[4]);
    controls.push_back({CLOSE, 4});
    controls.push_back({to_ktv, 3});
    // An entry of no size that keeps the place of an eighteenth control. line() still adds the
    // offsets, so it is written as 564, 120, 0, 0, 127.
    controls.push_back({{0, 0, 0, 0}, 127});
    for (const auto& [b, picture] : controls) line(g, b, picture);
    line(g, bar_box(40));
    line(g, bar_box(140));
    for (int i = 0; i < 4; i++) line(g, {0, 0, 0, 0});
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

// Highlights of the buttons' shapes, three spares, and the bars' fill (red at the top).
void sound_icons(Gen& g) {
    // The index in this list is the highlight number that karaoke() and amplifier() pass to
    // line(). A button whose size changes there needs the same change here, or its highlight no
    // longer fits.
    const int sizes[10][2] = {{60, 40}, {60, 36}, {96, 44}, {110, 44}, {36, 36},
                              {96, 50}, {10, 10}, {10, 10}, {10, 10}, {20, 160}};
    for (const auto& s : sizes) g.w.line({0, 0, s[0], s[1]});
    for (int i = 0; i < 9; i++) {
        Canvas c(sizes[i][0], sizes[i][1]);
        c.rounded(0, 0, sizes[i][0], sizes[i][1], 8, 0x90FFF0A0);
        c.frame(0, 0, sizes[i][0], sizes[i][1], 3, 0xFFFFD040);
        std::string bytes;
        c.append_raw(&bytes);
        g.w.raw(bytes);
    }
    Canvas fill(20, 160);
    // Red falls from 255 to 96 and green rises from 60 to 219 over the 160 rows. Both stay within
    // a byte, so no channel spills into the next. Two columns on each side are left unpainted.
    for (int y = 0; y < 160; y++) fill.fill(2, y, 16, 1, 0xFF000000u | (uint32_t)(255 - y) << 16 | (uint32_t)(60 + y) << 8 | 40u);
    std::string bytes;
    fill.append_raw(&bytes);
    g.w.raw(bytes);
}

// ---- the scene panel ----
constexpr int SCENE_X = 346, SCENE_Y = 140, SCENE_W = 587, SCENE_H = 420;
const int kIcons[16][2] = {{0, 0},     {391, 202}, {484, 202}, {577, 202}, {391, 328}, {484, 328},
                           {577, 328}, {391, 424}, {484, 424}, {577, 424}, {703, 202}, {800, 202},
                           {703, 313}, {800, 313}, {703, 424}, {800, 424}};
// Columns: simplified, traditional, English.
const char* const kScene[15][3] = {
    {"喝彩", "喝彩", "Applaud"},         {"倒彩", "倒彩", "Boos"},           {"欢呼", "歡呼", "Cheer"},
    {"动感", "動感", "Effect"},          {"柔和", "柔和", "Soft"},           {"明亮", "明亮", "Light"},
    {"标准", "標準", "Common"},          {"自动", "自動", "Auto"},           {"关闭灯光", "關閉燈光", "Light off"},
    {"会议", "會議", "Meeting"},         {"车站", "車站", "Station"},        {"工地", "工地", "Site"},
    {"餐厅", "餐廳", "Restaurant"},      {"马路", "馬路", "Road"},           {"退出情景", "退出情景", "Esc Scene"}};
const char* const kSceneTitle[3] = {"情景模式", "情景模式", "Scene"};

// lang: the column of the captions (0 simplified, 1 traditional, 2 English).
void scene_pack(const Font& f, const std::string& path, int lang) {
    // Unlike the sound packs this one has no layout lines: the file is the panel picture followed
    // directly by the icons. The caption tables have three columns, so lang must be 0 to 2.
    Canvas c(SCENE_W, SCENE_H);
    c.rounded(0, 0, SCENE_W, SCENE_H, 20, 0xFF283018);
    c.frame(4, 4, SCENE_W - 8, SCENE_H - 8, 2, 0xFF80D060);
    c.caption(f, kSceneTitle[lang], 100, 15, 300, 24, 22, 0xFF80D060);
    c.fill(349, 60, 2, 330, 0xFF80D060);
    c.rounded(SCENE_W - 30, 0, 30, 30, 6, 0xFFB03030);
    c.caption(f, "X", SCENE_W - 30, 0, 30, 30, 20, 0xFFFFFFFF);
    std::string bytes;
    c.append_raw(&bytes);
    // All fifteen normal icons come first, then all fifteen highlighted ones. Counting the panel
    // as picture 0, icon n is picture n + 15 * hili, so highlighted icon 3 is picture 18.
    for (int hili = 0; hili < 2; hili++)
        for (int n = 1; n <= 15; n++) {
            // The colour groups follow the order of kScene: 1 to 3 crowd sounds, 4 to 9 lighting,
            // 10 to 14 places, 15 the way out.
            const int tint = n <= 3 ? 1 : n <= 9 ? 4 : n <= 14 ? 2 : 0;
            // The icons stand closer than their width: each face keeps a see-through margin.
            Argb face = kTints[tint];
            // Halves each channel and lifts it by 0x7F. The mask clears each channel's low bit so
            // the shift cannot leak into its neighbour, and the sum is at most 0xFE, so nothing
            // carries: B0552F becomes D7A996.
            if (hili == 1) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
            Canvas icon(108, 94);
            icon.rounded(9, 4, 90, 86, 12, 0xFF181818);
            icon.rounded(11, 6, 86, 82, 11, face);
            icon.caption(f, kScene[n - 1][lang], 11, 6, 86, 82, 20, 0xFFFFFFFF);
            icon.append_raw(&bytes);
        }
    write_file(path, bytes);
}

// One set serves all languages, so each caption carries both the Chinese and the English word. The
// disc of radius 108 leaves two pixels to the edge of the 220 square.
void effect_pictures(const Font& f, const std::string& root) {
    const char* names[3] = {"hecai", "daocai", "huanhu"};
    const char* words[3] = {"喝彩 Applaud", "倒彩 Boos", "欢呼 Cheer"};
    for (int i = 0; i < 3; i++) {
        Canvas c(220, 220);
        c.disc(110, 110, 108, kTints[i + 1]);
        c.caption(f, words[i], 10, 90, 200, 40, 30, 0xFFFFFFFF);
        c.write_raw(root + "/img_new/changjing_tv/" + names[i] + ".pcx");
    }
}
}  // namespace

void panels(const Font& f, const std::string& root) {
    emit(f, root, kSound, "sound_base0.pcx", karaoke);
    emit(f, root, kSound, "sound_base1.pcx", amplifier);
    // The highlights go to the same targets as the two layouts, whose picture numbers refer to
    // them.
    emit(f, root, kSound, "sound_icon.pcx", sound_icons);
    // The scene packs are written directly rather than through emit(), so language_wanted() does
    // not filter them. The German directory gets the English captions, as kScene has no German
    // column.
    scene_pack(f, root + "/img_new/newchangjing_icon.pcx", 0);
    scene_pack(f, root + "/img3/cht/changjing_icon.pcx", 1);
    scene_pack(f, root + "/img3/english/changjing_icon.pcx", 2);
    scene_pack(f, root + "/img3_german/changjing_icon.pcx", 2);
    effect_pictures(f, root);
}
}  // namespace skin
