/*
 * Turns the text of a session into checked SessionLine records. load reads the whole file and
 * hands it to parse, which trims each line, skips blanks and // lines, parses the rest as JSON and
 * reads the shared fields t and do before readFields takes those of the kind. A LineReader made
 * for each JSON line carries its failure state: the first problem is logged and sticks, and the
 * line is stored only if nothing failed. A bad line is counted in errors_ and the parse goes on.
 */
#include "platform/input/SessionScript.h"
#include "platform/core/JsonText.h"

#include "platform/log/Log.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {

std::span<const std::string_view> enumNames(SessionKind) {
    // The order must match SessionKind, because readKind casts the index found here: "key" at
    // index 3 becomes SessionKind::Key. The array is static so that the returned span stays valid.
    static constexpr std::array<std::string_view, 11> names = {
        "screen",   "touch",    "click", "key",   "stick", "host",
        "hostauto", "snapshot", "quit",  "start", "clock"};
    return names;
}

namespace {

constexpr double kMaxMagnitude = 1e9;
constexpr int kMaxScreenSide = 16384;

// Reads the fields of one line, reporting the first problem.
class LineReader {
public:
    // Keeps a reference to the JSON and a view of the source name, so both must outlive the
    // reader.
    LineReader(const nlohmann::json& j, std::string_view source, int line)
        : j_(j), source_(source), line_(line) {}

    bool failed() const { return failed_; }

    // Later problems are dropped, so a line gives one log entry however many of its fields are
    // wrong.
    void fail(std::string_view what) {
        if (failed_) return;
        failed_ = true;
        Log::error("{}:{}: {}; line skipped", source_, line_, what);
    }

    // A field holding null still counts as present. Callers that accept null test for it
    // themselves; the typed readers below refuse it.
    const nlohmann::json* field(const char* name, bool required) {
        auto it = j_.find(name);
        if (it == j_.end()) {
            if (required) fail(fmt::format("missing field '{}'", name));
            return nullptr;
        }
        return &*it;
    }

    // The fallback comes back both for a missing field and for a bad one, so callers tell them
    // apart with failed(). A magnitude of exactly kMaxMagnitude still passes.
    double number(const char* name, bool required, double fallback = 0.0) {
        const nlohmann::json* f = field(name, required);
        if (!f) return fallback;
        if (!f->is_number() || !std::isfinite(f->get<double>())) {
            fail(fmt::format("field '{}' must be a number", name));
            return fallback;
        }
        // Far beyond any time, pixel or clock step a session means, and safe as a float.
        if (std::abs(f->get<double>()) > kMaxMagnitude) {
            fail(fmt::format("field '{}' is out of range (beyond ±{:g})", name, kMaxMagnitude));
            return fallback;
        }
        return f->get<double>();
    }

    int whole(const char* name, bool required, int fallback = 0) {
        const nlohmann::json* f = field(name, required);
        if (!f) return fallback;
        // A number stored as a float is refused even when its value is whole, such as 2.0.
        if (!f->is_number_integer()) {
            fail(fmt::format("field '{}' must be a whole number", name));
            return fallback;
        }
        const std::optional<int> v = JsonText::whole<int>(*f);
        if (!v) {
            fail(fmt::format("field '{}' is out of range", name));
            return fallback;
        }
        return *v;
    }

    std::optional<std::string> text(const char* name, bool required) {
        const nlohmann::json* f = field(name, required);
        if (!f) return std::nullopt;
        if (!f->is_string()) {
            fail(fmt::format("field '{}' must be a text", name));
            return std::nullopt;
        }
        return f->get<std::string>();
    }

    bool flag(const char* name, bool required) {
        const nlohmann::json* f = field(name, required);
        if (!f) return false;
        if (!f->is_boolean()) {
            fail(fmt::format("field '{}' must be true or false", name));
            return false;
        }
        return f->get<bool>();
    }

