#pragma once

#include <string>

// What the module tells its page (the browser build only): the first frame is drawn, a
// screenshot file is written.
namespace platform::web {

void firstFrameDrawn();
// Hands the PNG at `path` to the page's screenshot hook; false when the page has none.
bool screenshotSaved(const std::string& path);

} // namespace platform::web
