#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/work_pool.h"
#include "engine/render/png_codec.h"

namespace engine {

AtlasPage::AtlasPage(GpuBackend* g, int w, int h)
    : gpu(g), handle(g->createTexture(w, h, nullptr)), width(w), height(h) {}

AtlasPage::~AtlasPage() { gpu->destroyTexture(handle); }

namespace {

// (v * a + 127) / 255 without a division: y / 255 == (y + 1 + (y >> 8)) >> 8
// for every y up to 255 * 255 + 127.
inline uint8_t scaled(unsigned v, unsigned a) {
  unsigned y = v * a + 127;
  return static_cast<uint8_t>((y + 1 + (y >> 8)) >> 8);
}

// One pass over w x h texels: premultiplies them in place when `straight`
// is given (the same pixels as `texels`), and finds what the coverage needs.
// Loading a big picture is mostly passes over its memory, so the two share one.
Coverage scanTexels(int w, int h, const uint8_t* texels, uint8_t* straight) {
  Coverage c;
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  bool opaque = true;
  for (int y = 0; y < h; ++y) {
    const size_t rowStart = static_cast<size_t>(y) * w * 4;
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      const size_t i = rowStart + static_cast<size_t>(x) * 4;
      const uint8_t* q = texels + i;
      unsigned a = q[3];
      if (a != 255) {
        opaque = false;
        if (straight) {
          straight[i] = scaled(q[0], a);
          straight[i + 1] = scaled(q[1], a);
          straight[i + 2] = scaled(q[2], a);
        }
      }
      // Premultiplied: a texel with no alpha may still add colour (additive pictures).
      if (q[0] | q[1] | q[2] | a) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) {
    c.empty = true;
    return c;
  }
  c.opaque = opaque && w > 0 && h > 0;
  c.x0 = std::max(0, x0 - 1);
  c.y0 = std::max(0, y0 - 1);
  c.x1 = std::min(w, x1 + 2);
  c.y1 = std::min(h, y1 + 2);
  return c;
}

Coverage emptyCoverage() {
  Coverage c;
  c.empty = true;
  return c;
}

// The opaque centre of a picture that is blended only for its edges (alpha
// is the same before and after premultiplying).
void findInterior(const Image& image, Coverage& c) {
  if (!c.empty && !c.opaque) c.inner = findOpaqueInterior(image);
}

}  // namespace

Coverage measureCoverage(const Image& image) {
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) return emptyCoverage();
  Coverage c = scanTexels(image.width, image.height, image.pixels.data(), nullptr);
  findInterior(image, c);
  return c;
}

Coverage premultiplyAndMeasure(Image& image) {
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
    image.premultiply();
    return emptyCoverage();
  }
  uint8_t* p = image.pixels.data();
  Coverage c = scanTexels(image.width, image.height, p, image.premultiplied ? nullptr : p);
  image.premultiplied = true;
  findInterior(image, c);
  return c;
}

std::unique_ptr<DecodedPicture> decodeForUpload(const std::vector<unsigned char>& bytes, int maxSide) {
  PngDecoding png = pngCodec().decode(bytes.data(), bytes.size(), static_cast<uint32_t>(maxSide));
  if (png.result != PngDecoding::Result::kDecoded) return nullptr;
  auto decoded = std::make_unique<DecodedPicture>();
  decoded->image = Image{static_cast<int>(png.width), static_cast<int>(png.height), false, std::move(png.pixels)};
  decoded->coverage = premultiplyAndMeasure(decoded->image);
  return decoded;
}

void DecodedAhead::expect(const std::string& file) {
  std::lock_guard<std::mutex> lock(mutex_);
  slots_[file] = Slot{};
}

void DecodedAhead::deliver(const std::string& file, std::unique_ptr<DecodedPicture> picture) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = slots_.find(file);
    if (it == slots_.end()) return;  // forgotten meanwhile
    it->second.delivered = true;
    it->second.picture = std::move(picture);
  }
  changed_.notify_all();
}

bool DecodedAhead::expecting(const std::string& file) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slots_.count(file) != 0;
}

std::unique_ptr<DecodedPicture> DecodedAhead::take(const std::string& file) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = slots_.find(file);
  if (it == slots_.end()) return nullptr;
  changed_.wait(lock, [&] { return it->second.delivered; });  // only take and forget erase, on one thread
  std::unique_ptr<DecodedPicture> picture = std::move(it->second.picture);
  slots_.erase(it);
  return picture;
}

