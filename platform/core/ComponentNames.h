// ComponentNames: the names content gives component types, by C++ type, so that log lines and dumps name a
// component the way content does. The content registry fills it as it registers types.
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

class Component;

// A readable name of a C++ type for messages ("thwackery::LevelDefinition" -> "LevelDefinition").
std::string ShortTypeName(const std::type_info& t);

class ComponentNames {
public:
    static void Add(const std::type_info& type, std::string name);
    // The registered name of a component's type, or "" when its type is not registered.
    static std::string_view Of(const Component& c);
};

}  // namespace platform
