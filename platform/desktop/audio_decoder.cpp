#include "platform/desktop/audio_decoder.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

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

constexpr int kOutRate = engine::kMixSampleRate;

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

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
  engine::PcmBuffer pcm;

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

void appendConverted(Decode& d, int frames) {
  if (frames <= 0) return;
  const auto n = static_cast<std::size_t>(frames);
  std::vector<float>& out = d.pcm.samples;
  if (d.outChannels == 1) {
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(d.converted[i]);
      out.push_back(d.converted[i]);
    }
  } else {
    out.insert(out.end(), d.converted.begin(),
               d.converted.begin() + static_cast<std::ptrdiff_t>(2 * n));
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
  const int got = swr_convert(d.swr, &dst, room, const_cast<const std::uint8_t**>(f.extended_data),
                              f.nb_samples);
  if (got < 0) return false;
  appendConverted(d, got);
  return true;
}

enum class Drain { kOk, kBadFrame, kTooLong };

// Takes every frame the decoder has ready.
Drain receiveFrames(Decode& d) {
  for (;;) {
    const int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return Drain::kOk;
    if (rc < 0) return Drain::kOk;  // a damaged packet; later ones may decode
    const bool ok = convertFrame(d, *d.frame);
    av_frame_unref(d.frame);
    if (!ok) return Drain::kBadFrame;
    if (static_cast<double>(d.pcm.frames()) > kMaxDecodedSeconds * kOutRate) return Drain::kTooLong;
  }
}

// AAC in MP4 ends on a whole codec frame, a few milliseconds past the
// stream's stated length; cutting that padding keeps a looped track from
// ticking at its seam. Only a padding-sized excess is cut, so a wrongly
// stated length cannot swallow real sound.
void trimEncoderPadding(Decode& d, const AVStream& stream) {
  if (stream.duration <= 0 || stream.duration == AV_NOPTS_VALUE ||
      d.format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
    return;
  }
  const double seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
  const auto stated = static_cast<std::size_t>(seconds * kOutRate + 0.5);
  const std::size_t frames = d.pcm.frames();
  if (stated > 0 && frames > stated && frames - stated <= kOutRate / 10) {
    d.pcm.samples.resize(2 * stated);
  }
}

void silenceFfmpegConsole() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

std::optional<engine::PcmBuffer> decodeAudioFile(const std::string& path) {
  silenceFfmpegConsole();
  const char* name = path.c_str();
  auto fail = [name](const char* why, const std::string& detail = {}) {
    engine::logLine("audio", "cannot decode %s: %s%s%s", name, why, detail.empty() ? "" : ": ",
                    detail.c_str());
    return std::optional<engine::PcmBuffer>{};
  };

  Decode d;
  int rc = avformat_open_input(&d.format, name, nullptr, nullptr);
  if (rc < 0) return fail("cannot open", errorText(rc));
  if ((rc = avformat_find_stream_info(d.format, nullptr)) < 0)
    return fail("unreadable", errorText(rc));
  const AVCodec* decoder = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (d.stream < 0 || !decoder) return fail("no audio stream");
  const AVStream* stream = d.format->streams[d.stream];

  d.codec = avcodec_alloc_context3(decoder);
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (!d.codec || !d.packet || !d.frame) return fail("out of memory");
  if ((rc = avcodec_parameters_to_context(d.codec, stream->codecpar)) < 0 ||
      (rc = avcodec_open2(d.codec, decoder, nullptr)) < 0) {
    return fail("no decoder", errorText(rc));
  }

  for (;;) {
    rc = av_read_frame(d.format, d.packet);
    if (rc == AVERROR_EOF) break;
    if (rc < 0) return fail("read error", errorText(rc));
    if (d.packet->stream_index == d.stream) {
      // A rejected packet is skipped like a damaged frame; a file that yields
      // no audio at all is refused below.
      avcodec_send_packet(d.codec, d.packet);
    }
    av_packet_unref(d.packet);
    const Drain drain = receiveFrames(d);
    if (drain == Drain::kBadFrame) return fail("cannot convert its samples");
    if (drain == Drain::kTooLong) return fail("longer than the limit");
  }
  avcodec_send_packet(d.codec, nullptr);  // flush the decoder's delayed frames
  const Drain drain = receiveFrames(d);
  if (drain == Drain::kBadFrame) return fail("cannot convert its samples");
  if (drain == Drain::kTooLong) return fail("longer than the limit");
  if (!flushResampler(d)) return fail("cannot convert its samples");
  if (d.pcm.frames() == 0) return fail("no audio decoded");

  // When the container states its length (not a guess from the bit rate), a
  // result far shorter than it means the file was cut off. The slack covers
  // codec delay and padding, which can be a good part of a very short sound.
  if (d.format->duration > 0 &&
      d.format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
    const double stated = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    const double got = static_cast<double>(d.pcm.frames()) / kOutRate;
    if (got < stated - (0.1 * stated + 0.35)) {
      char detail[96];
      std::snprintf(detail, sizeof detail, "%.2f s of %.2f s", got, stated);
      return fail("truncated", detail);
    }
  }
  trimEncoderPadding(d, *stream);
  return std::move(d.pcm);
}

}  // namespace platform
