// The one formatter for texts that come from the language files.
//
// A message text such as "Room %s has %d seats." is filled with the values
// the program passes. The text belongs to a translator, so it may carry a
// placeholder too many, one too few, one of another type or one that makes
// no sense: none of that may crash the program or read a value that was not
// passed. Rules:
//  - %d %i %u %x %X %o %c %s %f %F %e %E %g %G with optional flags (-+ 0#),
//    width and precision (each at most 512) and length letters (h l ll z j t
//    L, ignored) take the next value; %% is a percent sign;
//  - a value of another type is shown sensibly: a number for %s is written
//    in decimal, a text for %d is written as text, an integer for %f is
//    converted, a real for %d is cut to its whole part;
//  - a placeholder with no value left, a '*' width, or a conversion not
//    listed (%n, %p, ...) is copied into the result as written;
//  - values left over are ignored.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

class FormatArg {
public:
    enum Type { Integer, Real, Text };
    FormatArg(int v) : type_(Integer), i_(v) {}
    FormatArg(long v) : type_(Integer), i_(v) {}
    FormatArg(long long v) : type_(Integer), i_(v) {}
    FormatArg(unsigned v) : type_(Integer), i_(v) {}
    FormatArg(unsigned long v) : type_(Integer), i_(static_cast<long long>(v)) {}
    FormatArg(double v) : type_(Real), d_(v) {}
    FormatArg(const char *v) : type_(Text), s_(v ? v : "") {}
    FormatArg(const std::string &v) : type_(Text), s_(v) {}
    FormatArg(std::string_view v) : type_(Text), s_(v) {}
    Type type() const { return type_; }
    long long integer() const { return i_; }
    double real() const { return d_; }
    const std::string &text() const { return s_; }

private:
    Type type_;
    long long i_ = 0;
    double d_ = 0;
    std::string s_;
};

std::string formatMessageList(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args> std::string formatMessage(std::string_view format, const Args &...args) {
    return formatMessageList(format, {FormatArg(args)...});
}
