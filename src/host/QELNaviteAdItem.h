#pragma once

#include <string>
#include <vector>

// One native advertisement: its texts, picture addresses and kind.
struct QELNaviteAdItem {
    std::string adId; // echoed in every report
    std::string title;
    std::string desc;
    std::string source;
    std::string icon; // picture address of the small icon
    std::vector<std::string> imgUrlList;
    std::vector<std::string> videoUrlList; // not used
    std::vector<std::string> videoRatio;   // not used
    std::string logoUrl;                   // not used
    std::string clickBtnTxt;               // text of the action button
    int creativeType = 0;                  // which pictures the advertisement shows
    int interactionType = 0;               // not used
};
