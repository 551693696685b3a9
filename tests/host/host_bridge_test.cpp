// The game's host requests against a real Java VM: which Java method each one
// reaches, which log lines it leaves, and that missing or failing host methods
// are absorbed without a trace on the Java side (no pending exception, no JNI
// warning from the VM).
#include "host/host_bridge.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "host/host_application.h"
#include "host/jni/jni_host_bridge.h"
#include "host/platform_helper.h"
#include "platform/android/jni_entry.h"
#include "tests/host/java_vm.h"

namespace {

using hosttest::env;
using hosttest::takeHostCalls;

struct TestApp : host::HostApplication {
  bool didFinishLaunching() override { return true; }
};

struct LogEntry {
  std::string tag, text;
  bool operator==(const LogEntry&) const = default;
};

void PrintTo(const LogEntry& e, std::ostream* os) { *os << "[" << e.tag << "] " << e.text; }

class HostBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogToStderr(false);
    engine::setLogObserver([this](const std::string& tag, const std::string& text) { log_.push_back({tag, text}); });
    host::setHostBridge(&bridge_);
    app_.emplace();
    hosttest::setStaticBoolean("com/salonstudio/beauty/HostActivity", "failing", false);
    takeHostCalls();
    hosttest::takeVmOutput();
  }

  void TearDown() override {
    app_.reset();
    host::setHostBridge(nullptr);
    engine::setLogObserver({});
    engine::setLogToStderr(true);
    EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
    EXPECT_EQ(hosttest::takeVmOutput(), "") << "the VM reported JNI misuse";
  }

  std::vector<LogEntry> takeLog() { return std::exchange(log_, {}); }

  // Swaps the bridge for one to another Java package.
  void usePackage(const char* package) { bridge_ = host::JniHostBridge(hosttest::vm(), package); }

  host::JniHostBridge bridge_{hosttest::vm(), host::kHostPackage};
  std::optional<TestApp> app_;
  std::vector<LogEntry> log_;
};

struct Request {
  const char* name;
  std::function<void(host::HostApplication&)> make;
  const char* javaMethod;  // on HostActivity
  bool logged;
};

const std::vector<Request>& allRequests() {
  static const std::vector<Request> requests = {
      {"ExitPopUp", [](host::HostApplication& a) { a.ExitPopUp(); }, "showExitDialog", true},
      {"MoreApps", [](host::HostApplication& a) { a.MoreApps(); }, "moreApps", true},
      {"ShowShareDailog", [](host::HostApplication& a) { a.ShowShareDailog(); }, "ShowShareDailog", true},
      {"SaveImageToAlbum", [](host::HostApplication& a) { a.SaveImageToAlbum(); }, "SaveImageToAlbum", true},
      {"ShowBannerAd", [](host::HostApplication& a) { a.ShowBannerAd(); }, "showBanner", false},
      {"HideBannerAd", [](host::HostApplication& a) { a.HideBannerAd(); }, "hideBanner", false},
      {"PlatformHelper::MoreApps", [](host::HostApplication&) { PlatformHelper::MoreApps(); }, "moreApps", true},
      {"PlatformHelper::shareImage", [](host::HostApplication&) { PlatformHelper::shareImage(); }, "ShowShareDailog",
       true},
      {"PlatformHelper::saveImageToCameraRoll", [](host::HostApplication&) { PlatformHelper::saveImageToCameraRoll(); },
       "SaveImageToAlbum", true},
      {"PlatformHelper::Show_Banner", [](host::HostApplication&) { PlatformHelper::Show_Banner(); }, "showBanner",
       false},
      {"PlatformHelper::Hide_Banner", [](host::HostApplication&) { PlatformHelper::Hide_Banner(); }, "hideBanner",
       false},
  };
  return requests;
}

TEST_F(HostBridgeTest, EveryRequestReachesItsHostMethodAndLogsOnlyWhereExpected) {
  for (const Request& r : allRequests()) {
    SCOPED_TRACE(r.name);
    r.make(*app_);
    EXPECT_EQ(takeHostCalls(), std::string("beauty.") + r.javaMethod);
    std::vector<LogEntry> lines = takeLog();
    ASSERT_EQ(lines.size(), r.logged ? 1u : 0u);
    if (r.logged) {
      EXPECT_EQ(lines[0].tag, "host");
      EXPECT_FALSE(lines[0].text.empty());
    }
    EXPECT_FALSE(env()->ExceptionCheck());
  }
}

TEST_F(HostBridgeTest, ConnectivityReturnsTheHostAnswerAndLogsIt) {
  for (bool online : {true, false, true}) {
    hosttest::setStaticBoolean("com/salonstudio/beauty/Connectivity", "online", online);
    EXPECT_EQ(PlatformHelper::hasInternetConnection(), online);
    EXPECT_EQ(takeHostCalls(), "beauty.isConnectedToInternet");
    EXPECT_EQ(takeLog(), (std::vector<LogEntry>{{"host", online ? "is connected: 1" : "is connected: 0"}}));
  }
}

