// Where this build keeps its binaries, generated fixtures and sources. The paths are defined once,
// in a file the build generates, so that no test's compile line names the folder it was built in
// and a clone in another folder finds the test objects in the shared compiler cache. Every test
// and benchmark source sees this header first (the build passes it with -include).
#pragma once

extern const char kvod_build_source_dir[];
extern const char kvod_build_binary[];
extern const char kvod_build_peer_binary[];
extern const char kvod_build_tv_usb_binary[];
extern const char kvod_build_next_binary[];
extern const char kvod_build_reset_code_binary[];
extern const char kvod_build_make_fonts[];
extern const char kvod_build_make_skin_3d[];
extern const char kvod_build_test_pictures[];
extern const char kvod_build_test_media[];
extern const char kvod_build_test_skin[];
extern const char kvod_build_demo_root[];
extern const char kvod_build_test_discs[];
extern const char kvod_build_test_fonts[];

#define KVOD_SOURCE_DIR kvod_build_source_dir
#define KVOD_BINARY kvod_build_binary
#define KVOD_PEER_BINARY kvod_build_peer_binary
#define KVOD_TV_USB_BINARY kvod_build_tv_usb_binary
#define KVOD_NEXT_BINARY kvod_build_next_binary
#define KVOD_RESET_CODE_BINARY kvod_build_reset_code_binary
#define KVOD_MAKE_FONTS kvod_build_make_fonts
#define KVOD_MAKE_SKIN_3D kvod_build_make_skin_3d
#define KVOD_TEST_PICTURES kvod_build_test_pictures
#define KVOD_TEST_MEDIA kvod_build_test_media
#define KVOD_TEST_SKIN kvod_build_test_skin
#define KVOD_DEMO_ROOT kvod_build_demo_root
#define KVOD_TEST_DISCS kvod_build_test_discs
#define KVOD_TEST_FONTS kvod_build_test_fonts
