// GPU textures (premultiplied alpha) and the cache that loads pictures by
// asset name. Textures are shared: sprites hold std::shared_ptr<Texture>.
//
// A picture from a sharper set (2x, 3x) holds that many texels a design
// point: its size() is in design points, as the 1x copy's, so nodes, boxes
// and touches are where they are at 1x; width() and height() stay texels.
//
// Small pictures share atlas pages, so a screen of icons and buttons draws in
// a few calls. A texture then names a rectangle of its page; callers still
// address the picture with coordinates from 0 to 1 and the renderer maps them
// onto the page.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/gpu.h"
#include "engine/render/opaque_region.h"
#include "engine/render/picture_set.h"
#include "engine/render/renderer.h"

namespace engine {

// One GPU texture that several pictures share; freed with its last picture.
struct AtlasPage {
  AtlasPage(GpuBackend* gpu, int width, int height);
  ~AtlasPage();
  AtlasPage(const AtlasPage&) = delete;
  AtlasPage& operator=(const AtlasPage&) = delete;
  GpuBackend* gpu;
  TextureHandle handle;
  int width, height;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;  // where the next picture goes
};

// Which texels of a picture can show: pictures that are wholly transparent
// draw nothing, the rest draw only the rectangle around their visible texels
// (with a texel of margin, so linear sampling at the edge is unchanged), and
// wholly opaque ones need no blending.
struct Coverage {
  bool empty = false;
  bool opaque = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels [x0, x1) x [y0, y1), rows top first
  OpaqueRect inner;                    // drawn unblended when it pays
};
// The coverage of premultiplied pixels.
Coverage measureCoverage(const Image& premultiplied);
// Premultiplies straight pixels (as Image::premultiply does) and measures
// them in the same pass; premultiplied ones are only measured.
Coverage premultiplyAndMeasure(Image& image);

// A picture ready to upload: premultiplied, its coverage measured.
struct DecodedPicture {
  Image image;
  Coverage coverage;
};
// Decodes PNG bytes into one; null when they do not decode at the first
// try (load() then decides, with its log lines). Safe on any thread.
std::unique_ptr<DecodedPicture> decodeForUpload(const std::vector<unsigned char>& bytes, int maxSide);

// Pictures decoded ahead of the game, by asset file name ("2x/main_bg.png"):
// a platform with threads decodes the first screen's while it makes the GL
// context, and TextureCache::preloadAll takes them from here. Any thread.
class DecodedAhead {
 public:
  // `file` is on its way.
  void expect(const std::string& file);
  // What decoding `file` gave (null: it did not decode).
  void deliver(const std::string& file, std::unique_ptr<DecodedPicture> picture);
  // Whether `file` was expected and not yet taken.
  bool expecting(const std::string& file) const;
  // What was delivered for `file`, waiting while it is on its way; null
  // when it was never expected or did not decode.
  std::unique_ptr<DecodedPicture> take(const std::string& file);
  // Waits for whatever is on its way and lets it all go (a guess that was
  // not taken holds pixel memory).
  void forget();

 private:
  struct Slot {
    bool delivered = false;
    std::unique_ptr<DecodedPicture> picture;
  };
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::unordered_map<std::string, Slot> slots_;
};
DecodedAhead& decodedAhead();

class Texture {
 public:
  Texture(GpuBackend* gpu, int width, int height, const uint8_t* premultipliedPixels, std::string name);
  // A picture of `width` x `height` at (x, y) of an atlas page.
  Texture(std::shared_ptr<AtlasPage> page, int x, int y, int width, int height, std::string name);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Texels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Design points: texels over the content scale.
  Size size() const { return {static_cast<float>(width_) / scale_, static_cast<float>(height_) / scale_}; }
  // Texels a design point: the picture set it came from, or a canvas's scale.
  float contentScale() const { return scale_; }
  void setContentScale(float scale) { scale_ = scale > 0 ? scale : 1.0f; }
  // A picture in an atlas draws from its page's texture, whatever that is now.
  TextureHandle handle() const { return page_ ? page_->handle : handle_; }
  const std::string& name() const { return name_; }
  // A canvas texture holds its bottom row first (GL order), loaded pictures their top row.
  bool bottomRowFirst() const { return bottomRowFirst_; }
  void setBottomRowFirst(bool v) { bottomRowFirst_ = v; }

  // The GPU texture's size in texels, and where the picture sits in it (0..1).
  int pageWidth() const { return pageWidth_; }
  int pageHeight() const { return pageHeight_; }
  Rect pageRect() const { return pageRect_; }
  bool inAtlas() const { return page_ != nullptr; }
  AtlasPage* atlasPage() const { return page_.get(); }
  // After a lost GL context: the picture's texels again, in a texture of its
  // own or in its page (made again by the cache first).
  void restore(const Image& premultiplied);

  // Known for loaded pictures; a canvas (whose pixels change) covers everything.
  const Coverage& coverage() const { return coverage_; }
  void setCoverage(const Coverage& c) { coverage_ = c; }

