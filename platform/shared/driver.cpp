/*
 * Turns text commands into calls on the director and answers each one that is not blank with a
 * JSON object. run() reads a line, execute() splits it and looks its first word up in a table, and
 * the handler found there acts or returns an error object. Log lines and engine events arrive
 * through two observers and are kept until `events` hands them out. The driver's clock moves only
 * in step(), which `wait`, `tap` and outside callers use, so the other commands take no simulated
 * time.
 */
#include "platform/shared/driver.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/scene/layer.h"
#include "platform/shared/recording_host.h"
#include "platform/shared/runner_options.h"

namespace platform {

using engine::JsonWriter;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTouchId = 0;

bool blank(char c) { return c == ' ' || c == '\t'; }

// %g drops trailing zeros, so a frame width of 480 appears in a message as 480 and not as
// 480.000000.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
}  // namespace

Driver::Driver(engine::Director& director, RecordingHost* host, StateWriter gameState)
    : director_(director), host_(host), gameState_(std::move(gameState)) {
  // Both observers capture `this`, so the destructor has to clear them: a log line written later
  // would otherwise reach a driver that is gone.
  engine::setLogObserver([this](const std::string& tag, const std::string& text) {
    JsonWriter w;
    w.beginObject().field("type", "log").field("tag", tag).field("text", text).endObject();
    record(w.str());
  });
  engine::setEventObserver([this](const std::string& json) { record(json); });
}

void Driver::record(std::string event) {
  events_.push_back(std::move(event));
  // The new event is added first, then the oldest goes: event 10001 pushes out the first one and
  // makes droppedEvents_ 1.
  if (events_.size() > kKeptEvents) {
    events_.pop_front();
    ++droppedEvents_;
  }
}

Driver::~Driver() {
  engine::setLogObserver({});
  engine::setEventObserver({});
}

namespace {

// No command comes near this; a longer line is an error, and it is dropped
// as it is read so that a line without an end cannot fill the memory.
constexpr size_t kMaxLine = 64 * 1024;

// The next line of `in` into `line`, or only its first kMaxLine + 1 bytes
// when it is longer; false at the end of input with nothing read.
bool readBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  // Bytes are taken straight from the stream buffer, because std::getline would let the string
  // grow as long as the line does.
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // sbumpc leaves the stream's state alone, so the end is marked by hand. A last line without
      // a newline still counts as a line; the call after it returns false.
      in.setstate(std::ios::eofbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    // One byte beyond the limit is kept on purpose: it lets execute() tell a line of 65536 bytes,
    // which is allowed, from a longer one. The bytes after that are read and thrown away, so the
    // next call starts on a fresh line.
    if (line.size() <= kMaxLine) line.push_back(static_cast<char>(c));
  }
}

}  // namespace

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  // quit_ is tested before reading, so nothing that follows `quit` or `dialog yes` is taken from
  // the input.
  while (!quit_ && readBoundedLine(in, line)) {
    std::string answer = execute(line);
    if (answer.empty()) continue;
    out << answer << '\n';
    // A tool at the other end of a pipe may wait for this answer before it sends its next command,
    // so it cannot stay in the buffer.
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
  // A stepper replaces the whole frame, so it has to advance the director itself. The clock moves
  // below in both cases.
  if (stepper_) {
    stepper_();
  } else {
    director_.frame(kFrame);
    // Without a swap nothing makes GL run the frame: it would queue every
    // frame's work (and its memory) until the next read-back.
    glFlush();
  }
  clock_ += kFrame;
}

