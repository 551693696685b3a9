/*
 * Carries out text commands on the director and answers each with JSON, on a simulated clock that
 * advances only by frames of fixed length. One function parses a line, acts and returns the
 * answer; the read loop here is just one way to feed it. Between commands, log lines and game
 * events gather in a list until a command asks for them. Nodes are looked up by name in the scene
 * running at that moment, and their boxes are converted to the same frame pixels that touches use.
 */
#include "platform/headless/driver.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/scene/layer.h"
#include "platform/headless/recording_host.h"

namespace platform {

using engine::JsonWriter;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTouchId = 0;
}  // namespace

Driver::Driver(engine::Director& director, RecordingHost& host, StateWriter gameState)
    : director_(director), host_(host), gameState_(std::move(gameState)) {
  // The callbacks hold `this`, so the destructor has to clear them before the object goes. Entries
  // are stored as finished JSON because `events` inserts them raw; the text an event brings must
  // therefore already be valid JSON.
  engine::setLogObserver([this](const std::string& tag, const std::string& text) {
    JsonWriter w;
    w.beginObject().field("type", "log").field("tag", tag).field("text", text).endObject();
    events_.push_back(w.str());
  });
  engine::setEventObserver([this](const std::string& json) { events_.push_back(json); });
}

Driver::~Driver() {
  engine::setLogObserver({});
  engine::setEventObserver({});
}

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  // quit_ is tested before reading, so lines after a `quit` stay unread. Blank lines get no
  // answer, and a trailing carriage return is dropped so that CRLF input works.
  while (!quit_ && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    out << execute(line) << '\n';
    // Flushed each time, since a tool on the other end of a pipe may wait for this answer before
    // it sends the next command.
    out.flush();
  }
  return 0;
}

std::string Driver::error(const std::string& message) const {
  JsonWriter w;
  w.beginObject().field("ok", false).field("error", message).endObject();
  return w.str();
}

void Driver::step() {
  director_.frame(kFrame);
  clock_ += kFrame;
}

engine::Node* Driver::find(const std::string& name) const {
  engine::Scene* scene = director_.runningScene();
  // Null when no scene runs or when the lookup finds nothing; callers test for it before using the
  // node.
  return scene ? scene->findByName(name) : nullptr;
}

engine::Rect Driver::screenBox(engine::Node* node) const {
  engine::Rect world = node->worldBox();
  engine::Size win = director_.winSize();
  // World y grows upwards and frame y downwards, so the top edge is the window height minus maxY:
  // with a height of 600 and a maxY of 450 it lies at 150, before the conversion to frame pixels.
  engine::Vec2 topLeft = director_.viewToFrame({world.minX(), win.height - world.maxY()});
  // The size is converted as if it were a point, which relies on viewToFrame scaling without
  // adding an offset.
  engine::Vec2 size = director_.viewToFrame({world.size.width, world.size.height});
  return {topLeft.x, topLeft.y, size.x, size.y};
}

void Driver::writeNode(JsonWriter& w, engine::Node* node, bool recursive) const {
  w.beginObject();
  w.field("name", node->name()).field("type", node->typeName()).field("file", node->fileName());
  w.field("x", node->positionX()).field("y", node->positionY());
  w.key("anchor").beginArray().value(node->anchor().x).value(node->anchor().y).endArray();
  w.key("size").beginArray().value(node->contentSize().width).value(node->contentSize().height).endArray();
  w.field("scaleX", node->scaleX()).field("scaleY", node->scaleY()).field("rotation", node->rotation());
  w.field("z", node->z()).field("tag", node->tag()).field("visible", node->visible());
  w.field("opacity", static_cast<int>(node->opacity())).field("actions", node->runningActionCount());
  w.key("blend").beginArray().value(node->blendFunc().src).value(node->blendFunc().dst).endArray();
  engine::Rect box = node->boundingBox();
  w.key("box").beginArray().value(box.minX()).value(box.minY()).value(box.size.width).value(box.size.height).endArray();
  engine::Rect screen = screenBox(node);
  w.key("screen").beginArray().value(screen.minX()).value(screen.minY()).value(screen.size.width).value(screen.size.height).endArray();
  if (recursive) {
    // Sorted before the list is read, so that the dump follows the sorted order and not whatever
    // order the list was in.
    node->sortChildren();
    w.key("children").beginArray();
    for (engine::Node* child : node->children()) writeNode(w, child, true);
    w.endArray();
  } else {
    // The same key holds a number here and an array in the recursive form; readers have to tell
    // `node` from `dump`.
    w.field("children", static_cast<int>(node->children().size()));
  }
  w.endObject();
}

