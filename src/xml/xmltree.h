#pragma once
// The read-only element tree every configuration file is read into. One pass
// over the file's bytes builds it (a few times faster than a DOM, and a
// fraction of its memory); a document the fast pass does not take as it is
// (a DOCTYPE, a processing instruction, CDATA, an unusual declaration, any
// fault) goes through the DOM loader of xml/xmldoc, so the limits, the error
// texts and the values read are exactly the DOM's. What the tree holds is what
// the DOM holds after xmlio::parse: texts made only of blanks are dropped
// between child elements and kept in an element that holds nothing else.
//
// An Element is a handle, like QDomElement: cheap to copy, null when nothing
// was found. It points into its Tree, which must outlive it.

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

#include "xml/xmldoc.h"

namespace xmlio {

class Tree;
struct TreeDocument;

class Element {
public:
    Element() = default;

    bool isNull() const { return tree_ == nullptr; }
    const QString& tagName() const;
    // Every text below the element, in document order (as QDomElement::text()).
    QString text() const;
    // The texts directly inside the element, without those of its children
    // (a <Module> of an older file holds its reference number directly).
    QString ownText() const;
    QString attribute(QStringView name, const QString& fallback = {}) const;
    bool hasAttribute(QStringView name) const;
    // First child element named `name` (any name when empty), or null.
    Element firstChildElement(QStringView name = {}) const;
    // Next sibling element named `name` (any name when empty), or null.
    Element nextSiblingElement(QStringView name = {}) const;
    // The 1-based line of the element's start tag.
    int lineNumber() const;

    friend bool operator==(const Element& a, const Element& b) { return a.tree_ == b.tree_ && a.index_ == b.index_; }

private:
    friend class Tree;
    friend class TreeBuilder;
    Element(const Tree* tree, qint32 index) : tree_(tree), index_(index) {}
    const Tree* tree_ = nullptr;
    qint32 index_ = -1;
};

// The nodes of one document: elements and their texts, in document order.
class Tree {
public:
    Element root() const { return nodes_.empty() ? Element() : Element(this, 0); }
    qsizetype elementCount() const { return elementCount_; }
    // True when the fast pass built it (false: through the DOM loader).
    bool fastPath() const { return fastPath_; }

private:
    friend class Element;
    friend class TreeBuilder;
    friend Result<TreeDocument> parseTree(const QByteArray& bytes, const QString& nameForErrors);
    // A text or attribute value: bytes of the source that need no decoding
    // (converted when asked for, so values nobody reads cost nothing), or an
    // index into decoded_.
    struct Text {
        qint32 offset = 0;
        qint32 length = 0;
        qint32 decoded = -1;
    };
    struct Node {
        qint32 name = -1;       // into names_ (an element); -1: a text
        Text text;              // of a text node
        qint32 parent = -1;
        qint32 firstChild = -1;
        qint32 lastChild = -1;
        qint32 next = -1;       // next sibling
        qint32 attrBegin = 0;   // attributes_[attrBegin, attrEnd)
        qint32 attrEnd = 0;
        qint32 line = 0;
        bool element() const { return name >= 0; }
    };
    struct Attribute {
        qint32 name = -1;  // into names_
        Text value;
    };
    QString string(const Text& t) const;

    QByteArray source_;            // the bytes the fast pass read
    std::vector<QString> names_;   // element and attribute names, each once
    std::vector<QString> decoded_;
    std::vector<Node> nodes_;
    std::vector<Attribute> attributes_;
    qsizetype elementCount_ = 0;
    bool fastPath_ = false;
};

// A document read into a tree: the tree and its root element.
struct TreeDocument {
    std::shared_ptr<const Tree> tree;
    Element root;
};

// Reads `path` with the rules, error kinds and texts of xmlio::load.
Result<TreeDocument> loadTree(const QString& path);
// Reads bytes already in memory with the rules of xmlio::parse.
Result<TreeDocument> parseTree(const QByteArray& bytes, const QString& nameForErrors);
// The same tree built from a DOM (the loader's second way; tests compare the two).
std::shared_ptr<const Tree> treeFromDom(const QDomElement& root);

// The helpers of xmldoc, for trees.
Element child(const Element& parent, QStringView name);
QList<Element> children(const Element& parent, QStringView name = {});
QString childText(const Element& parent, QStringView name, const QString& fallback = {});
bool hasChild(const Element& parent, QStringView name);

}  // namespace xmlio
