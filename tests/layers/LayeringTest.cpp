// The source tree reads in layers: a folder includes only itself and the folders below it, and back-end
// headers (SDL, GL, emscripten) stay in their back end's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kEngineLayers = {"platform/core", "platform/render", "platform/physics", "platform/ui",
                                                "platform/animation", "platform/audio", "platform/services",
                                                "platform/content"};

// What each folder may include besides itself.
std::map<std::string, std::set<std::string>> AllowedIncludes() {
    std::map<std::string, std::set<std::string>> allowed = {
        {"platform/core", {}},
        {"platform/render", {"platform/core"}},
        {"platform/physics", {"platform/core", "platform/render"}},
        {"platform/ui", {"platform/core", "platform/render"}},
        {"platform/animation", {"platform/core", "platform/render", "platform/ui"}},
        {"platform/audio", {"platform/core"}},
        {"platform/services", {"platform/core", "platform/render", "platform/ui"}},
        {"platform/content", {"platform/core", "platform/render", "platform/physics", "platform/ui",
                              "platform/animation", "platform/audio", "platform/services"}},
    };
    std::set<std::string> engine(kEngineLayers.begin(), kEngineLayers.end());
    allowed["platform"] = engine;  // the engine's frame and the back-end interface, over every layer
    std::set<std::string> withTop = engine;
    withTop.insert("platform");
    allowed["platform/gl"] = withTop;
    allowed["platform/headless"] = withTop;
    for (const char* host : {"platform/sdl", "platform/web"}) {
        allowed[host] = withTop;
        allowed[host].insert("platform/gl");
    }
    // The game, lowest first: each folder sees the engine and the game folders before it.
    std::set<std::string> below = withTop;
    for (const char* folder : {"config", "services", "audio", "progression", "frontend", "level"}) {
        allowed[folder] = below;
        below.insert(folder);
    }
    allowed["app"] = below;
    allowed["app"].insert("platform/headless");
    // Runs in a window and in the browser sit on the app and their back end; main() picks one of them.
    allowed["app/desktop"] = allowed["app"];
    allowed["app/desktop"].insert({"app", "platform/sdl", "platform/gl"});
    allowed["app/web"] = allowed["app"];
    allowed["app/web"].insert({"app", "platform/web", "platform/gl"});
    allowed["app"].insert({"app/desktop", "app/web"});
    return allowed;
}

// The folder of an included path: "platform/core/World.h" -> "platform/core", "level/X.h" -> "level".
std::string FolderOf(const std::string& included) {
    auto slash = included.rfind('/');
    return slash == std::string::npos ? std::string() : included.substr(0, slash);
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

const fs::path kRoot = THWACKERY_SOURCE_DIR;

TEST(Layering, NoFolderIncludesAHigherOne) {
    const auto allowed = AllowedIncludes();
    for (const auto& [folder, may] : allowed) {
        for (const Include& inc : IncludesUnder(kRoot, folder)) {
            if (inc.system) continue;
            const std::string target = FolderOf(inc.path);
            if (target.empty() || target == folder || !allowed.count(target)) continue;
            EXPECT_TRUE(may.count(target)) << inc.file << ":" << inc.line << " includes " << inc.path << ", but " << folder
                                           << " sits below " << target;
        }
    }
}

TEST(Layering, BackEndHeadersStayInTheirBackEnd) {
    const std::map<std::string, std::string> owner = {{"SDL", "platform/sdl"}, {"GLES2/", "platform/gl"},
                                                      {"EGL/", "platform/gl"}, {"emscripten", "platform/web"}};
    for (const auto& [folder, may] : AllowedIncludes()) {
        for (const Include& inc : IncludesUnder(kRoot, folder)) {
            if (!inc.system) continue;
            for (const auto& [prefix, home] : owner)
                if (inc.path.rfind(prefix, 0) == 0 && folder != home && !(prefix == "emscripten" && folder == "platform/gl"))
                    ADD_FAILURE() << inc.file << ":" << inc.line << " includes <" << inc.path << ">, a header of " << home;
        }
    }
}

// The check itself: a file placed in a low layer that includes a higher one is reported.
TEST(Layering, ReportsAnUpwardInclude) {
    const fs::path root = fs::temp_directory_path() / ("thw-layering-" + std::to_string(::getpid()));
    fs::create_directories(root / "platform/core");
    std::ofstream(root / "platform/core/Bad.h") << "#pragma once\n#include \"platform/ui/Ui.h\"\n";
    auto includes = IncludesUnder(root, "platform/core");
    fs::remove_all(root);
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].line, 2);
    EXPECT_EQ(FolderOf(includes[0].path), "platform/ui");
    EXPECT_FALSE(AllowedIncludes().at("platform/core").count("platform/ui"));
}

}  // namespace
