/*
 * Builds PNG files in memory, serves them to CBitmap as a resource and checks what comes out.
 * Write encodes samples of a chosen colour type, depth and palette, so that the decoded size,
 * colours and alpha flag can be compared with known ones. The second test starts from the good
 * file of PlainImage, cuts or damages it, and expects loading to fail and empty the bitmap. All
 * cases share one resource id, so each replaces the file of the case before.
 */
#include "tests/toolkit/Toolkit.h"

#include "toolkit/Bitmap.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <string_view>

using namespace VSTGUI;

namespace {

constexpr int kImageId = 901;

/// A PNG file exactly as described: the samples are the rows as the file holds them, packed and without filter bytes.
struct PngFile {
    int width;
    int height;
    int colourType;
    // Bits per sample. Below 8, several pixels share a byte with the leftmost in the highest bits:
    // at 2 bits, 0b00'01'10'11 is the pixels 0, 1, 2, 3.
    int bitDepth;
    std::vector<uint8_t> samples;
    std::vector<png_color> palette = {};
    // The alpha of the palette's entries in the same order, written as a tRNS chunk unless empty.
    std::vector<uint8_t> paletteAlpha = {};
    bool interlaced = false;
};

// Encodes the description with libpng and returns the bytes of the file, or an empty vector if
// libpng reports an error.
std::vector<uint8_t> Write(const PngFile& file)
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns a value
    // other than zero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    const auto append = [](png_structp writer, png_bytep data, size_t size) {
        auto& to = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer));
        to.insert(to.end(), data, data + size);
    };
    // `bytes` is handed over as the I/O pointer, which is how the captureless `append` reaches it.
    png_set_write_fn(png, &bytes, append, nullptr);
    png_set_IHDR(png, info, file.width, file.height, file.bitDepth, file.colourType,
                 file.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!file.palette.empty())
        png_set_PLTE(png, info, file.palette.data(), static_cast<int>(file.palette.size()));
    if (!file.paletteAlpha.empty())
        png_set_tRNS(png, info, file.paletteAlpha.data(), static_cast<int>(file.paletteAlpha.size()), nullptr);
    png_write_info(png, info);

    // Every row starts on a new byte, so the samples divide evenly: the interlaced case has 18
    // bytes in 2 rows, 9 for each.
    const size_t rowBytes = file.samples.size() / file.height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < file.height; ++y)
        rows.push_back(const_cast<png_bytep>(file.samples.data() + y * rowBytes));
    // The whole image is passed at once because Adam7 goes over the rows in seven passes.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Lists the colours row by row from the top left, the order in which the expected colours are
// written.
std::vector<CColor> ColoursOf(const CBitmap& bitmap)
{
    std::vector<CColor> colours;
    for (int y = 0; y < bitmap.getHeight(); ++y)
        for (int x = 0; x < bitmap.getWidth(); ++x)
            colours.push_back(bitmap.pixels().colorAt(x, y));
    return colours;
}

/// A plain image of 16 × 16 pixels, all different, which compresses into more than a few bytes.
std::vector<uint8_t> PlainImage()
{
    // Red is x * 16 and green y * 16, both at most 240, so they fit a byte and no two pixels share
    // the pair.
    PixelBuffer pixels(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.row(y)[x] = toPixel({uint8_t(x * 16), uint8_t(y * 16), uint8_t(x ^ y)});
    return EncodePng(pixels, false);
}

/// Where the data of the file's first chunk of this type starts.
size_t FindChunk(const std::vector<uint8_t>& file, std::string_view type)
{
    // The search runs over the raw bytes without following the chunks. A chunk's data follows its
    // four-letter type directly; if the type is missing, the result lies past the end of the file.
    const auto found = std::search(file.begin(), file.end(), type.begin(), type.end());
    return static_cast<size_t>(found - file.begin()) + type.size();
}

} // namespace

class Bitmap : public testing::Test {
protected:
    FakeResources resources;
};