std::string Driver::execute(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  JsonWriter w;
  // Leaves the object open: each branch adds its fields and must close it. Errors are built in a
  // writer of their own, so a branch checks its arguments before calling this.
  auto ok = [&]() -> JsonWriter& { return w.beginObject().field("ok", true); };

  if (command == "wait") {
    double seconds = -1;
    if (!(in >> seconds) || seconds < 0 || seconds > 3600) return error("wait needs seconds between 0 and 3600");
    // Rounding matters because kFrame as a float is slightly more than 1/60: one second gives
    // about 59.999997, which truncation would turn into 59 frames. A wait of 0.005 s is 0.3
    // frames, so it succeeds without stepping.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) step();
    ok().field("frames", frames).field("time", clock_).endObject();
    return w.str();
  }
  if (command == "down" || command == "move" || command == "up") {
    float x, y;
    if (!(in >> x >> y)) return error(command + " needs X Y in frame pixels");
    if (command == "down") director_.touchDown(kTouchId, {x, y});
    if (command == "move") director_.touchMove(kTouchId, {x, y});
    if (command == "up") director_.touchUp(kTouchId, {x, y});
    ok().endObject();
    return w.str();
  }
  if (command == "tap") {
    std::string name;
    in >> name;
    engine::Node* node = find(name);
    if (!node) return error("no node named " + name);
    engine::Rect box = screenBox(node);
    engine::Vec2 centre{box.midX(), box.midY()};
    director_.touchDown(kTouchId, centre);
    // The press is held for one frame, so a tap also advances the clock by 1/60 s. The point was
    // computed beforehand: the release lands there even if that frame moved or removed the node.
    step();
    director_.touchUp(kTouchId, centre);
    ok().field("x", centre.x).field("y", centre.y).endObject();
    return w.str();
  }
  if (command == "key") {
    std::string which;
    in >> which;
    if (which != "back" && which != "other") return error("key takes back or other");
    director_.keyReleased(which == "back" ? engine::KeyCode::Back : engine::KeyCode::Other);
    ok().endObject();
    return w.str();
  }
  if (command == "background" || command == "foreground") {
    if (command == "background")
      director_.enterBackground();
    else
      director_.enterForeground();
    ok().endObject();
    return w.str();
  }
  if (command == "dialog") {
    std::string answer;
    in >> answer;
    if (answer != "yes" && answer != "no") return error("dialog takes yes or no");
    if (host_.pendingExitDialogs() == 0) return error("no dialog is open");
    // Either answer goes to the host in the same way; only `yes` also sets quit_, which ends run()
    // after this answer is written.
    host_.answerExitDialog();
    if (answer == "yes") quit_ = true;
    ok().field("quit", answer == "yes").endObject();
    return w.str();
  }
  if (command == "node") {
    std::string name;
    in >> name;
    engine::Node* node = find(name);
    if (!node) return error("no node named " + name);
    ok().key("node");
    writeNode(w, node, false);
    w.endObject();
    return w.str();
  }
  if (command == "dump") {
    engine::Scene* scene = director_.runningScene();
    if (!scene) return error("no running scene");
    ok().field("scene", scene->screenName()).key("tree");
    writeNode(w, scene, true);
    w.endObject();
    return w.str();
  }
  if (command == "state") {
    engine::Scene* scene = director_.runningScene();
    // Unlike in `dump`, a missing scene is no error: the name is empty and `screen` is an empty
    // object. `game` is likewise present even without a state writer.
    ok().field("scene", scene ? scene->screenName() : std::string());
    w.key("game").beginObject();
    if (gameState_) gameState_(w);
    w.endObject();
    w.key("screen").beginObject();
    if (scene && !scene->children().empty()) scene->children().front()->describeState(w);
    w.endObject();
    w.field("musicVolume", director_.audio().backgroundMusicVolume());
    w.field("effectsVolume", director_.audio().effectsVolume());
    w.field("musicPaused", director_.audio().isMusicPaused());
    w.field("animating", director_.isAnimating());
    w.field("time", clock_);
    w.endObject();
    return w.str();
  }
  if (command == "events") {
    ok().key("events").beginArray();
    for (const std::string& e : events_) w.raw(e);
    w.endArray().endObject();
    // Each entry is reported once; the next `events` starts from an empty list.
    events_.clear();
    return w.str();
  }
  if (command == "shot") {
    std::string path;
    // Takes the rest of the line after leading blanks, so a file name may contain spaces.
    std::getline(in >> std::ws, path);
    if (path.empty()) return error("shot needs a file name");
    // Redraws without stepping, so the picture includes changes made since the last frame while
    // the clock stands still.
    director_.drawScene();
    engine::Image image = director_.readWindow();
    if (image.empty() || !engine::writePng(image, path, false)) return error("cannot write " + path);
    ok().field("file", path).field("width", image.width).field("height", image.height).endObject();
    return w.str();
  }
  if (command == "quit") {
    quit_ = true;
    ok().endObject();
    return w.str();
  }
  return error("unknown command: " + command);
}

}  // namespace platform
