// ParseJson: a whole JSON text to its value, as nlohmann::json::parse gives it (the same values, the same parse
// errors), through the DOM parser alone: parse also carries a second parser for filter callbacks, which no
// loader uses (7 KB of the browser's wasm).
#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

inline nlohmann::json ParseJson(std::string_view text) {
    nlohmann::json value;
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom(value, true);
    nlohmann::json::sax_parse(text, &dom);
    return value;
}

}  // namespace platform
