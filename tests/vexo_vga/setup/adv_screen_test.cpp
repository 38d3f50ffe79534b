// The advertisement screen: the slide show's rhythm, pictures that are short, the videos on the
// preview chain with the background video stopped and started again, and the ways out.
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/log/vexo_debug.h"
#include "playback/preview_player.h"
#include "tools/skin_guest_layout.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/setup/adv_screen.h"
#include "vexo_vga/setup/cloud_ad_package.h"
#include "vexo_vga/setup/setup_rig.h"

namespace {
namespace gl = guest_layout;
// Picture i is filled with COLOURS[i % 3], so one word read from the middle of the window tells
// which picture is on show. The three values and FRAME all differ, which lets a check tell an
// advertisement picture from the captured background.
constexpr uint32_t COLOURS[3] = {0xFFE53935u, 0xFF43A047u, 0xFF1E88E5u};
constexpr uint32_t FRAME = 0xFF8E24AAu;  // the background video's picture when it is captured

// Fills the surface by its buffer size and not by width and height, so any padding at the row ends
// is written too. If the memory cannot be had it returns without a word, and the surface keeps
// what it held.
void paint(NEXUS_SurfaceHandle s, uint32_t argb) {
    NEXUS_SurfaceMemory m;
    if (NEXUS_Surface_GetMemory(s, &m) != NEXUS_SUCCESS) return;
    for (size_t i = 0; i < m.bufferSize / 4; i++) static_cast<uint32_t*>(m.buffer)[i] = argb;
}

// Answers the preview requests as the player thread does, with the clock in real time: a
// start becomes 3 (the path noted), a stop 0, a capture fills work surface 3 with FRAME.
class PlayerStandIn {
public:
    PlayerStandIn() {
        // The clock is switched before the thread starts and switched back only after the join in
        // the destructor, so the thread never runs under the manual clock.
        plat_clock_set_manual(false);
        thread_ = std::thread([this] {
            while (!stop_) {
                // The request is read once for each round, so both branches below judge the same
                // value. A request that arrives in the middle of a round is taken in the next one.
                const int request = g_vga_preview_flag;
                // A capture is answered ahead of the request read in the same round: 255 asks for
                // it and 1 says the picture is there. The surface is painted before the flag
                // changes, so whoever sees 1 finds FRAME complete.
                if (g_BG_save_flag == 255) {
                    paint(g_tmp_tbuf.surface[3], FRAME);
                    g_BG_save_flag = 1;
                }
                if (request == 1) {
                    {
                        // The path is noted before the flag becomes 3, so a caller that has seen
                        // the answer finds its path in paths(). The inner braces let the lock go
                        // before the flags are written.
                        std::lock_guard<std::mutex> hold(lock_);
                        paths_.push_back(g_play_preview_path);
                    }
                    g_preview_playing = 1;
                    g_vga_preview_flag = 3;
                } else if (request == 2) {
                    g_preview_playing = 0;
                    g_vga_preview_flag = 0;
                    // The count rises just after the stop is answered. It can be relied on once a
                    // later request has been answered too, as in the video test, where the
                    // advertisement's start follows the stop.
                    stops++;
                }
                usleep(200);
            }
        });
    }
    ~PlayerStandIn() {
        // The thread looks at stop_ once for each round and leaves its loop. The join has to come
        // before the members go, because the thread still uses them and destroying a joinable
        // std::thread ends the program.
        stop_ = true;
        thread_.join();
        plat_clock_set_manual(true);
    }
    std::vector<std::string> paths() {
        // Returns a copy made under the lock, so the caller can compare it while the thread goes
        // on adding paths.
        std::lock_guard<std::mutex> hold(lock_);
        return paths_;
    }
    std::atomic<int> stops{0};

private:
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<std::string> paths_;  // guarded by lock_
    std::thread thread_;
};

// Opens the advertisement screen on a rig whose preview, background video and MP3 flags start from
// rest. The tests set those flags themselves to play the part of the rest of the program, and
// TearDown resets the ones that would disturb a later test.
class AdvScreen : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        background_surface.surface = create_common_surface(1280, 720);
        NEXUS_Surface_GetMemory(background_surface.surface, &background_surface.mem);
        // Work surface 3 receives the captured background, so both work surfaces start empty and a
        // picture found there belongs to the running test.
        for (int i : {0, 3}) fill(g_tmp_tbuf.surface[i], 0);
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        g_BG_save_flag = 0;
        g_play_mp3_flag = 0;
        g_preview_playing = 0;
        g_second_decoder_start = 0;
        g_basic_setting.VGA_BG_Video_index = 0;
    }
    void TearDown() override {
        SetupRig::TearDown();
        NEXUS_Surface_Destroy(background_surface.surface);
        // The empty Surface replaces the destroyed one, so no handle or memory pointer to it
        // outlives the test.
        background_surface = Surface{};
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        g_play_mp3_flag = 0;
        // 2000 ms is the wait that APlayerThatNeverAnswersIsGivenUp looks for in the log.
        g_adv_wait_ms = 2000;
    }
    // Writes adv_pic0 up to adv_pic(count - 1), each in one flat colour. A count of 0 writes
    // nothing and does not create the directory either.
    void pictures(int count, size_t bytes = (size_t)CLOUD_AD_PIC_BYTES) {
        for (int i = 0; i < count; i++) {
            std::string raw;
            raw.reserve(bytes);
            for (size_t n = 0; n < bytes / 4; n++) raw.append((const char*)&COLOURS[i % 3], 4);
            root.write(std::string(CLOUD_AD_DIR) + "/adv_pic" + std::to_string(i), raw);
        }
    }
    // One byte is enough for a video here: nothing decodes it, and PlayerStandIn only notes the
    // path.
    void videos(int count) {
        for (int i = 0; i < count; i++) root.write(std::string(CLOUD_AD_DIR) + "/adv_video" + std::to_string(i) + ".avi", "v");
    }
    static void open_adv() {
        screen_stru scr{};
        init_adv_screen_para(&scr);
        // A failed ASSERT leaves only this helper and not the test that called it, so the test
        // goes on with whatever screen is on top.
        ASSERT_EQ(screen_push(&scr, nullptr), 0);
    }
    static adv_stru* adv() { return top<adv_stru>(); }
    // Reads the word at the window's centre from the back buffer, whose rows are 1280 words long.
    static uint32_t in_window() { return back()[(size_t)gl::kAdvWindow.cy() * 1280 + gl::kAdvWindow.cx()]; }
    // Runs one pass with the pointer where it already is and no touch event, so only work driven
    // by time or by the player's flags can change the screen.
    static void idle_pass() { pass(g_cur_mousex, g_cur_mousey, 0); }
    static void advance_ms(uint64_t ms) { plat_clock_advance_us(ms * 1000); }
};
}  // namespace