    // A text that must be one of the choices.
    std::optional<std::string> choice(const char* name, bool required,
                                      std::initializer_list<std::string_view> choices) {
        // An empty result means either an absent optional field or a failure; failed() tells
        // which. The match is case-sensitive.
        auto v = text(name, required);
        if (!v) return v;
        for (std::string_view c : choices)
            if (*v == c) return v;
        fail(fmt::format("field '{}' has the unknown value '{}'", name, *v));
        return std::nullopt;
    }

private:
    const nlohmann::json& j_;
    std::string_view source_;
    int line_;
    bool failed_ = false;
};

// Leaves out unchanged when no name matches.
bool readKind(std::string_view name, SessionKind& out) {
    const auto names = enumNames(SessionKind{});
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            out = static_cast<SessionKind>(i);
            return true;
        }
    return false;
}

// Fills the fields that belong to l.kind, which must already be set. On a failure l may be half
// filled, and parse then drops it. Fields the kind does not know are not reported; they remain in
// raw.
void readFields(LineReader& r, SessionLine& l) {
    switch (l.kind) {
    case SessionKind::Screen:
        l.width = r.whole("w", true);
        l.height = r.whole("h", true);
        if (!r.failed() && (l.width <= 0 || l.height <= 0 || l.width > kMaxScreenSide ||
                            l.height > kMaxScreenSide))
            r.fail(fmt::format("the screen size must lie in 1..{}", kMaxScreenSide));
        break;
    case SessionKind::Touch: {
        const auto phase = r.choice("phase", true, {"down", "move", "up"});
        // choice lets through just the three words, so the last arm means "up".
        if (phase)
            l.phase = *phase == "down"   ? TouchPhase::Began
                      : *phase == "move" ? TouchPhase::Moved
                                         : TouchPhase::Ended;
        l.finger = r.whole("id", false, 0);
        l.point = {float(r.number("x", true)), float(r.number("y", true))};
        break;
    }
    case SessionKind::Click:
        // An empty string counts as absent: path "" with find "Sign" is a valid click by name,
        // while two non-empty texts are refused.
        if (auto p = r.text("path", false)) l.path = *p;
        if (auto f = r.text("find", false)) l.find = *f;
        if (!r.failed() && l.path.empty() && l.find.empty())
            r.fail("a click needs a non-empty 'path' or 'find'");
        else if (!r.failed() && !l.path.empty() && !l.find.empty())
            r.fail("a click takes 'path' or 'find', not both");
        break;
    case SessionKind::Key:
        if (auto name = r.text("key", true)) {
            l.key = keyFromName(*name);
            if (l.key == Key::None) r.fail(fmt::format("unknown key name '{}'", *name));
        }
        l.down = r.flag("down", true);
        break;
    case SessionKind::Stick: {
        const double x = r.number("x", true);
        const double y = r.number("y", true);
        // Each axis is checked by itself, so (1, 1) passes although its length is about 1.41.
        if (!r.failed() && (std::abs(x) > 1.0 || std::abs(y) > 1.0))
            r.fail("stick values must lie in -1..1");
        l.point = {float(x), float(y)};
        break;
    }
    case SessionKind::Host: {
        if (auto m = r.text("method", true)) l.method = *m;
        // Missing and null both leave arg unset, whereas "" sets it to an empty text, so a handler
        // can tell no argument from an empty one.
        if (const nlohmann::json* a = r.field("arg", false); a && !a->is_null()) {
            if (a->is_string())
                l.arg = a->get<std::string>();
            else
                r.fail("field 'arg' must be a text");
        }
        break;
    }
    case SessionKind::HostAuto: {
        l.video = r.choice("video", false, {"success", "fail", "none"});
        l.operate = r.choice("operate", false, {"none", "Random props", "Lucky bag rain"});
        // Unlike arg, a null is kept here: the optional then holds a JSON null, while a missing
        // field leaves it empty.
        if (const nlohmann::json* c = r.field("channel", false)) {
            if (c->is_object() || c->is_null())
                l.channel = *c;
            else
                r.fail("field 'channel' must be an object or null");
        }
        break;
    }
    case SessionKind::Snapshot:
        if (auto label = r.text("label", true)) l.label = *label;
        break;
    case SessionKind::Quit:
        break;
    case SessionKind::Clock:
        l.advance = r.number("advance", true);
        break;
    case SessionKind::Start: {
        if (auto v = r.text("version", false)) l.version = *v;
        if (const nlohmann::json* seed = r.field("seed", false); seed && !seed->is_null()) {
            // The JSON library stores non-negative integers as unsigned, so the full 64-bit range
            // fits here, which whole() would cut to int. -1 and 1.0 are refused.
            if (seed->is_number_unsigned())
                l.seed = seed->get<std::uint64_t>();
            else
                r.fail("field 'seed' must be a whole number of at least 0");
        }
        // Null is treated as absent and must be tested first, since whole() would report it as a
        // mistyped field.
        if (const nlohmann::json* level = r.field("level", false); level && !level->is_null())
            l.level = r.whole("level", true);
        if (const nlohmann::json* scene = r.field("scene", false); scene && !scene->is_null())
            if (auto name = r.text("scene", true)) l.scene = *name;
        l.autoplay = r.flag("autoplay", false);
        // Left out, the sizes stay 0, a value that a screen line would refuse.
        l.width = r.whole("w", false);
        l.height = r.whole("h", false);
        break;
    }
    }
}

} // namespace

