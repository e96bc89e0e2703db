#pragma once
// One run video as a file: H.264 in MP4, through FFmpeg's libraries. Frames arrive as RGBA rows
// from the bottom up (as GL reads them) at any size and are scaled to the file's size. Not thread
// safe: the desktop service uses it on its worker thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tb {

using VideoMetadata = std::map<std::string, std::string>;

struct VideoFormat {
    int width = 360, height = 600;  // even, as 4:2:0 needs
    int framesPerSecond = 30;
    // An encoder by its FFmpeg name; "" for the best H.264 one these libraries have.
    std::string encoder;
};

class VideoFile {
public:
    VideoFile();
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Whether this machine's libraries can encode `format`: the encoder is found and opens.
    static bool CanEncode(const VideoFormat& format, std::string& error);
    // The name of the encoder `format` gets ("libx264"), "" when there is none.
    static std::string EncoderName(const VideoFormat& format);

    bool Open(const std::string& path, const VideoFormat& format, std::string& error);
    bool isOpen() const;
    // `pts` counts frames of the format's rate from the start; a frame whose pts is not past the
    // last one's is refused.
    bool AddFrame(const uint8_t* rgba, int width, int height, int64_t pts, std::string& error);
    // Drains the encoder, writes `metadata` and the index, and closes the file.
    bool Finish(const VideoMetadata& metadata, std::string& error);
    // Closes without finishing (the file is left incomplete; the caller removes it).
    void Abandon();
    int64_t framesWritten() const;

    // Copies a finished file's streams into a new file with `metadata` added to what it has, then
    // puts the copy in its place.
    static bool RewriteMetadata(const std::string& path, const VideoMetadata& metadata, std::string& error);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// What a video file holds, as FFmpeg reads it back: its first video stream's codec, size and
// frame count (counted packet by packet), its length and its metadata.
struct VideoFileInfo {
    std::string codec;
    int width = 0, height = 0;
    int64_t frames = 0;
    double seconds = 0;
    VideoMetadata metadata;
};
bool ReadVideoFileInfo(const std::string& path, VideoFileInfo& info, std::string& error);

// Scales RGBA rows from the bottom up to `width` × `height`, keeping that row order.
bool ScaleRgba(const uint8_t* rgba, int srcWidth, int srcHeight, uint8_t* out, int width, int height);

}  // namespace tb
