#pragma once

#include <string>

// Where the icon view places its small floating icon and its advertisement: an edge on each
// axis ("left"/"right", "top"/"bottom", anything else for the centre) and a distance from it.
struct QELIconAd {
    int type = 0; // 2 selects the small floating icon
    std::string horizontal;
    std::string vertical;
    int horizontal_num = 0;
    int vertical_num = 0;
};