SessionScript SessionScript::parse(std::string_view text, std::string_view source) {
    SessionScript s;
    s.source_ = std::string(source);
    // Time of the last accepted line. Rejected lines do not move it: after times 1 and 5, the 5
    // having an unknown action, a line at 2 is compared with 1 and kept. Equal times are allowed.
    double last = 0.0;
    int number = 0;
    std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0; // a UTF-8 byte order mark
    while (pos <= text.size()) {
        // Without a further newline find gives npos, and min turns that into the end of the text.
        // The last line therefore needs no newline, and end == text.size() marks it as the last.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blanks and // lines are skipped, so the numbers match those of the file.
        ++number;
        // Removes the '\r' of Windows line ends too. Trimming comes before the // test, so
        // indented comment lines are also skipped.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.starts_with("//")) {
            if (end == text.size()) break;
            continue;
        }
        // Starts as the reason for valid JSON of another type, such as [1].
        std::string why = "not a JSON object";
        const nlohmann::json j = JsonText::parse(line, false, &why);
        LineReader r(j, source, number);
        if (j.is_discarded() || !j.is_object()) {
            r.fail(why);
        } else {
            SessionLine l;
            l.line = number;
            l.t = r.number("t", true);
            // text() fails when it returns nothing here, so *kind below is read only when it holds
            // a value. The failed() test before each use is what guarantees this.
            std::optional<std::string> kind = r.failed() ? std::nullopt : r.text("do", true);
            if (!r.failed() && l.t < 0.0) r.fail("the time must not be negative");
            if (!r.failed() && l.t < last)
                r.fail(fmt::format("time {} comes before the previous line's {}", l.t, last));
            if (!r.failed() && !readKind(*kind, l.kind))
                r.fail(fmt::format("unknown action '{}'", *kind));
            if (!r.failed()) readFields(r, l);
            if (!r.failed()) {
                last = l.t;
                // Copied before l is moved into the list.
                l.raw = j;
                s.lines_.push_back(std::move(l));
            }
        }
        if (r.failed()) ++s.errors_;
        if (end == text.size()) break;
    }
    return s;
}

std::optional<SessionScript> SessionScript::load(const std::filesystem::path& file) {
    // Binary mode leaves the bytes as they are; parse deals with the line ends. An empty file
    // yields an empty script, not nullopt.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("session file {} cannot be read", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

} // namespace platform
