#include "platform/textconv.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

namespace {

// One iconv descriptor per direction, opened on first use and closed at exit.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "Cannot open the %s -> %s text conversion.\n", from, to);
            std::abort();
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts `in`; on a character that cannot be converted, `skip` says how
    // many input bytes to drop in its place and a '?' is written instead.
    template <typename Skip>
    std::string run(std::string_view in, int *replaced, Skip skip) {
        std::string out;
        out.reserve(in.size() * 2 + 4);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *src = const_cast<char *>(in.data());
        size_t srcLeft = in.size();
        char buf[1024];
        int count = 0;
        while (srcLeft > 0) {
            char *dst = buf;
            size_t dstLeft = sizeof buf;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (rc != static_cast<size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: an unconvertible or broken character.
            size_t n = skip(reinterpret_cast<const unsigned char *>(src), srcLeft);
            src += n;
            srcLeft -= n;
            out.push_back('?');
            ++count;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        if (replaced) {
            *replaced = count;
        }
        return out;
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence starting at p, at least 1 and at most `left`;
// a broken sequence is dropped byte by byte.
size_t utf8SequenceLength(const unsigned char *p, size_t left) {
    size_t want = 1;
    if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        want = 4;
    } else if (p[0] >= 0xE0) {
        want = 3;
    } else if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        want = 2;
    }
    if (want > left) {
        return 1;
    }
    for (size_t i = 1; i < want; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 1;
        }
    }
    return want;
}

} // namespace

std::string utf8ToCp1250(std::string_view utf8, int *replaced) {
    static Converter conv("WINDOWS-1250", "UTF-8");
    return conv.run(utf8, replaced, utf8SequenceLength);
}

std::string cp1250ToUtf8(std::string_view cp1250) {
    static Converter conv("UTF-8", "WINDOWS-1250");
    return conv.run(cp1250, nullptr, [](const unsigned char *, size_t) -> size_t { return 1; });
}