TEST_F(AdvScreen, SlideShowKeepsItsRhythmAndCatchesUp) {
    pictures(3);
    open_adv();
    ASSERT_NE(adv(), nullptr);
    EXPECT_EQ(adv_window_w, gl::kAdvWindow.w);
    EXPECT_EQ(in_window(), COLOURS[0]);
    snapshot("adv_pictures.png");
    // Each picture is due 2000 ms after the one before and shows on the first pass past that.
    uint64_t t = 0;
    for (int k = 1; k <= 3; k++) {
        // With t as the time already reached, this stops exactly at the due time. For k = 2 it
        // advances 4000 - 2001 = 1999 ms, to 4000, where picture 1 must still be shown; one
        // millisecond more brings picture 2.
        advance_ms(2000 * k - t);
        idle_pass();
        EXPECT_EQ(adv()->pic_index, k - 1) << "not yet due at " << 2000 * k;
        advance_ms(1);
        idle_pass();
        t = 2000 * k + 1;
        EXPECT_EQ(adv()->pic_index, k % 3);
        EXPECT_EQ(in_window(), COLOURS[k % 3]);
    }
    // The main loop held for 7 s since the picture shown was due (6000): the next three passes
    // show three pictures, then the rhythm goes on from the due times.
    advance_ms(6000 + 7000 - t);
    // The clock stands at 13000 ms, so the pictures due at 8000, 10000 and 12000 are owed, one for
    // each pass. The fourth pass finds the next due time, 14000, still ahead and changes nothing.
    std::vector<int> shown;
    for (int i = 0; i < 4; i++) {
        const int before = adv()->pic_index;
        idle_pass();
        if (adv()->pic_index != before) shown.push_back(adv()->pic_index);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0}));
    // 13000 + 1000 is the due time itself, which does not count yet. Had the rhythm restarted from
    // the late passes, picture 1 would come at about 15000 instead of 14001.
    advance_ms(1000);
    idle_pass();
    EXPECT_EQ(adv()->pic_index, 0);
    advance_ms(1);
    idle_pass();
    EXPECT_EQ(adv()->pic_index, 1);
}

