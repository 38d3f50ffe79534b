// The advertisement gallery's and the blessing page's pictures: the four category icons, the
// gallery's buttons and frame, a few JPEG items per category and one goods-category video per
// container family (both made with the ffmpeg tool), and the blessing page with its buttons.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"

namespace skin {
namespace {
struct AdvDir {
    std::string dir;  // under vexo
    int lang;
};
const std::vector<AdvDir> kAdvDirs = {{"img3/adv", 0}, {"img3_english/adv", 2}, {"img3_german/adv", 3}};
const std::vector<Target> kHwMsg = {{"img_new/hw_msg/", 0}, {"img3/cht/hw_msg/", 1}, {"img3/english/hw_msg/", 2}};

Words kCategories[4] = {{"优惠活动", "優惠活動", "Promotion", "Aktionen"},
                        {"会员信息", "會員信息", "Member", "Mitglieder"},
                        {"公司信息", "公司信息", "Company", "Firma"},
                        {"商品资讯", "商品資訊", "Commodity", "Waren"}};

std::string raw_of(const Canvas& c) {
    std::string bytes;
    c.append_raw(&bytes);
    return bytes;
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A picture written as a JPEG file by ffmpeg from its raw pixels (the words are B, G, R, A
// in memory, ffmpeg's "bgra").
void write_jpeg(const Canvas& c, const std::string& path) {
    write_file(path + ".raw", raw_of(c));
    run("ffmpeg -hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt bgra -s " + std::to_string(c.width()) +
        "x" + std::to_string(c.height()) + " -i '" + path + ".raw' -frames:v 1 -q:v 4 '" + path + "'");
    std::remove((path + ".raw").c_str());
}

Canvas advert(const Font& f, int w, int h, Argb tint, const std::string& title, const std::string& line) {
    Canvas c(w, h);
    c.vertical_gradient(tint, 0xFF101018);
    c.frame(8, 8, w - 16, h - 16, 4, 0xFFFFFFFF);
    c.caption(f, title, 0, h / 4, w, h / 4, h / 6, 0xFFFFFFFF);
    c.caption(f, line, 0, h / 2, w, h / 4, h / 10, 0xFFE0E0A0);
    return c;
}

// One clip of each container family the gallery tries ("mpg", "vob", "dat" share one).
const std::vector<std::pair<std::string, std::string>> kVideos = {
    {"2.mpg", "-c:v mpeg1video -b:v 200k -f mpeg"}, {"3.avi", "-c:v mpeg4 -b:v 200k -f avi"},
    {"4.wmv", "-c:v wmv2 -b:v 200k -f asf"},        {"5.mp4", "-c:v mpeg4 -b:v 200k -f mp4"},
    {"6.mkv", "-c:v mpeg4 -b:v 200k -f matroska"},  {"7.ts", "-c:v mpeg2video -b:v 200k -f mpegts"},
};

void videos(const std::string& dir) {
    for (const auto& [name, codec] : kVideos)
        run("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i 'testsrc2=s=320x180:r=25:d=2' -an " + codec +
            " '" + dir + "/" + name + "'");
}

void copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    write_file(to, bytes.str());
}

void gallery(const Font& f, const std::string& root) {
    std::string first_videos;
    for (const AdvDir& d : kAdvDirs) {
        if (!language_wanted(d.lang)) continue;
        const std::string dir = root + "/" + d.dir;
        for (int i = 0; i < 4; i++)
            for (int state = 0; state < 2; state++) {
                Canvas c(122, 185);
                const Argb face = kTints[i] | (state ? 0x00404040 : 0);
                c.rounded(0, 0, 122, 185, 14, 0xFF181818);
                c.rounded(3, 3, 116, 179, 12, face);
                c.disc(61, 62, 40, 0x60FFFFFF);
                c.caption(f, std::to_string(i + 1), 21, 22, 80, 80, 56, 0xFFFFFFFF);
                c.caption(f, kCategories[i][d.lang], 4, 130, 114, 50, 24, 0xFFFFFFFF);
                write_file(dir + "/" + std::to_string(i) + "_" + std::to_string(state) + ".raw", raw_of(c));
            }
        const char* const kButtons[4] = {"prev", "next", "pause", "auto"};
        const char* const kLabels[4] = {"<", ">", "||", "Auto"};
        for (int b = 0; b < 4; b++)
            for (int state = 0; state < 2; state++) {
                Gen one{f, root, d.lang, {}};
                one.pic(b < 2 ? 46 : 88, b < 2 ? 40 : 53, kLabels[b], 4, state == 1);
                write_file(dir + "/" + kButtons[b] + "_" + std::to_string(state) + ".raw", one.w.bytes());
            }
        Canvas frame(1024, 576);
        frame.rounded(0, 0, 1024, 576, 30, 0xE0101828);
        frame.frame(10, 10, 1004, 556, 4, 0xFFE0B040);
        frame.caption(f, "ADV", 0, 559, 1024, 16, 14, 0xFFE0B040);  // under the largest picture
        write_file(dir + "/adv_bg.raw", raw_of(frame));

        const char* const kLine[4] = {"图片", "圖片", "Picture", "Bild"};
        struct Item {
            int category, number, w, h;
        } const items[] = {{1, 1, 800, 450}, {1, 2, 640, 480}, {1, 3, 800, 450}, {2, 1, 800, 450},
                           {2, 3, 800, 450}, {3, 1, 1280, 720}, {4, 1, 800, 450}};
        for (const Item& it : items)
            write_jpeg(advert(f, it.w, it.h, kTints[it.category - 1], kCategories[it.category - 1][d.lang],
                              std::string(kLine[d.lang]) + " " + std::to_string(it.number)),
                       dir + "/" + std::to_string(it.category) + "/" + std::to_string(it.number) + ".jpg");
        if (first_videos.empty()) {
            first_videos = dir + "/4";
            videos(first_videos);
        } else {
            for (const auto& v : kVideos) copy_file(first_videos + "/" + v.first, dir + "/4/" + v.first);
        }
    }
}

// What the cloud sends as an advertisement package, unpacked, for the tests to pack and offer
// through the emulated cloud: three captioned 1280 x 720 raw pictures "adv_pic0"-"adv_pic2"
// (the first is the boot picture once installed) and five short clips "adv_video0"-"adv_video4"
// without their suffix, each of its own colour.
void cloud_package(const Font& f, const std::string& root) {
    const std::string dir = root + "/cloud_ad";
    const Argb tints[3] = {0xFF1565C0, 0xFF2E7D32, 0xFFC62828};
    const char* const titles[3] = {"Karaoke Night", "Member Week", "New Songs"};
    for (int i = 0; i < 3; i++)
        write_file(dir + "/adv_pic" + std::to_string(i),
                   raw_of(advert(f, 1280, 720, tints[i], titles[i], "Advertisement " + std::to_string(i + 1))));
    const char* const colours[5] = {"0x1565C0", "0x2E7D32", "0xC62828", "0xF9A825", "0x6A1B9A"};
    for (int i = 0; i < 5; i++)
        run("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i 'color=c=" + std::string(colours[i]) +
            ":s=320x180:r=25:d=1' -an -c:v mpeg4 -b:v 100k -f avi '" + dir + "/adv_video" + std::to_string(i) + "'");
}

// The page (658 x 521) with its pad, text line and candidate boxes drawn where the page puts
// them, and its nine buttons in two states.
void blessing(const Font& f, const std::string& root) {
    Words title = {"手写祝福", "手寫祝福", "Handwritten wishes", ""};
    Words labels[9] = {{"空格", "空格", "Space", ""},  {"删除", "刪除", "Delete", ""}, {"清除", "清除", "Clear", ""},
                       {"发送", "發送", "Send", ""},   {"<", "<", "<", ""},          {">", ">", ">", ""},
                       {"-", "-", "-", ""},           {"+", "+", "+", ""},          {"X", "X", "X", ""}};
    const int sizes[9][2] = {{105, 43}, {105, 43}, {105, 43}, {97, 45}, {57, 43}, {57, 43}, {44, 40}, {44, 40}, {56, 58}};
    for (const Target& t : kHwMsg) {
        Canvas c(658, 521);
        c.rounded(0, 0, 658, 521, 24, 0xF0182840);
        c.frame(6, 6, 646, 509, 3, 0xFFE0B040);
        c.caption(f, title[t.lang], 20, 20, 400, 50, 30, 0xFFE0B040);
        c.fill(75, 112, 455, 32, 0xFF0C1420);                       // the text line
        for (int x : {121, 179, 240, 299, 358}) c.fill(x, 216, 32, 32, 0xFF30445C);  // candidates
        c.fill(55, 260, 400, 217, 0xFFF8F8F8);                      // the pad
        c.frame(55, 260, 400, 217, 2, 0xFF607080);
        write_file(root + "/" + t.dir + "bg.raw", raw_of(c));
        for (int b = 0; b < 9; b++)
            for (int state = 0; state < 2; state++) {
                Gen g{f, root, t.lang, {}};
                g.pic(sizes[b][0], sizes[b][1], labels[b][t.lang], b == 3 ? 2 : 0, state == 1);
                write_file(root + "/" + t.dir + std::to_string(b) + "_" + std::to_string(state) + ".raw", g.w.bytes());
            }
    }
}
}  // namespace

void adverts(const Font& f, const std::string& root) {
    gallery(f, root);
    blessing(f, root);
    cloud_package(f, root);
}
}  // namespace skin
