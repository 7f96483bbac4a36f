#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/content/content_json.h"

namespace {

using nlohmann::json;

// The same document, value for value: types (unsigned, signed, double) and doubles bit for bit.
// Walked with a list of its own, not by recursion: the deepest cases below would overflow the
// web build's stack.
bool sameDocument(const json& first, const json& second) {
    std::vector<std::pair<const json*, const json*>> todo{{&first, &second}};
    while (!todo.empty()) {
        const json& a = *todo.back().first;
        const json& b = *todo.back().second;
        todo.pop_back();
        if (a.is_discarded() || b.is_discarded()) {
            if (!(a.is_discarded() && b.is_discarded())) return false;
            continue;
        }
        if (a.type() != b.type() || a.size() != b.size()) return false;
        if (a.is_object()) {
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key()) return false;
                todo.emplace_back(&*i, &*j);
            }
        } else if (a.is_array()) {
            for (size_t k = 0; k < a.size(); ++k) todo.emplace_back(&a[k], &b[k]);
        } else if (a.is_number_float()) {
            const double x = a.get<double>(), y = b.get<double>();
            if (std::memcmp(&x, &y, sizeof x) != 0) return false;
        } else if (a != b) {
            return false;
        }
    }
    return true;
}

json byTheLibrary(const std::string& text) { return json::parse(text, nullptr, false); }

// Whatever the text, the content reader gives what the library's parser gives: the same
// document for valid JSON, a discarded value for anything else.
TEST(ContentJson, GivesTheLibrarysDocumentForAnyText) {
    const std::string cases[] = {
        // Valid: every kind of value, spacing, and the number types.
        "{}", "[]", " {\"a\" : [ 1 , 2 ] }\n", "[true,false,null]", "{\"\":0}", "3", "3.25", "true", "[[[[[]]]]]",
        "-0", "[0, -1, 1e5, 1E+5, -1.5e-3, 0.1, 1.7976931348623157e308, -1e-400]",
        "[123456789012345678, -123456789012345678]",
        // Doubles read exactly (up to 15 digits and a power of ten up to 22) and by strtod past that.
        "[0.000123, 1.50, 100.0, -0.0, 0.0, 4.35, 0.1, 2.675, 1e22, 1e23, 1.5e-22, 1.5e-23, 123456789012345.6]",
        "[9007199254740993.0, 0.30000000000000004, 1.000000000000000000001, 5e-324, 2.2250738585072014e-308]",
        "[1e-400, 0e999999, 123e-2, 7E2, 7e+02, -12.5e-1, 999999999999999e7, 0.000000000000000000000001]",
        // Whole numbers past what the reader reads itself: unsigned 64-bit, then a double.
        "[1234567890123456789, 18446744073709551615, 18446744073709551616]",
        "[-9223372036854775808, -9223372036854775809]",
        // Strings: one-letter escapes, \u escapes and pairs, UTF-8, DEL.
        R"("\"\\\/\b\f\n\r\t")", R"("a\u0041")", R"("\ud83d\ude00")", "\"\xc3\xa9\"", "[\"\x7f\"]",
        // A key given twice (the last one counts), a byte order mark.
        R"({"a": 1, "a": 2})", "\xef\xbb\xbf{\"a\": 1}",
        // Not JSON.
        "", " ", "[1,2,]", "{\"a\":}", "01", "[00]", "[-01]", "-", "1.", ".5", "[1.0e]", "[1e+]", "[--1]", "[+1]",
        "[0x10]", "[Infinity]", "[NaN]", "[1e400]", "[-1e400]", "{} x", "[tru]", "nul", "/* note */ {}", "[1 2]",
        "{\"a\" 1}", "[,]", R"("\ud83d")", R"("a\qb")", "\"tab\there\"", "\"\xff\"", "\"open", "{\"a\": 1",
        // Nesting deeper than the reader goes itself.
        std::string(199, '[') + std::string(199, ']'), std::string(10000, '[') + std::string(10000, ']'),
        std::string(10000, '[') + std::string(9999, ']'),
    };
    for (const std::string& text : cases)
        EXPECT_TRUE(sameDocument(parseContentJson(text), byTheLibrary(text))) << text.substr(0, 80);
}

TEST(ContentJson, ReadsEveryContentFileAsTheLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TRACKWORKS_TEST_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const json doc = parseContentJson(text.str());
        EXPECT_FALSE(doc.is_discarded()) << entry.path();
        EXPECT_TRUE(sameDocument(doc, byTheLibrary(text.str()))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
