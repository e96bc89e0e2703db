/*
 * Turns RGBA frames into an H.264 MP4, and reads such files back or changes their metadata. Open
 * builds the muxer, encoder and output file; each AddFrame scales and flips one picture to YUV,
 * sends it to the encoder and moves the packets that are ready into the file; Finish flushes the
 * encoder and writes the trailer. All of this works on one State object, whose presence means that
 * a file is open and whose destructor releases everything. RewriteMetadata and the two free
 * functions at the end need no open VideoFile.
 */
#include "platform/recording/VideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tb {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// x264 writes its settings and statistics with every file; the game's log keeps only errors.
void QuietLibraries() {
    // The initializer of a static local runs once, even with several threads calling, so later
    // calls do not touch the level again. The level applies to the whole process.
    static const bool once = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)once;
}

// H.264 plays on every desktop, phone and browser; x264 is Debian's encoder for it. Whatever
// other H.264 encoder the libraries have comes next.
const AVCodec* FindEncoder(const VideoFormat& format) {
    QuietLibraries();
    if (!format.encoder.empty()) return avcodec_find_encoder_by_name(format.encoder.c_str());
    if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) return x264;
    return avcodec_find_encoder(AV_CODEC_ID_H264);
}

struct CodecFree {
    // FFmpeg wants the address of the pointer so it can null it; here that is only the deleter's
    // own copy.
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;

// Serves both the probe in CanEncode and the real Open, so a format that passes the first is
// opened with the same settings in the second. Returns null with `error` filled in on failure.
CodecPtr OpenEncoder(const AVCodec* codec, const VideoFormat& format, bool globalHeader, std::string& error) {
    CodecPtr c(avcodec_alloc_context3(codec));
    if (!c) {
        error = "no memory for the encoder";
        return nullptr;
    }
    c->width = format.width;
    c->height = format.height;
    // One tick is one frame, which lets callers count pts in frames: at 30 frames per second, pts
    // 45 lies at 1.5 seconds.
    c->time_base = AVRational{1, format.framesPerSecond};
    c->framerate = AVRational{format.framesPerSecond, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most two seconds between keyframes (60 frames at 30 per second), which bounds how far a
    // player must decode after a seek.
    c->gop_size = format.framesPerSecond * 2;
    // With B-frames, packets leave the encoder in another order than the frames went in, and
    // later. Drain therefore cannot expect one packet per frame.
    c->max_b_frames = 2;
    // Two threads: the game and the other encoders of the machine keep the rest.
    c->thread_count = 2;
    // MP4 stores the H.264 parameter sets once in the file's header instead of in the stream. The
    // flag has to be set before avcodec_open2 to have an effect.
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    // These options are given to x264 only; another encoder runs with its own defaults.
    if (std::string(codec->name) == "libx264") {
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "crf", "23", 0);
        av_dict_set(&options, "profile", "high", 0);
    }
    const int rc = avcodec_open2(c.get(), codec, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (rc < 0) {
        error = std::string("the ") + codec->name + " encoder does not open at " +
                std::to_string(format.width) + "x" + std::to_string(format.height) + ": " + AvError(rc);
        return nullptr;
    }
    return c;
}

// The muxer writes keys of its own choosing as MP4 metadata atoms; use_metadata_tags keeps every
// key as given, so "name" and "score" read back under those names.
void SetMuxerOptions(AVDictionary** options) {
    // faststart moves the index to the front of the file when the trailer is written, so playback
    // can begin before the whole file has been read. The plus signs add to the muxer's default
    // flags instead of replacing them.
    av_dict_set(options, "movflags", "+faststart+use_metadata_tags", 0);
}

}  // namespace

// Owns every FFmpeg object of one file. Members are filled in step by step during Open, so Close
// must cope with any of them still being null.
struct VideoFile::State {
    VideoFormat format;
    std::string path;
    AVFormatContext* out = nullptr;
    AVStream* stream = nullptr;
    CodecPtr codec;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    int64_t lastPts = -1;
    int64_t written = 0;

    ~State() { Close(); }

