// The private and native levels behind the inert interface: the program-list parser, pixel
// formats, clipping, the animation step, the 2-D drawing of an object and the frame buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/boot/platform_init.h"
#include "gl/lib_3d/gfx3d_private.h"
#include "platform/display/nexus_display.h"
#include "platform/host/nexus_ir_input.h"
#include "support/bringup.h"
#include "support/test_root.h"

namespace {
// Checks the working levels behind the GFX3D interface piece by piece, mostly on zeroed structs
// where a case fills in just the fields it needs. The parser tests write a program list into the
// test root and read back the decode record that the image points at. The frame-buffer tests run
// on an opened display and surfaces, and put their own two buffers into g_surface_3D when they
// need them. Infrared codes go in at the platform's end and are taken out through the native
// remote.
class ProgramList : public ::testing::Test {
protected:
    TestRoot root;
    GFX3D_P_Display display{};
    GFX3D_P_Decode decode{};
    GFX3D_P_Image image{};
    // The parser is given the image and reaches the decode record through this pointer.
    void SetUp() override { image.pDecode = &decode; }
    int parse(const std::string& text) {
        root.write("/tmp/programs.txt", text);
        // Reset in place, so nothing of the previous list remains and image.pDecode stays valid.
        decode = GFX3D_P_Decode{};
        return GFX3D_P_Decode_ParseProgramList(&display, &image, "/tmp/programs.txt");
    }
};

TEST_F(ProgramList, LinesTokensAndKeys) {
    // Each row is a list with what the first channel must hold afterwards; zero or empty means the
    // key was absent, commented out or not recognised. PIDs are read as hexadecimal with or
    // without the prefix, so VIDEO=11 gives 0x11, and words match in either letter case.
    struct Case {
        const char* text;
        int programs;
        int width, height;
        uint16_t pcr, video, audio;
        // Formats are stored under the names the decoder level uses: AVC1 becomes AVC and MPEG1L2
        // becomes MPEG. MP3X only begins like a known name and leaves the field empty.
        const char *video_format, *audio_format;
    } const cases[] = {
        {"PROGRAM video=0x11 video_res=HD720\n", 1, 1280, 720, 0, 0x11, 0, "", ""},
        {"program VIDEO=11 Video_Res=hd\n", 1, 1920, 1080, 0, 0x11, 0, "", ""},
        {"PROGRAM pcr=0x1ff video=0x11 audio_type=AC3\n", 1, 0, 0, 0x1FF, 0x11, 0, "", "AC3"},
        {"#PROGRAM video=0x11\n", 0, 0, 0, 0, 0, 0, "", ""},
        {"PROGRAM video=0x11 # audio=0x14\n", 1, 0, 0, 0, 0x11, 0, "", ""},
        {"\n\t \nPROGRAM\tvideo=0x21\taudio=0x24 audio_type=mp3 video_type=AVC1 video_res=QCIF\n", 1, 176, 144, 0,
         0x21, 0x24, "AVC", "MP3"},
        {"PROGRAM audio=1 audio_type=MP3X video_type=MPEG2 video_res=CIF\n", 1, 352, 288, 0, 0, 1, "MPEG2", ""},
        {"PROGRAM audio=1 audio_type=MPEG1L2 video_res=SD\nOTHER video=5\n", 1, 720, 480, 0, 0, 1, "", "MPEG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.text), c.programs) << c.text;
        // For a list without programs this is still the zeroed first entry, so the checks below
        // also prove that nothing was written to it.
        const GFX3D_NATIVE_Channel& ch = decode.aChannelInfo[0];
        EXPECT_EQ(decode.DecodeRect.iWidth, c.width) << c.text;
        EXPECT_EQ(decode.DecodeRect.iHeight, c.height) << c.text;
        EXPECT_EQ(ch.usPcrPid, c.pcr) << c.text;
        EXPECT_EQ(ch.usVideoPid, c.video) << c.text;
        EXPECT_EQ(ch.usAudioPid, c.audio) << c.text;
        EXPECT_STREQ(ch.szVideoFormat, c.video_format) << c.text;
        EXPECT_STREQ(ch.szAudioFormat, c.audio_format) << c.text;
    }
}

TEST_F(ProgramList, FileLineNamesTheStream) {
    // The equals sign stands as a word of its own here and must not become part of the file name.
    EXPECT_EQ(parse("FILE = /mnt/stream.ts\nPROGRAM video=1\nPROGRAM video=2\n"), 2);
    EXPECT_STREQ(decode.szStreamFilename, "/mnt/stream.ts");
    EXPECT_EQ(decode.aChannelInfo[1].usVideoPid, 2);
}

TEST_F(ProgramList, TablesAreNeverOverrun) {
    std::string seventeen;
    for (int i = 1; i <= 17; i++) seventeen += "PROGRAM video=" + std::to_string(i) + "\n";
    EXPECT_EQ(parse(seventeen), 16);  // the 17th program is ignored
    // The loop writes decimal digits but the parser reads hexadecimal, so the 16th program's "16"
    // comes back as 0x16.
    EXPECT_EQ(decode.aChannelInfo[15].usVideoPid, 0x16);
    // The 17th token of a line is ignored.
    EXPECT_EQ(parse("PROGRAM a b c d e f g h i j k l m n video=3 audio=0x44\n"), 1);
    // PROGRAM and the letters a to n make 15 tokens, so video=3 is the 16th and last one taken,
    // and audio=0x44 is the 17th.
    EXPECT_EQ(decode.aChannelInfo[0].usVideoPid, 3);
    EXPECT_EQ(decode.aChannelInfo[0].usAudioPid, 0);
    // A line runs to 255 characters; the rest of it is not read as another line.
    EXPECT_EQ(parse("PROGRAM video=7" + std::string(260, ' ') + "\tPROGRAM audio=0x9\n"), 1);
    // The text up to the 7 is 15 characters and the blanks bring it to 275, so the second PROGRAM
    // lies beyond the 255 that are read.
    EXPECT_EQ(decode.aChannelInfo[0].usAudioPid, 0);
    EXPECT_EQ(parse("FILE x " + std::string(400, 'n') + "\n"), 0);
    // "FILE x " takes 7 of the 255 characters read, which leaves 248 for the name.
    EXPECT_EQ(strlen(decode.szStreamFilename), 255u - 7u);
}

TEST_F(ProgramList, NothingWithoutDisplayOrFile) {
    // The list itself is valid, so the first 0 below can come only from the null display.
    root.write("/tmp/programs.txt", "PROGRAM video=1\n");
    EXPECT_EQ(GFX3D_P_Decode_ParseProgramList(nullptr, &image, "/tmp/programs.txt"), 0);
    EXPECT_EQ(GFX3D_P_Decode_ParseProgramList(&display, &image, "/tmp/none.txt"), 0);
}

TEST(Gfx3dNative, PixelFormatsByAlphaBits) {
    // The colour argument decides between formats of equal alpha: 8 bits with red is full ARGB, 8
    // without is alpha only. A depth with no format, such as 2, gives eUnknown.
    struct Case {
        int alpha, red;
        NEXUS_PixelFormat format;
        int bits;
    } const cases[] = {
        {0, 1, NEXUS_PixelFormat_eR5_G6_B5, 0},      {0, 0, NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8, 0},
        {1, 0, NEXUS_PixelFormat_eA1_R5_G5_B5, 1},   {4, 1, NEXUS_PixelFormat_eR4_G4_B4_A4, 4},
        {8, 1, NEXUS_PixelFormat_eA8_R8_G8_B8, 8},   {8, 0, NEXUS_PixelFormat_eA8, 8},
        {2, 1, NEXUS_PixelFormat_eUnknown, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GFX3D_NATIVE_P_GetPixelFormat(c.alpha, c.red), c.format) << c.alpha << "," << c.red;
        // Counted from the format and not from the request, so the unknown format has 0 bits
        // although 2 were asked for.
        EXPECT_EQ(GFX3D_NATIVE_P_GetAlphaBitCount(c.format), c.bits) << c.alpha;
    }
}

TEST(Gfx3dNative, PanelOutputFromTheEnvironment) {
    // Null means the variable is unset. A set output_type decides alone, as hdmi with panel_output
    // "y" shows; panel_output counts only without it.
    struct Case {
        const char *type, *panel;
        bool panel_output;
    } const cases[] = {{"panel", "n", true}, {"hdmi", "y", false}, {nullptr, "Yes", true}, {nullptr, "no", false},
                       {nullptr, nullptr, false}};
    for (const Case& c : cases) {
        // Each case sets or removes both variables, so none inherits a value from the case before.
        c.type ? setenv("output_type", c.type, 1) : unsetenv("output_type");
        c.panel ? setenv("panel_output", c.panel, 1) : unsetenv("panel_output");
        EXPECT_EQ(GFX3D_NATIVE_P_IsPanelOutput(), c.panel_output) << (c.type ? c.type : "-") << (c.panel ? c.panel : "-");
    }
    unsetenv("output_type");
    unsetenv("panel_output");
}

TEST(Gfx3dPrivate, ClipCutsTheImageByTheScale) {
    GFX3D_P_Display display{};
    display.FrameBufferRect = GFX3D_Rect{0, 0, 100, 50};
    GFX3D_P_Object object{};
    object.hDisplay = &display;
    // The output spans x -10 to 30 and y 40 to 60 on a 100 x 50 buffer, so 10 pixels go on the
    // left and 10 at the bottom. At scale 2 that is 5 image pixels each: the image starts at x 5
    // and shrinks from 20 x 10 to 15 x 5.
    GFX3D_Rect out{-10, 40, 40, 20}, image{0, 0, 20, 10};
    GFX3D_P_Object_Clip2D(&object, &out, &image, 2, 2);
    EXPECT_EQ(out.iX, 0);
    EXPECT_EQ(out.iWidth, 30);
    EXPECT_EQ(out.iHeight, 10);
    EXPECT_EQ(image.iX, 5);
    EXPECT_EQ(image.iWidth, 15);
    EXPECT_EQ(image.iHeight, 5);
}

TEST(Gfx3dPrivate, UpdateStepsEachRunningAnimation) {
    GFX3D_P_Object o{};
    GFX3D_P_Image swap{};
    o.fFadeAlphaInc = 0.25f;
    o.iFramesFade = 2;
    o.Angle.fY = 170;
    o.AngleInc.fY = 20;
    o.iFramesAngle = -1;  // runs on
    o.fSwapAlpha = 0;
    o.fSwapAlphaInc = 0.5f;
    o.iFramesSwap = 1;
    o.hSwapImage = &swap;
    o.SwapRect = GFX3D_Rect{1, 2, 3, 4};
    // Given a step and a count of 3, so the alpha would reach 3 if the update ran the outline.
    o.OutlineColorInc.fA = 1;
    o.iFramesOutline = 3;
    // Three updates against counts of 2, -1 and 1: the fade must stop after its second step and
    // the swap after its first, while the angle keeps turning.
    for (int i = 0; i < 3; i++) GFX3D_P_Object_Update(&o);
    EXPECT_FLOAT_EQ(o.fFadeAlpha, 0.5f);
    EXPECT_EQ(o.iFramesFade, 0);
    EXPECT_FLOAT_EQ(o.Angle.fY, -130);  // 230 kept in (-180, 180]
    EXPECT_EQ(o.iFramesAngle, -1);
    EXPECT_EQ(o.hImage, &swap);  // the swap ended: its image is the object's
    EXPECT_EQ(o.ImageRect.iWidth, 3);
    // One step of 0.5 from 0 would leave 0.5, so ending the swap also sets the alpha to 1.
    EXPECT_FLOAT_EQ(o.fSwapAlpha, 1);
    EXPECT_FLOAT_EQ(o.OutlineColor.fA, 0);  // not stepped
}

class NativeFrames : public ::testing::Test {
protected:
    TestRoot root;
    void SetUp() override {
        NEXUS_DisplaySettings ds;
        NEXUS_Display_GetDefaultSettings(&ds);
        g_display_VGA = NEXUS_Display_Open(1, &ds);
        Create_Surface();
    }
    void TearDown() override {
        // These globals outlive the fixture. Left set, they would point at surfaces a test has
        // destroyed, and the test that expects no buffers would find some.
        g_surface_3D[0] = g_surface_3D[1] = nullptr;
        g_flipSurfaceHandle = nullptr;
        close_bringup();
    }
};

TEST_F(NativeFrames, NoFrameBuffersWithoutTheSurfaceTable) {
    testing::internal::CaptureStdout();
    GFX3D_P_Display display{};
    EXPECT_FALSE(GFX3D_P_Display_Open(&display, 1280, 720, 1280, 720, 8));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(display.Display, nullptr);
    EXPECT_EQ(g_flipSurfaceHandle, nullptr);
}

TEST_F(NativeFrames, OpenClearsAndFlipsTheTwoBuffers) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = 64;
    cs.height = 32;
    NEXUS_SurfaceHandle buffers[2] = {NEXUS_Surface_Create(&cs), NEXUS_Surface_Create(&cs)};
    g_surface_3D[0] = buffers[0];
    g_surface_3D[1] = buffers[1];
    testing::internal::CaptureStdout();
    GFX3D_P_Display display{};
    ASSERT_TRUE(GFX3D_P_Display_Open(&display, 64, 32, 64, 32, 8));
    testing::internal::GetCapturedStdout();
    // Three flips: shown 0, 1, 0; the next to draw is buffer 1.
    EXPECT_EQ(g_flipSurfaceHandle, buffers[0]);
    EXPECT_EQ(display.FrameBufferSurface, buffers[1]);

    // A colour object without image fills its place in the frame buffer, perspective at z 0.
    GFX3D_P_Object fill{};
    fill.hDisplay = &display;
    fill.ImageRect = GFX3D_Rect{0, 0, 8, 4};
    fill.Position = GFX3D_Vector{60, 30, 0};  // partly outside: clipped to 4 x 2
    fill.Scale = GFX3D_Vector{1, 1, 1};
    fill.fDecodeScaleX = fill.fDecodeScaleY = 1;
    fill.Color = GFX3D_Color{1, 1, 0, 0};
    fill.fFadeAlpha = 1;
    GFX3D_P_Object_Draw2D(&fill);
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(buffers[1], &m);
    // Indexed below with 64 pixels to a row, the surface's width, which holds as long as the pitch
    // adds no padding.
    const auto* px = static_cast<const uint32_t*>(m.buffer);
    EXPECT_EQ(px[31 * 64 + 63], 0xFFFF0000u);
    // The object starts at y 30, so row 29 is just above it and must stay clear.
    EXPECT_EQ(px[29 * 64 + 63], 0u);
    fill.fFadeAlpha = 0.001f;  // invisible: not drawn
    // Blue in place of red, so that a draw which should not happen would change the pixel.
    fill.Color = GFX3D_Color{1, 0, 0, 1};
    GFX3D_P_Object_Draw2D(&fill);
    EXPECT_EQ(px[31 * 64 + 63], 0xFFFF0000u);
    // The test owns the buffers and destroys them itself, after the display has let go of them.
    GFX3D_P_Display_Close(&display);
    NEXUS_Surface_Destroy(buffers[0]);
    NEXUS_Surface_Destroy(buffers[1]);
}

TEST_F(NativeFrames, BitmapSizesFromTheFileAreChecked) {
    // Builds the 54 header bytes with the pixel offset at 10, width at 18, height at 22 and bits
    // per pixel at 28. The pixel byte count is separate, so a header can promise more than the
    // file holds.
    auto bmp = [](int w, int h, int bpp, size_t pixel_bytes) {
        std::string b(54, '\0');
        b[0] = 'B', b[1] = 'M', b[10] = 54;
        memcpy(&b[18], &w, 4);
        memcpy(&b[22], &h, 4);
        b[28] = (char)bpp;
        return b + std::string(pixel_bytes, '\x7F');
    };
    // Three 24-bit pixels take 9 bytes and rows are padded to a multiple of four, so two rows need
    // 2 x 12 bytes.
    root.write("/tmp/good.bmp", bmp(3, 2, 24, 2 * 12));
    root.write("/tmp/short.bmp", bmp(3, 2, 24, 12));
    root.write("/tmp/huge.bmp", bmp(100000, 2, 24, 12));
    int w = 0, h = 0;
    void* mem = nullptr;
    NEXUS_SurfaceHandle s = GFX3D_NATIVE_Surface_LoadBitmap(g_graphics2d, "/tmp/good.bmp", &w, &h, &mem, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(w, 3);
    // The file has no alpha, so the loader must supply 0xFF above the three 0x7F bytes.
    EXPECT_EQ(static_cast<uint32_t*>(mem)[0], 0xFF7F7F7Fu);
    NEXUS_Surface_Destroy(s);
    EXPECT_EQ(GFX3D_NATIVE_Surface_LoadBitmap(g_graphics2d, "/tmp/short.bmp", &w, &h, &mem, nullptr), nullptr);
    EXPECT_EQ(GFX3D_NATIVE_Surface_LoadBitmap(g_graphics2d, "/tmp/huge.bmp", &w, &h, &mem, nullptr), nullptr);
}
}  // namespace

namespace {
TEST(Gfx3dNative, InfraredKeepsTheLastCodeUntilTaken) {
    ASSERT_EQ(GFX3D_NATIVE_IRRemote_Open(), 1);
    // 0 means that no code is waiting.
    EXPECT_EQ(GFX3D_NATIVE_IRRemote_GetInput(), 0u);
    EXPECT_TRUE(plat_ir_input_inject(0xE11E));
    EXPECT_TRUE(plat_ir_input_inject(0xF00F, true));
    EXPECT_EQ(GFX3D_NATIVE_IRRemote_GetInput(), 0xF00Fu);
    // Reading took the code, and the older 0xE11E does not surface after it.
    EXPECT_EQ(GFX3D_NATIVE_IRRemote_GetInput(), 0u);
    // More than the receiver's queue at once: the newest still wins.
    for (uint32_t c = 1; c <= 40; c++) plat_ir_input_inject(c);
    EXPECT_EQ(GFX3D_NATIVE_IRRemote_GetInput(), 40u);
    GFX3D_NATIVE_IRRemote_Close();
    // Once the remote is closed the platform refuses codes, and a read gives 0 again.
    EXPECT_FALSE(plat_ir_input_inject(7));
    EXPECT_EQ(GFX3D_NATIVE_IRRemote_GetInput(), 0u);
}
}  // namespace
