#include "platform/desktop/audio_decoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kOutRate = engine::kMixSampleRate;
// FFmpeg's demuxer names of what assets/sounds holds (MP3, AAC in MP4) and
// the tests' WAV, which is plain samples.
constexpr const char* kShippedFormats = "mp3,mov,mp4,m4a,wav";
// What one open (with its probe) or one packet's read may take before
// FFmpeg is told to give up: a local file takes milliseconds.
constexpr auto kOpenTime = std::chrono::seconds(2);
constexpr auto kReadTime = std::chrono::seconds(1);
constexpr auto kEffectTime = std::chrono::seconds(2);

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// Owns every FFmpeg object of one decode; the destructor frees what exists.
struct Decode {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;

  // Source parameters the resampler was set up for.
  int inRate = 0;
  int inFormat = -1;
  AVChannelLayout inLayout{};
  int outChannels = 0;  // 1 for mono sources (widened by hand), else 2

  std::vector<float> converted;  // scratch, outChannels interleaved
  // Decoded stereo frames not yet handed out, from pendingStart on.
  std::vector<float> pending;
  std::size_t pendingStart = 0;
  std::size_t decoded = 0;  // frames decoded so far
  std::size_t emitted = 0;  // frames handed out so far
  // Frames past this are held back as likely encoder padding (0: none).
  std::size_t trimTo = 0;
  double statedSeconds = 0;  // the container's length when not a guess, else 0
  // FFmpeg gives up on any wait past this (see interruptPast).
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();

  Decode() = default;
  Decode(const Decode&) = delete;
  Decode& operator=(const Decode&) = delete;
  ~Decode() {
    av_channel_layout_uninit(&inLayout);
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

namespace {

void appendConverted(Decode& d, int frames) {
  if (frames <= 0) return;
  const auto n = static_cast<std::size_t>(frames);
  std::vector<float>& out = d.pending;
  d.decoded += n;
  if (d.outChannels == 1) {
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(d.converted[i]);
      out.push_back(d.converted[i]);
    }
  } else {
    out.insert(out.end(), d.converted.begin(), d.converted.begin() + static_cast<std::ptrdiff_t>(2 * n));
  }
}

// Drains what the resampler still holds (its filter delay) into pcm.
bool flushResampler(Decode& d) {
  if (!d.swr) return true;
  for (;;) {
    const int room = swr_get_out_samples(d.swr, 0);
    if (room <= 0) return true;
    d.converted.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(d.outChannels));
    auto* dst = reinterpret_cast<std::uint8_t*>(d.converted.data());
    const int got = swr_convert(d.swr, &dst, room, nullptr, 0);
    if (got < 0) return false;
    if (got == 0) return true;
    appendConverted(d, got);
  }
}

// (Re)creates the resampler when the decoded frames' format changes, which
// some streams do midway; what the old one held is kept.
bool setUpResampler(Decode& d, const AVFrame& f) {
  AVChannelLayout layout{};
  if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f.ch_layout.nb_channels <= 0) {
    av_channel_layout_default(&layout, f.ch_layout.nb_channels > 0 ? f.ch_layout.nb_channels : 1);
  } else if (av_channel_layout_copy(&layout, &f.ch_layout) < 0) {
    return false;
  }
  if (d.swr && d.inRate == f.sample_rate && d.inFormat == f.format &&
      av_channel_layout_compare(&d.inLayout, &layout) == 0) {
    av_channel_layout_uninit(&layout);
    return true;
  }
  if (!flushResampler(d)) {
    av_channel_layout_uninit(&layout);
    return false;
  }
  swr_free(&d.swr);
  av_channel_layout_uninit(&d.inLayout);
  d.inLayout = layout;  // takes ownership
  d.inRate = f.sample_rate;
  d.inFormat = f.format;
  // Mono stays mono through the resampler: its mono-to-stereo matrix would
  // lower the level by 3 dB, so the copy to two channels is done here.
  d.outChannels = d.inLayout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout outLayout{};
  av_channel_layout_default(&outLayout, d.outChannels);
  int rc = swr_alloc_set_opts2(&d.swr, &outLayout, AV_SAMPLE_FMT_FLT, kOutRate, &d.inLayout,
                               static_cast<AVSampleFormat>(f.format), f.sample_rate, 0, nullptr);
  av_channel_layout_uninit(&outLayout);
  if (rc < 0 || !d.swr) return false;
  return swr_init(d.swr) >= 0;
}

