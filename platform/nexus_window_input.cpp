// Connections of video inputs (decoders) to video windows, and the hand-over of pictures.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/nexus_window_input.h"
#include "platform/video_pipeline.h"

namespace {
// Guarded by m; held while a picture is handed to the windows, so a window detached here is
// not handed one afterwards. Never destroyed.
struct Connections {
    std::mutex m;
    // A window is in at most one pair, as adding checks for it, while an input may be in several.
    std::vector<std::pair<NEXUS_VideoWindowHandle, NEXUS_VideoInput>> pairs;
};
Connections& connections() {
    static Connections* c = new Connections;
    return *c;
}
}  // namespace

NEXUS_Error NEXUS_VideoWindow_AddInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input) {
    if (window == nullptr || input == nullptr) return NEXUS_INVALID_PARAMETER;
    Connections& c = connections();
    std::lock_guard<std::mutex> lk(c.m);
    for (const auto& p : c.pairs)
        if (p.first == window) return NEXUS_NOT_SUPPORTED;
    // Appending keeps the order of connection, which sets both the positions
    // plat_video_input_window counts and the order in which windows get a picture.
    c.pairs.emplace_back(window, input);
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_VideoWindow_RemoveInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input) {
    Connections& c = connections();
    std::lock_guard<std::mutex> lk(c.m);
    // The erase gives the number of pairs removed, so a window connected to some other input
    // reports an invalid parameter and keeps its connection.
    return std::erase(c.pairs, std::make_pair(window, input)) ? NEXUS_SUCCESS : NEXUS_INVALID_PARAMETER;
}

void NEXUS_VideoInput_Shutdown(NEXUS_VideoInput input) {
    Connections& c = connections();
    std::lock_guard<std::mutex> lk(c.m);
    std::erase_if(c.pairs, [input](const auto& p) { return p.second == input; });
}

void plat_window_detach_inputs(NEXUS_VideoWindowHandle window) {
    Connections& c = connections();
    std::lock_guard<std::mutex> lk(c.m);
    std::erase_if(c.pairs, [window](const auto& p) { return p.first == window; });
}

// Position i counts this input's pairs only, as i goes down just when the input matches. With
// (A,x), (B,y), (C,x), position 1 of x is C.
NEXUS_VideoWindowHandle plat_video_input_window(NEXUS_VideoInput input, int i) {
    Connections& c = connections();
    std::lock_guard<std::mutex> lk(c.m);
    for (const auto& p : c.pairs)
        if (p.second == input && i-- == 0) return p.first;
    return nullptr;
}

void window_inputs_show(NEXUS_VideoInput input, const Picture& picture) {
    Connections& c = connections();
    // The mutex isn't recursive and stays locked during plat_window_show_frame, so nothing reached
    // from that call may connect, detach or look up inputs on this thread.
    std::lock_guard<std::mutex> lk(c.m);
    for (const auto& p : c.pairs)
        if (p.second == input)
            plat_window_show_frame(p.first, picture.argb.data(), (int)picture.width, (int)picture.height);
}
