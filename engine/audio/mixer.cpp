#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Non-finite input (NaN from a bad caller) falls back to a neutral value.
float clampOr(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// Soft limiter: transparent below kKnee, then a curve with the same slope at
// the knee that approaches full scale without reaching it, so loud sums bend
// instead of wrapping or flattening against a hard clip, and a louder sum
// always stays louder.
constexpr float kKnee = 0.8f;
float limit(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float over = (a - kKnee) / (1 - kKnee);
  return std::copysign(kKnee + (1 - kKnee) * over / (1 + over), x);
}

}  // namespace

PcmStream::PcmStream(std::size_t capacityFrames)
    : capacity_(std::max<std::size_t>(capacityFrames, 1)), ring_(2 * capacity_) {}

std::size_t PcmStream::readableFrames() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

std::size_t PcmStream::writableFrames() const { return capacity_ - readableFrames(); }

std::size_t PcmStream::write(const float* frames, std::size_t n) {
  const std::size_t w = written_.load(std::memory_order_relaxed);
  n = std::min(n, capacity_ - (w - read_.load(std::memory_order_acquire)));
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = 2 * ((w + k) % capacity_);
    ring_[at] = frames[2 * k];
    ring_[at + 1] = frames[2 * k + 1];
  }
  written_.store(w + n, std::memory_order_release);
  return n;
}

std::size_t PcmStream::readAdd(float* out, std::size_t n, float left, float right, bool& ended) {
  // Finished is read first: frames written before it are then all visible.
  const bool finished = finished_.load(std::memory_order_acquire);
  const std::size_t r = read_.load(std::memory_order_relaxed);
  n = std::min(n, written_.load(std::memory_order_acquire) - r);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = 2 * ((r + k) % capacity_);
    out[2 * k] += ring_[at] * left;
    out[2 * k + 1] += ring_[at + 1] * right;
  }
  read_.store(r + n, std::memory_order_release);
  ended = finished && written_.load(std::memory_order_acquire) == r + n;
  return n;
}

Mixer::Mixer(PanLaw panLaw) : panLaw_(panLaw) {
  effects_.reserve(kMaxEffects);
  retired_.reserve(kMaxEffects + 1);
  spare_.reserve(kMaxEffects + 1);
}

Mixer::Voice Mixer::makeVoice(unsigned id, std::shared_ptr<const PcmBuffer> pcm, bool loop, float pitch, float pan,
                              float gain) const {
  Voice v;
  v.id = id;
  v.pcm = std::move(pcm);
  v.loop = loop;
  v.step = clampOr(pitch, 0.125f, 8.0f, 1.0f);
  pan = clampOr(pan, -1, 1, 0);
  gain = clampOr(gain, 0, 1, 1);
  if (panLaw_ == PanLaw::kEqualPower) {
    // sqrt(1 -+ pan): squares sum to 2, and exactly 1 each at the centre.
    v.left = std::sqrt(1 - pan) * gain;
    v.right = std::sqrt(1 + pan) * gain;
  } else {
    v.left = (1 - pan) * gain;
    v.right = (1 + pan) * gain;
  }
  return v;
}

void Mixer::playMusicStream(std::shared_ptr<PcmStream> stream) {
  {
    std::lock_guard lock(mutex_);
    takeRetiredLocked();
    std::swap(music_, stream);
    musicPaused_ = false;
  }
  releaseRetired();
}  // the old track (now in `stream`) is let go of here, outside the lock

void Mixer::stopMusic() {
  std::shared_ptr<PcmStream> old;
  {
    std::lock_guard lock(mutex_);
    takeRetiredLocked();
    std::swap(music_, old);
    musicPaused_ = false;
  }
  releaseRetired();
}

void Mixer::pauseMusic() {
  std::lock_guard lock(mutex_);
  musicPaused_ = true;
}

void Mixer::resumeMusic() {
  std::lock_guard lock(mutex_);
  musicPaused_ = false;
}

void Mixer::setMusicVolume(float volume) {
  std::lock_guard lock(mutex_);
  musicVolume_ = clampOr(volume, 0, 1, 1);
}

