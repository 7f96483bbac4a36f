// content_json.h — JSON text of the content files to a document, quicker than the library's
// own parser for what those files hold (plain ASCII, few escapes) and the same document for any
// text: whatever the quick reading does not take on its own goes to the library's parser.
#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

// The document of `text`; a discarded value when the text is not valid JSON.
nlohmann::json parseContentJson(std::string_view text);