const std::vector<Driver::Command>& Driver::commands() {
  // The number counts the words after the command's name and is checked before the handler runs,
  // so handlers index a.words without testing its size. Commands that share a handler are told
  // apart there by command_.
  static const std::vector<Command> table = {
      {"wait", 1, &Driver::wait, "wait S (seconds between 0 and 3600)"},
      {"down", 2, &Driver::touch, "down X Y (frame pixels)"},
      {"move", 2, &Driver::touch, "move X Y (frame pixels)"},
      {"up", 2, &Driver::touch, "up X Y (frame pixels)"},
      {"tap", 1, &Driver::tap, "tap NAME"},
      {"key", 1, &Driver::key, "key back|other"},
      {"background", 0, &Driver::lifeCycle, "background"},
      {"foreground", 0, &Driver::lifeCycle, "foreground"},
      {"dialog", 1, &Driver::dialog, "dialog yes|no"},
      {"insets", 4, &Driver::insets, "insets T R B L (frame pixels)"},
      {"node", 1, &Driver::node, "node NAME"},
      {"dump", 0, &Driver::dump, "dump"},
      {"state", 0, &Driver::state, "state"},
      {"events", 0, &Driver::events, "events"},
      {"shot", -1, &Driver::shot, "shot FILE"},
      {"quit", 0, &Driver::quit, "quit"},
  };
  return table;
}

std::string Driver::execute(const std::string& raw) {
  std::string_view line = raw;
  // Lines that end in CR LF arrive with the CR still attached; left on, it would become part of
  // the last word.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A NUL would cut the text short wherever it is used as a C string, such as a command's file
  // name.
  if (line.find('\0') != std::string_view::npos) return error("a command line may not hold a NUL byte");
  if (line.size() > kMaxLine)
    return error("a command line may not be longer than " + std::to_string(kMaxLine) + " bytes");
  Args args;
  std::string command;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && blank(line[i])) ++i;
  };
  skipBlanks();
  if (i == line.size()) return {};  // blank lines are ignored
  while (i < line.size()) {
    size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    std::string word(line.substr(start, i - start));
    skipBlanks();
    if (command.empty()) {
      command = word;
      // Taken once, right after the command's name, with inner and trailing blanks kept: `shot my
      // pic.png` gives the rest "my pic.png", but the words "my" and "pic.png".
      args.rest = std::string(line.substr(i));
    } else {
      args.words.push_back(word);
    }
  }
  for (const Command& c : commands()) {
    if (command != c.name) continue;
    if (c.words >= 0 && static_cast<int>(args.words.size()) != c.words) return error("usage: " + std::string(c.usage));
    if (c.words < 0 && args.rest.empty()) return error("usage: " + std::string(c.usage));
    // Set before the call, because touch() and lifeCycle() read it to learn which command they
    // serve.
    command_ = command;
    return (this->*c.handler)(args);
  }
  return error("unknown command: " + command);
}

std::string Driver::wait(const Args& a) {
  double seconds = -1;
  if (!parseNumber(a.words[0], seconds) || seconds < 0 || seconds > 3600)
    return error("wait needs seconds between 0 and 3600");
  // Rounded to whole frames: 0.5 s makes 30 frames, 0.01 s makes 1 (0.6 rounded up) and 0.005 s
  // makes none (0.3 rounded down). The answer gives the number of frames run.
  int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) step();
  JsonWriter w;
  w.beginObject().field("ok", true).field("frames", frames).field("time", clock_).endObject();
  return w.str();
}

std::string Driver::touch(const Args& a) {
  double x = 0, y = 0;
  if (!parseNumber(a.words[0], x) || !parseNumber(a.words[1], y)) return error(command_ + " needs X Y in frame pixels");
  // A finger cannot go far past the glass; clamping keeps absurd numbers from
  // turning into absurd strokes.
  engine::Size frame = director_.frameSize();
  // The range reaches one frame size beyond each edge: on a frame 640 wide, x stays within -640
  // and 1280. Clamping is done in double, before the value is narrowed to float.
  engine::Vec2 at{static_cast<float>(std::clamp(x, -double(frame.width), 2.0 * frame.width)),
                  static_cast<float>(std::clamp(y, -double(frame.height), 2.0 * frame.height))};
  // No frame is stepped here, so a drag takes simulated time only if the script puts `wait`
  // between its commands.
  if (command_ == "down") director_.touchDown(kTouchId, at);
  if (command_ == "move") director_.touchMove(kTouchId, at);
  if (command_ == "up") director_.touchUp(kTouchId, at);
  JsonWriter w;
  w.beginObject().field("ok", true).endObject();
  return w.str();
}

