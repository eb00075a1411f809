// ParseJson stands in for nlohmann::json::parse in the loaders: each text gives the same value, or the same
// error (its type and message, with the line and column the content errors quote).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/ParseJson.h"

namespace platform {
namespace {

// The value's dump, or the error's kind and message.
template <class Parse>
std::string Outcome(Parse parse, const std::string& text) {
    try {
        return "value " + parse(text).dump();
    } catch (const nlohmann::json::parse_error& e) {
        return "parse_error " + std::string(e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        return "out_of_range " + std::string(e.what());
    } catch (const nlohmann::json::exception& e) {
        return "other " + std::string(e.what());
    }
}

TEST(ParseJsonTest, GivesWhatTheLibrarysParseGives) {
    const std::vector<std::string> texts = {
        "{\"a\": [1, 2.5, -3e2, true, null, \"x\\u00e9\"], \"b\": {}}",
        "  42  ",
        "\"\\ud83d\\ude00\"",
        "",
        "   ",
        "{\"a\": 1,}",
        "[1, 2",
        "{\"a\" 1}",
        "{} {}",
        "[1] x",
        "{\"a\": 1}\n\n  ]",
        "\"unterminated",
        "\"bad \\q escape\"",
        "\"\\ud800\"",
        "1e999",
        "-",
        "01",
        "// no comments\n{}",
        std::string("{\"a\": \"nul\0inside\"}", 20),
        "\xef\xbb\xbf{\"bom\": 1}",
        "[\"\xff\"]",
        "{\"dup\": 1, \"dup\": 2}",
    };
    const auto library = [](const std::string& t) { return nlohmann::json::parse(t); };
    const auto ours = [](const std::string& t) { return ParseJson(t); };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Outcome(ours, text), Outcome(library, text));
    }
}

}  // namespace
}  // namespace platform