TEST_F(AdvScreen, MissingOrShortPicturesAreNotShown) {
    struct Case {
        const char* what;
        int count;
        size_t bytes;
        bool tip;
    };
    const Case cases[] = {
        {"no pictures", 0, 0, true},
        {"a picture one byte short", 1, (size_t)CLOUD_AD_PIC_BYTES - 1, false},
    };
    for (const Case& c : cases) {
        // The directory is emptied for each case, or a picture from the case before would still be
        // found.
        std::filesystem::remove_all(root.host(CLOUD_AD_DIR));
        pictures(c.count, c.bytes);
        open_adv();
        EXPECT_EQ(adv()->pic_exist, 0) << c.what;
        EXPECT_NE(in_window(), COLOURS[0]) << c.what;
        // The tip belongs to a missing file only. A file that exists but is too short leaves the
        // window without a picture and without the tip.
        EXPECT_EQ(adv()->tip_label.enabled, c.tip ? 1 : 0) << c.what;
        if (c.tip) {
            EXPECT_EQ(text_of(adv()->tip_label), setup_umsg[48]) << c.what;
        }
        screen_pop1(nullptr);
    }
}

TEST_F(AdvScreen, VideosFollowEachOtherWithTheBackgroundVideoStopped) {
    videos(3);
    pictures(1);
    open_adv();
    g_BG_play_flag = 1;
    g_vga_preview_flag = 3;  // the skin's background video plays
    // Where the page is clear the background video shows through.
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) back()[y * 1280 + x] = 0;
    // A point on the panel but outside the window, where the page is not clear. It must keep its
    // colour when the captured background is laid under the page, while the cleared corner takes
    // on FRAME.
    const size_t on_panel = (size_t)(gl::kAdvPanel.y + 20) * 1280 + gl::kAdvPanel.x + 40;
    const uint32_t panel_before = back()[on_panel];
    // Built after the flags are set, and it ignores the 3 it finds there, so the first request it
    // answers comes from the tap. As a local it is joined before TearDown resets the flags.
    PlayerStandIn player;
    tap(gl::adv_tab(1));
    ASSERT_EQ(adv()->cur_type, ADV_TYPE_VIDEO);
    EXPECT_EQ(screen()[on_panel], panel_before);
    EXPECT_EQ(g_BG_play_flag, 0);
    EXPECT_EQ(player.stops.load(), 1);
    const std::string dir = std::string(CLOUD_AD_DIR) + "/";
    EXPECT_EQ(player.paths(), (std::vector<std::string>{dir + "adv_video0.avi"}));
    EXPECT_EQ(std::make_pair(g_preview_x, g_preview_y), std::make_pair(gl::kAdvWindow.x, gl::kAdvWindow.y));
    // Outside the window the page looks as it did with the video under it.
    EXPECT_EQ(screen()[50 * 1280 + 50], FRAME);
    // Each end of a video starts the next one in the same pass: after video 0 come 1 and 2, and
    // the third end wraps round to 0, which makes four noted paths.
    for (int i = 0; i < 3; i++) {
        g_preview_playing = 2;  // the video reached its end
        idle_pass();
    }
    EXPECT_EQ(player.paths(), (std::vector<std::string>{dir + "adv_video0.avi", dir + "adv_video1.avi",
                                                         dir + "adv_video2.avi", dir + "adv_video0.avi"}));
    // Closing starts the background video again and puts the page back under the window.
    screen_pop1(nullptr);
    EXPECT_EQ(g_BG_play_flag, 1);
    EXPECT_EQ(player.paths().back(), "/mnt/net_bs/img_D83/BG.mpg");
    EXPECT_EQ(g_need_chang_msg, 1);
    EXPECT_EQ(back()[(size_t)gl::kAdvWindow.cy() * 1280 + gl::kAdvWindow.cx()], PAGE);
}

