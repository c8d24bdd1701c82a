/*
 * Walks the format text once, copying plain characters and replacing each placeholder with the
 * next argument. Each placeholder is split into flags, width, precision, ignored length letters
 * and a conversion. One that cannot be used is copied as written and takes no argument. A numeric
 * conversion is rebuilt as a new spec and given to snprintf through one() with a value of the
 * exact C type it names, so a value never meets a conversion of another type. Text and single
 * characters are cut and padded by hand in padded().
 */
#include "platform/msgformat.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A larger width or precision marks the placeholder unusable.
constexpr int kMaxWidth = 512;

// Runs snprintf with one checked conversion and one value of the matching
// C type; the buffer is sized for the largest width and precision allowed.
template <typename T> std::string one(const std::string &spec, T value) {
    // There are 1424 bytes: room for the largest width and precision together, plus digits and
    // sign.
    std::vector<char> buffer(2 * kMaxWidth + 400);
    int n = std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    if (n < 0) return std::string();
    // snprintf returns the length it would have written, so a cut result is held to what is in the
    // buffer.
    if (static_cast<std::size_t>(n) >= buffer.size()) n = static_cast<int>(buffer.size()) - 1;
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// Precision cuts first and width pads with spaces after that, on the right with '-'. For example,
// "abcdef" with width 5 and precision 3 gives "  abc". The '0' flag is not applied to text.
std::string padded(const std::string &text, const std::string &flags, int width, int precision) {
    std::string s = precision >= 0 && static_cast<std::size_t>(precision) < text.size()
                        ? text.substr(0, static_cast<std::size_t>(precision))
                        : text;
    if (width > 0 && s.size() < static_cast<std::size_t>(width)) {
        std::string pad(static_cast<std::size_t>(width) - s.size(), ' ');
        s = flags.find('-') != std::string::npos ? s + pad : pad + s;
    }
    return s;
}

} // namespace

std::string formatMessageList(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    auto next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        char ch = format[i];
        if (ch != '%') {
            out += ch;
            ++i;
            continue;
        }
        // Keeps the '%' position so an unusable placeholder can be copied whole.
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::string flags;
        while (i < format.size() && std::strchr("-+ 0#", format[i])) flags += format[i++];
        bool bad = false;
        int width = -1, precision = -1;
        // Digits keep being read past the cap: "%600d" becomes bad and comes out as "%600d".
        auto number = [&](int &into) {
            into = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                into = into * 10 + (format[i++] - '0');
                if (into > kMaxWidth) bad = true, into = kMaxWidth;
            }
        };
        // A leading '0' was already taken as a flag, so width digits start at 1 to 9. A '*' would
        // need a value that was never passed.
        if (i < format.size() && format[i] == '*') bad = true, ++i;
        else if (i < format.size() && format[i] >= '1' && format[i] <= '9') number(width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (i < format.size() && format[i] == '*') bad = true, ++i;
            else number(precision);
        }
        while (i < format.size() && std::strchr("hlLzjtq", format[i])) ++i;
        const char conv = i < format.size() ? format[i] : '\0';
        // A '%' at the very end has no conversion and is copied as it stands.
        if (conv != '\0') ++i;
        const std::string_view written = format.substr(start, i - start);
        const bool known = conv != '\0' && std::strchr("diuxXocsfFeEgG", conv);
        // The argument is not used here, so for "%n %d" with 5 the result is "%n 5".
        if (bad || !known || next == args.end()) {
            out.append(written);
            continue;
        }
        const FormatArg &arg = *next++;
        std::string spec = "%" + flags;
        if (width >= 0) spec += std::to_string(width);
        if (precision >= 0) spec += "." + std::to_string(precision);
        switch (conv) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
            if (arg.type() == FormatArg::Text) {
                out += padded(arg.text(), flags, width, -1);
                break;
            }
            // A real is cut toward zero, so 3.9 becomes 3.
            long long v = arg.type() == FormatArg::Real ? static_cast<long long>(arg.real()) : arg.integer();
            // "ll" matches the long long value whatever length letters the text had.
            out += one(spec + "ll" + conv, v);
            break;
        }
        case 'c': {
            if (arg.type() == FormatArg::Text) {
                out += padded(arg.text().substr(0, 1), flags, width, -1);
                break;
            }
            long long v = arg.type() == FormatArg::Real ? static_cast<long long>(arg.real()) : arg.integer();
            // An integer for %c becomes the character of its low byte.
            out += padded(std::string(1, static_cast<char>(v)), flags, width, -1);
            break;
        }
        case 's': {
            std::string text = arg.type() == FormatArg::Text      ? arg.text()
                               : arg.type() == FormatArg::Integer ? std::to_string(arg.integer())
                                                                  : one(std::string("%g"), arg.real());
            out += padded(text, flags, width, precision);
            break;
        }
        default: { // real conversions
            if (arg.type() == FormatArg::Text) {
                out += padded(arg.text(), flags, width, -1);
                break;
            }
            double v = arg.type() == FormatArg::Integer ? static_cast<double>(arg.integer()) : arg.real();
            // A huge value in %f would be hundreds of digits; %e keeps it short.
            char c = conv;
            // Above 1e300 in magnitude, %f would write over 300 digits and could overrun the
            // buffer, so %e is used instead.
            if ((c == 'f' || c == 'F') && (v > 1e300 || v < -1e300)) c = 'e';
            out += one(spec + c, v);
            break;
        }
        }
    }
    return out;
}
