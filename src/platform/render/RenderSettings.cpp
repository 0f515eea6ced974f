/*
 * Keeps the screen size at one pixel or more and the list of enabled cameras free of duplicates
 * and destroyed entries.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Camera.h"

#include <algorithm>

namespace platform {

void RenderSettings::setScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

void RenderSettings::addCamera(Camera& camera) {
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    // A camera already listed keeps its place, so adding it twice does not change the order.
    for (const Ref<Camera>& c : cameras_)
        if (c.get() == &camera) return;
    cameras_.emplace_back(camera);
}

void RenderSettings::removeCamera(const Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == &camera; });
}

} // namespace platform
