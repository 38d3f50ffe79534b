// The generated stroke dictionary holds the class of each character's first stroke.
#include <gtest/gtest.h>

#include "tools/catalogue_gen.h"
#include "tools/stroke_classes.h"

namespace {
uint16_t code_of(const char* gbk) { return (uint16_t)((unsigned char)gbk[0] << 8 | (unsigned char)gbk[1]); }

TEST(StrokeClasses, FirstStrokeOfEachCharacter) {
    const struct {
        const char* character;
        int cls;
    } cases[] = {{"一", 1}, {"丨", 2}, {"丿", 3}, {"丶", 4}, {"乛", 5}, {"中", 2}, {"你", 3}, {"好", 5},
                 {"\xA1\xA1", 0}};  // the full-width space has no strokes
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(stroke_class(code_of(c.character)), c.cls);
        EXPECT_EQ(generated_strokes(code_of(c.character)), c.cls);
    }
    EXPECT_EQ(stroke_class(0x8000), 0);
    EXPECT_EQ(stroke_class_table().size(), 0xFEFE - 0x8140 + 1u);
}
}  // namespace
