#include "platform/content/Registry.h"

#include "platform/core/ComponentNames.h"
#include "platform/core/Context.h"

namespace platform {

Registry& Registry::Get() { return Context::Current().Get<Registry>(); }

const ComponentType* Registry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::string_view Registry::NameOf(const Component& c) const { return ComponentNames::Of(c); }

}  // namespace platform
