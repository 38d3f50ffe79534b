// The inert public GFX3D interface: every function marks its call on standard output without a
// line end and returns 0 or null, whatever it is given; the join only forwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "gl/lib_3d/gfx3d.h"
#include "gl/lib_3d/gfx3d_native.h"

namespace {
struct Call {
    const char* name;
    std::function<long()> run;  // the result as a number (handles as their address)
};

// Handles as the constructors hand them out, passed back in below; rubbish values elsewhere.
GFX3D_Display D = (GFX3D_Display)0x1;  // replaced by the constructors' results before any test
GFX3D_Image I = (GFX3D_Image)0x1;
GFX3D_Object O = (GFX3D_Object)0x1;
GFX3D_Rect R{-5, 9, 0, -1};
GFX3D_Vertex V[2]{};
float C[16]{};

// Gives a call without a return value the result 0, so that it fits the same table and the same
// check as the others.
template <typename F>
std::function<long()> none(F f) {
    // The callable is captured by value because the returned function outlives this parameter.
    return [f] {
        f();
        return 0L;
    };
}
// A macro, so that the expression becomes the lambda's body and is evaluated at each run; as a
// function argument it would run once while the table is built, outside the capture. The lambda
// captures nothing, so the expression may name only globals and constants. The cast takes integers
// and pointers alike.
#define H(expr) [] { return (long)(intptr_t)(expr); }

// The order matters: a test below picks entries 10 and 41 by index. A new entry also changes the
// count in the static_assert.
const Call kCalls[] = {
    {"Display_Create", H(GFX3D_Display_Create(-1, 0, 99999, 3, 2))},
    {"Display_Convert", none([] { GFX3D_Display_Convert(D, 1, 2, 3); })},
    {"Display_Destroy", none([] { GFX3D_Display_Destroy(D); })},
    {"Display_Clear2D", none([] { GFX3D_Display_Clear2D(D, I, &R, 1, 2, 3); })},
    {"Display_Clear3D", none([] { GFX3D_Display_Clear3D(D, I, nullptr, 1, 2, 3); })},
    {"Display_ClearAlpha2D", none([] { GFX3D_Display_ClearAlpha2D(D, I, &R, 0, 1, 2, 3); })},
    {"Display_ClearAlpha3D", none([] { GFX3D_Display_ClearAlpha3D(D, nullptr, nullptr, 0, 0, 0, 0); })},
    {"Display_SetBackgroundColor", none([] { GFX3D_Display_SetBackgroundColor(D, 1, 1, 1, 1); })},
    {"Display_SetStringColor", none([] { GFX3D_Display_SetStringColor(D, 1, 0, 0, 1); })},
    {"Display_SetStereo3D", none([] { GFX3D_Display_SetStereo3D(D, 1, 2, 0.5f); })},
    {"Display_Show", H(GFX3D_Display_Show(D))},
    {"Display_GetInput", H(GFX3D_Display_GetInput(D))},
    {"Display_DrawNumber", none([] { GFX3D_Display_DrawNumber(D, 123, 4, 5, 6); })},
    {"Display_DrawString", none([] { GFX3D_Display_DrawString(D, nullptr, 5, 6); })},
    {"Display_SetBufferCount", none([] { GFX3D_Display_SetBufferCount(D, -3); })},
    {"Decode_Start", H(GFX3D_Decode_Start(D, "list.txt", 720, 480, 16, 2))},
    {"Decode_Stop", none([] { GFX3D_Decode_Stop(D, I); })},
    {"Decode_Capture", H(GFX3D_Decode_Capture(D, O, I, 3))},
    {"Decode_Display", none([] { GFX3D_Decode_Display(D, I, &R); })},
    {"Decode_GetChannels", H(GFX3D_Decode_GetChannels(D, I))},
    {"Image_Create", H(GFX3D_Image_Create(nullptr, nullptr, nullptr, 0))},
    {"Image_CreateWithPalette", H(GFX3D_Image_CreateWithPalette(D, "p.bmp"))},
    {"Image_CyclePalette", none([] { GFX3D_Image_CyclePalette(I, 1, 2, 3); })},
    {"Image_Create_From_Surface", H(GFX3D_Image_Create_From_Surface(D, 0xDEADu, 0, 0, 512, 512, 0))},
    {"Image_Destroy", none([] { GFX3D_Image_Destroy(I); })},
    {"Object_Create", H(GFX3D_Object_Create(D, I, &R, GFX3D_ObjectType_String, (void*)"x", 1))},
    {"Object_Destroy", none([] { GFX3D_Object_Destroy(O); })},
    {"Object_Draw2D", none([] { GFX3D_Object_Draw2D(O); })},
    {"Object_Draw3D", none([] { GFX3D_Object_Draw3D(O); })},
    {"Object_Update", none([] { GFX3D_Object_Update(O); })},
    {"Object_AddPrimitivesToMesh", none([] { GFX3D_Object_AddPrimitivesToMesh(O, GFX3D_PrimitiveType_Fan, V, 2); })},
    {"Object_Color", none([] { GFX3D_Object_Color(O, 5, 1, 1, 1, 1); })},
    {"Object_Outline", none([] { GFX3D_Object_Outline(O, 5, 1, 1, 1, 1); })},
    {"Object_Move", none([] { GFX3D_Object_Move(O, 0, 720, 200, 0.3f); })},
    {"Object_Scale", none([] { GFX3D_Object_Scale(O, 0, 1, 1, 1); })},
    {"Object_Rotate", none([] { GFX3D_Object_Rotate(O, 50, 0, 35, 0, 0, 90); })},
    {"Object_Swap", none([] { GFX3D_Object_Swap(O, 30, I, &R); })},
    {"Object_Fade", none([] { GFX3D_Object_Fade(O, 50, 1.0f); })},
    {"Object_Reflect", none([] { GFX3D_Object_Reflect(O, 5, 0.8f, 60, 0, 1); })},
    {"Object_Colors", none([] { GFX3D_Object_Colors(O, C); })},
    {"Object_Lighting", none([] { GFX3D_Object_Lighting(O, 1, 1); })},
    {"Object_AntiAlias", none([] { GFX3D_Object_AntiAlias(O, 0, 5.0f); })},
};

// The callable must not capture standard output itself, since googletest allows one such capture
// at a time. The result pointer may be left out.
std::string marks_of(const std::function<long()>& f, long* result = nullptr) {
    testing::internal::CaptureStdout();
    const long r = f();
    if (result != nullptr) *result = r;
    return testing::internal::GetCapturedStdout();
}

class Gfx3dPublic : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::internal::CaptureStdout();
        // The image is made with the display and the object with both, so the order is fixed.
        D = GFX3D_Display_Create(1280, 720, 1280, 720, 8);
        I = GFX3D_Image_Create(D, "color.bmp", "alpha.bmp", 1);
        O = GFX3D_Object_Create(D, I, nullptr, GFX3D_ObjectType_Sphere, nullptr, -7);
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(Gfx3dPublic, ConstructorsGiveNull) {
    EXPECT_EQ(D, nullptr);
    EXPECT_EQ(I, nullptr);
    EXPECT_EQ(O, nullptr);
}

TEST_F(Gfx3dPublic, EveryFunctionMarksItsOwnLineAndReturnsZeroOrNull) {
    // Fails the build when an entry is added or dropped without the count being changed.
    static_assert(sizeof kCalls / sizeof kCalls[0] == 42, "all public functions but the join");
    std::set<int> lines;
    for (const Call& c : kCalls) {
        // Starts at -1 so that a result that was never stored cannot pass for 0.
        long result = -1;
        const std::string out = marks_of(c.run, &result);
        int line = 0, end = 0;
        // The number is the only counted conversion, as %n stores the characters read so far
        // without adding to the return value. An end equal to the text's length therefore means
        // one mark and nothing after it.
        ASSERT_EQ(sscanf(out.c_str(), "### lib_3d/gfx3d %d : GFX3D is not used here ### %n", &line, &end), 1) << c.name;
        EXPECT_EQ((size_t)end, out.size()) << c.name << ": [" << out << "]";
        // A blank in the format matches any run of white space, even none or a line end, so the
        // last character is checked on its own.
        EXPECT_EQ(out.back(), ' ') << c.name;
        EXPECT_EQ(result, 0) << c.name;
        // The insert reports false when an earlier function has already printed the same number.
        EXPECT_TRUE(lines.insert(line).second) << c.name << " shares line " << line;
    }
    // None of the calls may have brought up a real frame buffer.
    EXPECT_EQ(g_flipSurfaceHandle, nullptr);
}

TEST_F(Gfx3dPublic, TwoCallsInARowShareOneLine) {
    // Entry 10 is Display_Show and entry 41 is Object_AntiAlias, the two called directly below.
    const std::string one = marks_of(kCalls[10].run), two = marks_of(kCalls[41].run);
    const std::string both = marks_of([] {
        GFX3D_Display_Show(D);
        GFX3D_Object_AntiAlias(O, 0, 5.0f);
        return 0L;
    });
    // Equal although the calls stand in another place, so the printed number belongs to the
    // function and not to its caller.
    EXPECT_EQ(both, one + two);
    EXPECT_EQ(both.find('\n'), std::string::npos);
}

TEST_F(Gfx3dPublic, JoinPrintsNothingAndSetsTheNativeFlag) {
    // Cleared first, so the 1 checked at the end can only come from the call.
    g_iJoin = 0;
    EXPECT_EQ(marks_of([] {
                  GFX3D_Display_Join();
                  return 0L;
              }),
              "");
    EXPECT_EQ(g_iJoin, 1);
}
}  // namespace
