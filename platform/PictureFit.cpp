#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"
#include "platform/DataSetLayout.h"
#include "platform/PictureFiles.h"

namespace geotest {

namespace {

// For each of n target pixels, the source pixels of a line of `from` it covers and how much of
// each (a fraction at either end): exact area averaging, so fine patterns leave no moiré.
struct Span {
    int First = 0;
    std::vector<double> Weights;  // sum 1
};

std::vector<Span> Spans(int from, int n) {
    std::vector<Span> spans(static_cast<std::size_t>(n));
    const double scale = static_cast<double>(from) / n;
    for (int i = 0; i < n; ++i) {
        const double a = i * scale, b = (i + 1) * scale;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.First = static_cast<int>(a);
        const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int s = span.First; s <= last; ++s)
            span.Weights.push_back((std::min<double>(b, s + 1) - std::max<double>(a, s)) / scale);
    }
    return spans;
}

}  // namespace

void FittedSize(int width, int height, int areaWidth, int areaHeight, int& fitWidth,
                int& fitHeight) {
    // Scaled down by the tighter of the two ratios, never up.
    int w = width, h = height;
    if (w > areaWidth || h > areaHeight) {
        if (static_cast<long long>(w) * areaHeight > static_cast<long long>(h) * areaWidth) {
            h = std::max(1, static_cast<int>((static_cast<long long>(h) * areaWidth + w / 2) / w));
            w = areaWidth;
        } else {
            w = std::max(1, static_cast<int>((static_cast<long long>(w) * areaHeight + h / 2) / h));
            h = areaHeight;
        }
    }
    fitWidth = w, fitHeight = h;
}

bool PictureFileReader::Import(const std::filesystem::path& file, TBitmap& fitted,
                               std::string& why) {
    try {
        if (!Read(file, decoded_, why, PictureAreaWidth, PictureAreaHeight)) return false;
        fitted = FitPicture(decoded_, PictureAreaWidth, PictureAreaHeight, PictureBackground);
        return true;
    } catch (const std::bad_alloc&) {
        why = "не хватает памяти, чтобы прочитать рисунок";
        return false;
    }
}

std::string DataSetBitmap(const TBitmap& picture) {
    BitmapPlan plan;
    plan.Width = picture.Width;
    plan.Height = picture.Height;
    plan.BitsPerPixel = 24;
    plan.Values = picture.Pixels;
    return EncodeBitmap(plan);
}

TBitmap FitPicture(const TBitmap& picture, int width, int height, std::uint32_t background) {
    TBitmap out{width, height,
                std::vector<std::uint32_t>(
                    static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    0xFF000000u | background)};
    if (picture.Width <= 0 || picture.Height <= 0) return out;
    int w = 0, h = 0;
    FittedSize(picture.Width, picture.Height, width, height, w, h);
    // Across each row first, then down each column: a source row's sums across are made once,
    // when the first output row covering it needs them, and kept while the next one may too
    // (neighbouring output rows share at most their boundary row), so a photo's rows are never
    // all held at once.
    const std::vector<Span> across = Spans(picture.Width, w), down = Spans(picture.Height, h);
    std::vector<double> sums(static_cast<std::size_t>(w) * 3);
    int summed = -1;  // the source row whose sums across are in sums
    const auto sumsAcross = [&](int y) -> const std::vector<double>& {
        if (y == summed) return sums;
        for (int x = 0; x < w; ++x) {
            const Span& span = across[static_cast<std::size_t>(x)];
            double r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < span.Weights.size(); ++k) {
                const std::uint32_t p = picture.At(span.First + static_cast<int>(k), y);
                r += span.Weights[k] * ((p >> 16) & 0xFF);
                g += span.Weights[k] * ((p >> 8) & 0xFF);
                b += span.Weights[k] * (p & 0xFF);
            }
            double* sum = &sums[static_cast<std::size_t>(x) * 3];
            sum[0] = r, sum[1] = g, sum[2] = b;
        }
        summed = y;
        return sums;
    };
    std::vector<double> column(static_cast<std::size_t>(w) * 3);
    const int left = (width - w) / 2, top = (height - h) / 2;
    for (int y = 0; y < h; ++y) {
        const Span& span = down[static_cast<std::size_t>(y)];
        std::fill(column.begin(), column.end(), 0.0);
        for (std::size_t k = 0; k < span.Weights.size(); ++k) {
            const std::vector<double>& row = sumsAcross(span.First + static_cast<int>(k));
            for (std::size_t i = 0; i < column.size(); ++i) column[i] += span.Weights[k] * row[i];
        }
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const double sum =
                    column[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)];
                const auto value = static_cast<std::uint32_t>(std::clamp(sum + 0.5, 0.0, 255.0));
                pixel |= value << (16 - 8 * c);
            }
            out.Pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(left + x)] = pixel;
        }
    }
    return out;
}

}  // namespace geotest
