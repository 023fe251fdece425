#include "ofxXmlSettings.h"

#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofUtils.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <locale>
#include <sstream>
#include <system_error>
#include <vector>


namespace fs = std::filesystem;

namespace {

std::vector<std::string> splitPath(const std::string& tag) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        size_t colon = tag.find(':', start);
        names.push_back(tag.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) return names;
        start = colon + 1;
    }
}

// The element names the parser reads back; anything else would be written
// out as a file that no longer loads.
bool isValidName(const std::string& name) {
    auto isLetter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; };
    if (name.empty() || !isLetter(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name) {
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

// Works on const and mutable nodes alike.
template <typename Node>
auto nthChildElement(Node* parent, const std::string& name, int which) -> decltype(parent->FirstChildElement(name)) {
    if (which < 0) return nullptr;
    auto e = parent->FirstChildElement(name);
    for (int i = 0; e && i < which; ++i) e = e->NextSiblingElement(name);
    return e;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* p) {
    while (ofIsWhiteSpace(*p)) ++p;
    return p;
}

// Length of the decimal number at p: sign, digits with an optional point,
// optional exponent. 0 when p does not start with one.
size_t decimalLength(const char* p) {
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    const char* digitsStart = q;
    while (isDigit(*q)) ++q;
    size_t digits = size_t(q - digitsStart);
    if (*q == '.') {
        ++q;
        const char* fractionStart = q;
        while (isDigit(*q)) ++q;
        digits += size_t(q - fractionStart);
    }
    if (digits == 0) return 0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (isDigit(*e)) {
            while (isDigit(*e)) ++e;
            q = e;
        }
    }
    return size_t(q - p);
}

// A decimal too large for a float reads as the float limit of its sign, so that the reader
// clamps it like any other value out of range; one too small reads as the nearest float.
float beyondFloatRange(const std::string& decimal) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    double value = strtod_l(decimal.c_str(), nullptr, cLocale);
    if (value > double(FLT_MAX)) return FLT_MAX;
    if (value < -double(FLT_MAX)) return -FLT_MAX;
    return float(value);
}

float parseFloat(const char* text) {
    const char* p = skipSpace(text);
    size_t length = decimalLength(p);
    if (length == 0) return 0;
    if (*p == '+') {
        ++p;
        --length;
    }
    float value = 0;
    auto result = std::from_chars(p, p + length, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) return beyondFloatRange(std::string(p, length));
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

int parseInt(const char* text) {
    const char* p = skipSpace(text);
    if (*p == '+' && !isDigit(*++p)) return 0;
    int value = 0;
    auto result = std::from_chars(p, p + std::strlen(p), value);
    return result.ec == std::errc() ? value : 0;
}

std::string formatNumber(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

bool isWhiteSpaceOnly(const char* p, const char* end) {
    for (; p < end; ++p) {
        if (!ofIsWhiteSpace(*p)) return false;
    }
    return true;
}

// A lone "<" becomes a node without a name, which would be written back as "<>".
bool hasUnnamedNode(const TiXmlNode* node) {
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        bool named = !(child->ToElement() || child->ToUnknown()) || !child->ValueStr().empty();
        if (!named || hasUnnamedNode(child)) return true;
    }
    return false;
}

// A declaration's version, encoding and standalone texts hold no quote and no angle bracket.
// One that does ran on past the quote its writer meant to close (an unclosed quote takes the
// rest of the file with it), and would not print back as a declaration that parses.
bool hasRunawayDeclaration(const TiXmlNode* node) {
    auto plain = [](const char* text) { return std::strpbrk(text, "\"'<>") == nullptr; };
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        const TiXmlDeclaration* declaration = child->ToDeclaration();
        if (declaration &&
            !(plain(declaration->Version()) && plain(declaration->Encoding()) && plain(declaration->Standalone())))
            return true;
        if (hasRunawayDeclaration(child)) return true;
    }
    return false;
}

// How much markup a text holds, counted in one pass without parsing it: the parser's work
// grows with the elements and, within an element, with the square of its attributes, and it
// recurses once for each level of nesting.
struct markupCounts {
    size_t elements = 0;
    size_t attributes = 0;  // every attribute has its "=", so this is a bound
    size_t depth = 0;       // a bound of the nesting
};

// Where there is no quote, comment, CDATA or declaration, each start tag ends at its first
// '>', so the nesting can be read off the tags. Any of those could hide tags from such a
// reading (a quoted "/>" or "</a>"), so in their presence every element counts as a level.
markupCounts countMarkup(const std::string& text) {
    markupCounts counts;
    bool plain = true;
    bool inStartTag = false;
    size_t open = 0;
    auto enter = [&] { counts.depth = std::max(counts.depth, ++open); };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            plain = false;
        } else if (c == '=') {
            counts.attributes++;
        } else if (c == '>' && inStartTag) {
            inStartTag = false;
            if (text[i - 1] != '/') enter();
        } else if (c == '<') {
            if (inStartTag) enter();  // an unfinished tag counts as open
            inStartTag = false;
            char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (next == '!' || next == '?') {
                plain = false;
            } else if (next == '/') {
                if (open > 0) open--;
            } else {
                counts.elements++;
                inStartTag = true;
            }
        }
    }
    if (!plain) counts.depth = counts.elements;
    return counts;
}

