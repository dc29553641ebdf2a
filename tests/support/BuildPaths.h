// The build's folders, read through calls that one generated source per target answers (halvory_build_paths in
// CMakeLists.txt). Included in every source of the test and benchmark targets, so no other compile line carries a
// checkout's path and the compiler cache serves their objects to any clone of the project.
#pragma once

namespace halvory_build {
const char* AssetsDir();
const char* ArtDir();
const char* AudioDir();
const char* ResDir();
const char* ScreenshotDir();
const char* TestsDir();
const char* Binary();
}  // namespace halvory_build

#define HALVORY_ASSETS_DIR (::halvory_build::AssetsDir())
#define HALVORY_ART_DIR (::halvory_build::ArtDir())
#define HALVORY_AUDIO_DIR (::halvory_build::AudioDir())
#define HALVORY_RES_DIR (::halvory_build::ResDir())
#define HALVORY_SCREENSHOT_DIR (::halvory_build::ScreenshotDir())
#define HALVORY_TESTS_DIR (::halvory_build::TestsDir())
#define HALVORY_BINARY (::halvory_build::Binary())
