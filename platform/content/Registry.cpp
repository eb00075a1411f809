/*
 * Looks up component types by content name or by an instance's dynamic C++ type, in a single table
 * that is created on first use.
 */
#include "platform/content/Registry.h"

namespace platform {

Registry& Registry::Get() {
    static Registry r;
    return r;
}

const ComponentType* Registry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::string_view Registry::NameOf(const Component& c) const {
    auto it = byTypeId_.find(typeid(c).name());
    return it == byTypeId_.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace platform