// sparse: HostActivity has only showExitDialog as the game calls it; moreApps
// is an instance method, ShowShareDailog takes an argument, showBanner returns
// int, the others are absent, and Connectivity answers with an int.
// absent: the package has no host classes at all.
TEST_F(HostBridgeTest, MissingClassesAndMethodsAreSkippedSilently) {
  for (const char* package : {"com/salonstudio/sparse", "com.salonstudio.absent"}) {
    SCOPED_TRACE(package);
    usePackage(package);
    const bool sparse = std::string(package).find("sparse") != std::string::npos;
    for (const Request& r : allRequests()) {
      SCOPED_TRACE(r.name);
      if (sparse && std::string(r.javaMethod) == "showExitDialog") continue;
      r.make(*app_);
      EXPECT_FALSE(env()->ExceptionCheck());
      EXPECT_EQ(takeHostCalls(), "");
      EXPECT_EQ(takeLog(), std::vector<LogEntry>{});
      EXPECT_FALSE(bridge_.callStaticVoid("HostActivity", r.javaMethod, "()V"));
      EXPECT_FALSE(env()->ExceptionCheck());
    }
    EXPECT_FALSE(PlatformHelper::hasInternetConnection());
    EXPECT_EQ(bridge_.callStaticBoolean("Connectivity", "isConnectedToInternet", "()Z"), std::nullopt);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(takeHostCalls(), "");
    EXPECT_EQ(takeLog(), std::vector<LogEntry>{});
  }
  // The one method the older host does offer still gets through.
  usePackage("com/salonstudio/sparse");
  app_->ExitPopUp();
  EXPECT_EQ(takeHostCalls(), "sparse.showExitDialog");
  EXPECT_EQ(takeLog().size(), 1u);
}

TEST_F(HostBridgeTest, AThrowingHostMethodLeavesNoPendingException) {
  hosttest::setStaticBoolean("com/salonstudio/beauty/HostActivity", "failing", true);
  for (const Request& r : allRequests()) {
    SCOPED_TRACE(r.name);
    r.make(*app_);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(takeHostCalls(), std::string("beauty.") + r.javaMethod);
    // One line for the swallowed exception; the request itself was made, so
    // its own line follows where it has one.
    std::vector<LogEntry> lines = takeLog();
    ASSERT_EQ(lines.size(), r.logged ? 2u : 1u);
    EXPECT_NE(lines[0].text.find(r.javaMethod), std::string::npos) << lines[0].text;
  }
  hosttest::setStaticBoolean("com/salonstudio/beauty/Connectivity", "online", true);
  EXPECT_FALSE(PlatformHelper::hasInternetConnection()) << "a host that failed to answer is not online";
  EXPECT_FALSE(env()->ExceptionCheck());
  EXPECT_EQ(takeHostCalls(), "beauty.isConnectedToInternet");

  hosttest::setStaticBoolean("com/salonstudio/beauty/HostActivity", "failing", false);
  takeLog();
  EXPECT_TRUE(PlatformHelper::hasInternetConnection());
  EXPECT_EQ(takeLog(), (std::vector<LogEntry>{{"host", "is connected: 1"}}));
}

// The VM's JNI checker warns once the main thread holds more than 32 local
// references; a request that forgot its class reference would pass that
// within a few dozen calls.
TEST_F(HostBridgeTest, RepeatedRequestsReleaseTheirLocalReferences) {
  for (const char* package : {host::kHostPackage, "com/salonstudio/sparse"}) {
    usePackage(package);
    for (int round = 0; round < 40; ++round) {
      for (const Request& r : allRequests()) r.make(*app_);
      PlatformHelper::hasInternetConnection();
    }
    takeHostCalls();
    EXPECT_EQ(hosttest::takeVmOutput(), "") << package;
  }
}

TEST_F(HostBridgeTest, NothingInstalledMeansNothingHappens) {
  host::setHostBridge(nullptr);
  for (const Request& r : allRequests()) r.make(*app_);
  EXPECT_FALSE(PlatformHelper::hasInternetConnection());

  // A bridge but no host application: the PlatformHelper forwards go nowhere.
  host::setHostBridge(&bridge_);
  struct PlainApp : engine::Application {
    bool didFinishLaunching() override { return true; }
  };
  app_.reset();
  {
    PlainApp plain;
    PlatformHelper::MoreApps();
    PlatformHelper::shareImage();
    PlatformHelper::saveImageToCameraRoll();
    PlatformHelper::Show_Banner();
    PlatformHelper::Hide_Banner();
  }
  PlatformHelper::MoreApps();  // no application at all
  EXPECT_EQ(takeHostCalls(), "");
  EXPECT_EQ(takeLog(), std::vector<LogEntry>{});
}

TEST_F(HostBridgeTest, AThreadTheVmDoesNotKnowIsAttachedAndDetachedAgain) {
  const int threadsBefore = hosttest::liveJavaThreads();
  hosttest::setStaticBoolean("com/salonstudio/beauty/Connectivity", "online", true);
  bool online = false;
  std::thread worker([&] {
    app_->MoreApps();
    online = PlatformHelper::hasInternetConnection();
  });
  worker.join();
  EXPECT_TRUE(online);
  EXPECT_EQ(takeHostCalls(), "beauty.moreApps beauty.isConnectedToInternet");
  EXPECT_EQ(hosttest::liveJavaThreads(), threadsBefore) << "the worker was left attached to the VM";
}