TEST_F(AdvScreen, NoVideoToPlayLeavesTheBackgroundVideoOn) {
    struct Case {
        const char* what;
        int videos;
        int mp3;
        ADV_VIDEO_STATE_ENUM state;
    };
    const Case cases[] = {
        {"an MP3 song holds the decoder", 2, 1, ADV_VIDEO_STATE_MP3_PLAYING},
        {"no videos", 0, 0, ADV_VIDEO_STATE_NO_FILE},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root.host(CLOUD_AD_DIR));
        videos(c.videos);
        // Set before the screen opens and the video tab is tapped. The second case sets it back to
        // 0, so its state comes from the missing files alone.
        g_play_mp3_flag = c.mp3;
        open_adv();
        g_BG_play_flag = 1;
        g_vga_preview_flag = 3;
        tap(gl::adv_tab(1));
        EXPECT_EQ(adv()->video_state, c.state) << c.what;
        EXPECT_EQ(g_BG_play_flag, 1) << c.what;
        // No PlayerStandIn runs in this test, so a stop or start request would not be answered
        // with 3. Finding 3 here shows that the background video was never asked to stop.
        EXPECT_EQ(g_vga_preview_flag, 3) << c.what;
        // A language index outside 0 to 2 falls back to column 0, so the expected text is not read
        // from beyond the columns used here.
        const int column = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
        EXPECT_EQ(text_of(adv()->tip_label), c.mp3 ? g_VGA_String_Tip[67][column] : setup_umsg[48]) << c.what;
        screen_pop1(nullptr);
    }
}

TEST_F(AdvScreen, APlayerThatNeverAnswersIsGivenUp) {
    videos(2);
    open_adv();
    CaptureFd err(2);
    tap(gl::adv_tab(1));  // nobody takes the start request
    EXPECT_NE(err.finish().find("did not answer the advertisement's start within 2000 ms"), std::string::npos);
    // The unanswered request is taken back, so a player that wakes up later finds no start waiting
    // for it.
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_EQ(adv()->video_state, ADV_VIDEO_STATE_NO_FILE);
    // The screen goes on reacting: back to the pictures.
    tap(gl::adv_tab(0));
    EXPECT_EQ(adv()->cur_type, ADV_TYPE_PICTURE);
}

TEST_F(AdvScreen, ATapOutsideClosesAndATapInsideDoesNot) {
    open_adv();
    // Both taps begin at the same point on the panel and differ only in where they end: the first
    // still on the panel, the second at (20, 20) outside it. The end of the tap decides whether
    // the screen closes.
    pass(gl::kAdvPanel.x + 20, gl::kAdvPanel.y + 300, 9);
    pass(gl::kAdvPanel.x + 30, gl::kAdvPanel.y + 300, 8);
    EXPECT_NE(adv(), nullptr);
    pass(gl::kAdvPanel.x + 20, gl::kAdvPanel.y + 300, 9);
    pass(20, 20, 8);
    EXPECT_EQ(cur_screen_ptr, nullptr);
    EXPECT_EQ(back()[(size_t)gl::kAdvWindow.cy() * 1280 + gl::kAdvWindow.cx()], PAGE);
}
