#pragma once
// Reading the configuration files for the compiler: each file is loaded once,
// values are element texts, integers are decimal (or 0x hexadecimal) text.
// A required value that is missing or not an integer stops the compile with an
// Error naming the file, the element and the text found.

#include <QString>

#include <memory>
#include <optional>

#include "config/configuration.h"
#include "error/result.h"
#include "xml/xmltree.h"

// Inside the compiler a builder stops the compile by throwing the Error that
// says why (`throw Error::literalText(…)`); every public entry point runs its
// work through compileStep, which gives that Error back as its Result.
template <class Build>
auto compileStep(Build&& build) -> decltype(build())
{
    try {
        return build();
    } catch (const Error& e) {
        return e;
    }
}

// Integer text: optional blanks around an optional sign and decimal digits, or
// 0x/0X with hexadecimal digits. Anything else (empty, "1.5", "abc") is none.
std::optional<qint64> parseInteger(const QString& text);

class ConfigXml {
public:
    // The file `fileName` of the configuration (read once for all its
    // consumers). A missing file gives exists() false; a file that cannot be
    // read or parsed throws its Error.
    static ConfigXml open(const config::Configuration& configuration, const QString& fileName);

    bool exists() const { return exists_; }
    const QString& fileName() const { return fileName_; }
    const QString& path() const { return path_; }
    const xmlio::Element& root() const { return root_; }

    // `where` names the element that holds `name` in error texts ("Device 2
    // (ID 5)"); empty for elements directly under the root.
    qint64 requiredInt(const xmlio::Element& parent, const QString& name, const QString& where = {}) const;
    // Missing, or not an integer: none.
    static std::optional<qint64> optionalInt(const xmlio::Element& parent, const QString& name);
    static qint64 intOr(const xmlio::Element& parent, const QString& name, qint64 fallback);
    // Set when the element's text is exactly "1".
    static bool flag(const xmlio::Element& parent, const QString& name);
    // The element must exist; its text is returned.
    QString requiredText(const xmlio::Element& parent, const QString& name, const QString& where = {}) const;
    // Required integer text of an element already found (e.g. a list child).
    qint64 requiredValue(const xmlio::Element& element, const QString& where) const;

    [[noreturn]] void failMissing(const QString& name, const QString& where) const;
    [[noreturn]] void failNotInteger(const QString& name, const QString& found, const QString& where) const;

private:
    bool exists_ = false;
    QString fileName_;
    QString path_;
    std::shared_ptr<const xmlio::Tree> tree_;  // keeps root_ valid
    xmlio::Element root_;
};

// The text of an element's own text nodes, without the text of its child
// elements (a <Module> element of an older file holds its reference number
// directly; a newer one holds it in <Refer>).
QString ownText(const xmlio::Element& element);
