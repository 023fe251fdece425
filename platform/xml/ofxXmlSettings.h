#pragma once

#include <cstddef>
#include <string>

#include <tinyxml.h>

// An XML document addressed by tag paths. A path such as "A:B:C" names the
// element C inside B inside A, starting at the document's top level; at every
// step the first element of that name is taken, and `which` picks among the
// elements named by the last tag (0 is the first). The document may hold
// several top-level elements without a root element.
class ofxXmlSettings {
public:
    // Parses the file (a name relative to the data folder) into the document,
    // replacing its content. A file that cannot be opened or does not parse
    // as a whole leaves the document as it was and gives false, as does one
    // beyond the limits below, which is refused before it is parsed. A node
    // that is not a regular file is refused with one error line.
    bool loadFile(const std::string& fileName);

    // Far above any settings file, low enough that no file within them stalls
    // the parser or exhausts the stack: bytes, elements, attributes, and levels
    // of nesting (in a file with quotes, comments or declarations every element
    // counts as a level).
    static const size_t maxFileBytes;
    static const size_t maxElements = 20000;
    static const size_t maxAttributes = 2000;
    static const size_t maxDepth = 1000;
    // Writes the whole document, replacing the file only once the new content
    // is completely on disk; false when anything in the write failed.
    bool saveFile(const std::string& fileName);
    // Writes to the name of the last loadFile or saveFile; false if there is none.
    bool saveFile();

    // Writes the value as the text of the element at the path, replacing all
    // of its content. Missing elements of the path are created at the end of
    // their parents (when fewer than which + 1 elements bear the last tag, a
    // new one is appended). Numbers are written with 6 significant digits.
    // A path with an empty or invalid tag name changes nothing.
    void setValue(const std::string& tag, double value, int which = 0);
    void setValue(const std::string& tag, int value, int which = 0);
    void setValue(const std::string& tag, const std::string& value, int which = 0);

    // The text of the element at the path, or the default when the element is
    // missing or its first content is not text. Numbers are read from the start
    // of the text (leading white space skipped); a text that does not begin
    // with a finite decimal number reads as 0. Doubles are read with float
    // precision.
    double getValue(const std::string& tag, double defaultValue, int which = 0) const;
    int getValue(const std::string& tag, int defaultValue, int which = 0) const;
    std::string getValue(const std::string& tag, const std::string& defaultValue, int which = 0) const;

    TiXmlDocument doc;

private:
    void setText(const std::string& tag, const std::string& text, int which);
    const char* findText(const std::string& tag, int which) const;

    std::string lastFileName;
};
