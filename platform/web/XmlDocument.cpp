/*
 * Parses text into a pugixml tree and hands out elements as thin handles into it. An element holds
 * only a raw node pointer, so it and the views from name() and text() are usable only while their
 * XmlDocument lives. A null element answers with empty values, so lookups can be chained and
 * tested once at the end.
 */
#include "platform/web/XmlDocument.h"

#include <pugixml.hpp>

namespace tb {

std::string_view XmlElement::name() const { return node_ ? pugi::xml_node(node_).name() : ""; }

std::string_view XmlElement::text() const { return node_ ? pugi::xml_node(node_).text().get() : ""; }

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (pugi::xml_node c : pugi::xml_node(node_).children()) {
        // Text and CDATA are child nodes in pugixml too, so the type check keeps them out of the
        // list.
        if (c.type() == pugi::node_element) out.push_back(XmlElement(c.internal_object()));
    }
    return out;
}

XmlElement XmlElement::child(std::string_view name) const {
    if (!node_) return {};
    for (pugi::xml_node c : pugi::xml_node(node_).children()) {
        if (c.type() == pugi::node_element && name == c.name()) return XmlElement(c.internal_object());
    }
    return {};
}

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}
// Defined here because the header only forward-declares the pugixml type, which unique_ptr must
// see complete to delete.
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::Parse(std::string_view text, std::string& error) {
    std::unique_ptr<XmlDocument> doc(new XmlDocument());
    // load_buffer parses its own copy, so the caller's text may go away afterwards.
    const pugi::xml_parse_result result =
        doc->document_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return nullptr;
    }
    if (!doc->document_->document_element()) {
        error = "no root element";
        return nullptr;
    }
    return doc;
}

XmlElement XmlDocument::root() const { return XmlElement(document_->document_element().internal_object()); }

// The search is depth-first and includes the root: in <a><b><c/></b><c/></a>, "c" finds the one
// inside b, while child("c") on the root finds the outer one.
XmlElement XmlDocument::FindFirst(std::string_view name) const {
    const pugi::xml_node found = document_->find_node(
        [name](pugi::xml_node n) { return n.type() == pugi::node_element && name == n.name(); });
    return found ? XmlElement(found.internal_object()) : XmlElement();
}

}  // namespace tb
