// Every test starts with no line of the debug log folded: a count of lines that an earlier test of
// the same process repeated is not written into the output of the next one.
#include <gtest/gtest.h>

#include "core/log/log_repeats.h"

namespace {
class FreshLogRepeats : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { log_repeat_take_all(); }
};

[[maybe_unused]] const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshLogRepeats);
    return true;
}();
}  // namespace
