#include "ofxXmlSettings.h"

#include "ofLog.h"
#include "ofUtils.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <locale>
#include <sstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* p) {
    while (isSpace(*p)) ++p;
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
        if (!isSpace(*p)) return false;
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

bool readRegularFile(const std::string& path, std::string& content) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat info;
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        content.clear();
        char chunk[8192];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, n);
        ok = !std::ferror(file);
    }
    std::fclose(file);
    return ok;
}

// The parser stops quietly at text it cannot place at the top level and
// drops the rest; such a file counts as not parsed, as does a node
// without a name.
bool parseWhole(const std::string& content, TiXmlDocument& parsed) {
    if (std::memchr(content.data(), '\0', content.size())) return false;
    const char* begin = content.c_str();
    const char* stop = parsed.Parse(begin, nullptr, TIXML_DEFAULT_ENCODING);
    if (parsed.Error()) return false;
    if (stop && !isWhiteSpaceOnly(stop, begin + content.size())) return false;
    return !hasUnnamedNode(&parsed);
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Writes beside the target and renames over it, so that a failed write
// (a full disk, say) leaves the old file whole.
bool replaceFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    struct stat existing;
    bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return false;

    static unsigned counter = 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = writeAll(fd, text);
    if (ok && exists) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool ofxXmlSettings::loadFile(const std::string& fileName) {
    lastFileName = fileName;
    std::string content;
    if (!readRegularFile(ofToDataPath(fileName), content)) return false;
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
    return replaceFile(ofToDataPath(fileName), printer.Str());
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