bool convertFrame(Decode& d, const AVFrame& f) {
  if (f.nb_samples <= 0) return true;
  if (f.sample_rate <= 0 || !setUpResampler(d, f)) return false;
  const int room = swr_get_out_samples(d.swr, f.nb_samples);
  if (room < 0) return false;
  d.converted.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(d.outChannels));
  auto* dst = reinterpret_cast<std::uint8_t*>(d.converted.data());
  const int got = swr_convert(d.swr, &dst, room, const_cast<const std::uint8_t**>(f.extended_data), f.nb_samples);
  if (got < 0) return false;
  appendConverted(d, got);
  return true;
}

// Takes every frame the decoder has ready; false when one cannot be converted.
bool receiveFrames(Decode& d) {
  for (;;) {
    const int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return true;  // a damaged packet; later ones may decode
    const bool ok = convertFrame(d, *d.frame);
    av_frame_unref(d.frame);
    if (!ok) return false;
  }
}

// AAC in MP4 ends on a whole codec frame, a few milliseconds past the
// stream's stated length; cutting that padding keeps a looped track from
// ticking at its seam. Only a padding-sized excess is cut (frames past the
// stated length are held back until more than that arrives), so a wrongly
// stated length cannot swallow real sound.
constexpr std::size_t kMaxPadding = kOutRate / 10;

std::size_t paddingCut(const Decode& d, const AVStream& stream) {
  if (stream.duration <= 0 || stream.duration == AV_NOPTS_VALUE ||
      d.format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
    return 0;
  }
  const double seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
  return static_cast<std::size_t>(seconds * kOutRate + 0.5);
}

// Asked by FFmpeg during every read and probe: true ends the call.
int interruptPast(void* opaque) {
  return std::chrono::steady_clock::now() > static_cast<const Decode*>(opaque)->deadline ? 1 : 0;
}

void giveTime(Decode& d, std::chrono::steady_clock::duration span) {
  d.deadline = std::chrono::steady_clock::now() + span;
}

// Only a plain file is handed to FFmpeg: a link, a FIFO (whose open never
// returns) or a device is refused by what it is, not by its name, and FFmpeg
// itself reads it through the file protocol alone.
const char* refusedFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "cannot open: no such file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  return nullptr;
}

// The game's sounds are plain files in its asset root: a path that leads out
// of it (through a linked folder, say) is not one of them.
const char* refusedAsset(const std::string& path) {
  if (const char* refused = refusedFile(path)) return refused;
  const std::string& root = engine::files().assetRoot();
  if (root.empty()) return nullptr;
  std::error_code ec;
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) return nullptr;  // no root on disk: the platform reads from elsewhere
  const fs::path real = fs::canonical(path, ec);
  if (ec) return "cannot open: no such file";
  const std::string inside = real.string(), rootText = realRoot.string() + "/";
  return inside.compare(0, rootText.size(), rootText) == 0 ? nullptr : "outside the asset folder";
}

