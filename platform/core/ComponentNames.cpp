/*
 * Keeps the table from C++ types to content names in the current Context, so each context has its
 * own names, and builds readable type names for error messages.
 */
#include "platform/core/ComponentNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/core/Component.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Context.h"

namespace platform {
namespace {
struct Names_ {
    std::map<std::string, std::string, std::less<>> byTypeId;  // type_info name -> content name
};
std::map<std::string, std::string, std::less<>>& Names() { return Context::Current().Get<Names_>().byTypeId; }
}  // namespace

std::string ShortTypeName(const std::type_info& t) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, or null on failure; the text is copied before the
    // free, and freeing null does nothing.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : t.name();
    std::free(d);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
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