 private:
  GpuBackend* gpu_;
  std::shared_ptr<AtlasPage> page_;
  int width_, height_;
  int pageWidth_, pageHeight_;
  Rect pageRect_{0, 0, 1, 1};
  TextureHandle handle_ = 0;  // of a texture of its own; a picture in an atlas has none
  std::string name_;
  float scale_ = 1.0f;
  bool bottomRowFirst_ = false;
  Coverage coverage_;
};

class TextureCache final : public GpuResource {
 public:
  // Pictures up to this size in both directions go into atlas pages.
  static constexpr int kAtlasPictureLimit = 256;
  // Pages stay small: one lives as long as any of its pictures, and pictures
  // shared by consecutive scenes keep theirs.
  static constexpr int kAtlasPageSize = 1024;

  explicit TextureCache(GpuBackend* gpu) : gpu_(gpu) {}
  // The picture set pictures load from (1, 2 or 3; 1 by default). Changing
  // it forgets what was loaded.
  void setPictureSet(int set);
  int pictureSet() const { return set_; }
  // The picture of an asset name, loaded once. Null (with one log line per
  // name) when the file is missing or broken. The set's copy ("2x/NAME") is
  // taken when there is one that the device can hold, else the next lower
  // set's, down to the plain picture (one log line per name that falls back).
  //
  // A name with a substitute loads the substitute's picture instead (the
  // girl's chosen skin tone, say), cached under the substitute's name so a
  // change shows on the next load; a substitute that is missing loads the
  // name itself, with one log line.
  std::shared_ptr<Texture> load(const std::string& name);
  // Pictures asked for by `name` come from `variant` from now on; an empty
  // variant, or the name itself, takes the substitute away.
  void setSubstitute(const std::string& name, const std::string& variant);
  void clearSubstitutes() { substitutes_.clear(); }
  // The name `name` loads from now.
  const std::string& substituteFor(const std::string& name) const;
  // Loads `name` as load() does (substitute, set, fallbacks, log lines) and
  // keeps it cached, so a screen built later takes it at no cost: a platform
  // whose tasks must stay short loads a screen's pictures a few a frame this
  // way before building it. True when the picture is there. It stays until
  // the next dropUnused() that finds nothing holding it.
  bool preload(const std::string& name) { return load(name) != nullptr; }
  // Preloads all of `names` at once: their files are read here, decoded and
  // premultiplied on the work pool's threads (engine/core/work_pool.h), and
  // uploaded here in the order given. A picture that does not decode at the
  // first try, or must fall back to another set or name, loads as load()
  // would, with its log lines. On an inline pool, pictures not decoded
  // ahead simply load one after the other.
  void preloadAll(const std::vector<std::string>& names);
  // As load, but an empty name means "no picture" and gives null quietly.
  std::shared_ptr<Texture> loadOptional(const std::string& name) { return name.empty() ? nullptr : load(name); }
  // The texture cached under `key`, without loading anything; null if none.
  std::shared_ptr<Texture> find(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second.texture;
  }
  // A texture from already-decoded pixels, cached under `key` (kept until
  // cleared); small ones may share an atlas page like loaded pictures.
  std::shared_ptr<Texture> fromImage(const std::string& key, Image image, bool atlas = false);
  // Forgets the pictures loaded from assets that nothing else holds (they
  // load again when asked for); the director calls it when a scene is gone.
  void dropUnused();
  // Forgets the picture loaded for `name` (its substitute's, if it has one)
  // when nothing else holds it: a screen letting go of a picture it shows
  // again only later, if at all. A picture in an atlas page stays: it frees
  // nothing while the page lives, and would take new room in a page when
  // loaded again.
  void dropIfUnused(const std::string& name);
  void clear() {
    cache_.clear();
    failed_.clear();
    kept_.clear();
    page_.reset();
  }
  // After a lost GL context: pages are made again, pictures loaded again by
  // name, and textures made from pixels get their kept copy back.
  void remakeAfterContextLoss(GpuBackend& gpu) override;
  // The largest side a picture it loads may have.
  int maxPictureSide() const { return gpu_->maxPictureSide(); }
  size_t size() const { return cache_.size(); }

 private:
  struct Entry {
    std::shared_ptr<Texture> texture;
    bool reloadable;
    std::string file;  // the asset it was read from, which a lost context reads again
  };
  struct Decoded {
    Image image;
    std::string file;
    int set = 1;
  };
  // The best copy of `name` the set and the device allow, decoded once.
  // Quietly: a missing picture (a substitute) logs nothing.
  std::optional<Decoded> decodeBest(const std::string& name, bool quiet);
  std::shared_ptr<Texture> loadByName(const std::string& name, bool quiet = false);
  std::shared_ptr<Texture> upload(const std::string& key, Image image, bool atlas);
  // Premultiplied pixels whose coverage is known.
  std::shared_ptr<Texture> place(const std::string& key, const Image& image, const Coverage& coverage, bool atlas);
  std::shared_ptr<Texture> placeInAtlas(const std::string& key, const Image& image);

  GpuBackend* gpu_;
  std::unordered_map<std::string, Entry> cache_;
  std::unordered_map<std::string, bool> failed_;
  std::unordered_map<std::string, bool> fellBack_;  // names whose fallback was logged
  std::unordered_map<std::string, std::string> substitutes_;
  std::unordered_map<std::string, bool> missingSubstitute_;  // substitutes found missing, logged once
  int set_ = 1;
  std::shared_ptr<AtlasPage> page_;  // the page being filled
  // Pixels of textures that no asset name can bring back (small: particle pictures).
  std::unordered_map<std::string, Image> kept_;
};

}  // namespace engine