void silenceFfmpegConsole() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::open(const std::string& path, std::string* error) {
  silenceFfmpegConsole();
  const char* name = path.c_str();
  auto fail = [error](const char* why, int rc = 0) {
    *error = why;
    if (rc < 0) *error += ": " + errorText(rc);
    return nullptr;
  };

  if (const char* refused = refusedFile(path)) return fail(refused);
  auto d = std::make_unique<Decode>();
  d->format = avformat_alloc_context();
  if (!d->format) return fail("out of memory");
  d->format->interrupt_callback = {interruptPast, d.get()};
  giveTime(*d, kOpenTime);
  // Only the containers the game ships, and only files: a playlist or any
  // other container that names further files is refused at its probe.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kShippedFormats, 0);
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  int rc = avformat_open_input(&d->format, name, nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) return fail("cannot open", rc);
  if ((rc = avformat_find_stream_info(d->format, nullptr)) < 0) return fail("unreadable", rc);
  const AVCodec* decoder = nullptr;
  d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (d->stream < 0 || !decoder) return fail("no audio stream");
  const AVStream* stream = d->format->streams[d->stream];

  d->codec = avcodec_alloc_context3(decoder);
  d->packet = av_packet_alloc();
  d->frame = av_frame_alloc();
  if (!d->codec || !d->packet || !d->frame) return fail("out of memory");
  if ((rc = avcodec_parameters_to_context(d->codec, stream->codecpar)) < 0 ||
      (rc = avcodec_open2(d->codec, decoder, nullptr)) < 0) {
    return fail("no decoder", rc);
  }
  if (d->format->duration > 0 && d->format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
    d->statedSeconds = static_cast<double>(d->format->duration) / AV_TIME_BASE;
  }
  d->trimTo = paddingCut(*d, *stream);
  d->deadline = std::chrono::steady_clock::time_point::max();
  return std::unique_ptr<AudioStreamDecoder>(new AudioStreamDecoder(std::move(d)));
}

AudioStreamDecoder::AudioStreamDecoder(std::unique_ptr<Decode> d) : d_(std::move(d)) {}

AudioStreamDecoder::~AudioStreamDecoder() = default;

double AudioStreamDecoder::statedSeconds() const { return d_->statedSeconds; }

bool AudioStreamDecoder::fail(const char* why, const std::string& detail) {
  error_ = why;
  if (!detail.empty()) error_ += ": " + detail;
  d_->pending.clear();
  d_->pendingStart = 0;
  return false;
}

std::size_t AudioStreamDecoder::emittable() const {
  const std::size_t ready = d_->pending.size() / 2 - d_->pendingStart;
  if (d_->trimTo == 0) return ready;
  return std::min(ready, d_->trimTo > d_->emitted ? d_->trimTo - d_->emitted : 0);
}

bool AudioStreamDecoder::decodeMore() {
  Decode& d = *d_;
  giveTime(d, kReadTime);
  const int rc = av_read_frame(d.format, d.packet);
  d.deadline = std::chrono::steady_clock::time_point::max();
  if (rc != AVERROR_EOF) {
    if (rc < 0) return fail("read error", errorText(rc));
    if (d.packet->stream_index == d.stream) {
      // A rejected packet is skipped like a damaged frame; a file that yields
      // no audio at all is refused at its end.
      avcodec_send_packet(d.codec, d.packet);
    }
    av_packet_unref(d.packet);
    if (!receiveFrames(d)) return fail("cannot convert its samples");
    if (d.trimTo != 0 && d.decoded > d.trimTo + kMaxPadding) d.trimTo = 0;  // real sound
    return true;
  }
  avcodec_send_packet(d.codec, nullptr);  // flush the decoder's delayed frames
  if (!receiveFrames(d) || !flushResampler(d)) return fail("cannot convert its samples");
  if (d.trimTo != 0 && d.decoded > d.trimTo + kMaxPadding) d.trimTo = 0;
  if (d.decoded == 0) return fail("no audio decoded");
  // A result far shorter than the stated length means the file was cut off.
  // The slack covers codec delay and padding, which can be a good part of a
  // very short sound.
  const double got = static_cast<double>(d.decoded) / kOutRate;
  if (d.statedSeconds > 0 && got < d.statedSeconds - (0.1 * d.statedSeconds + 0.35)) {
    char detail[96];
    std::snprintf(detail, sizeof detail, "%.2f s of %.2f s", got, d.statedSeconds);
    return fail("truncated", detail);
  }
  return false;
}