std::string Driver::tap(const Args& a) {
  const std::string& name = a.words[0];
  engine::Node* node = find(name);
  if (!node) return error("no node named " + name);
  engine::Rect box = screenBox(node);
  engine::Vec2 centre{box.midX(), box.midY()};
  engine::Size frame = director_.frameSize();
  // Written as a negated "inside" test so that a centre that is not a number is refused too. The
  // right and bottom edges are outside: x = 640 misses a frame 640 wide.
  if (!(centre.x >= 0 && centre.y >= 0 && centre.x < frame.width && centre.y < frame.height))
    return error("the centre of " + name + " (" + number(centre.x) + ", " + number(centre.y) + ") lies outside the " +
                 number(frame.width) + "x" + number(frame.height) + " frame");
  director_.touchDown(kTouchId, centre);
  // One frame passes between press and release, so the scene runs once with the finger down. None
  // follows the release; whatever that starts needs a later `wait` to advance.
  step();
  director_.touchUp(kTouchId, centre);
  JsonWriter w;
  w.beginObject().field("ok", true).field("x", centre.x).field("y", centre.y).endObject();
  return w.str();
}

std::string Driver::key(const Args& a) {
  const std::string& which = a.words[0];
  if (which != "back" && which != "other") return error("key takes back or other");
  director_.keyReleased(which == "back" ? engine::KeyCode::Back : engine::KeyCode::Other);
  JsonWriter w;
  w.beginObject().field("ok", true).endObject();
  return w.str();
}

std::string Driver::lifeCycle(const Args&) {
  if (command_ == "background")
    director_.enterBackground();
  else
    director_.enterForeground();
  JsonWriter w;
  w.beginObject().field("ok", true).endObject();
  return w.str();
}

// The screens read the insets when they are built: a test sets them, then
// goes to the screen it looks at.
std::string Driver::insets(const Args& a) {
  double side[4] = {};
  for (int i = 0; i < 4; ++i)
    if (!parseNumber(a.words[i], side[i]) || side[i] < 0)
      return error("insets needs four lengths of frame pixels, none negative");
  engine::Size frame = director_.frameSize();
  // Opposite sides are added, in the order top, right, bottom, left. On a frame 100 high, a top of
  // 60 and a bottom of 40 are refused, since nothing would be left between them.
  if (side[0] + side[2] >= frame.height || side[1] + side[3] >= frame.width)
    return error("insets of " + number(side[0] + side[2]) + " x " + number(side[1] + side[3]) +
                 " pixels leave nothing of the " + number(frame.width) + "x" + number(frame.height) + " frame");
  const engine::Insets set{static_cast<float>(side[0]), static_cast<float>(side[1]), static_cast<float>(side[2]),
                           static_cast<float>(side[3])};
  director_.setSafeInsets(set);
  JsonWriter w;
  w.beginObject().field("ok", true).key("insets").beginArray();
  w.value(set.top).value(set.right).value(set.bottom).value(set.left).endArray().endObject();
  return w.str();
}

std::string Driver::dialog(const Args& a) {
  const std::string& answer = a.words[0];
  if (answer != "yes" && answer != "no") return error("dialog takes yes or no");
  if (!host_ || host_->pendingExitDialogs() == 0) return error("no dialog is open");
  // Either word answers the host's dialog; only "yes" also ends the run, once this answer has been
  // written.
  host_->answerExitDialog();
  if (answer == "yes") quit_ = true;
  JsonWriter w;
  w.beginObject().field("ok", true).field("quit", answer == "yes").endObject();
  return w.str();
}

