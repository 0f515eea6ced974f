/*
 * Loads a document with parse and then reads typed attributes from its nodes. The numeric readers
 * build on one another: rawValue finds the attribute, the plain overloads convert the whole text,
 * and the ranged ones add bounds. A failure goes to the log with the path and line that position
 * works out, and the caller's output variable stays as it was. Line numbers are counted in text_,
 * which therefore has to match the text last parsed.
 */
#include "battle/ConfigXml.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

using platform::Log;

namespace {

// Returns a view into the same characters, so the source string must outlive it. Needed because
// from_chars skips no leading blanks.
std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A leading '+' is part of the plain number forms; from_chars does not take it.
std::string_view withoutPlus(std::string_view s) {
    // "+5" becomes "5", while "+-5" and a lone "+" stay as they are, so that from_chars refuses
    // them.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

} // namespace

bool ConfigXml::parse(std::string_view text, std::string file) {
    file_ = std::move(file);
    text_.assign(text);
    // Cleared before parsing, so after a failure root() gives a null node and not one of the
    // previous document.
    root_ = {};
    const pugi::xml_parse_result result =
        doc_.load_buffer(text_.data(), text_.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
        const auto line =
            1 + std::count(text_.begin(), text_.begin() + std::min(offset, text_.size()), '\n');
        Log::error("{}: not readable as XML at line {}: {}; nothing loaded", file_, line,
                   result.description());
        return false;
    }
    const pugi::xml_node first = doc_.first_child();
    // The default options drop comments, so one between the declaration and the root does not
    // shift the count. An empty document yields a null node here, whose type is not an element,
    // and is refused below.
    const pugi::xml_node second = first ? first.next_sibling() : pugi::xml_node{};
    if (second.type() != pugi::node_element) {
        Log::error("{}: the document's second node must be the root element (the first is the "
                   "XML declaration); nothing loaded",
                   file_);
        return false;
    }
    root_ = second;
    return true;
}

// Climbs from the node to the document, collecting names innermost first, then joins them in
// reverse.
std::string ConfigXml::position(pugi::xml_node node) const {
    std::vector<std::string> parts;
    for (pugi::xml_node n = node; n && n.type() != pugi::node_document; n = n.parent()) {
        std::string name = n.type() == pugi::node_element ? n.name() : "(text)";
        if (n != root_ && n.parent() != doc_) {
            int index = 1;
            // Counts every earlier sibling whatever its name, text included: a Level element after
            // one other node is Level[2].
            for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling()) ++index;
            name += "[" + std::to_string(index) + "]";
        }
        parts.push_back(std::move(name));
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += *it;
    }
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
    const auto line =
        1 + std::count(text_.begin(), text_.begin() + std::min(offset, text_.size()), '\n');
    return out + " (line " + std::to_string(line) + ")";
}

void ConfigXml::fail(pugi::xml_node node, const char* attribute, std::string_view what) const {
    Log::error("{}: element {}, attribute '{}': {}; loading stopped", file_, position(node),
               attribute, what);
}

// Whitespace between elements makes no node under the default parse options, so indentation does
// not trip this check.
bool ConfigXml::isElement(pugi::xml_node node, std::string_view what) const {
    if (node.type() == pugi::node_element) return true;
    Log::error("{}: {} holds text where a {} element is expected; loading stopped", file_,
               position(node), what);
    return false;
}

// Null means only that the attribute is absent, which is already logged. A present but empty
// attribute gives "", which the number readers refuse and readText accepts.
const char* ConfigXml::rawValue(pugi::xml_node node, const char* attribute) const {
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        fail(node, attribute, "missing");
        return nullptr;
    }
    return a.value();
}

bool ConfigXml::readInt(pugi::xml_node node, const char* attribute, int& out) const {
    const char* raw = rawValue(node, attribute);
    if (!raw) return false;
    const std::string_view s = withoutPlus(trimmed(raw));
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12abc" stops at the 'a' and is refused, as is a number too
    // large for int.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
        fail(node, attribute, "'" + std::string(raw) + "' is not a whole number");
        return false;
    }
    out = value;
    return true;
}

bool ConfigXml::readFloat(pugi::xml_node node, const char* attribute, float& out) const {
    const char* raw = rawValue(node, attribute);
    if (!raw) return false;
    const std::string_view s = withoutPlus(trimmed(raw));
    float value = 0.0f;
    // The decimal mark is a dot whatever the locale. Forms such as "1e3" are accepted, and so are
    // "inf" and "nan", hence the finite check below.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
        fail(node, attribute, "'" + std::string(raw) + "' is not a decimal number");
        return false;
    }
    // Infinite or NaN health and damage would make units unkillable or harmless.
    if (!std::isfinite(value)) {
        fail(node, attribute, "'" + std::string(raw) + "' is not a finite number");
        return false;
    }
    out = value;
    return true;
}

// Both bounds are allowed values. Text that is no number is logged by the plain overload, so each
// failure gives one error line.
bool ConfigXml::readInt(pugi::xml_node node, const char* attribute, int& out, int min,
                        int max) const {
    int value = 0;
    if (!readInt(node, attribute, value)) return false;
    if (value < min || value > max) {
        fail(node, attribute, fmt::format("{} is outside {}..{}", value, min, max));
        return false;
    }
    out = value;
    return true;
}

bool ConfigXml::readFloat(pugi::xml_node node, const char* attribute, float& out, float min,
                          float max) const {
    float value = 0.0f;
    if (!readFloat(node, attribute, value)) return false;
    // NaN would pass this test, since both comparisons are false for it; the plain overload has
    // already refused it.
    if (value < min || value > max) {
        fail(node, attribute, fmt::format("{:g} is outside {:g}..{:g}", value, min, max));
        return false;
    }
    out = value;
    return true;
}

// The text is copied as it stands, blanks included.
bool ConfigXml::readText(pugi::xml_node node, const char* attribute, std::string& out) const {
    const char* raw = rawValue(node, attribute);
    if (!raw) return false;
    out = raw;
    return true;
}

// The scope is appended after a space, so it has to read on from the attribute's name.
void ConfigXml::reportRepeated(pugi::xml_node node, const char* attribute, int key,
                               std::string_view scope) const {
    fail(node, attribute,
         std::to_string(key) + " repeats an earlier " + attribute + " " + std::string(scope));
}
