// ConfigError: the one error type of a failed lookup in authored configuration ("no catalogue entry", "Choose cant choose").
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