bool withinMarkupLimits(const std::string& text) {
    markupCounts counts = countMarkup(text);
    return counts.elements <= ofxXmlSettings::maxElements && counts.attributes <= ofxXmlSettings::maxAttributes &&
           counts.depth <= ofxXmlSettings::maxDepth;
}

// Well-formed UTF-8: every sequence complete, shortest form, no surrogates,
// nothing beyond U+10FFFF.
bool isUtf8(const std::string& text) {
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > n) return false;
        unsigned long code = lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The parser stops quietly at text it cannot place at the top level and
// drops the rest; such a file counts as not parsed, as does a node
// without a name or a declaration that ran on.
bool parseWhole(const std::string& content, TiXmlDocument& parsed) {
    if (std::memchr(content.data(), '\0', content.size())) return false;
    if (!withinMarkupLimits(content)) return false;
    // A document that declares UTF-8 is read by its lead bytes alone, so a
    // stray byte would swallow the markup after it: a file that is not UTF-8
    // is read byte for byte, whatever it declares. That also keeps the parser
    // seeing the bytes the markup count saw.
    const TiXmlEncoding encoding = isUtf8(content) ? TIXML_DEFAULT_ENCODING : TIXML_ENCODING_LEGACY;
    const char* begin = content.c_str();
    const char* stop = parsed.Parse(begin, nullptr, encoding);
    if (parsed.Error()) return false;
    if (stop && !isWhiteSpaceOnly(stop, begin + content.size())) return false;
    return !hasUnnamedNode(&parsed) && !hasRunawayDeclaration(&parsed);
}

// Saves through a link into the file it names, so that a settings file kept elsewhere
// stays linked.
bool replaceResolvingLink(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    return ofReplaceFile(target.string(), text);
}

}  // namespace

bool ofxXmlSettings::loadFile(const std::string& fileName) {
    lastFileName = fileName;
    std::string content;
    if (!ofReadRegularFile(ofToDataPath(fileName), maxFileBytes, content)) return false;
    TiXmlDocument parsed;
    if (!parseWhole(content, parsed)) return false;
    doc = parsed;
    return true;
}

bool ofxXmlSettings::saveFile(const std::string& fileName) {
    lastFileName = fileName;
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    return replaceResolvingLink(ofToDataPath(fileName), printer.Str());
}

bool ofxXmlSettings::saveFile() {
    if (lastFileName.empty()) return false;
    return saveFile(lastFileName);
}

void ofxXmlSettings::setText(const std::string& tag, const std::string& text, int which) {
    std::vector<std::string> names = splitPath(tag);
    for (const std::string& name : names) {
        if (!isValidName(name)) {
            ofLog(OF_LOG_ERROR, "ofxXmlSettings: \"%s\" is not a tag path; nothing written", tag.c_str());
            return;
        }
    }
    if (which < 0) which = 0;
    TiXmlNode* parent = &doc;
    for (size_t i = 0; i < names.size(); ++i) {
        bool last = i + 1 == names.size();
        TiXmlNode* found = nthChildElement(parent, names[i], last ? which : 0);
        if (!found) found = parent->LinkEndChild(new TiXmlElement(names[i]));
        parent = found;
    }
    parent->Clear();
    parent->LinkEndChild(new TiXmlText(text));
}

const char* ofxXmlSettings::findText(const std::string& tag, int which) const {
    std::vector<std::string> names = splitPath(tag);
    const TiXmlNode* node = &doc;
    for (size_t i = 0; i < names.size() && node; ++i) {
        bool last = i + 1 == names.size();
        node = nthChildElement(node, names[i], last ? which : 0);
    }
    if (!node || !node->FirstChild()) return nullptr;
    const TiXmlText* text = node->FirstChild()->ToText();
    return text ? text->Value() : nullptr;
}

void ofxXmlSettings::setValue(const std::string& tag, double value, int which) {
    setText(tag, formatNumber(value), which);
}

void ofxXmlSettings::setValue(const std::string& tag, int value, int which) {
    setText(tag, std::to_string(value), which);
}

void ofxXmlSettings::setValue(const std::string& tag, const std::string& value, int which) {
    setText(tag, value, which);
}

double ofxXmlSettings::getValue(const std::string& tag, double defaultValue, int which) const {
    const char* text = findText(tag, which);
    return text ? double(parseFloat(text)) : defaultValue;
}

int ofxXmlSettings::getValue(const std::string& tag, int defaultValue, int which) const {
    const char* text = findText(tag, which);
    return text ? parseInt(text) : defaultValue;
}

std::string ofxXmlSettings::getValue(const std::string& tag, const std::string& defaultValue, int which) const {
    const char* text = findText(tag, which);
    return text ? std::string(text) : defaultValue;
}

const size_t ofxXmlSettings::maxFileBytes = ofReadLimitBytes;