void DecodedAhead::forget() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] {
    return std::all_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot.second.delivered; });
  });
  slots_.clear();
}

DecodedAhead& decodedAhead() {
  static DecodedAhead ahead;
  return ahead;
}

Texture::Texture(GpuBackend* gpu, int width, int height, const uint8_t* pixels, std::string name)
    : gpu_(gpu),
      width_(width),
      height_(height),
      pageWidth_(width),
      pageHeight_(height),
      handle_(gpu->createTexture(width, height, pixels)),
      name_(std::move(name)) {
  coverage_.x1 = width;
  coverage_.y1 = height;
}

Texture::Texture(std::shared_ptr<AtlasPage> page, int x, int y, int width, int height, std::string name)
    : gpu_(page->gpu),
      page_(std::move(page)),
      width_(width),
      height_(height),
      pageWidth_(page_->width),
      pageHeight_(page_->height),
      name_(std::move(name)) {
  pageRect_ = Rect(static_cast<float>(x) / pageWidth_, static_cast<float>(y) / pageHeight_,
                   static_cast<float>(width) / pageWidth_, static_cast<float>(height) / pageHeight_);
  coverage_.x1 = width;
  coverage_.y1 = height;
}

Texture::~Texture() {
  if (!page_) gpu_->destroyTexture(handle_);
}

// A picture framed by a copy of its edge texels, as it sits in an atlas page.
std::vector<uint8_t> framedPixels(const Image& image) {
  int w = image.width, h = image.height, fw = w + 2, fh = h + 2;
  std::vector<uint8_t> framed(static_cast<size_t>(fw) * fh * 4);
  for (int fy = 0; fy < fh; ++fy) {
    int sy = std::clamp(fy - 1, 0, h - 1);
    for (int fx = 0; fx < fw; ++fx) {
      int sx = std::clamp(fx - 1, 0, w - 1);
      std::copy_n(&image.pixels[(static_cast<size_t>(sy) * w + sx) * 4], 4,
                  &framed[(static_cast<size_t>(fy) * fw + fx) * 4]);
    }
  }
  return framed;
}

void Texture::restore(const Image& premultiplied) {
  if (!page_) {
    handle_ = gpu_->createTexture(width_, height_, premultiplied.pixels.data());
    return;
  }
  // The page itself was made again first.
  int x = static_cast<int>(std::lround(pageRect_.origin.x * pageWidth_)) - 1;
  int y = static_cast<int>(std::lround(pageRect_.origin.y * pageHeight_)) - 1;
  gpu_->updateTexture(page_->handle, x, y, width_ + 2, height_ + 2, framedPixels(premultiplied).data());
}

void TextureCache::remakeAfterContextLoss(GpuBackend& gpu) {
  // Pages first, each once: their pictures are then put back in place.
  std::set<AtlasPage*> pages;
  auto remake = [&](AtlasPage* page) {
    if (page && pages.insert(page).second) page->handle = gpu.createTexture(page->width, page->height, nullptr);
  };
  for (auto& [key, entry] : cache_) remake(entry.texture->atlasPage());
  remake(page_.get());
  int reloaded = 0;
  for (auto& [key, entry] : cache_) {
    Texture& texture = *entry.texture;
    std::optional<Image> image;
    if (auto kept = kept_.find(key); kept != kept_.end()) {
      image = kept->second;
    } else if (auto bytes = files().readAsset(entry.file)) {
      image = decodePng(bytes->data(), bytes->size(), entry.file, maxPictureSide());
      if (image) image->premultiply();
    }
    // The same size keeps every sprite's frame valid; a picture that changed
    // or vanished meanwhile becomes transparent.
    if (image && image->width == texture.width() && image->height == texture.height()) {
      ++reloaded;
    } else {
      image = Image{texture.width(), texture.height(), true, {}};
      image->pixels.assign(static_cast<size_t>(texture.width()) * texture.height() * 4, 0);
      logLine("render", "picture \"%s\" could not be reloaded; drawing nothing in its place", key.c_str());
    }
    texture.restore(*image);
  }
  logLine("render", "reloaded %d of %zu pictures after the GL context was lost", reloaded, cache_.size());
}

