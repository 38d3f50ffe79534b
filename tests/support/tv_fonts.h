// The TV's 32- and 48-pixel bitmap fonts of the build's font generator, placed in a root of their
// own (once a suite) for tests that look at TV text.
#pragma once
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "support/test_root.h"

inline std::unique_ptr<TestRoot> make_tv_fonts() {
    auto fonts = std::make_unique<TestRoot>();
    EXPECT_TRUE(place_test_fonts(fonts->dir(), "fnt32chs.txt fnt48chs.txt"));
    return fonts;
}