TEST_F(Bitmap, DecodesEveryKindOfPngToItsOwnColours)
{
    constexpr CColor kRed{255, 0, 0};
    constexpr CColor kBlue{0, 0, 255};
    // Premultiplying with alpha 0 clears the colour as well, so {200, 100, 50, 0} in the RGBA case
    // comes out as this.
    constexpr CColor kNone{0, 0, 0, 0};
    const struct {
        const char* name;
        PngFile file;
        std::vector<CColor> expected; ///< With alpha, the colours are premultiplied: (c × a) >> 8.
        // Whether the file carries no alpha. Its colours then stay unscaled, while with alpha even
        // opaque ones lose a little: (255 × 255) >> 8 is 254. With alpha 128, 200 becomes (200 ×
        // 128) >> 8 = 100.
        bool noAlpha;
    } images[] = {
        {"RGB", {2, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 0, 255}}, {kRed, kBlue}, true},
        {"palette", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {{255, 0, 0}, {0, 0, 255}}}, {kRed, kBlue}, true},
        {"palette of 2 bits",
         {4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00'01'10'11}, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 150, 9}}},
         {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 150, 9}},
         true},
        {"palette with transparency",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}, {{255, 0, 0}, {0, 0, 255}, {200, 100, 50}}, {0, 255, 128}},
         {kNone, {0, 0, 254}, {100, 50, 25, 128}},
         false},
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}}, {{0, 0, 0}, {200, 200, 200}}, true},
        {"grey of 1 bit",
         {3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b101'00000}},
         {kWhiteCColor, kBlackCColor, kWhiteCColor},
         true},
        {"grey with alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 128}}, {{100, 100, 100, 128}}, false},
        {"RGBA",
         {3, 1, PNG_COLOR_TYPE_RGBA, 8, {255, 255, 255, 255, 200, 100, 50, 0, 200, 100, 50, 128}},
         {{254, 254, 254}, kNone, {100, 50, 25, 128}},
         false},
        {"RGB of 16 bits",
         {1, 1, PNG_COLOR_TYPE_RGB, 16, {0xAB, 0x00, 0x12, 0x34, 0xFF, 0xFF}},
         {{0xAB, 0x12, 0xFF}},
         true},
        {"interlaced RGB",
         {3, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {}, {}, true},
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}},
         true},
    };
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        resources.AddFile(kImageId, Write(image.file));

        const CBitmap bitmap(kImageId);

        EXPECT_EQ(bitmap.getWidth(), image.file.width);
        EXPECT_EQ(bitmap.getHeight(), image.file.height);
        EXPECT_EQ(ColoursOf(bitmap), image.expected);
        EXPECT_EQ(bitmap.getNoAlpha(), image.noAlpha);
    }
}

TEST_F(Bitmap, ABrokenFileGivesFalseAndAnEmptyBitmap)
{
    const std::vector<uint8_t> good = PlainImage();
    const size_t header = FindChunk(good, "IHDR");
    const size_t data = FindChunk(good, "IDAT");
    const auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    const auto damaged = [&](size_t at) {
        std::vector<uint8_t> bytes = good;
        // XOR with a value other than zero is certain to change the byte, whatever it held.
        bytes[at] ^= 0x55;
        return bytes;
    };
    // The cuts and damage follow the PNG layout. The signature has 8 bytes. A chunk's length and
    // type take the 8 bytes before its data, so data - 8 ends the file just before IDAT. The width
    // comes first in the header as four big-endian bytes, so changing the byte at header + 2 turns
    // 16 into 0x5510, or 21776, and breaks the checksum too.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } files[] = {
        {"nothing", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0, 0, 0}},
        {"the signature alone", cut(8)},
        {"cut after the header", cut(data - 8)},
        {"cut in the image data", cut(data + 20)},
        {"cut before the last byte", cut(good.size() - 1)},
        {"a damaged header", damaged(header + 2)},
        {"damaged image data", damaged(data + 10)},
        {"larger than any panel", Write({20000, 1, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(20000)})},
    };
    // These guard the offsets used above: IDAT must follow IHDR, and the bytes at data + 10 and
    // data + 20 must lie well inside the file.
    ASSERT_GT(data, header);
    ASSERT_GT(good.size(), data + 40);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // A good image is loaded first so that the failing load has something to clear; a bitmap
        // that was empty from the start would prove nothing.
        resources.AddFile(kImageId, good);
        CBitmap bitmap(kImageId);
        ASSERT_EQ(bitmap.getWidth(), 16);
        resources.AddFile(kImageId, file.file);

        EXPECT_FALSE(bitmap.loadFromResource(kImageId));

        EXPECT_EQ(bitmap.getWidth(), 0);
        EXPECT_EQ(bitmap.getHeight(), 0);
        // The product is 0 as soon as either side is, so the buffer may keep the other.
        EXPECT_EQ(bitmap.pixels().width() * bitmap.pixels().height(), 0);
    }
}
