#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(TANK_RESOURCE_DIR).parent_path();

void touch(const fs::path& file, const std::string& text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A stand-in for the browser build's tree: what a page loads beside what the build leaves.
void makeWebBuild(const fs::path& dir, bool withPage) {
    if (withPage) touch(dir / "index.html", "<!doctype html>");
    for (const char* served : {"tankgame.js", "tankgame.wasm", "tankgame.data", "art/logo.png",
                               "host/channel.json", "host/Policy.txt"})
        touch(dir / served);
    for (const char* built : {"CMakeCache.txt", "build.ninja", "compile_commands.json",
                              "CMakeFiles/tankgame.dir/main.cpp.o", "CMakeFiles/probe/a.js"})
        touch(dir / built);
    touch(dir / "version/version.txt", "1.2.3+git4.abcdef0\n");
}

// scripts/package --web-only archives the served files of the browser build, under a folder
// named by its version, with a README saying how to serve it; a tree with no page is refused.
TEST(WebArchiveTest, TheArchiveHoldsWhatAPageLoadsAndNothingOfTheBuild) {
    struct Case {
        const char* name;
        bool withPage;
        bool archived;
    };
    for (const Case c : {Case{"a browser build", true, true}, Case{"no page", false, false}}) {
        TempDir tmp;
        ASSERT_FALSE(tmp.path.empty());
        const fs::path web = fs::path(tmp.path) / "web", out = fs::path(tmp.path) / "out";
        makeWebBuild(web, c.withPage);
        const ProgramRun run =
            runCommand((kSource / "scripts/package").string() + " --web-only --web-dir " +
                       web.string() + " --out " + out.string());
        const fs::path archive = out / "tankgame-web-1.2.3+git4.abcdef0.tar.gz";
        EXPECT_EQ(run.status == 0, c.archived) << c.name;
        ASSERT_EQ(fs::exists(archive), c.archived) << c.name;
        if (!c.archived) continue;

        std::vector<std::string> files =
            runCommand("tar -tzf " + archive.string() + " | grep -v '/$'").lines;
        std::sort(files.begin(), files.end());
        const std::string top = "tankgame-web-1.2.3+git4.abcdef0/";
        EXPECT_EQ(files, (std::vector<std::string>{
                             top + "README.txt", top + "art/logo.png", top + "host/Policy.txt",
                             top + "host/channel.json", top + "index.html", top + "tankgame.data",
                             top + "tankgame.js", top + "tankgame.wasm"}));
        const ProgramRun readme =
            runCommand("tar -xzOf " + archive.string() + " " + top + "README.txt");
        std::string text;
        for (const std::string& line : readme.lines) text += line + "\n";
        EXPECT_NE(text.find("Any static web server can serve this folder"), std::string::npos)
            << text;
    }
}

} // namespace
