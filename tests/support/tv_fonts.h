// The TV's 32- and 48-pixel bitmap fonts, made by the build's font generator into a root of their
// own (once a suite) for tests that look at TV text. Needs KVOD_MAKE_FONTS.
#pragma once
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "support/test_root.h"

inline std::unique_ptr<TestRoot> make_tv_fonts() {
    auto fonts = std::make_unique<TestRoot>();
    const std::string cmd = std::string(KVOD_MAKE_FONTS) + " '" + fonts->dir() + "' fnt32chs.txt fnt48chs.txt >/dev/null";
    EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
    return fonts;
}
