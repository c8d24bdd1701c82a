/*
 * Parses ini text into an ordered list of sections, each holding its key and value pairs in file
 * order, which every lookup then scans. readFromFile loads the whole file and hands its bytes to
 * readFromText, which rebuilds sections_ from scratch. getString, getStringIntoBuffer and getInt
 * all go through find, so section and key matching follow the same trimming and ASCII case rules.
 * A repeated section header reopens the earlier section, so its entries are appended there and the
 * first occurrence of a key still wins.
 */
#include "platform/inifile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Only spaces and tabs count as blanks; a line of nothing but blanks gives the empty text.
std::string trimmed(const std::string &s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Case folding covers A to Z only, so bytes above 127, such as Windows-1250 letters, must match
// exactly.
bool sameName(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

int IniFile::readFromFile(const std::string &path) {
    sections_.clear();
    // Binary mode keeps a trailing '\r' on each line; readFromText strips it, so LF and CRLF files
    // read alike.
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::ostringstream text;
    text << in.rdbuf();
    readFromText(text.str());
    return 0;
}

void IniFile::readFromText(const std::string &text) {
    sections_.clear();
    std::istringstream in(text);
    std::string line;
    bool first = true;
    Section *current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A UTF-8 byte order mark is removed from the first line only.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        first = false;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            std::size_t close = t.find(']');
            // A header without ']' takes the rest of the line as its name, and "[ Rooms ]x" gives
            // "Rooms".
            std::string name = trimmed(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            current = nullptr;
            // When push_back moves the vector, current is set again at once, so no stale pointer
            // into it is kept.
            for (Section &s : sections_)
                if (sameName(s.name, name)) current = &s;
            if (!current) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        std::size_t eq = line.find('=');
        // A key line that comes before any section header is dropped.
        if (eq == std::string::npos || !current) continue;
        std::string key = trimmed(line.substr(0, eq));
        // Trailing blanks stay in the value: " a = b ; c " gives key "a" and value "b ; c ".
        std::string value = line.substr(eq + 1);
        std::size_t start = value.find_first_not_of(" \t");
        value.erase(0, start == std::string::npos ? value.size() : start);
        current->entries.emplace_back(key, value);
    }
}

const IniFile::Section *IniFile::find(const std::string &section) const {
    for (const Section &s : sections_)
        if (sameName(s.name, trimmed(section))) return &s;
    return nullptr;
}

bool IniFile::hasSection(const std::string &section) const { return find(section) != nullptr; }

bool IniFile::getString(const std::string &section, const std::string &key, std::string &value) const {
    const Section *s = find(section);
    if (!s) return false;
    const std::string wanted = trimmed(key);
    for (const auto &[k, v] : s->entries)
        if (sameName(k, wanted)) {
            value = v;
            return true;
        }
    return false;
}

int IniFile::getStringIntoBuffer(const std::string &section, const std::string &key, char *buffer,
                                 std::size_t bufferSize) const {
    std::string value;
    bool found = getString(section, key, value);
    // The buffer is written even for a missing key, which then leaves the empty text there.
    if (buffer && bufferSize > 0) {
        std::size_t n = value.size() < bufferSize - 1 ? value.size() : bufferSize - 1;
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
    }
    return found ? 1 : 0;
}

bool IniFile::getInt(const std::string &section, const std::string &key, int &value) const {
    std::string text;
    if (!getString(section, key, text)) return false;
    text = trimmed(text);
    if (text.empty()) return false;
    // strtol only sets errno on a range error, so it is cleared first. A leftover character, as in
    // "12x", fails at *end. On platforms where long is wider than int, the bounds check also
    // rejects values outside int.
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}
