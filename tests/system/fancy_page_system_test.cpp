// The whole machine on the generated 3-D skin: the carousel's fifth icon opens the
// favourite-categories page, its movie picture the movie songs, and their back button the
// favourite categories again; back from a member's favourites, one tap opens the dances.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "system/kvod_process.h"
#include "system/three_d_demo.h"
#include "system/touch_peer.h"

namespace {
// The carousel's icon right of the middle at rest (the fifth); the generated movie picture
// (193 x 303 at 680, 184): a spot of its face between its sign and its caption; the list
// pages' back button.
constexpr int kFifthIconX = 854, kFifthIconY = 330;
constexpr int kMovieX = 680 + 96, kMovieY = 184 + 150;
constexpr int kFaceX = 680 + 10, kFaceY = 184 + 200;
constexpr uint32_t kMovieFace = 0xFF3F9A5A;
constexpr int kBackX = 20 + 40, kBackY = 100 + 20;
// The generated dance and favourites pictures (193 x 303 at 140, 184 and 410, 184); the
// favourites page's back key.
constexpr int kDanceX = 140 + 96, kDanceY = 184 + 150;
constexpr int kFavouritesX = 410 + 96, kFavouritesY = 184 + 150;
constexpr int kPageBackX = 1010 + 75, kPageBackY = 565 + 25;


TEST(FancyPageMachine, FifthIconOpensTheFavouriteCategoriesAndTheMoviePageComesBackToThem) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready());
    Snapshots snaps{m.kvod};
    const auto fancy_shown = [](const std::string& png) { return shown_at(png, kFaceX, kFaceY) == kMovieFace; };
    const auto opened_times = [&] { return count_of(m.kvod.err(), "(VGA_3th_Init_Fancy): ==="); };
    // Each tap again only while the machine has not acted on the last (the carousel drops taps
    // until it rests): on a loaded host a page takes seconds to come in, and a tap sent again
    // meanwhile would act on it (the fifth icon's place is on the movie picture, the back
    // button's is the favourite categories' own back button).
    const bool opened = again_until([&] { tap(m.panel, kFifthIconX, kFifthIconY); }, [&] { return opened_times() >= 1; }) &&
                        snaps.until([](int) {}, fancy_shown, "machine-fancy-page.png", 40);
    if (!opened) {
        m.kvod.signal(SIGTERM);
        m.kvod.wait();
        FAIL() << "the favourite-categories page did not open\n" << m.kvod.err().substr(0, 20000);
    }
    EXPECT_NE(m.kvod.err().find("index = 4 ==="), std::string::npos);
    // The movie picture opens the movie songs: the pictures leave the screen.
    EXPECT_TRUE(again_until([&] { tap(m.panel, kMovieX, kMovieY); },
                            [&] { return m.kvod.err().find("(Fancy_Surface_release): ===") != std::string::npos; }, 10000));
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return !fancy_shown(png); }, "machine-movie-page.png", 30));
    // Its back button leads to the favourite categories.
    EXPECT_TRUE(again_until([&] { tap(m.panel, kBackX, kBackY); }, [&] { return opened_times() >= 2; }, 10000));
    EXPECT_TRUE(snaps.until([](int) {}, fancy_shown, "machine-fancy-page-again.png", 30));
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    std::filesystem::remove_all(m.root);
}

// A member logs in from the favourites picture and goes back from the favourites page: the
// back key's release shows the page again, and the very first tap on the dance picture opens
// the dance page (no second tap is sent).
TEST(FancyPageMachine, BackFromTheFavouritesOneTapOpensTheDances) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready());
    Snapshots snaps{m.kvod};
    const auto on_fancy_page = [](const std::string& png) { return shown_at(png, kFaceX, kFaceY) == kMovieFace; };
    // The fifth icon tapped again only until the machine opens the page (the icon's place lies on
    // the movie picture of the page it opens).
    ASSERT_TRUE(again_until([&] { tap(m.panel, kFifthIconX, kFifthIconY); },
                            [&] { return count_of(m.kvod.err(), "(VGA_3th_Init_Fancy): ===") >= 1; }));
    ASSERT_TRUE(snaps.until([](int) {}, on_fancy_page, "machine-fancy-before-favourites.png", 40));
    ASSERT_TRUE(snaps.until([&](int k) { if (k % 5 == 0) tap(m.panel, kFavouritesX, kFavouritesY); }, ten_keys::shown,
                            "machine-fancy-login.png", 30));
    ten_keys::type(m.panel, "123456");
    tap(m.panel, ten_keys::kOkX, ten_keys::kOkY);
    ASSERT_TRUE(snaps.until([](int) {}, [&](const std::string& png) {
        return !ten_keys::shown(png) && (shown_at(png, kPageBackX, kPageBackY) & 0xFFFFFF) != 0;
    }, "machine-fancy-favourites-page.png", 20));
    // The favourites page drops taps while its list comes in: its back key until the page shows.
    ASSERT_TRUE(snaps.until([&](int k) { if (k % 6 == 0) tap(m.panel, kPageBackX, kPageBackY); }, on_fancy_page,
                            "machine-fancy-after-favourites.png", 40));
    tap(m.panel, kDanceX, kDanceY);
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return !on_fancy_page(png); },
                            "machine-fancy-dance-page.png", 30))
        << "the first tap on the dance picture opened nothing";
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    std::filesystem::remove_all(m.root);
}
}  // namespace
