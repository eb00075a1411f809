#include "platform/core/ComponentNames.h"

#include <map>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Context.h"

namespace platform {
namespace {
struct Names_ {
    std::map<std::string, std::string, std::less<>> byTypeId;  // type_info name -> content name
};
std::map<std::string, std::string, std::less<>>& Names() { return Context::Current().Get<Names_>().byTypeId; }

// A type's name as the Itanium C++ ABI spells it in type_info: "9Component" at namespace scope,
// "N9thwackery15LevelDefinitionE" nested, "Z<function>E5Local" for a class inside a function. Only the type's
// own last name is wanted, so it is read from there instead of demangled in full (a demangler is 44 KB of the
// browser's wasm).

// The <source-name> at `at` (a decimal length, then that many characters), `at` moved past it; empty when there
// is none.
std::string_view SourceName(std::string_view s, std::size_t& at) {
    std::size_t i = at, length = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && length <= s.size()) length = length * 10 + static_cast<std::size_t>(s[i++] - '0');
    if (i == at || s[at] == '0' || length > s.size() - i) return {};
    at = i + length;
    return s.substr(i, length);
}

// The last name of a nested name "N<prefix>...E" from `at` (just past the N); a template's arguments ("I...E")
// are left out, naming the template. Empty when the name is not of that form.
std::string_view LastNestedName(std::string_view s, std::size_t at) {
    std::string_view last;
    if (s.substr(at, 2) == "St") at += 2;  // std::
    while (at < s.size() && s[at] != 'E' && s[at] != 'I') {
        std::string_view name = SourceName(s, at);
        if (name.empty()) return {};
        last = name;
    }
    return at < s.size() ? last : std::string_view{};
}

// The last name of a mangled type name, or empty when it is of no form read here.
std::string_view LastName(std::string_view s) {
    if (s.empty()) return {};
    if (s[0] == 'N') return LastNestedName(s, 1);
    if (s[0] == 'Z') {
        // A local class: the function's encoding, then E, the class's name and perhaps a discriminator ("_0",
        // "__12_"). The function's encoding holds E's of its own, so the class's name is the tail after the
        // last E that reads as one.
        for (std::size_t e = s.rfind('E'); e != std::string_view::npos && e > 0; e = s.rfind('E', e - 1)) {
            std::size_t at = e + 1;
            std::string_view name = SourceName(s, at);
            if (name.empty()) continue;
            std::string_view rest = s.substr(at);
            const bool discriminator = rest.empty() || (rest.size() >= 2 && rest[0] == '_' &&
                                                        rest.find_first_not_of("0123456789_", 1) == std::string_view::npos);
            if (discriminator) return name;
        }
        return {};
    }
    std::size_t at = 0;
    std::string_view name = SourceName(s, at);
    return at == s.size() || (at < s.size() && s[at] == 'I') ? name : std::string_view{};
}
}  // namespace

std::string ShortTypeName(const std::type_info& t) {
    const std::string_view name = LastName(t.name());
    return name.empty() ? std::string(t.name()) : std::string(name);
}

void ThrowMissingReference(const std::type_info& target) {
    throw ConfigError("a reference to " + ShortTypeName(target) + " is not set, or its object is gone");
}

void ComponentNames::Add(const std::type_info& type, std::string name) { Names()[type.name()] = std::move(name); }

std::string_view ComponentNames::Of(const Component& c) {
    // The map's transparent comparator lets the lookup run on a view, without building a string.
    auto it = Names().find(std::string_view(typeid(c).name()));
    return it == Names().end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace platform
