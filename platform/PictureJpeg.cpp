#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PictureFiles.h"
#include "platform/PictureParts.h"

#if GEOTEST_HAVE_LIBJPEG
#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#endif

namespace geotest::picture {

#if GEOTEST_HAVE_LIBJPEG
namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

}  // namespace

// Decodes a JPEG at 1/denominator of its size by libjpeg-turbo's DCT scaling. False when
// libjpeg refuses it or its colours are CMYK (the caller then decodes it whole, as before). Only
// trivially destroyed objects live between setjmp and a longjmp back to it.
bool DecodeJpegScaled(std::string_view bytes, unsigned denominator, TBitmap& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->back, 1);
    };
    errors.manager.output_message = [](j_common_ptr) {};  // warnings: nothing printed
    jpeg_create_decompress(&info);
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_start_decompress(&info);
    // The row buffer and the pixels are filled as they are made, never zeroed first: libjpeg
    // owns the row (its allocator is freed with it), and the pixels only grow.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    out.Width = static_cast<int>(info.output_width);
    out.Height = static_cast<int>(info.output_height);
    out.Pixels.clear();
    out.Pixels.reserve(std::size_t{info.output_width} * info.output_height);
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, row, 1);
        const unsigned char* rgb = row[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, rgb += 3) {
            out.Pixels.push_back(0xFF000000u | std::uint32_t{rgb[0]} << 16 |
                                 std::uint32_t{rgb[1]} << 8 | rgb[2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
#else
// Without libjpeg-turbo every JPEG decodes whole (stb_image).
bool DecodeJpegScaled(std::string_view, unsigned, TBitmap&) {
    return false;
}
#endif

// The DCT scale's denominator for a width x height JPEG turned by orientation and fitted into
// fitWidth x fitHeight: the largest of 8, 4 and 2 whose scaled picture still covers twice the
// fitted size (so area averaging still has detail to average, as ImageMagick's jpeg:size does),
// else 1.
unsigned DctDenominator(int width, int height, int orientation, int fitWidth, int fitHeight) {
    if (fitWidth <= 0 || fitHeight <= 0) return 1;
    // A quarter turn swaps the sides: fitted as it will stand, covered as it is stored.
    const bool turned = orientation >= 5;
    int shownWidth = 0, shownHeight = 0;
    FittedSize(turned ? height : width, turned ? width : height, fitWidth, fitHeight, shownWidth,
               shownHeight);
    const int w = turned ? shownHeight : shownWidth, h = turned ? shownWidth : shownHeight;
    for (const int d : {8, 4, 2}) {
        if ((width + d - 1) / d >= 2 * w && (height + d - 1) / d >= 2 * h)
            return static_cast<unsigned>(d);
    }
    return 1;
}

}  // namespace geotest::picture
