// A guest sends feedback from the running machine on the generated 3-D skin: the service panel's
// feedback icon opens the form, a character written on the pad goes into the name field and one
// into the telephone field, submit sends one signed request to the cloud, which holds what was
// written; the form is emptied.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_cloud.h"
#include "platform/peers/peer_common.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "tools/skin_guest_layout.h"

namespace fs = std::filesystem;
using namespace guest_layout;

namespace {
constexpr uint32_t kExitFace = 0xFFC62828;
constexpr setup_layout::Area kFeedbackIcon = {824, 224, 117, 107};  // icon 4 of the service panel

// The value of a member of a request line's query; empty when it has none.
std::string query_value(const std::string& request, const std::string& name) {
    const size_t at = request.find(name + "=");
    if (at == std::string::npos || (at > 0 && request[at - 1] != '&' && request[at - 1] != '?')) return "";
    const size_t from = at + name.size() + 1;
    return request.substr(from, request.find_first_of("& ", from) - from);
}

// Which columns of the pad's candidate row hold white text: what the last recognition offered.
std::vector<bool> candidates_shown(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::vector<bool> lit;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return lit;
    const setup_layout::Area first = fb_choice(0), last = fb_choice(7);
    for (int x = first.x; x < last.x + last.w; x++) {
        bool any = false;
        for (int y = first.y + 2; y < first.y + first.h - 2 && !any; y++) any = (px[(size_t)y * 1280 + x] & 0xE0E0E0u) == 0xE0E0E0u;
        lit.push_back(any);
    }
    return lit;
}

TEST(FeedbackMachine, AGuestWritesNameAndTelephoneOnThePadAndTheCloudGetsThem) {
    const std::string root = root_with_3d_skin();
    // The fields draw what the pad wrote with the touch screen's fonts.
    ASSERT_TRUE(make_touch_fonts(root));
    fs::create_directories(root + "/tmp");
    std::ofstream(root + "/tmp/mount_count") << "1";
    std::ofstream(root + "/mnt/vod_tolm/song_vexo.txt");
    PeerCloud cloud(root);
    ASSERT_EQ(cloud.start(), 0);
    ThreeDMachine m(root);
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    Snapshots snaps{m.kvod};
    const auto stop = [&](const std::string& what) {
        // What the form showed, kept for a look.
        std::error_code ec;
        fs::copy_file(snaps.take(), test_picture_path("machine-feedback-failed.png"), fs::copy_options::overwrite_existing, ec);
        m.kvod.signal(SIGTERM);
        m.kvod.wait();
        const std::string log = m.kvod.err();
        return what + "; " + m.kvod.scratch() + "\n" + log.substr(log.size() > 20000 ? log.size() - 20000 : 0);
    };
    ASSERT_TRUE(open_service_panel(m.panel, snaps, "machine-feedback-service-panel.png")) << stop("no service panel");
    // The form's exit button in its face (submit lights while the finger is on it).
    const auto form_shown = [](const std::string& png) { return shown_at(png, kFbExit.x + 12, kFbExit.y + 8) == kExitFace; };
    const std::string below = snaps.take();
    ASSERT_TRUE(snaps.until([&](int k) { if (k % 4 == 0) tap(m.panel, kFeedbackIcon.cx(), kFeedbackIcon.cy()); }, form_shown,
                            "machine-feedback-form.png"))
        << stop("no feedback form");
    // The page's strip and common bar go on running: the form stays between them.
    EXPECT_TRUE(page_kept_around_band(snaps.last, below, kFbPanel));
    // Something written: white text inside the field's frame (a thin stroke of the pad can be
    // recognised as a thin character).
    const auto written = [](const std::string& png, const setup_layout::Area& a) { return light_columns(png, a).columns >= 2; };
    ASSERT_FALSE(written(snaps.take(), kFbName)) << "the name field starts empty";

    // A field chosen, a stroke on the pad: once the finger rests the best candidate goes into it.
    struct Field {
        const char* name;
        setup_layout::Area area;
        int x0, y0, x1, y1;
    };
    const int mx = kFbWrite.cx(), my = kFbWrite.cy();
    const Field fields[] = {
        {"name", kFbName, mx - 100, my, mx + 100, my + 4},
        {"telephone", kFbTel, mx, my - 100, mx + 2, my + 100},
    };
    // The chosen field's caret blinks: the candidates the recognition offers show that it ran.
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        tap(m.panel, f.area.cx(), f.area.cy());
        const std::vector<bool> offered_before = candidates_shown(snaps.take());
        ASSERT_NO_FATAL_FAILURE(stroke(m.panel, f.x0, f.y0, f.x1, f.y1));
        ASSERT_TRUE(snaps.until([](int) {},
                                [&](const std::string& png) {
                                    const std::vector<bool> offered = candidates_shown(png);
                                    return offered != offered_before && std::find(offered.begin(), offered.end(), true) != offered.end() &&
                                           written(png, f.area);
                                },
                                (std::string("machine-feedback-") + f.name + ".png").c_str()))
            << stop(std::string("nothing written into the ") + f.name);
    }

    // Submit: one request with both fields; the accepted form is emptied.
    tap(m.panel, kFbSubmit.cx(), kFbSubmit.cy());
    const auto sent = [&] {
        std::vector<std::string> found;
        for (const std::string& r : cloud.requests())
            if (r.find("/InfoFeedBack.svc/GetInfoFeedBack") != std::string::npos) found.push_back(r);
        return found;
    };
    ASSERT_TRUE(peer_wait_until([&] { return !sent().empty(); }, 20000)) << stop("no feedback request");
    ASSERT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) { return form_shown(png) && !written(png, kFbName) && !written(png, kFbTel); },
                            "machine-feedback-sent.png"))
        << stop("the form was not emptied after the cloud took it");
    const std::vector<std::string> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    EXPECT_FALSE(query_value(r, "UName").empty()) << r;
    EXPECT_FALSE(query_value(r, "UPhone").empty()) << r;
    EXPECT_FALSE(query_value(r, "DriName").empty()) << r;
    EXPECT_FALSE(query_value(r, "Signature").empty()) << r;
    EXPECT_NE(r.find("&SongName=&SingerName="), std::string::npos) << "no missing songs: " << r;
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