std::string Driver::node(const Args& a) {
  engine::Node* node = find(a.words[0]);
  if (!node) return error("no node named " + a.words[0]);
  JsonWriter w;
  w.beginObject().field("ok", true).key("node");
  writeNode(w, node, false);
  w.endObject();
  return w.str();
}

std::string Driver::dump(const Args&) {
  engine::Scene* scene = director_.runningScene();
  if (!scene) return error("no running scene");
  JsonWriter w;
  w.beginObject().field("ok", true).field("scene", scene->screenName()).key("tree");
  writeNode(w, scene, true);
  w.endObject();
  return w.str();
}

std::string Driver::state(const Args&) {
  engine::Scene* scene = director_.runningScene();
  JsonWriter w;
  // Having no running scene is not an error here, unlike in dump(): the scene's name is then
  // empty, and so is the "screen" object.
  w.beginObject().field("ok", true).field("scene", scene ? scene->screenName() : std::string());
  w.key("game").beginObject();
  if (gameState_) gameState_(w);
  w.endObject();
  w.key("screen").beginObject();
  // The scene's first child alone describes the screen.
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

std::string Driver::events(const Args&) {
  JsonWriter w;
  w.beginObject().field("ok", true).key("events").beginArray();
  // The stored events are JSON text already, so they are inserted raw rather than quoted as
  // strings.
  for (const std::string& e : events_) w.raw(e);
  w.endArray();
  if (droppedEvents_ > 0) w.field("dropped", static_cast<unsigned>(droppedEvents_));
  w.endObject();
  // Each event is handed out once. The list and the count of dropped ones start again together, so
  // "dropped" covers only the time since the last `events`.
  events_.clear();
  droppedEvents_ = 0;
  return w.str();
}

std::string Driver::shot(const Args& a) {
  const std::string& path = a.rest;
  if (refuseShots_) return error("nothing is drawn with --no-gpu");
  // Drawn anew before reading back, so that changes made since the last frame, such as a touch or
  // new insets, can show in the picture.
  director_.drawScene();
  engine::Image image = director_.readWindow();
  if (image.empty() || !engine::writePng(image, path, false)) return error("cannot write " + path);
  JsonWriter w;
  w.beginObject().field("ok", true).field("file", path).field("width", image.width).field("height", image.height);
  w.endObject();
  return w.str();
}

std::string Driver::quit(const Args&) {
  quit_ = true;
  JsonWriter w;
  w.beginObject().field("ok", true).endObject();
  return w.str();
}

engine::Node* Driver::find(const std::string& name) const {
  engine::Scene* scene = director_.runningScene();
  return scene ? scene->findByName(name) : nullptr;
}

// Gives a node's box in frame pixels, with the origin at the top left; tap() aims at its centre
// and writeNode() prints it as "screen".
engine::Rect Driver::screenBox(engine::Node* node) const {
  engine::Rect world = node->worldBox();
  engine::Size win = director_.winSize();
  // World y grows upwards and frame y downwards, so the box's upper edge becomes its y: in a view
  // 320 high, a box from y 100 to 150 starts at 320 - 150 = 170, before scaling to the frame.
  engine::Vec2 topLeft = director_.viewToFrame({world.minX(), win.height - world.maxY()});
  // A size is passed through a conversion meant for points, which holds only while viewToFrame
  // scales without adding an offset.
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
  w.key("screen")
      .beginArray()
      .value(screen.minX())
      .value(screen.minY())
      .value(screen.size.width)
      .value(screen.size.height)
      .endArray();
  if (recursive) {
    // The sort acts on the live node, and the array then lists the children in the order it
    // leaves. A single node gets just the number of its children under the same key.
    node->sortChildren();
    w.key("children").beginArray();
    for (engine::Node* child : node->children()) writeNode(w, child, true);
    w.endArray();
  } else {
    w.field("children", static_cast<int>(node->children().size()));
  }
  w.endObject();
}

}  // namespace platform
