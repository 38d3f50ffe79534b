// The touch-screen USB media pages' packs in "karpo/lang_<n>/": the video page
// ("vga_usb_video.pcx"), the audio page ("vga_usb_audio.pcx") with its TV picture
// ("vga_usb_audio_tv_bg.pcx") and the picture page ("vga_usb_pic.pcx").
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"
#include "tools/skin3d_usb_media_layout.h"

namespace skin {
namespace {
// Generates the packs of the three media pages and the TV music picture from the rectangles in
// skin3d_usb_media_layout.h. Each function writes its rectangles first and then the pictures, in a
// fixed order that is the only link between the two. The video and audio pages share player_icons
// and bars, so a change to either function alters both packs, while page_face gives all three
// pages one background.
const std::vector<Target> kKarpo = {{"karpo/lang_0/", 0}, {"karpo/lang_1/", 1}, {"karpo/lang_2/", 2}};

// Both VIDEO_ICONS and AUDIO_ICONS follow this order. Entry 2 is used apart from the others,
// together with kPause.
Words kPlayerIcons[7] = {{"上一首", "上一首", "Previous", ""}, {"快退", "快退", "Rewind", ""},
                         {"播放", "播放", "Play", ""},         {"快进", "快進", "Forward", ""},
                         {"下一首", "下一首", "Next", ""},     {"返回列表", "返回列表", "Back to list", ""},
                         {"关闭", "關閉", "Close", ""}};
Words kPause = {"暂停", "暫停", "Pause", ""};
Words kPicIcons[4] = {{"上一张", "上一張", "Previous", ""},
                      {"下一张", "下一張", "Next", ""},
                      {"返回列表", "返回列表", "Back to list", ""},
                      {"关闭", "關閉", "Close", ""}};
Words kVideoTitle = {"U盘视频", "U盤視頻", "USB video", ""};
Words kAudioTitle = {"U盘音乐", "U盤音樂", "USB music", ""};
Words kTvMusic = {"U盘音乐播放中", "U盤音樂播放中", "Playing music from USB", ""};

void put(Gen& g, const Canvas& c) {
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

void line(Gen& g, const int r[4]) { g.w.line({r[0], r[1], r[2], r[3]}); }

// Only the width and height of the rectangle are used: the canvas starts at (0, 0) wherever the
// page lies on the screen.
Canvas page_face(const int page[4]) {
    Canvas c(page[2], page[3]);
    c.rounded(0, 0, page[2], page[3], 22, 0xFF142030);
    c.frame(4, 4, page[2] - 8, page[3] - 8, 2, 0xFF60A0E0);
    return c;
}

// The bar: a dark track, the filled part in blue, a round knob.
void bars(Gen& g, const int r[3][4]) {
    Canvas track(r[0][2], r[0][3]);
    // A radius of half the height makes the ends round: a bar 20 high gets a radius of 10.
    track.rounded(0, 0, r[0][2], r[0][3], r[0][3] / 2, 0xFF38485C);
    put(g, track);
    Canvas fill(r[1][2], r[1][3]);
    fill.rounded(0, 0, r[1][2], r[1][3], r[1][3] / 2, 0xFF3C8CE0);
    put(g, fill);
    Canvas knob(r[2][2], r[2][3]);
    // One pixel less than half the height: 20 / 2 - 1 = 9 gives a disc 19 pixels across that stays
    // inside the 20-pixel picture.
    knob.disc(r[2][2] / 2, r[2][3] / 2, r[2][3] / 2 - 1, 0xFFFFFFFF);
    put(g, knob);
}

// Icons 0 to 6 in two looks (icon 2 has its own four), then play/pause: normal and second
// while paused ("Play"), normal and second while playing ("Pause").
void player_icons(Gen& g, const int icons[7][4]) {
    for (int i = 0; i < 7; i++) {
        // Play/pause is held back to the end, so the pictures do not follow the rectangle order
        // past this point. With the page as picture 0, icon 3 starts at 5 and not at 7, and the
        // four play/pause looks are 13 to 16.
        if (i == 2) continue;
        g.pic(icons[i], g.t(kPlayerIcons[i]), i).pic(icons[i], g.t(kPlayerIcons[i]), i, true);
    }
    for (Words* words : {&kPlayerIcons[2], &kPause}) g.pic(icons[2], g.t(*words), 2).pic(icons[2], g.t(*words), 2, true);
}

// Writes 13 rectangles and 20 pictures: the page, 16 icon looks and 3 bar parts.
void video_pack(Gen& g) {
    using namespace usb_media;
    line(g, VIDEO_PAGE);
    for (const auto& r : VIDEO_ICONS) line(g, r);
    line(g, VIDEO_WINDOW);
    line(g, VIDEO_TITLE);
    for (const auto& r : VIDEO_BARS) line(g, r);
    Canvas page = page_face(VIDEO_PAGE);
    // Black reaches 2 pixels beyond the window on each side, which leaves a thin border round a
    // picture that fills it.
    page.fill(VIDEO_WINDOW[0] - 2, VIDEO_WINDOW[1] - 2, VIDEO_WINDOW[2] + 4, VIDEO_WINDOW[3] + 4, 0xFF000000);
    page.caption(g.font, g.t(kVideoTitle), 700, 230, 280, 40, 28, 0xFFA0C0E0);
    put(g, page);
    player_icons(g, VIDEO_ICONS);
    bars(g, VIDEO_BARS);
}

void audio_pack(Gen& g) {
    using namespace usb_media;
    line(g, AUDIO_PAGE);
    for (const auto& r : AUDIO_ICONS) line(g, r);
    line(g, AUDIO_TITLE);
    for (const auto& r : AUDIO_BARS) line(g, r);
    Canvas page = page_face(AUDIO_PAGE);
    page.caption(g.font, g.t(kAudioTitle), 30, 400, 740, 44, 28, 0xFFA0C0E0);
    put(g, page);
    player_icons(g, AUDIO_ICONS);
    bars(g, AUDIO_BARS);
}

// A pack of one rectangle and one picture.
void audio_tv_pack(Gen& g) {
    using namespace usb_media;
    line(g, AUDIO_TV);
    Canvas tv(AUDIO_TV[2], AUDIO_TV[3]);
    tv.vertical_gradient(0xFF102848, 0xFF3A1850);
    // Five discs from x = 60 to 300, centred on the width of 360; the odd ones stand 20 pixels
    // higher.
    for (int i = 0; i < 5; i++) tv.disc(60 + 60 * i, 170 - 20 * (i % 2), 12, kTints[i]);
    tv.caption(g.font, g.t(kTvMusic), 10, 40, AUDIO_TV[2] - 20, 60, 26, 0xFFFFFFFF);
    put(g, tv);
}

// Seven rectangles, then the page and four icons in two looks. The icons have no play/pause case,
// so their pictures keep the rectangle order.
void pic_pack(Gen& g) {
    using namespace usb_media;
    line(g, PIC_PAGE);
    for (const auto& r : PIC_ICONS) line(g, r);
    line(g, PIC_VIEW);
    line(g, PIC_TITLE);
    Canvas page = page_face(PIC_PAGE);
    page.fill(PIC_VIEW[0], PIC_VIEW[1], PIC_VIEW[2], PIC_VIEW[3], 0xFF0A1018);
    put(g, page);
    for (int i = 0; i < 4; i++) g.pic(PIC_ICONS[i], g.t(kPicIcons[i]), i).pic(PIC_ICONS[i], g.t(kPicIcons[i]), i, true);
}
}  // namespace

void usb_media_pages(const Font& font, const std::string& root) {
    emit(font, root, kKarpo, "vga_usb_video.pcx", video_pack);
    emit(font, root, kKarpo, "vga_usb_audio.pcx", audio_pack);
    emit(font, root, kKarpo, "vga_usb_audio_tv_bg.pcx", audio_tv_pack);
    emit(font, root, kKarpo, "vga_usb_pic.pcx", pic_pack);
}
}  // namespace skin
