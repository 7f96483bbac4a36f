#include "platform/content/content_json.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using nlohmann::json;

namespace {

// A recursive reading of the JSON grammar that builds the document in place. It gives up
// (returns false) on anything it does not take on its own: escapes other than the one-letter
// ones, bytes outside printable ASCII, a key written twice, numbers of 19 digits or more, very
// deep nesting, or any text that is not JSON. The caller then hands the whole text to the
// library's parser, which gives the same document, or the error, as it always did.
// Bytes a string holds as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// Powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

class QuickReader {
public:
    explicit QuickReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool document(json& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return at_ == end_;
    }

private:
    static constexpr int kMaxDepth = 200;  // deeper documents take the library's (iterative) parser

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    bool take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool word(std::string_view w) {
        if (static_cast<size_t>(end_ - at_) < w.size() || std::string_view(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value(json& out, int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                out = json::value_t::string;
                return string(out.get_ref<std::string&>());
            }
            case 't':
                out = true;
                return word("true");
            case 'f':
                out = false;
                return word("false");
            case 'n':
                out = nullptr;
                return word("null");
            default: return number(out);
        }
    }

    bool object(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++at_;  // '{'
        out = json::value_t::object;
        auto& members = out.get_ref<json::object_t&>();
        skipSpace();
        if (take('}')) return true;
        std::string key;
        for (;;) {
            if (at_ == end_ || *at_ != '"' || !string(key)) return false;
            skipSpace();
            if (!take(':')) return false;
            skipSpace();
            auto [it, added] = members.try_emplace(std::move(key));
            if (!added || !value(it->second, depth)) return false;
            key.clear();
            skipSpace();
            if (take('}')) return true;
            if (!take(',')) return false;
            skipSpace();
        }
    }

    bool array(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++at_;  // '['
        out = json::value_t::array;
        auto& items = out.get_ref<json::array_t&>();
        skipSpace();
        if (take(']')) return true;
        for (;;) {
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            skipSpace();
            if (take(']')) return true;
            if (!take(',')) return false;
            skipSpace();
        }
    }

    // At the opening quote; the text up to the closing one, one-letter escapes undone.
    bool string(std::string& out) {
        ++at_;  // '"'
        const char* run = at_;
        for (;;) {
            if (at_ == end_) return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;  // control bytes are errors; UTF-8 the library checks
            if (c != '\\') {
                ++at_;
                while (at_ != end_ && kPlain[static_cast<unsigned char>(*at_)]) ++at_;
                continue;
            }
            out.append(run, at_);
            if (++at_ == end_) return false;
            switch (*at_) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;  // \u and anything else: the library's
            }
            run = ++at_;
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, typed as the library types it: a whole
    // number without a sign is unsigned, with one a signed integer, anything else a double,
    // the double strtod reads (as the library reads it).
    bool number(json& out) {
        const char* start = at_;
        const bool negative = take('-');
        if (at_ == end_ || !digit(*at_)) return false;
        // The digits as one whole number, as long as it stays exact in a double (15 digits).
        std::uint64_t digits = 0;
        int significant = 0, scale = 0;  // digits kept; the power of ten they are to be taken at
        auto keep = [&](char c, bool fraction) {
            if (significant == 0 && c == '0') {
                if (fraction) --scale;
                return;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            ++significant;
            if (fraction) --scale;
        };
        if (*at_ == '0') ++at_;
        else
            while (at_ != end_ && digit(*at_)) keep(*at_++, false);
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !digit(*at_)) return false;
            while (at_ != end_ && digit(*at_)) keep(*at_++, true);
        }
        int exponent = 0;
        bool exponentFits = true;
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            const bool down = at_ != end_ && *at_ == '-';
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !digit(*at_)) return false;
            for (; at_ != end_ && digit(*at_); ++at_) {
                if (exponent > 10000) exponentFits = false;
                else exponent = exponent * 10 + (*at_ - '0');
            }
            if (down) exponent = -exponent;
        }
        if (at_ != end_ && !(*at_ == ',' || *at_ == ']' || *at_ == '}' || *at_ == ' ' || *at_ == '\n' ||
                             *at_ == '\r' || *at_ == '\t'))
            return false;
        if (whole) {
            if (significant > 18) return false;  // may not fit: the library decides
            if (negative) out = -static_cast<std::int64_t>(digits);
            else out = digits;
            return true;
        }
        // Up to 15 digits times an exact power of ten up to 22: one correctly rounded product
        // or quotient of two exact doubles, which is the correctly rounded value strtod gives.
        const int power = scale + exponent;
        if (significant <= 15 && exponentFits && power >= -22 && power <= 22) {
            const auto value = static_cast<double>(digits);
            const double v = power >= 0 ? value * kExactTens[power] : value / kExactTens[-power];
            out = negative ? -v : v;
            return true;
        }
        // strtod reads a copy that ends where the number does (the text may end right after it).
        char token[64];
        const size_t length = static_cast<size_t>(at_ - start);
        if (length >= sizeof token) return false;
        std::memcpy(token, start, length);
        token[length] = '\0';
        char* stop = nullptr;
        const double v = std::strtod(token, &stop);
        if (stop != token + length || !std::isfinite(v)) return false;  // the library refuses an overflow
        out = v;
        return true;
    }

    const char* at_;
    const char* end_;
};

}  // namespace

json parseContentJson(std::string_view text) {
    // strtod reads the decimal point of the C locale; the quick reading assumes '.'.
    const std::lconv* locale = std::localeconv();
    if (locale && locale->decimal_point && locale->decimal_point[0] == '.' && locale->decimal_point[1] == '\0') {
        json doc;
        if (QuickReader(text).document(doc)) return doc;
    }
    return json::parse(text.begin(), text.end(), nullptr, false);
}