void TextureCache::setPictureSet(int set) {
  set = std::clamp(set, 1, kLargestPictureSet);
  if (set == set_) return;
  set_ = set;
  clear();
  fellBack_.clear();
  missingSubstitute_.clear();
}

std::optional<TextureCache::Decoded> TextureCache::decodeBest(const std::string& name, bool quiet) {
  const auto limit = static_cast<uint32_t>(maxPictureSide());
  auto copy = [&](int set) { return std::to_string(set) + "x copy of \"" + name + "\""; };
  std::string passedOver;  // why the set's own copy was not taken, for the one log line
  auto taken = [&](Image image, std::string file, int set) {
    if (!passedOver.empty() && !fellBack_[name]) {
      fellBack_[name] = true;
      logLine("pictures", "%s; using the %dx one", passedOver.c_str(), set);
    }
    return Decoded{std::move(image), std::move(file), set};
  };
  for (int set = set_; set > 1; --set) {
    if (!files().hasSetCopy(set, name)) {
      if (passedOver.empty()) passedOver = "no " + copy(set);
      continue;
    }
    std::string file = FileSystem::setCopyName(set, name);
    auto bytes = files().readAsset(file);
    // The codec reads the header first: an oversized copy costs no pixel memory.
    PngDecoding png = bytes ? pngCodec().decode(bytes->data(), bytes->size(), limit) : PngDecoding{};
    if (png.result == PngDecoding::Result::kDecoded)
      return taken(Image{static_cast<int>(png.width), static_cast<int>(png.height), false, std::move(png.pixels)},
                   std::move(file), set);
    if (!passedOver.empty()) continue;
    if (png.result == PngDecoding::Result::kTooLarge)
      passedOver = "the " + copy(set) + " is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                   ", more than " + std::to_string(limit) + " on a side";
    else
      passedOver = "the " + copy(set) + " is unreadable";
  }
  // A substitute lacking the set's own copy counts as missing: variants come in
  // every set, and load() logs the fallback once (the file system would log
  // each lower set's miss too).
  if (quiet && set_ > 1 && !files().hasSetCopy(set_, name)) return std::nullopt;
  auto bytes = files().readAsset(name);
  std::optional<Image> image;
  if (bytes) image = decodePng(bytes->data(), bytes->size(), name, maxPictureSide());
  if (!image) return std::nullopt;
  return taken(std::move(*image), name, 1);
}

void TextureCache::setSubstitute(const std::string& name, const std::string& variant) {
  if (variant.empty() || variant == name)
    substitutes_.erase(name);
  else
    substitutes_[name] = variant;
}

const std::string& TextureCache::substituteFor(const std::string& name) const {
  auto it = substitutes_.find(name);
  return it == substitutes_.end() ? name : it->second;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& asked) {
  const std::string& variant = substituteFor(asked);
  if (&variant == &asked) return loadByName(asked);
  if (auto texture = loadByName(variant, /*quiet=*/true)) return texture;
  if (!missingSubstitute_[variant]) {
    missingSubstitute_[variant] = true;
    logLine("pictures", "no picture \"%s\" in place of \"%s\"; using \"%s\"", variant.c_str(), asked.c_str(),
            asked.c_str());
  }
  return loadByName(asked);
}

std::shared_ptr<Texture> TextureCache::loadByName(const std::string& name, bool quiet) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second.texture;
  if (failed_.count(name)) return nullptr;
  std::optional<Decoded> decoded = decodeBest(name, quiet);
  if (!decoded) {
    failed_[name] = true;
    if (!quiet) logLine("render", "picture \"%s\" unavailable; drawing nothing in its place", name.c_str());
    return nullptr;
  }
  auto texture = upload(name, std::move(decoded->image), true);
  texture->setContentScale(static_cast<float>(decoded->set));
  cache_[name] = {texture, true, std::move(decoded->file)};
  return texture;
}