void Mixer::playEffect(unsigned id, std::shared_ptr<const PcmBuffer> pcm, bool loop, float pitch, float pan,
                       float gain) {
  if (!pcm) return;
  Voice voice = makeVoice(id, std::move(pcm), loop, pitch, pan, gain);
  Voice dropped;
  {
    std::lock_guard lock(mutex_);
    takeRetiredLocked();
    auto same = std::find_if(effects_.begin(), effects_.end(), [id](const Voice& v) { return v.id == id; });
    if (same == effects_.end() && effects_.size() == kMaxEffects) {
      // Full: steal the oldest one-shot, else the oldest voice of all.
      same = std::find_if(effects_.begin(), effects_.end(), [](const Voice& v) { return !v.loop; });
      if (same == effects_.end()) same = effects_.begin();
    }
    if (same != effects_.end()) {
      dropped = std::move(*same);
      effects_.erase(same);
    }
    effects_.push_back(std::move(voice));  // within the reserved capacity
  }
  releaseRetired();
}

void Mixer::stopEffect(unsigned id) {
  Voice dropped;
  {
    std::lock_guard lock(mutex_);
    takeRetiredLocked();
    auto it = std::find_if(effects_.begin(), effects_.end(), [id](const Voice& v) { return v.id == id; });
    if (it != effects_.end()) {
      dropped = std::move(*it);
      effects_.erase(it);
    }
  }
  releaseRetired();
}

void Mixer::stopAllEffects() {
  std::vector<Voice> dropped;
  dropped.reserve(kMaxEffects);  // becomes effects_'s storage after the swap
  {
    std::lock_guard lock(mutex_);
    takeRetiredLocked();
    dropped.swap(effects_);
  }
  releaseRetired();
}

void Mixer::pauseAllEffects() {
  std::lock_guard lock(mutex_);
  for (Voice& v : effects_) v.paused = true;
}

void Mixer::resumeAllEffects() {
  std::lock_guard lock(mutex_);
  for (Voice& v : effects_) v.paused = false;
}

void Mixer::setEffectsVolume(float volume) {
  std::lock_guard lock(mutex_);
  effectsVolume_ = clampOr(volume, 0, 1, 1);
}

std::size_t Mixer::effectCount() const {
  std::lock_guard lock(mutex_);
  return effects_.size();
}

bool Mixer::hasMusic() const {
  std::lock_guard lock(mutex_);
  return music_ != nullptr;
}

bool Mixer::render(Voice& v, float volume, float* out, std::size_t frames) {
  const std::size_t n = v.pcm->frames();
  if (n == 0) return false;
  const float* s = v.pcm->samples.data();
  const float gl = v.left * volume;
  const float gr = v.right * volume;
  const double end = static_cast<double>(n);
  for (std::size_t f = 0; f < frames; ++f) {
    if (v.position >= end) {
      if (!v.loop) return false;
      v.position = std::fmod(v.position, end);
    }
    const auto i = static_cast<std::size_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(i));
    float l = s[2 * i];
    float r = s[2 * i + 1];
    if (frac > 0) {
      // Linear interpolation; a loop reads on into its start, a one-shot
      // fades into silence past its last frame.
      float nl = 0, nr = 0;
      if (i + 1 < n) {
        nl = s[2 * i + 2];
        nr = s[2 * i + 3];
      } else if (v.loop) {
        nl = s[0];
        nr = s[1];
      }
      l += (nl - l) * frac;
      r += (nr - r) * frac;
    }
    out[2 * f] += l * gl;
    out[2 * f + 1] += r * gr;
    v.position += v.step;
  }
  return v.loop || v.position < end;
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  {
    std::lock_guard lock(mutex_);
    auto retire = [this](std::shared_ptr<const PcmBuffer>&& pcm) {
      // Freeing a large buffer here would stall the device thread; the main
      // thread frees it instead. Past the reserved room it is dropped here.
      if (retired_.size() < retired_.capacity()) retired_.push_back(std::move(pcm));
      pcm.reset();
    };
    if (music_ && !musicPaused_) {
      // A short read is the decoder falling behind: silence, not an end.
      bool ended = false;
      music_->readAdd(out, frames, musicVolume_, musicVolume_, ended);
      if (ended && !retiredStream_) retiredStream_ = std::move(music_);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < effects_.size(); ++i) {
      Voice& v = effects_[i];
      if (!v.paused && !render(v, effectsVolume_, out, frames)) {
        retire(std::move(v.pcm));
        continue;
      }
      if (kept != i) effects_[kept] = std::move(v);
      ++kept;
    }
    effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(kept), effects_.end());
  }
  for (std::size_t k = 0; k < 2 * frames; ++k) out[k] = limit(out[k]);
}

void Mixer::takeRetiredLocked() {
  if (!retired_.empty()) retired_.swap(spare_);
  if (retiredStream_) spareStream_ = std::move(retiredStream_);
}

void Mixer::releaseRetired() {
  spare_.clear();
  spareStream_.reset();
}

}  // namespace engine