std::size_t AudioStreamDecoder::read(float* out, std::size_t frames) {
  Decode& d = *d_;
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t ready = emittable();
    if (ready == 0) {
      if (ended_) break;
      ended_ = !decodeMore();
      peakBytes_ = std::max(peakBytes_, (d.pending.capacity() + d.converted.capacity()) * sizeof(float));
      continue;
    }
    const std::size_t n = std::min(ready, frames - done);
    const auto from = d.pending.begin() + static_cast<std::ptrdiff_t>(2 * d.pendingStart);
    std::copy(from, from + static_cast<std::ptrdiff_t>(2 * n), out + 2 * done);
    d.pendingStart += n;
    d.emitted += n;
    done += n;
  }
  // What was handed out leaves the buffer, whose size then stays bounded by
  // one request plus one codec frame and the held-back padding.
  d.pending.erase(d.pending.begin(), d.pending.begin() + static_cast<std::ptrdiff_t>(2 * d.pendingStart));
  d.pendingStart = 0;
  return done;
}

namespace {

// Reads a whole effect; nothing, with the reason in *error, when it cannot be.
std::optional<engine::PcmBuffer> readEffect(engine::SoundStream& decoder, double statedSeconds, std::string* error) {
  auto fail = [error](const std::string& why) {
    *error = why;
    return std::optional<engine::PcmBuffer>{};
  };
  constexpr auto kMaxFrames = static_cast<std::size_t>(kMaxEffectSeconds * kOutRate);
  // Refused up front when its length is known; else once decoding passes it.
  if (statedSeconds > kMaxEffectSeconds) return fail("longer than the limit");
  constexpr std::size_t kChunk = 4096;
  engine::PcmBuffer pcm;
  // A play waits for its effect: a file that takes this long is not one of
  // ours (ours take milliseconds), and the sound would come far too late.
  const auto giveUp = std::chrono::steady_clock::now() + kEffectTime;
  // Room for the stated length and the last read, so the buffer never doubles.
  pcm.samples.reserve(2 * (static_cast<std::size_t>(statedSeconds * kOutRate) + kMaxPadding + kChunk));
  for (;;) {
    const std::size_t at = pcm.samples.size();
    pcm.samples.resize(at + 2 * kChunk);
    const std::size_t got = decoder.read(pcm.samples.data() + at, kChunk);
    pcm.samples.resize(at + 2 * got);
    if (pcm.frames() > kMaxFrames) return fail("longer than the limit");
    if (got < kChunk) break;
    if (std::chrono::steady_clock::now() > giveUp) return fail("decoding takes too long");
  }
  if (!decoder.error().empty()) return fail(decoder.error());
  return pcm;
}

}  // namespace

std::optional<engine::PcmBuffer> decodeAudioFile(const std::string& path) {
  std::string error;
  auto decoder = AudioStreamDecoder::open(path, &error);
  auto pcm = decoder ? readEffect(*decoder, decoder->statedSeconds(), &error) : std::nullopt;
  if (!pcm) engine::logLine("audio", "cannot decode %s: %s", path.c_str(), error.c_str());
  return pcm;
}

std::optional<engine::PcmBuffer> decodeEffect(const engine::SoundDecoder& decoder, const std::string& path,
                                              std::string* error) {
  auto stream = decoder.openStream(path, error);
  if (!stream) return std::nullopt;
  // FFmpeg's own stream knows the container's length, which refuses a long
  // file before any of it is decoded; another decoder's is found by reading.
  const auto* ffmpeg = dynamic_cast<const AudioStreamDecoder*>(stream.get());
  return readEffect(*stream, ffmpeg ? ffmpeg->statedSeconds() : 0, error);
}

namespace {
class FfmpegDecoder final : public engine::SoundDecoder {
 public:
  std::optional<engine::PcmBuffer> decodeWhole(const std::string& path) const override {
    if (const char* refused = refusedAsset(path)) {
      engine::logLine("audio", "cannot decode %s: %s", path.c_str(), refused);
      return std::nullopt;
    }
    return decodeAudioFile(path);
  }
  std::unique_ptr<engine::SoundStream> openStream(const std::string& path, std::string* error) const override {
    if (const char* refused = refusedAsset(path)) {
      *error = refused;
      return nullptr;
    }
    return AudioStreamDecoder::open(path, error);
  }
};
}  // namespace

const engine::SoundDecoder& ffmpegDecoder() {
  static const FfmpegDecoder decoder;
  return decoder;
}

}  // namespace platform
