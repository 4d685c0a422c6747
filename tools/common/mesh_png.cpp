/*
 * Encodes an RGBA buffer to PNG in memory and only then opens the target file, so a failed encode
 * leaves what is on disk as it was.
 */
#include "common/mesh_png.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <spng.h>

namespace vl::tools::mesh {

bool writePngRgba(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
    // Widening to size_t before multiplying keeps the product out of int range limits. A 2 by 2
    // picture must bring exactly 16 bytes.
    if (rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) return false;
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 9);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    int err = spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t len = 0;
    // On success the buffer passes to the caller, which is why the context can be freed first and
    // the bytes are released later with std::free.
    void* png = err ? nullptr : spng_get_png_buffer(ctx, &len, &err);
    spng_ctx_free(ctx);
    if (!png) {
        std::fprintf(stderr, "png: cannot encode %s: %s\n", path.c_str(), spng_strerror(err));
        return false;
    }
    // Folder errors land in ec and are not checked, as a bare file name has an empty parent; a
    // folder that is really absent shows up as a stream that fails to open.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(png), static_cast<std::streamsize>(len));
    std::free(png);
    return static_cast<bool>(out);
}

}  // namespace vl::tools::mesh