// Android gives a thread that native code attached only the system class
// loader, which cannot see the app's classes; the bridge made where the
// app's loader is in effect must still reach them from such a thread.
std::optional<host::JniHostBridge> g_hiddenBridge;
void JNICALL makeHiddenBridge(JNIEnv*, jclass) { g_hiddenBridge.emplace(hosttest::vm(), "com/salonstudio/hidden"); }

TEST_F(HostBridgeTest, ClassesFoundAtLoadAreReachedFromAThreadTheLibraryAttached) {
  jclass helper = hosttest::findClass("com/salonstudio/testing/HiddenHost");
  jmethodID load = env()->GetStaticMethodID(helper, "load", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Class;");
  ASSERT_NE(load, nullptr);
  jstring folder = env()->NewStringUTF(SALON_HOST_HIDDEN_CLASSES);
  jstring name = env()->NewStringUTF("com.salonstudio.hidden.HostActivity");
  auto hidden = static_cast<jclass>(env()->CallStaticObjectMethod(helper, load, folder, name));
  ASSERT_FALSE(env()->ExceptionCheck());
  ASSERT_NE(hidden, nullptr);
  JNINativeMethod native{const_cast<char*>("makeBridge"), const_cast<char*>("()V"),
                         reinterpret_cast<void*>(&makeHiddenBridge)};
  ASSERT_EQ(env()->RegisterNatives(hidden, &native, 1), JNI_OK);

  // Outside the hidden class's own code its loader is not in effect: as on
  // an attached thread, the class cannot be found by name.
  host::JniHostBridge outside(hosttest::vm(), "com/salonstudio/hidden");
  EXPECT_FALSE(outside.callStaticVoid("HostActivity", "moreApps", "()V"));

  env()->CallStaticVoidMethod(hidden, env()->GetStaticMethodID(hidden, "makeBridge", "()V"));
  ASSERT_FALSE(env()->ExceptionCheck());
  ASSERT_TRUE(g_hiddenBridge);
  const int threadsBefore = hosttest::liveJavaThreads();
  bool reached = false;
  std::thread worker([&] {
    reached = g_hiddenBridge->callStaticVoid("HostActivity", "moreApps", "()V") &&
              g_hiddenBridge->callStaticVoid("HostActivity", "moreApps", "()V");
  });
  worker.join();
  EXPECT_TRUE(reached);
  EXPECT_EQ(takeHostCalls(), "hidden.moreApps hidden.moreApps");
  EXPECT_EQ(hosttest::liveJavaThreads(), threadsBefore) << "the worker was left attached to the VM";
  g_hiddenBridge.reset();
  for (jobject ref : {static_cast<jobject>(helper), static_cast<jobject>(folder), static_cast<jobject>(name),
                      static_cast<jobject>(hidden)})
    env()->DeleteLocalRef(ref);
}

TEST_F(HostBridgeTest, BannerAdLoadedFromJavaOnlyLogs) {
  jclass activity = hosttest::findClass("com/salonstudio/beauty/HostActivity");
  jmethodID deliver = env()->GetStaticMethodID(activity, "deliverBanner", "(Ljava/lang/String;)V");
  ASSERT_NE(deliver, nullptr);
  for (const char* text : {"banner-unit 7", "", "Grüße \xE2\x9C\x93", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(text ? text : "null");
    jstring jtext = text ? env()->NewStringUTF(text) : nullptr;
    env()->CallStaticVoidMethod(activity, deliver, jtext);
    ASSERT_FALSE(env()->ExceptionCheck());
    if (jtext) env()->DeleteLocalRef(jtext);
    EXPECT_EQ(takeLog(), (std::vector<LogEntry>{{"host", "Banner Ad Loaded"}}));
    EXPECT_EQ(takeHostCalls(), "beauty.deliverBanner") << "the call-back must not make host requests";
  }
  env()->DeleteLocalRef(activity);

  // Android binds the native method by its exported name.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "Java_com_salonstudio_beauty_HostActivity_BannerAdLoaded"),
            reinterpret_cast<void*>(&Java_com_salonstudio_beauty_HostActivity_BannerAdLoaded));
}

TEST_F(HostBridgeTest, LoadingTheLibraryInstallsABridgeToOurPackage) {
  host::setHostBridge(nullptr);
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "JNI_OnLoad"), reinterpret_cast<void*>(&JNI_OnLoad));
  EXPECT_EQ(JNI_OnLoad(hosttest::vm(), nullptr), JNI_VERSION_1_6);
  EXPECT_EQ(platform::loadedJavaVM(), hosttest::vm());
  ASSERT_NE(host::hostBridge(), nullptr);
  ASSERT_NE(host::hostBridge(), &bridge_);
  app_->ExitPopUp();
  PlatformHelper::Show_Banner();
  EXPECT_EQ(takeHostCalls(), "beauty.showExitDialog beauty.showBanner");
}

}  // namespace
