/*
 * Turns a required lookup that found nothing into a ConfigError with text such as "Canvas/Menu":
 * no LevelDefinition on it.
 */
#include "platform/core/Found.h"

#include <string>

#include "platform/core/ComponentNames.h"
#include "platform/core/ConfigError.h"

namespace platform {

void ThrowNotFound(const std::type_info& wanted, const GameObject& searched, std::string_view where) {
    throw ConfigError("\"" + searched.Path() + "\": no " + ShortTypeName(wanted) + " " + std::string(where));
}

}  // namespace platform
