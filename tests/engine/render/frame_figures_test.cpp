// The counted frame figures of every scene, on the null backend, against the
// table in bench/frame_figures.txt: a figure more than 5 % worse fails, and so
// does one more than 5 % better, so the table keeps up with the gains. Each
// shape gets a director of its own, whose effects are seeded from one, so the
// figures do not depend on what ran before in the process. Write the table again with
//   SALON_WRITE_FRAME_FIGURES=1 build/tests/salon_tests --gtest_filter='FrameFigures.*'
#include "bench/frame_figures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/random.h"
#include "engine/core/ref_counted.h"

namespace {

const std::string kTable = std::string(SALON_SOURCE_DIR) + "/bench/frame_figures.txt";

std::vector<bench::FrameFigures> measureShape(int w, int h) {
  std::vector<bench::FrameFigures> rows;
  // The game's own choices (which idle animation, when) as the runner's default seed makes them.
  engine::random().reseed(1);
  {
    engine::Director director(engine::makeNullGpuBackend(), nullptr);
    director.setView(w, h, "figures");
    GameApp app;
    director.launch(app);
    auto frame = [&] { director.frame(1 / 60.0f); };
    bench::tourScenes(director, 120, frame, [&](const char* name, const std::function<void()>& step) {
      rows.push_back(bench::countFrames(director, name, 4, step));
    });
  }
  engine::services().releasePool.drain();
  return rows;
}

std::vector<std::pair<const char*, double bench::FrameFigures::*>> figureFields() {
  using F = bench::FrameFigures;
  return {{"blended_screens", &F::blendedScreens},
          {"opaque_screens", &F::opaqueScreens},
          {"texels_m", &F::texelsMillions},
          {"draw_calls", &F::drawCalls},
          {"quads", &F::quads},
          {"texture_mb", &F::textureMb},
          {"upload_kb", &F::uploadKb},
          {"vertex_kb", &F::vertexKb}};
}

TEST(FrameFigures, EveryScene_AtEveryShape_StaysWithinFivePercentOfTheTable) {
  engine::files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  std::vector<bench::FrameFigures> measured;
  for (auto [w, h] : {std::pair{768, 1024}, std::pair{1080, 1920}, std::pair{1080, 2340}})
    for (bench::FrameFigures& f : measureShape(w, h)) measured.push_back(f);
  ASSERT_EQ(measured.size(), 18u) << "six cases at three shapes";

  if (std::getenv("SALON_WRITE_FRAME_FIGURES")) {
    std::ofstream out(kTable);
    out << "# Counted frame figures (bench/frame_figures.h) on the null backend; written by\n"
           "# SALON_WRITE_FRAME_FIGURES=1 salon_tests --gtest_filter='FrameFigures.*'\n";
    for (const bench::FrameFigures& f : measured) out << bench::formatFigures(f) << "\n";
    ASSERT_TRUE(out.good()) << "cannot write " << kTable;
    GTEST_SKIP() << "wrote " << kTable;
  }

  std::map<std::string, bench::FrameFigures> table;
  std::ifstream in(kTable);
  ASSERT_TRUE(in) << "no table at " << kTable;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    bench::FrameFigures f;
    ASSERT_TRUE(bench::parseFigures(line, f)) << "unreadable line in the table: " << line;
    table[f.scene + "@" + std::to_string(f.width) + "x" + std::to_string(f.height)] = f;
  }
  for (const bench::FrameFigures& m : measured) {
    const std::string key = m.scene + "@" + std::to_string(m.width) + "x" + std::to_string(m.height);
    auto it = table.find(key);
    if (it == table.end()) {
      ADD_FAILURE() << key << " is not in the table";
      continue;
    }
    for (auto [name, field] : figureFields()) {
      const double want = it->second.*field, got = m.*field;
      // The table holds rounded figures: a little slack below what it prints.
      const double slack = 0.05 * want + 0.01;
      EXPECT_LE(got, want + slack) << key << " " << name << " got worse: " << got << " against " << want;
      EXPECT_GE(got, want - slack) << key << " " << name << " got better: " << got << " against " << want
                                   << "; write the table again (see the top of this test)";
    }
  }
}

}  // namespace
