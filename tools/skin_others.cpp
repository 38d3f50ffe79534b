// The Others pop-up's icons: each level's file holds its icons in item order, then the same
// icons lit, as raw pictures of the level's icon size back to back.
#include "tools/skin_others.h"

#include <algorithm>
#include <vector>

namespace skin {
namespace {
struct Caption {
    const char* text[3];
};
struct LevelIcons {
    int w, h;
    Argb face;
    std::vector<Caption> icons;
};

const LevelIcons kLevels[6] = {
    {121, 133, 0xFF3949AB,
     {{{"服务", "服務", "Service"}}, {{"气氛", "氣氛", "Atmos."}}, {{"场景", "場景", "Scene"}},
      {{"调音", "調音", "Tuning"}}, {{"灯光", "燈光", "Lights"}}}},
    {103, 133, 0xFF00897B,
     {{{"呼叫", "呼叫", "Call"}}, {{"酒水", "酒水", "Drinks"}}, {{"点餐", "點餐", "Food"}},
      {{"结账", "結賬", "Bill"}}, {{"换肤", "換膚", "Skin"}}}},
    {103, 133, 0xFFEF6C00, {{{"喝彩", "喝彩", "Applaud"}}, {{"倒彩", "倒彩", "Boos"}}, {{"欢呼", "歡呼", "Cheer"}}}},
    {103, 133, 0xFF6D4C41,
     {{{"会议", "會議", "Meeting"}}, {{"车站", "車站", "Station"}}, {{"马路", "馬路", "Road"}},
      {{"餐厅", "餐廳", "Restaurant"}}, {{"工地", "工地", "Site"}}}},
    {103, 133, 0xFF5E35B1,
     {{{"音量+", "音量+", "AMP+"}}, {{"音量-", "音量-", "AMP-"}}, {{"MIC+", "MIC+", "MIC+"}},
      {{"MIC-", "MIC-", "MIC-"}}, {{"降调", "降調", "KEY-"}}, {{"原调", "原調", "Org."}}, {{"升调", "升調", "KEY+"}}}},
    {103, 133, 0xFFC0CA33,
     {{{"动感", "動感", "Effect"}}, {{"柔和", "柔和", "Soft"}}, {{"明亮", "明亮", "Light"}},
      {{"标准", "標準", "Common"}}, {{"自动", "自動", "Auto"}}}},
};

Argb lighter(Argb c) {
    Argb out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const int v = (int)(c >> shift & 0xFF);
        out |= (Argb)std::min(255, v + (255 - v) / 2) << shift;
    }
    return out;
}

// A round badge with its caption; the lit one is brighter with a yellow rim.
Canvas icon(const Font& font, const LevelIcons& l, const char* text, bool lit) {
    Canvas c(l.w, l.h);
    const int d = std::min(l.w, l.h) - 8;
    c.rounded((l.w - d) / 2, 4, d, d, d / 4, lit ? 0xFFFFEB3B : 0xFF202020);
    c.rounded((l.w - d) / 2 + 4, 8, d - 8, d - 8, d / 4, lit ? lighter(l.face) : l.face);
    c.caption(font, text, (l.w - d) / 2 + 6, 10, d - 12, d - 12, 26, lit ? 0xFF202020 : 0xFFFFFFFF);
    return c;
}
}  // namespace

void others_icon_files(const Font& font, const std::string& dir, int lang) {
    for (int level = 1; level <= 6; level++) {
        const LevelIcons& l = kLevels[level - 1];
        std::string bytes;
        for (bool lit : {false, true})
            for (const Caption& cap : l.icons) icon(font, l, cap.text[lang], lit).append_raw(&bytes);
        write_file(dir + "data/others" + std::to_string(level) + ".dat", bytes);
    }
}
}  // namespace skin
