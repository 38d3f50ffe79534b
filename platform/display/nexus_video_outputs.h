// Video formats and the video outputs of the board: HDMI (with its monitor status and hot-plug
// callback), composite and component. The outputs are the ones of the platform configuration
// (NEXUS_Platform_GetConfiguration); they live for the whole process.
#pragma once
#include "platform/nexus_platform.h"

typedef struct NEXUS_Display* NEXUS_DisplayHandle;
// What a display drives: the video side of one output.
typedef struct NEXUS_VideoOutputObj* NEXUS_VideoOutput;

enum NEXUS_VideoFormat {
    NEXUS_VideoFormat_eUnknown = 0,
    NEXUS_VideoFormat_eNtsc,
    NEXUS_VideoFormat_e720p,
    NEXUS_VideoFormat_e1080i,
    NEXUS_VideoFormat_e1080p,
    NEXUS_VideoFormat_eMax,
};

NEXUS_VideoOutput NEXUS_HdmiOutput_GetVideoConnector(NEXUS_HdmiOutputHandle output);
NEXUS_VideoOutput NEXUS_CompositeOutput_GetConnector(NEXUS_CompositeOutputHandle output);
NEXUS_VideoOutput NEXUS_ComponentOutput_GetConnector(NEXUS_ComponentOutputHandle output);

// The monitor on the HDMI output, as it last answered.
struct NEXUS_HdmiOutputStatus {
    bool connected;
    bool hdmiDevice;  // false: a DVI monitor
    NEXUS_VideoFormat preferredVideoFormat;
    bool videoFormatSupported[NEXUS_VideoFormat_eMax];
};
// Fails (NEXUS_UNKNOWN) when the monitor cannot be read.
NEXUS_Error NEXUS_HdmiOutput_GetStatus(NEXUS_HdmiOutputHandle output, NEXUS_HdmiOutputStatus* status);

struct NEXUS_HdmiOutputSettings {
    NEXUS_CallbackDesc hotplugCallback;  // fires on a platform thread when the monitor changes
};
void NEXUS_HdmiOutput_GetSettings(NEXUS_HdmiOutputHandle output, NEXUS_HdmiOutputSettings* settings);
NEXUS_Error NEXUS_HdmiOutput_SetSettings(NEXUS_HdmiOutputHandle output, const NEXUS_HdmiOutputSettings* settings);

enum NEXUS_ComponentOutputType {
    NEXUS_ComponentOutputType_eYPrPb = 0,
    NEXUS_ComponentOutputType_eRGB,
};
struct NEXUS_ComponentOutputSettings {
    NEXUS_ComponentOutputType type;
};
void NEXUS_ComponentOutput_GetSettings(NEXUS_ComponentOutputHandle output, NEXUS_ComponentOutputSettings* settings);
NEXUS_Error NEXUS_ComponentOutput_SetSettings(NEXUS_ComponentOutputHandle output,
                                              const NEXUS_ComponentOutputSettings* settings);

// --- host stand-in controls, for tests ---
// The monitor on the HDMI plug. Default: readable, connected, an HDMI device that prefers
// 1080p and supports every format.
struct PlatHdmiMonitor {
    bool readable;  // false: the status call fails
    bool connected;
    bool hdmiDevice;
    NEXUS_VideoFormat preferred;
    bool supported[NEXUS_VideoFormat_eMax];
};
PlatHdmiMonitor plat_hdmi_default_monitor();
// Sets the monitor; with notify the hot-plug callback (when set) runs on a platform thread,
// and this returns once it has finished.
void plat_hdmi_set_monitor(const PlatHdmiMonitor& monitor, bool notify);
// The display an output is on, or null.
NEXUS_DisplayHandle plat_output_display(NEXUS_VideoOutput output);