    void Close() {
        if (out) {
            // The I/O context is closed before the format context that points to it is freed. The
            // stream belongs to the format context and needs no release of its own.
            if (!(out->oformat->flags & AVFMT_NOFILE) && out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
            out = nullptr;
        }
        codec.reset();
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(sws);
        sws = nullptr;
    }

    // Hands every packet the encoder has ready to the file.
    bool Drain(std::string& error) {
        while (true) {
            const int rc = avcodec_receive_packet(codec.get(), packet);
            // Neither code is a failure: EAGAIN means the encoder wants more frames first, and EOF
            // that it has been flushed and is empty.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) {
                error = "encoding failed: " + AvError(rc);
                return false;
            }
            // The muxer may pick a finer time base than the encoder's when it writes the header.
            // With 1/15360, for example, frame 45 at 30 per second becomes 45 × 512 = 23040.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int wrc = av_interleaved_write_frame(out, packet);
            av_packet_unref(packet);
            if (wrc < 0) {
                error = "writing " + path + " failed: " + AvError(wrc);
                return false;
            }
        }
    }
};

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
VideoFile::VideoFile() = default;
VideoFile::~VideoFile() = default;

std::string VideoFile::EncoderName(const VideoFormat& format) {
    const AVCodec* codec = FindEncoder(format);
    return codec ? codec->name : "";
}

bool VideoFile::CanEncode(const VideoFormat& format, std::string& error) {
    const AVCodec* codec = FindEncoder(format);
    if (!codec) {
        error = format.encoder.empty() ? "these FFmpeg libraries have no H.264 encoder"
                                       : "these FFmpeg libraries have no encoder named " + format.encoder;
        return false;
    }
    // The encoder is really opened, then closed at once, since one that exists may still refuse
    // the size. Global headers are requested because the file will be MP4.
    return OpenEncoder(codec, format, true, error) != nullptr;
}

bool VideoFile::isOpen() const { return s_ && s_->out; }
int64_t VideoFile::framesWritten() const { return s_ ? s_->written : 0; }

bool VideoFile::Open(const std::string& path, const VideoFormat& format, std::string& error) {
    // Replacing the state drops a file still open from before without writing its trailer. On each
    // failure below s_ is reset, so isOpen() is true only after a complete Open.
    s_ = std::make_unique<State>();
    State& s = *s_;
    s.format = format;
    s.path = path;
    const AVCodec* codec = FindEncoder(format);
    if (!codec) {
        error = "these FFmpeg libraries have no encoder for the video";
        s_.reset();
        return false;
    }
    int rc = avformat_alloc_output_context2(&s.out, nullptr, "mp4", path.c_str());
    if (rc < 0 || !s.out) {
        error = "no MP4 muxer: " + AvError(rc);
        s_.reset();
        return false;
    }
    // The muxer has to exist first, as its flags decide where the encoder puts its headers. The
    // file on disk is created only further down, so an encoder that will not open leaves none
    // behind.
    s.codec = OpenEncoder(codec, format, (s.out->oformat->flags & AVFMT_GLOBALHEADER) != 0, error);
    if (!s.codec) {
        s_.reset();
        return false;
    }
    s.stream = avformat_new_stream(s.out, nullptr);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.stream || !s.frame || !s.packet) {
        error = "no memory for the video file";
        s_.reset();
        return false;
    }
    s.stream->time_base = s.codec->time_base;
    s.stream->avg_frame_rate = s.codec->framerate;
    // Must follow the opening of the encoder, which produces the parameter sets copied here for
    // the file's header.
    avcodec_parameters_from_context(s.stream->codecpar, s.codec.get());
    s.frame->format = AV_PIX_FMT_YUV420P;
    s.frame->width = format.width;
    s.frame->height = format.height;
    // The buffer is sized from the format, width and height set just above.
    if ((rc = av_frame_get_buffer(s.frame, 0)) < 0) {
        error = "no memory for a video frame: " + AvError(rc);
        s_.reset();
        return false;
    }
    if ((rc = avio_open(&s.out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = "cannot write " + path + ": " + AvError(rc);
        s_.reset();
        return false;
    }
    AVDictionary* options = nullptr;
    SetMuxerOptions(&options);
    rc = avformat_write_header(s.out, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error = "cannot start " + path + ": " + AvError(rc);
        s_.reset();
        return false;
    }
    return true;
}

bool VideoFile::AddFrame(const uint8_t* rgba, int width, int height, int64_t pts, std::string& error) {
    if (!isOpen()) {
        error = "no video file is open";
        return false;
    }
    State& s = *s_;
    // lastPts starts at -1, so 0 is the first pts accepted. Gaps are allowed: after 0, 1 and 4,
    // frame 1 simply stays on screen for three frame times.
    if (pts <= s.lastPts) {
        error = "frame " + std::to_string(pts) + " is not after frame " + std::to_string(s.lastPts);
        return false;
    }
    // Reuses the scaler while the sizes stay the same and builds a new one when the incoming frame
    // size changes, so callers may resize in the middle of a video.
    s.sws = sws_getCachedContext(s.sws, width, height, AV_PIX_FMT_RGBA, s.format.width, s.format.height,
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.sws) {
        error = "cannot scale " + std::to_string(width) + "x" + std::to_string(height) + " frames";
        return false;
    }
    // The encoder may still hold a reference to the picture sent last time; this gives the frame a
    // buffer of its own in that case, so scaling does not overwrite a picture waiting to be
    // encoded.
    int rc = av_frame_make_writable(s.frame);
    if (rc < 0) {
        error = "no memory for a video frame: " + AvError(rc);
        return false;
    }
    // GL's rows run from the bottom up: start at the last row and step backwards.
    const int stride = width * 4;
    // For a 4 × 3 picture the stride is 16 bytes, so reading starts at byte 32 and continues at 16
    // and 0.
    const uint8_t* top = rgba + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
    const uint8_t* src[1] = {top};
    const int srcStride[1] = {-stride};
    sws_scale(s.sws, src, srcStride, 0, height, s.frame->data, s.frame->linesize);
    s.frame->pts = pts;
    if ((rc = avcodec_send_frame(s.codec.get(), s.frame)) < 0) {
        error = "encoding failed: " + AvError(rc);
        return false;
    }
    s.lastPts = pts;
    // Counts frames the encoder has accepted, including those it still holds back.
    ++s.written;
    return s.Drain(error);
}

bool VideoFile::Finish(const VideoMetadata& metadata, std::string& error) {
    if (!isOpen()) {
        error = "no video file is open";
        return false;
    }
    State& s = *s_;
    // A null frame tells the encoder that no more will come, and Drain then collects the delayed
    // packets until EOF. Without it the last frames would be missing from the file.
    bool ok = avcodec_send_frame(s.codec.get(), nullptr) >= 0 && s.Drain(error);
    // Setting metadata this late still works because the MP4 muxer writes it with the index, in
    // the trailer.
    for (const auto& [key, value] : metadata) av_dict_set(&s.out->metadata, key.c_str(), value.c_str(), 0);
    const int rc = av_write_trailer(s.out);
    if (ok && rc < 0) {
        error = "cannot finish " + s.path + ": " + AvError(rc);
        ok = false;
    }
    // Closes the file whether or not finishing succeeded; framesWritten() is 0 from here on.
    s_.reset();
    return ok;
}

void VideoFile::Abandon() { s_.reset(); }

bool VideoFile::RewriteMetadata(const std::string& path, const VideoMetadata& metadata, std::string& error) {
    QuietLibraries();
    AVFormatContext* in = nullptr;
    int rc = avformat_open_input(&in, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot read " + path + ": " + AvError(rc);
        return false;
    }
    // The copy is built next to the original, so the rename at the end stays within one file
    // system and the original is untouched until the copy is complete.
    const std::string temporary = path + ".metadata.part";
    AVFormatContext* out = nullptr;
    bool ok = avformat_find_stream_info(in, nullptr) >= 0 &&
              avformat_alloc_output_context2(&out, nullptr, "mp4", temporary.c_str()) >= 0 && out;
    if (!ok) error = "cannot copy " + path;
    for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(out, nullptr);
        ok = stream && avcodec_parameters_copy(stream->codecpar, in->streams[i]->codecpar) >= 0;
        if (ok) {
            // Zero lets the MP4 muxer choose the tag itself; one carried over from the input might
            // not be accepted.
            stream->codecpar->codec_tag = 0;
            stream->time_base = in->streams[i]->time_base;
            stream->avg_frame_rate = in->streams[i]->avg_frame_rate;
        } else {
            error = "cannot copy the streams of " + path;
        }
    }
    if (ok) {
        // Old entries go in first, so a new value wins: a file with score=10 given score=25 ends
        // up with 25, and its other keys remain.
        av_dict_copy(&out->metadata, in->metadata, 0);
        for (const auto& [key, value] : metadata) av_dict_set(&out->metadata, key.c_str(), value.c_str(), 0);
        ok = (rc = avio_open(&out->pb, temporary.c_str(), AVIO_FLAG_WRITE)) >= 0;
        if (!ok) error = "cannot write " + temporary + ": " + AvError(rc);
    }
    if (ok) {
        AVDictionary* options = nullptr;
        SetMuxerOptions(&options);
        ok = (rc = avformat_write_header(out, &options)) >= 0;
        av_dict_free(&options);
        if (!ok) error = "cannot start " + temporary + ": " + AvError(rc);
    }
    AVPacket* packet = ok ? av_packet_alloc() : nullptr;
    // Packets are copied as they are, without decoding, so the picture loses no quality.
    while (ok && packet && av_read_frame(in, packet) >= 0) {
        AVStream* from = in->streams[packet->stream_index];
        AVStream* to = out->streams[packet->stream_index];
        av_packet_rescale_ts(packet, from->time_base, to->time_base);
        // The byte position refers to the input file and means nothing in the copy; -1 marks it as
        // unknown.
        packet->pos = -1;
        if ((rc = av_interleaved_write_frame(out, packet)) < 0) {
            error = "writing " + temporary + " failed: " + AvError(rc);
            ok = false;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (ok && (rc = av_write_trailer(out)) < 0) {
        error = "cannot finish " + temporary + ": " + AvError(rc);
        ok = false;
    }
    if (out) {
        // Closing flushes what is still buffered, so it has to come before the rename.
        if (out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
    }
    avformat_close_input(&in);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temporary, path, ec);
        if (ec) {
            error = "cannot replace " + path + ": " + ec.message();
            ok = false;
        }
    }
    // Reuses `ec` so that removal cannot throw, and leaves `error` with the original cause.
    if (!ok) std::filesystem::remove(temporary, ec);
    return ok;
}

bool ReadVideoFileInfo(const std::string& path, VideoFileInfo& info, std::string& error) {
    QuietLibraries();
    AVFormatContext* in = nullptr;
    int rc = avformat_open_input(&in, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot read " + path + ": " + AvError(rc);
        return false;
    }
    // Cleared only once the file has opened; if it cannot be opened, the caller's `info` stays as
    // it was.
    info = {};
    bool ok = (rc = avformat_find_stream_info(in, nullptr)) >= 0;
    const int index = ok ? av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
    if (index < 0) {
        error = path + " has no video stream";
        ok = false;
    } else {
        const AVCodecParameters* p = in->streams[index]->codecpar;
        info.codec = avcodec_get_name(p->codec_id);
        info.width = p->width;
        info.height = p->height;
        // FFmpeg gives the duration in microseconds, so 2500000 becomes 2.5. An unknown duration
        // is negative and leaves 0.
        if (in->duration > 0) info.seconds = static_cast<double>(in->duration) / AV_TIME_BASE;
        const AVDictionaryEntry* e = nullptr;
        while ((e = av_dict_get(in->metadata, "", e, AV_DICT_IGNORE_SUFFIX)))
            info.metadata[e->key] = e->value;
        AVPacket* packet = av_packet_alloc();
        // Reads through the entire file to count, so the time taken grows with its size.
        while (packet && av_read_frame(in, packet) >= 0) {
            if (packet->stream_index == index) ++info.frames;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&in);
    return ok;
}

// Rows are tightly packed on both sides, and `out` must hold width × height × 4 bytes: 54000 for
// 90 × 150. Strides are positive here, unlike in AddFrame, so nothing is flipped.
bool ScaleRgba(const uint8_t* rgba, int srcWidth, int srcHeight, uint8_t* out, int width, int height) {
    SwsContext* sws = sws_getContext(srcWidth, srcHeight, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_RGBA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return false;
    const uint8_t* src[1] = {rgba};
    const int srcStride[1] = {srcWidth * 4};
    uint8_t* dst[1] = {out};
    const int dstStride[1] = {width * 4};
    sws_scale(sws, src, srcStride, 0, srcHeight, dst, dstStride);
    sws_freeContext(sws);
    return true;
}

}  // namespace tb
