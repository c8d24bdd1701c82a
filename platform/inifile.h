// A small reader of ini files: the message table "lng/lng<N>.ini" and
// "dbsettings.ini".
//
// Format: "[section]" lines, "key=value" lines, comment lines starting with
// ';' or '#'. Section and key names are matched without regard to ASCII case
// and with surrounding blanks ignored; the first occurrence of a key counts.
// A value is everything after the first '=' with the blanks right after the
// '=' skipped: quotes, backslashes, ';' and trailing blanks stay exactly as
// written (only the line end is removed). The bytes are not converted: the
// caller knows the file's encoding.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class IniFile {
public:
    // 0 when the file was read; -1 when it cannot be opened (the reader is
    // then empty).
    int readFromFile(const std::string &path);
    // Reads from text (tests, and files already in memory).
    void readFromText(const std::string &text);

    bool hasSection(const std::string &section) const;
    // false when the section or key is missing (value untouched).
    bool getString(const std::string &section, const std::string &key, std::string &value) const;
    // Copies the value into a fixed buffer, cut at bufferSize - 1 bytes and
    // always terminated; a missing key gives the empty text. Returns 1 when
    // the key exists, 0 when not.
    int getStringIntoBuffer(const std::string &section, const std::string &key, char *buffer,
                            std::size_t bufferSize) const;
    // false when missing or not a whole number (value untouched).
    bool getInt(const std::string &section, const std::string &key, int &value) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const Section *find(const std::string &section) const;
    std::vector<Section> sections_;
};
