// The whole machine on the generated 3-D skin: the carousel's fifth icon opens the
// favourite-categories page, its movie picture the movie songs, and their back button the
// favourite categories again.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "system/kvod_process.h"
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

TEST(FancyPageMachine, FifthIconOpensTheFavouriteCategoriesAndTheMoviePageComesBackToThem) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready());
    Snapshots snaps{m.kvod};
    const auto fancy_shown = [](const std::string& png) { return shown_at(png, kFaceX, kFaceY) == kMovieFace; };
    const bool opened = snaps.until([&](int k) { if (k % 5 == 0) tap(m.panel, kFifthIconX, kFifthIconY); }, fancy_shown,
                                    "machine-fancy-page.png", 40);
    if (!opened) {
        m.kvod.signal(SIGTERM);
        m.kvod.wait();
        FAIL() << "the favourite-categories page did not open\n" << m.kvod.err().substr(0, 20000);
    }
    EXPECT_NE(m.kvod.err().find("index = 4 ==="), std::string::npos);
    // The movie picture opens the movie songs: the pictures leave the screen.
    EXPECT_TRUE(snaps.until([&](int k) { if (k % 5 == 0) tap(m.panel, kMovieX, kMovieY); },
                            [&](const std::string& png) { return !fancy_shown(png); }, "machine-movie-page.png", 30));
    // Its back button leads to the favourite categories.
    EXPECT_TRUE(snaps.until([&](int k) { if (k % 5 == 0) tap(m.panel, kBackX, kBackY); }, fancy_shown,
                            "machine-fancy-page-again.png", 30));
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    std::filesystem::remove_all(m.root);
}
}  // namespace
