// The direction of every dependency in the source tree: the engine knows
// nothing of the game, the app shell nothing of the scenes, no activity
// knows another (they meet through app/navigation.h), and the headless host
// nothing of the desktop one. Source files are named
// for what they hold, never with a bare number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
  const char* folder;              // files under this folder...
  std::vector<const char*> never;  // ...include nothing under these
};

const std::vector<const char*> kActivities = {"scenes/spa/", "scenes/makeup/", "scenes/dressup/"};

std::vector<Rule> rules() {
  std::vector<Rule> all = {
      {"engine/", {"app/", "scenes/", "host/", "platform/"}},
      {"app/", {"scenes/"}},
      // What both hosts share lives in host/.
      {"platform/headless/", {"platform/desktop/"}},
  };
  for (const char* activity : kActivities) {
    Rule r{activity, {}};
    for (const char* other : kActivities)
      if (std::string(other) != activity) r.never.push_back(other);
    all.push_back(r);
  }
  return all;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The rule that `file` (a path from the repository root) breaks by including `header`, if any.
std::optional<std::string> breach(const std::string& file, const std::string& header) {
  for (const Rule& rule : rules()) {
    if (!startsWith(file, rule.folder)) continue;
    for (const char* forbidden : rule.never)
      if (startsWith(header, forbidden)) return std::string(rule.folder) + " includes " + forbidden;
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
      {"scenes/spa/spa.cpp", "scenes/spa/spa_canvas.h", false},
      {"scenes/composition/game_scenes.cpp", "scenes/spa/spa.h", false},
      {"platform/headless/driver.cpp", "platform/desktop/desktop_host.h", true},
      {"platform/headless/driver.cpp", "host/desktop_host.h", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.header);
    EXPECT_EQ(breach(c.file, c.header).has_value(), c.breaks);
  }
  EXPECT_TRUE(bareNumberName("scenes/spa/spa_tools2.cpp"));
  EXPECT_TRUE(bareNumberName("engine/render/2.h"));
  EXPECT_FALSE(bareNumberName("scenes/spa/spa_pages.cpp"));
}

TEST(DependencyRules, TheSourceTreeKeepsThem) {
  const fs::path root = SALON_SOURCE_DIR;
  int files = 0;
  for (const char* top : {"engine", "app", "scenes", "host", "platform", "tests", "bench"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      ++files;
      std::string file = fs::relative(entry.path(), root).generic_string();
      EXPECT_FALSE(bareNumberName(entry.path())) << file << " is named with a bare number";
      for (const std::string& header : quotedIncludes(entry.path()))
        if (auto why = breach(file, header)) ADD_FAILURE() << file << " includes \"" << header << "\": " << *why;
    }
  }
  EXPECT_GT(files, 50) << "the tree was read";
}
