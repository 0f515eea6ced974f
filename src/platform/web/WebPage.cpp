#include "platform/web/WebPage.h"

extern "C" {
void tankgame_first_frame();
int tankgame_screenshot_saved(const char* path);
}

namespace platform::web {

void firstFrameDrawn() { tankgame_first_frame(); }

bool screenshotSaved(const std::string& path) {
    return tankgame_screenshot_saved(path.c_str()) != 0;
}

} // namespace platform::web
