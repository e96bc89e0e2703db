#pragma once
// A parsed XML document (web answers): elements by name, their children in order and their text.
// Parsing never reads anything beyond the given text: no external entities, no DTD processing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace tb {

class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return node_ != nullptr; }
    // "" for a null element.
    std::string_view name() const;
    // The element's first text or CDATA child, "" when it has none.
    std::string_view text() const;
    // Element children in document order.
    std::vector<XmlElement> children() const;
    // The first child element of that name, null when there is none.
    XmlElement child(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
public:
    // The document, or nothing with `error` set ("unexpected end of data at offset 120").
    static std::unique_ptr<XmlDocument> Parse(std::string_view text, std::string& error);
    ~XmlDocument();

    XmlElement root() const;
    // The first element of that name in document order, null when there is none.
    XmlElement FindFirst(std::string_view name) const;

private:
    XmlDocument();
    std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace tb
