// Every skin-wide pack of the generated 3-D skin loads whole in each language, and a contact
// sheet of the pictures of the simplified-Chinese load is written for a person to look at.
#include <filesystem>
#include <vector>

#include "platform/display/plat_png.h"
#include "support/test_pictures.h"
#include "vexo_vga/3d_ui/pack_fixture.h"

namespace {
// Checks the skin by loading it once per language and gathering the handles of its pictures into
// one flat list. The test compares the length of that list with a fixed count, and for the last
// language passes it on to be drawn as a contact sheet. The handles are borrowed from the skin's
// global structures, so a list is good only while that load stands.
std::vector<NEXUS_SurfaceHandle> loaded_surfaces() {
    std::vector<NEXUS_SurfaceHandle> all;
    auto add = [&](NEXUS_SurfaceHandle h) {
        // Null handles are left out, so a picture that failed to load shows up as a lower count.
        if (h != nullptr) all.push_back(h);
    };
    // The comma puts each plain picture next to its highlighted one, and list order is cell order
    // on the sheet.
    for (int i = 0; i < 4; i++) add(main_3th.cate_sur[i]), add(main_3th.cate_hili_sur[i]);
    for (int i = 0; i < 19; i++) add(comm.icon_d[i].surface), add(comm.icon_s[i].surface);
    for (int i = 0; i < 3; i++) add(comm.vol_s[i].surface);
    for (int i = 0; i < 4; i++) add(mode_select.buf[i].surface), add(mode_select.bufs[i].surface);
    for (const Surface& s : mtv.buf) add(s.surface);
    add(order_del.sur_vga_icon);
    for (auto h : cloud_down.base_sur) add(h);
    for (auto h : cloud_down.search_mode_sur) add(h);
    for (int i = 0; i < 4; i++) add(cloud_down.search_buf_d[i]), add(cloud_down.search_buf_c[i]);
    add(cloud_down.search_buf_n);
    for (auto& row : cloud_down.langtype_sur)
        for (auto h : row) add(h);
    add(cloud_down.nosong_sur), add(cloud_down.langsel_sur), add(order_cloud.cloudcnt_sur);
    for (auto& state : song.op_sur)
        for (auto& lang : state)
            for (auto h : lang) add(h);
    for (auto& row : song.priev_sur)
        for (auto h : row) add(h);
    for (auto& row : song.base_surface)
        for (auto h : row) add(h);
    for (int i = 0; i < 11; i++) add(song.opt_bufs[i].surface);
    for (const Surface& s : song.opt_buf) add(s.surface);
    for (const Surface& s : singer.opt_bufs) add(s.surface);
    for (int e = 2; e < 6; e++) add(singer.pingyin_buf[e].surface);
    for (const Surface& s : singer.pingyin_bufs) add(s.surface);
    for (const Surface& s : pingyin.del_buf) add(s.surface);
    add(singer.other_buf[3].surface), add(singer.other_bufs[3].surface);
    for (int i = 0; i < 4; i++) add(h_bar.buf[i].surface), add(h_bar.bufs[i].surface);
    for (const Surface& s : top_singer) add(s.surface);
    for (const Surface& s : g_TopPicture_Surface) add(s.surface);
    add(up_down.bufs[0].surface), add(up_down.bufs[1].surface);
    for (int i : {0, 8, 9, 10, 11}) add(top_song.buf[i].surface);
    add(search.base_sur.surface);
    for (const Surface& s : search.search_buf) add(s.surface);
    for (const Surface& s : wuqu_surface) add(s.surface);
    return all;
}

// Each picture shrunk into a 160 x 100 cell, twelve cells to a row, on grey.
void write_contact_sheet(const std::vector<NEXUS_SurfaceHandle>& surfaces, const std::string& path) {
    // Rows are rounded up: 252 pictures give (252 + 11) / 12 = 21 rows, a sheet of 1920 x 2100.
    const int cw = 160, ch = 100, cols = 12, rows = (int)(surfaces.size() + cols - 1) / cols;
    std::vector<uint32_t> sheet((size_t)cw * cols * ch * rows, 0xFF808080);
    for (size_t n = 0; n < surfaces.size(); n++) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(surfaces[n], &cs);
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(surfaces[n], &m);
        // Fits the picture into 156 x 96, leaving a 2-pixel margin, and never enlarges it. A 1280
        // x 720 picture gets 156 / 1280 = 0.121875 and becomes 156 x 87.
        double scale = std::min(1.0, std::min((double)(cw - 4) / cs.width, (double)(ch - 4) / cs.height));
        // Picture 13 lands in column 1 of row 1, at 162, 102.
        int ox = (int)(n % cols) * cw + 2, oy = (int)(n / cols) * ch + 2;
        for (int y = 0; y < (int)(cs.height * scale); y++)
            for (int x = 0; x < (int)(cs.width * scale); x++) {
                // Nearest source pixel; the pitch is in bytes, hence the division by 4 to step in
                // 32-bit words.
                uint32_t p = static_cast<const uint32_t*>(m.buffer)[(size_t)(y / scale) * (m.pitch / 4) + (size_t)(x / scale)];
                uint32_t a = p >> 24;
                uint32_t& d = sheet[(size_t)(oy + y) * cw * cols + (size_t)(ox + x)];
                uint32_t out = 0xFF000000;
                // Blends each colour byte over the grey by the picture's alpha, so transparent
                // parts stay grey: 255 at alpha 128 over 128 gives 191. The result itself is kept
                // opaque.
                for (int sh = 0; sh < 24; sh += 8)
                    out |= ((((p >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * (255 - a)) / 255) << sh;
                d = out;
            }
    }
    ASSERT_EQ(plat_png_write(path.c_str(), sheet.data(), cw * cols, ch * rows), 0);
}

TEST_F(IconPacks, GeneratedSkinLoadsEveryPackInEachLanguage) {
    use_generated_skin();
    // '0' comes last because its pictures must still be loaded when the sheet is drawn; the other
    // languages are followed by the call with 1 before the next load.
    for (char language : {'1', '2', '3', '0'}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        // Descriptor 2 is stderr; it is captured around the load alone, so that an "ERR" in the
        // log belongs to this language.
        CaptureFd err(2);
        vga_3th_skin_packs(0);
        std::string log = err.finish();
        EXPECT_EQ(log.find("ERR"), std::string::npos) << log;
        // A changed count means a picture is missing or the skin's set has changed;
        // loaded_surfaces() must then list the same set.
        EXPECT_EQ(loaded_surfaces().size(), 252u);
        EXPECT_EQ(search.cur_index, 0);
        EXPECT_EQ(cloud_down.cur_index, 0);
        for (int i = 0; i < 8; i++) {
            // Has to be an ASSERT, since the next line reads through the pointer.
            ASSERT_NE(top_song.pcx_data[i], nullptr);
            EXPECT_EQ(top_song.pcx_data[i][0], 10);  // a PCX file
        }
        EXPECT_NE(background_surface.surface, nullptr);
        if (language == '0')
            write_contact_sheet(loaded_surfaces(), test_picture_path("icon_packs_contact_sheet.png"));
        else
            vga_3th_skin_packs(1);
    }
}
}  // namespace
