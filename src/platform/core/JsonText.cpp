#include "platform/core/JsonText.h"

namespace platform {
namespace {

struct TooDeep {};

} // namespace

nlohmann::json JsonText::parse(std::string_view text, bool comments, std::string* error,
                               int maxDepth) {
    using Event = nlohmann::json::parse_event_t;
    // The callback sees each container open with the depth of its parent; stopping there keeps
    // the parser from building the deep value at all.
    const nlohmann::json::parser_callback_t limit = [maxDepth](int depth, Event event,
                                                               nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, limit, false, comments);
    } catch (const TooDeep&) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

} // namespace platform
