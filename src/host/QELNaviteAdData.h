#pragma once

#include "host/QELADConfig.h"
#include "host/QELIconAd.h"
#include "host/QELNaviteAdItem.h"
#include "platform/log/LogText.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The native-ad JSON the host hands over. Keys without a field are ignored and absent keys
// keep the defaults; a value of the wrong type keeps the default too (logged), so a partly
// odd record still shows what it can.
struct QELNaviteAdData {
    static constexpr int kPresent = 200; // `code` of a record that holds an advertisement

    std::vector<QELNaviteAdItem> adList;
    int code = 0;
    QELADConfig config;
    QELIconAd icon;

    // Null (logged under `what`) when the text is no JSON object.
    [[nodiscard]] static std::optional<QELNaviteAdData>
    FromJson(std::string_view text, std::string_view what = "native ad");
    // Every field under its key, as the record holds it.
    nlohmann::json ToJson() const;
    // The record as compact JSON (fields in declaration order) for a log line: outside text,
    // so at most `maxBytes` of it, then "..." when it goes on.
    std::string ToLogText(std::size_t maxBytes = platform::LogText::kShortBytes) const;
};
