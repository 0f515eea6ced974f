#include "platform/web/BrowserStore.h"

#include "platform/core/JsonText.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsJournal.h"
#include "platform/prefs/PrefsStore.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <string>

extern "C" {
// The page's reading of the saved game, as JSON text (malloc'd; the caller frees it):
// {"status": "ok" | "locked" | "unavailable", "reason": text,
//  "values": [{"k": key, "t": 0 | 1 | 2, "v": value text}, ...]}.
char* tankgame_store_state();
void tankgame_store_put(const char* key, int type, const char* value);
void tankgame_store_delete(const char* key);
void tankgame_store_clear();
}

namespace platform::web {
namespace {

class PageJournal : public PrefsJournal {
public:
    void written(std::string_view key, Type type, const std::string& value) override {
        tankgame_store_put(std::string(key).c_str(), static_cast<int>(type), value.c_str());
    }
    void deleted(std::string_view key) override { tankgame_store_delete(std::string(key).c_str()); }
    void cleared() override { tankgame_store_clear(); }
};

// The records as the store's JSON object; bad records are logged and left out.
nlohmann::json valuesOf(const nlohmann::json& records) {
    nlohmann::json values = nlohmann::json::object();
    if (!records.is_array()) return values;
    for (const nlohmann::json& r : records) {
        const auto k = r.find("k"), t = r.find("t"), v = r.find("v");
        if (k == r.end() || !k->is_string() || t == r.end() || !t->is_number_integer() ||
            v == r.end() || !v->is_string()) {
            Log::error("prefs: browser storage: a record without key, type and value; left out");
            continue;
        }
        const std::string& text = v->get_ref<const std::string&>();
        const char* end = text.data() + text.size();
        switch (t->get<int>()) {
        case 0: {
            int n = 0;
            const auto [p, ec] = std::from_chars(text.data(), end, n);
            if (ec == std::errc{} && p == end)
                values[k->get<std::string>()] = n;
            else
                Log::error("prefs: browser storage: key '{}': '{}' is no int; left out", *k, text);
            break;
        }
        case 1: {
            char* stop = nullptr;
            const float f = std::strtof(text.c_str(), &stop);
            if (!text.empty() && stop == text.c_str() + text.size())
                values[k->get<std::string>()] = f;
            else
                Log::error("prefs: browser storage: key '{}': '{}' is no float; left out", *k,
                           text);
            break;
        }
        case 2:
            values[k->get<std::string>()] = text;
            break;
        default:
            Log::error("prefs: browser storage: key '{}' has an unknown type; left out", *k);
        }
    }
    return values;
}

} // namespace

std::unique_ptr<PrefsStore> BrowserStore::open() {
    char* raw = tankgame_store_state();
    const std::string text = raw ? raw : "";
    std::free(raw);
    std::string why;
    const nlohmann::json state = JsonText::parse(text, false, &why);
    if (!state.is_object()) {
        Log::error("prefs: the page's reading of the saved game does not parse ({}); values "
                   "stay in memory for this run",
                   why);
        return PrefsStore::openJournaled(nlohmann::json::object(), nullptr, {},
                                         "the browser's storage could not be read");
    }
    const std::string status = state.value("status", std::string());
    const std::string reason = state.value("reason", std::string());
    const nlohmann::json values = valuesOf(state.value("values", nlohmann::json::array()));
    if (status == "ok") {
        Log::info("prefs: using the browser's storage ({} keys)", values.size());
        return PrefsStore::openJournaled(values, std::make_unique<PageJournal>(),
                                         "browser storage (IndexedDB)", {});
    }
    const std::string said = reason.empty() ? "the browser's storage is unavailable" : reason;
    Log::error("prefs: {}; values stay in memory for this run", said);
    // What could be read still shows the player's progress for this run.
    return PrefsStore::openJournaled(values, nullptr, {}, said);
}

} // namespace platform::web
