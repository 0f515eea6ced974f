#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

// Positional reader shared by the three configuration files: the document's first node is the
// XML declaration and its second node the root element; element names carry no meaning, only
// nesting, order and attributes do. Every failed read writes one error line naming the file,
// the element's position and the attribute, after which the caller stops loading.
class ConfigXml {
public:
    static constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

    // Parses the text; file names the resource in error lines. False (logged) when the text is
    // not XML or the document has no root element at its second node.
    [[nodiscard]] bool parse(std::string_view text, std::string file);
    pugi::xml_node root() const { return root_; }
    const std::string& file() const { return file_; }

    // Each check logs and answers false on failure. `what` says what the node should be
    // ("level", "enemy group", ...).
    bool isElement(pugi::xml_node node, std::string_view what) const;
    [[nodiscard]] bool readInt(pugi::xml_node node, const char* attribute, int& out) const;
    [[nodiscard]] bool readFloat(pugi::xml_node node, const char* attribute, float& out) const;
    // The same, refusing a value outside [min, max] (counts and intervals have a range: an
    // unbounded count from a file grows the process without limit).
    [[nodiscard]] bool readInt(pugi::xml_node node, const char* attribute, int& out, int min,
                               int max) const;
    [[nodiscard]] bool readFloat(pugi::xml_node node, const char* attribute, float& out, float min,
                                 float max) const;
    [[nodiscard]] bool readText(pugi::xml_node node, const char* attribute, std::string& out) const;
    // Logs that the key read from the attribute repeats an earlier one within `scope`.
    void reportRepeated(pugi::xml_node node, const char* attribute, int key,
                        std::string_view scope) const;

    // "Levels/Level[2]/SubLevel[1] (line 7)": element names with their 1-based position.
    std::string position(pugi::xml_node node) const;

private:
    void fail(pugi::xml_node node, const char* attribute, std::string_view what) const;
    const char* rawValue(pugi::xml_node node, const char* attribute) const;

    pugi::xml_document doc_;
    pugi::xml_node root_;
    std::string file_;
    std::string text_; // kept for line numbers in error lines
};
