// The driver's event list when nobody asks for it: it keeps the newest
// events, and `events` says how many older ones it dropped.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/ref_counted.h"
#include "engine/scene/director.h"
#include "platform/shared/driver.h"
#include "tests/support/json_value.h"

using testing_support::Json;

TEST(DriverEvents, ASessionThatNeverAsksKeepsTheNewestAndCountsTheRest) {
  // Keeps the ten thousand lines below out of the test's own output.
  engine::setLogToStderr(false);
  {
    // The inner scope destroys the driver, then the director, before the release pool is drained
    // at the end.
    engine::Director director(engine::makeNullGpuBackend(), nullptr);
    platform::Driver driver(director, nullptr, {});
    const int logged = 10005;
    for (int i = 0; i < logged; ++i) engine::logLine("test", "line %d", i);
    Json first = Json::parse(driver.execute("events"));
    ASSERT_TRUE(first["ok"].boolean);
    ASSERT_EQ(first["events"].size(), 10000u);
    EXPECT_EQ(first["events"][0]["text"].str(), "line 5") << "the oldest go first";
    EXPECT_EQ(first["events"][9999]["text"].str(), "line 10004");
    EXPECT_EQ(first["dropped"].integer(), 5);

    engine::logLine("test", "after");
    Json second = Json::parse(driver.execute("events"));
    // The first answer emptied the list, so only the line logged since then is left.
    ASSERT_EQ(second["events"].size(), 1u);
    EXPECT_FALSE(second.has("dropped")) << "the count starts again after each answer";
  }
  engine::setLogToStderr(true);
  engine::services().releasePool.drain();
}
