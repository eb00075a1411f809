// The source tree reads in layers, and the layers are the build's targets: CMakeLists.txt describes every target
// of the engine, the game and the app (its sources and the described targets it links) in the build folder's
// layers.txt, and a file includes only the folders of its own target and of the targets that one links, directly
// or not. Back-end headers (SDL, GL, emscripten) stay in their back end's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/TempFolder.h"

namespace {
namespace fs = std::filesystem;

// The targets as layers.txt lists them: "target NAME", "source NAME FILE", "link NAME OTHER".
struct Layers {
    std::map<std::string, std::vector<std::string>> sources;  // target -> its source files, from the source folder
    std::map<std::string, std::vector<std::string>> links;    // target -> the described targets it links
};

Layers ReadLayers(std::istream& in) {
    Layers layers;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, name, value;
        words >> kind >> name >> value;
        if (kind == "target") layers.sources[name];
        else if (kind == "source") layers.sources[name].push_back(value);
        else if (kind == "link") layers.links[name].push_back(value);
    }
    return layers;
}

// The folder of a path: "platform/core/World.h" -> "platform/core", "level/X.h" -> "level".
std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folders a target may include: those of its own sources and of every target it links, directly or not.
std::set<std::string> Reach(const Layers& layers, const std::string& target) {
    std::set<std::string> folders, seen;
    std::vector<std::string> todo = {target};
    while (!todo.empty()) {
        std::string t = todo.back();
        todo.pop_back();
        if (!seen.insert(t).second) continue;
        if (auto s = layers.sources.find(t); s != layers.sources.end())
            for (const auto& file : s->second) folders.insert(FolderOf(file));
        if (auto l = layers.links.find(t); l != layers.links.end()) todo.insert(todo.end(), l->second.begin(), l->second.end());
    }
    return folders;
}

// The targets a file belongs to: those that compile it; for a header, those that compile its own .cpp, and for a
// header without one (or a file no target compiles), every target that compiles a source in its folder.
std::vector<std::string> Owners(const Layers& layers, const std::string& file) {
    auto compiling = [&](const std::string& source) {
        std::vector<std::string> out;
        for (const auto& [target, files] : layers.sources)
            if (std::find(files.begin(), files.end(), source) != files.end()) out.push_back(target);
        return out;
    };
    std::vector<std::string> owners = compiling(file);
    if (owners.empty() && fs::path(file).extension() == ".h")
        owners = compiling(fs::path(file).replace_extension(".cpp").generic_string());
    if (owners.empty())
        for (const auto& [target, files] : layers.sources)
            for (const auto& source : files)
                if (FolderOf(source) == FolderOf(file)) {
                    owners.push_back(target);
                    break;
                }
    return owners;
}

// What a file may include: the folders every one of its targets reaches (a file built into two targets must hold
// in both).
std::set<std::string> AllowedFor(const Layers& layers, const std::string& file) {
    const auto owners = Owners(layers, file);
    if (owners.empty()) return {};
    std::set<std::string> allowed = Reach(layers, owners.front());
    for (auto owner = owners.begin() + 1; owner != owners.end(); ++owner) {
        const std::set<std::string> reach = Reach(layers, *owner);
        std::set<std::string> both;
        std::set_intersection(allowed.begin(), allowed.end(), reach.begin(), reach.end(), std::inserter(both, both.end()));
        allowed = std::move(both);
    }
    return allowed;
}

// Every folder that holds a described target's source.
std::set<std::string> LayeredFolders(const Layers& layers) {
    std::set<std::string> folders;
    for (const auto& [target, files] : layers.sources)
        for (const auto& file : files) folders.insert(FolderOf(file));
    return folders;
}

struct Include {
    std::string file;
    int line = 0;
    std::string path;
    bool system = false;
};

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
    std::vector<Include> out;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) return out;
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include))
                out.push_back({folder + "/" + entry.path().filename().string(), n, m[2].str(), m[1].str() == "<"});
        }
    }
    return out;
}