void TextureCache::preloadAll(const std::vector<std::string>& names) {
  // Only the plain case goes to the pool: the set's own copy of the name (or
  // its substitute) is there. Whatever else needs deciding is load()'s.
  struct Job {
    std::string name, key, file;
    std::optional<std::vector<unsigned char>> bytes;
    std::unique_ptr<DecodedPicture> decoded;
  };
  std::vector<Job> jobs;
  std::set<std::string> taken;
  for (const std::string& name : names) {
    Job job{name, substituteFor(name), {}, {}, {}};
    // One thread and nothing decoded ahead: one picture's pixels at a time
    // (the browser's heap keeps the largest size it ever grew to).
    if (workPool().threads() <= 1 && !decodedAhead().expecting(FileSystem::setCopyName(set_, job.key))) {
      load(name);
      continue;
    }
    if (cache_.count(job.key) || failed_.count(job.key) || !taken.insert(job.key).second) continue;
    const bool own = set_ > 1 ? files().hasSetCopy(set_, job.key) : files().containsAsset(job.key);
    if (own) {
      job.file = FileSystem::setCopyName(set_, job.key);
      if (decodedAhead().expecting(job.file))
        job.decoded = decodedAhead().take(job.file);
      else
        job.bytes = files().readAsset(job.file);
    }
    jobs.push_back(std::move(job));
  }
  const int limit = maxPictureSide();
  workPool().run(jobs.size(), [&jobs, limit](size_t i) {
    Job& job = jobs[i];
    if (!job.bytes) return;
    job.decoded = decodeForUpload(*job.bytes, limit);
    job.bytes.reset();
  });
  for (Job& job : jobs) {
    // Decoded ahead for a larger device than this one: load() refuses it as it should.
    if (!job.decoded || job.decoded->image.width > limit || job.decoded->image.height > limit) {
      load(job.name);
      continue;
    }
    auto texture = place(job.key, job.decoded->image, job.decoded->coverage, true);
    texture->setContentScale(static_cast<float>(set_));
    cache_[job.key] = {texture, true, std::move(job.file)};
    job.decoded.reset();  // the pixels are the GPU's now
  }
}

std::shared_ptr<Texture> TextureCache::fromImage(const std::string& key, Image image, bool atlas) {
  image.premultiply();  // once: upload leaves premultiplied pixels as they are
  kept_[key] = image;
  auto texture = upload(key, std::move(image), atlas);
  cache_[key] = {texture, false, key};
  return texture;
}

std::shared_ptr<Texture> TextureCache::upload(const std::string& key, Image image, bool atlas) {
  const Coverage coverage = premultiplyAndMeasure(image);
  return place(key, image, coverage, atlas);
}

std::shared_ptr<Texture> TextureCache::place(const std::string& key, const Image& image, const Coverage& coverage,
                                             bool atlas) {
  std::shared_ptr<Texture> texture;
  if (atlas && image.width <= kAtlasPictureLimit && image.height <= kAtlasPictureLimit)
    texture = placeInAtlas(key, image);
  if (!texture) texture = std::make_shared<Texture>(gpu_, image.width, image.height, image.pixels.data(), key);
  texture->setCoverage(coverage);
  return texture;
}

// Shelf packing: pictures go left to right in rows as high as their tallest.
// Each picture is framed by a copy of its edge texels, so sampling at its edge
// sees what a texture of its own (clamped at the edge) would show.
std::shared_ptr<Texture> TextureCache::placeInAtlas(const std::string& key, const Image& image) {
  int w = image.width, h = image.height, fw = w + 2, fh = h + 2;
  if (w <= 0 || h <= 0) return nullptr;
  if (page_ && page_->shelfX + fw > page_->width) {
    page_->shelfX = 0;
    page_->shelfY += page_->shelfHeight;
    page_->shelfHeight = 0;
  }
  if (!page_ || page_->shelfY + fh > page_->height)
    page_ = std::make_shared<AtlasPage>(gpu_, kAtlasPageSize, kAtlasPageSize);
  int x = page_->shelfX, y = page_->shelfY;
  gpu_->updateTexture(page_->handle, x, y, fw, fh, framedPixels(image).data());
  page_->shelfX += fw;
  page_->shelfHeight = std::max(page_->shelfHeight, fh);
  return std::make_shared<Texture>(page_, x + 1, y + 1, w, h, key);
}

void TextureCache::dropIfUnused(const std::string& name) {
  auto it = cache_.find(substituteFor(name));
  if (it != cache_.end() && it->second.reloadable && it->second.texture.use_count() == 1 &&
      !it->second.texture->inAtlas())
    cache_.erase(it);
}

void TextureCache::dropUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.reloadable && it->second.texture.use_count() == 1)
      it = cache_.erase(it);
    else
      ++it;
  }
  // Later pictures start a new page; this one goes with its last picture.
  page_.reset();
}

}  // namespace engine
