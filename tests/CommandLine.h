// CommandLine: an options parser run on words as main() receives them, the program's name first, for the tests
// of the programs' command lines.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

template <class Options>
auto ParseWords(const char* program, std::vector<std::string> words) {
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return Options::Parse(static_cast<int>(argv.size()), argv.data());
}

}  // namespace testsupport