// One line for each quoted include, under root's layered folders, of a layered folder its file's targets do not
// reach.
std::vector<std::string> UpwardIncludes(const fs::path& root, const Layers& layers) {
    std::vector<std::string> found;
    const auto layered = LayeredFolders(layers);
    for (const auto& folder : layered) {
        for (const Include& inc : IncludesUnder(root, folder)) {
            const std::string target = FolderOf(inc.path);
            if (inc.system || target.empty() || target == folder || !layered.count(target)) continue;
            if (!AllowedFor(layers, inc.file).count(target))
                found.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.path + ", but no target of " +
                                inc.file + " links one of " + target);
        }
    }
    return found;
}

Layers BuildLayers() {
    std::ifstream in(THWACKERY_LAYERS_FILE);
    return ReadLayers(in);
}

const fs::path kRoot = THWACKERY_SOURCE_DIR;

TEST(Layering, NoFileIncludesALayerItsTargetDoesNotLink) {
    const Layers layers = BuildLayers();
    ASSERT_TRUE(layers.sources.count("platform_core") && !layers.sources.at("platform_core").empty()) << "no engine core in " << THWACKERY_LAYERS_FILE;
    ASSERT_TRUE(layers.sources.count("platform_web")) << "the browser's targets are described in every build";
    for (const auto& line : UpwardIncludes(kRoot, layers)) ADD_FAILURE() << line;
}

TEST(Layering, BackEndHeadersStayInTheirBackEnd) {
    const std::map<std::string, std::string> owner = {{"SDL", "platform/sdl"}, {"GLES2/", "platform/gl"},
                                                      {"EGL/", "platform/gl"}, {"emscripten", "platform/web"}};
    for (const auto& folder : LayeredFolders(BuildLayers())) {
        for (const Include& inc : IncludesUnder(kRoot, folder)) {
            if (!inc.system) continue;
            for (const auto& [prefix, home] : owner)
                if (inc.path.rfind(prefix, 0) == 0 && folder != home && !(prefix == "emscripten" && folder == "platform/gl"))
                    ADD_FAILURE() << inc.file << ":" << inc.line << " includes <" << inc.path << ">, a header of " << home;
        }
    }
}

// A target reaches what it links through others, and only that; a header goes with its own .cpp's target, and a
// file built into two targets must hold in both.
TEST(Layering, ReachFollowsTheLinks) {
    std::istringstream text(
        "target low\nsource low low/A.cpp\n"
        "target mid\nsource mid mid/B.cpp\nlink mid low\n"
        "target top\nsource top top/C.cpp\nsource top mid/Shared.cpp\nlink top mid\n"
        "target side\nsource side side/D.cpp\nsource side mid/Shared.cpp\nlink side low\n");
    const Layers layers = ReadLayers(text);
    EXPECT_EQ(AllowedFor(layers, "top/C.cpp"), (std::set<std::string>{"low", "mid", "top"}));
    EXPECT_EQ(AllowedFor(layers, "top/C.h"), (std::set<std::string>{"low", "mid", "top"}));
    EXPECT_EQ(AllowedFor(layers, "low/A.h"), (std::set<std::string>{"low"}));
    EXPECT_EQ(AllowedFor(layers, "mid/Shared.cpp"), (std::set<std::string>{"low", "mid"}));
    EXPECT_EQ(AllowedFor(layers, "mid/OnlyAHeader.h"), (std::set<std::string>{"low", "mid"}));
}

// The check itself, on the build's own layers: a file placed in the core that includes the UI is reported.
TEST(Layering, ReportsAnUpwardInclude) {
    const testsupport::TempFolder folder("thw-layering");
    const fs::path& root = folder.path();
    fs::create_directories(root / "platform/core");
    fs::create_directories(root / "platform/ui");
    std::ofstream(root / "platform/core/Bad.h") << "#pragma once\n#include \"platform/core/GameObject.h\"\n"
                                                   "#include \"platform/ui/Ui.h\"\n";
    std::ofstream(root / "platform/ui/Fine.h") << "#pragma once\n#include \"platform/core/GameObject.h\"\n";
    const auto found = UpwardIncludes(root, BuildLayers());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rfind("platform/core/Bad.h:3 includes platform/ui/Ui.h", 0), 0u) << found[0];
}

}  // namespace
