/*
 * Converts between JPEG bytes and RGBA pixels through libjpeg, reporting failure as an empty
 * result or false plus a message. Fatal library errors jump back to the setjmp in Encode or
 * Decode, which releases the libjpeg object and returns. Those two work on rows from the top down;
 * EncodeTexture and LoadInto wrap them for textures, whose rows run from the bottom up, and do the
 * flipping.
 */
#include "platform/render/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/render/Texture.h"

namespace tb::Jpeg {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the call that set `jump`, carrying the library's message.
struct ErrorManager {
    // Has to stay the first member: libjpeg hands back a pointer to it, which the handlers cast to
    // the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ExitWithError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    // The jump runs no destructors, so objects that own memory are declared before setjmp in the
    // callers and released by their normal return.
    std::longjmp(manager->jump, 1);
}

// Warnings (a picture cut short, data after its end) are counted instead of printed: a picture
// that needed one is refused, since libjpeg would fill what is missing with grey and succeed.
void CountWarning(j_common_ptr info, int level) {
    // Negative levels are warnings; trace messages are dropped. Only the first warning's text is
    // kept, while the count goes on.
    if (level < 0) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        if (info->err->num_warnings++ == 0) (*info->err->format_message)(info, manager->message);
    }
}

}  // namespace

std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, int quality, std::string& error) {
    if (!rgba || width <= 0 || height <= 0 || width > 65500 || height > 65500) {
        error = "no picture to encode (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return {};
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
    // Zeroed so that jpeg_destroy_compress finds a null memory manager and does nothing if
    // creation itself fails.
    jpeg_compress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = ExitWithError;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Returns 0 when first called and 1 when ExitWithError jumps back, so this block runs only
    // after an error.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        error = std::string("JPEG encoding failed: ") + err.message;
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates the output with malloc and leaves it to the caller; destroying the
    // compressor does not free it.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which is therefore set first, and they include a
    // quality, so ours has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        // Drops alpha without blending: a transparent pixel is written with whatever colour it
        // stores.
        for (int x = 0; x < width; ++x) std::memcpy(&rgb[static_cast<size_t>(x) * 3], row + x * 4, 3);
        JSAMPROW line = rgb.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

std::vector<uint8_t> EncodeTexture(const Texture& texture, int width, int height, int quality,
                                   std::string& error) {
    const int sw = texture.width(), sh = texture.height();
    // Compares the stored bytes with the stated size so that the copy below cannot read past the
    // end.
    if (sw <= 0 || sh <= 0 ||
        texture.pixels().size() < static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4) {
        error = "the texture has no pixels";
        return {};
    }
    if (width <= 0 || height <= 0) {
        error = "no size to encode at";
        return {};
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const uint8_t* src = texture.pixels().data();
    for (int y = 0; y < height; ++y) {
        // Texture rows run from the bottom up, JPEG rows from the top down.
        const int sy = sh - 1 - static_cast<int>((static_cast<long long>(y) * sh) / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((static_cast<long long>(x) * sw) / width);
            std::memcpy(&rgba[(static_cast<size_t>(y) * width + x) * 4],
                        src + (static_cast<size_t>(sy) * sw + sx) * 4, 4);
        }
    }
    return Encode(rgba.data(), width, height, quality, error);
}

std::optional<Picture> Decode(const uint8_t* data, size_t size, const Limits& limits, std::string& error) {
    if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
        error = "not a JPEG picture";
        return std::nullopt;
    }
    if (size > limits.maxBytes) {
        error = "JPEG picture of " + std::to_string(size) + " bytes, more than " +
                std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = ExitWithError;
    // Replaces a handler that jpeg_std_error has just filled in, so it has to come after that
    // call.
    err.base.emit_message = CountWarning;
    Picture picture;
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        error = std::string("damaged JPEG picture: ") + err.message;
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const long long w = info.image_width, h = info.image_height;
    // Checked from the header alone, before memory for the pixels is allocated, since a small file
    // can declare a huge picture.
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide) {
        jpeg_destroy_decompress(&info);
        error = "JPEG picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                std::to_string(limits.maxSide) + "x" + std::to_string(limits.maxSide);
        return std::nullopt;
    }
    // Takes effect only between reading the header and starting; it makes grey pictures come out
    // as three bytes a pixel too.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    // Filling with 255 makes alpha opaque; the loop below writes only the three colour bytes.
    picture.rgba.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4, 255);
    row.resize(static_cast<size_t>(picture.width) * 3);
    while (info.output_scanline < info.output_height) {
        // Read before jpeg_read_scanlines, which advances output_scanline.
        const size_t y = info.output_scanline;
        JSAMPROW line = row.data();
        jpeg_read_scanlines(&info, &line, 1);
        uint8_t* out = &picture.rgba[y * static_cast<size_t>(picture.width) * 4];
        for (int x = 0; x < picture.width; ++x) std::memcpy(out + x * 4, &row[static_cast<size_t>(x) * 3], 3);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Tested after finishing, because reading up to the end marker can still raise warnings.
    if (err.base.num_warnings > 0) {
        error = std::string("damaged JPEG picture: ") + err.message;
        return std::nullopt;
    }
    return picture;
}

// The texture is changed only once decoding has succeeded; on failure it keeps its old picture.
bool LoadInto(Texture& texture, const uint8_t* data, size_t size, const Limits& limits, std::string& error) {
    std::optional<Picture> picture = Decode(data, size, limits, error);
    if (!picture) return false;
    const size_t stride = static_cast<size_t>(picture->width) * 4;
    std::vector<uint8_t> flipped(picture->rgba.size());
    for (int y = 0; y < picture->height; ++y) {
        // With height 3, rows 0, 1 and 2 are taken from rows 2, 1 and 0.
        std::memcpy(&flipped[static_cast<size_t>(y) * stride],
                    &picture->rgba[static_cast<size_t>(picture->height - 1 - y) * stride], stride);
    }
    texture.SetPixels(picture->width, picture->height, std::move(flipped));
    return true;
}

}  // namespace tb::Jpeg
