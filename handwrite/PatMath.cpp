// The pattern recogniser's squared differences: a feature (255-510) less a prototype byte
// indexes the table directly.
#include "handwrite/HSRecog.h"

namespace {
constexpr std::array<int32_t, 511> square_table() {
    std::array<int32_t, 511> t{};
    for (int i = 0; i < 511; i++) t[i] = (i - 255) * (i - 255);
    return t;
}
}  // namespace

constinit const std::array<int32_t, 511> g_iSquare = square_table();
