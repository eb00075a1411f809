// ContentError: a load error in authored content, naming the file and the JSON path. The app prints it and exits with 2.
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& jsonPath, const std::string& message)
        : std::runtime_error(file + " at " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + message),
          file_(file), path_(jsonPath) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return path_; }

private:
    std::string file_, path_;
};

}  // namespace platform
