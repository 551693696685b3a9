// The direction of every dependency in the source tree: the engine knows
// nothing of the game, the app shell nothing of the scenes, no scene folder
// knows another except the shared ones (an activity meets the others
// through app/navigation.h), what every runner shares (platform/shared/)
// knows none of the platforms, and no platform knows another. Source files are named for what they hold, never with a
// bare number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
  std::string folder;              // files under this folder...
  std::vector<std::string> never;  // ...include nothing under these
};

// Scene folders every screen may use: the activity kit, the painting
// module and the menus (the settings panel). The composition knows every
// screen. Every other folder under scenes/ is an activity.
const std::set<std::string> kShared = {"scenes/activity/", "scenes/paint/", "scenes/menus/"};
const std::string kComposition = "scenes/composition/";

// The folders under scenes/ of a tree, as "scenes/<name>/".
std::vector<std::string> sceneFolders(const fs::path& root) {
  std::vector<std::string> found;
  if (fs::exists(root / "scenes"))
    for (const auto& entry : fs::directory_iterator(root / "scenes"))
      if (entry.is_directory()) found.push_back("scenes/" + entry.path().filename().string() + "/");
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<Rule> rules(const std::vector<std::string>& scenes) {
  std::vector<Rule> all = {
      {"engine/", {"app/", "scenes/", "host/", "platform/"}},
      {"app/", {"scenes/"}},
  };
  // Each platform builds on platform/shared/ and the codecs, never on another
  // platform; platform/shared/ knows none of them.
  const std::vector<std::string> platforms = {"platform/headless/", "platform/desktop/", "platform/web/",
                                              "platform/android/"};
  all.push_back({"platform/shared/", platforms});
  for (const std::string& folder : platforms) {
    Rule r{folder, {}};
    for (const std::string& other : platforms)
      if (other != folder) r.never.push_back(other);
    all.push_back(r);
  }
  for (const std::string& folder : scenes) {
    if (folder == kComposition) continue;
    Rule r{folder, {}};
    for (const std::string& other : scenes)
      if (other != folder && !kShared.count(other)) r.never.push_back(other);
    all.push_back(r);
  }
  return all;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The rule that `file` (a path from the repository root) breaks by including
// `header`, if any, with `scenes` the folders under scenes/.
std::optional<std::string> breach(const std::string& file, const std::string& header,
                                  const std::vector<std::string>& scenes) {
  for (const Rule& rule : rules(scenes)) {
    if (!startsWith(file, rule.folder.c_str())) continue;
    for (const std::string& forbidden : rule.never)
      if (startsWith(header, forbidden.c_str())) return rule.folder + " includes " + forbidden;
  }
  return std::nullopt;
}

// A stem that ends in a number says nothing of what the file holds ("tools2").
bool bareNumberName(const fs::path& file) {
  static const std::regex numbered(".*[0-9]$");
  return std::regex_match(file.stem().string(), numbered);
}

bool isSource(const fs::path& p) {
  std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".cc" || ext == ".hpp";
}

std::vector<std::string> quotedIncludes(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  std::ifstream in(file);
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, include)) found.push_back(m[1]);
  return found;
}

}  // namespace

TEST(DependencyRules, TheRulesCatchWhatTheyForbid) {
  struct Case {
    const char* file;
    const char* header;
    bool breaks;
  };
  const Case cases[] = {
      {"engine/scene/node.cpp", "app/screen.h", true},
      {"engine/render/renderer.h", "platform/headless/egl_context.h", true},
      {"engine/audio/audio_engine.cpp", "host/host_bridge.h", true},
      {"engine/ui/menu.cpp", "scenes/menus/setting_panel.h", true},
      {"engine/ui/menu.cpp", "engine/scene/node.h", false},
      {"app/game_app.cpp", "scenes/menus/main_screen.h", true},
      {"app/game_app.cpp", "host/host_application.h", false},
      {"scenes/spa/spa_pages.cpp", "scenes/makeup/make_up.h", true},
      {"scenes/makeup/make_up_paint.cpp", "scenes/dressup/dress_up.h", true},
      {"scenes/dressup/dress_up.cpp", "scenes/spa/spa.h", true},
      {"scenes/spa/spa.cpp", "scenes/menus/setting_panel.h", false},
      {"scenes/spa/spa.cpp", "scenes/spa/spa_tools.h", false},
      {"scenes/composition/game_scenes.cpp", "scenes/spa/spa.h", false},
      {"scenes/makeup/make_up.h", "scenes/activity/activity.h", false},
      {"scenes/makeup/make_up_paint.cpp", "scenes/paint/stroke_stamps.h", false},
      {"scenes/salon/salon.cpp", "scenes/spa/spa.h", true},  // a new activity is covered without a list
      {"scenes/spa/spa.cpp", "scenes/salon/salon.h", true},
      {"scenes/activity/activity.cpp", "scenes/makeup/make_up.h", true},
      {"scenes/paint/erase_canvas.cpp", "scenes/spa/spa.h", true},
      {"scenes/menus/setting_panel.cpp", "scenes/dressup/dress_up.h", true},
      {"scenes/menus/setting_panel.cpp", "scenes/activity/own_controls.h", false},
      {"platform/shared/driver.cpp", "platform/desktop/desktop_host.h", true},
      {"platform/shared/running_game.h", "platform/headless/egl_context.h", true},
      {"platform/shared/running_game.h", "platform/shared/surface.h", false},
      {"platform/headless/egl_context.cpp", "platform/web/web_page.h", true},
      {"platform/web/web_main.cpp", "platform/shared/running_game.h", false},
      {"platform/desktop/window_main.cpp", "platform/headless/egl_context.h", true},
  };
  const std::vector<std::string> scenes = {"scenes/activity/", "scenes/composition/", "scenes/dressup/",
                                           "scenes/makeup/",   "scenes/menus/",       "scenes/paint/",
                                           "scenes/salon/",    "scenes/spa/"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.header);
    EXPECT_EQ(breach(c.file, c.header, scenes).has_value(), c.breaks);
  }
  EXPECT_TRUE(bareNumberName("scenes/spa/spa_tools2.cpp"));
  EXPECT_TRUE(bareNumberName("engine/render/2.h"));
  EXPECT_FALSE(bareNumberName("scenes/spa/spa_pages.cpp"));
}

TEST(DependencyRules, TheSourceTreeKeepsThem) {
  const fs::path root = SALON_SOURCE_DIR;
  const std::vector<std::string> scenes = sceneFolders(root);
  for (const char* activity : {"scenes/spa/", "scenes/makeup/", "scenes/dressup/"})
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), activity), scenes.end()) << activity << " was found";
  int files = 0;
  for (const char* top : {"engine", "app", "scenes", "host", "platform", "tests", "bench"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      ++files;
      std::string file = fs::relative(entry.path(), root).generic_string();
      EXPECT_FALSE(bareNumberName(entry.path())) << file << " is named with a bare number";
      for (const std::string& header : quotedIncludes(entry.path()))
        if (auto why = breach(file, header, scenes))
          ADD_FAILURE() << file << " includes \"" << header << "\": " << *why;
    }
  }
  EXPECT_GT(files, 50) << "the tree was read";
}
