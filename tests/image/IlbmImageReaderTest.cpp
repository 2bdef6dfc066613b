/*
 * Tests the ILBM/PBM reader on files made by encodeIlbm and by hand through iffChunk, iffForm and
 * bmhd. Round trips cover planar and chunky bodies, byte run and plain, odd widths, a mask plane
 * and one-plane pictures. Hand-made forms pin down byte-run edge cases and how CMAP fills the
 * palette. The last test lists damaged or unusual files that must be refused, either as corrupt or
 * as not supported.
 */
#include "ReaderFixture.h"

namespace tsl::test {
namespace {

const char* const ilbm = "DeluxePaint ILBM/PBM";

// Builds an IFF chunk: a 4-character id, the big-endian data length, the data, then one zero pad
// byte when the length is odd. The length field keeps the unpadded size, so a 3-byte chunk takes
// 12 bytes.
Bytes iffChunk(const char* id, const Bytes& data)
{
    Bytes chunk;
    addText(chunk, id);
    addBe32(chunk, static_cast<std::uint32_t>(data.size()));
    append(chunk, data);
    if (data.size() & 1)
        chunk.push_back(0);
    return chunk;
}

Bytes iffForm(const char* type, const std::vector<Bytes>& chunks)
{
    Bytes form;
    addText(form, "FORM");
    // Placeholder size, patched once all chunks are in.
    addBe32(form, 0);
    addText(form, type);
    for (const Bytes& chunk : chunks)
        append(form, chunk);
    // The FORM size counts everything after the id and the size field, i.e. the file length minus
    // 8.
    putBe32(form, 4, static_cast<std::uint32_t>(form.size() - 8));
    return form;
}

// Builds a 20-byte BMHD: width and height as big-endian 16-bit values at 0 and 2, the plane count
// at byte 8 and the compression at byte 10. All other fields are zero.
Bytes bmhd(int width, int height, int planes, int compression)
{
    Bytes data(20, 0);
    putBe16(data, 0, static_cast<unsigned>(width));
    putBe16(data, 2, static_cast<unsigned>(height));
    data[8] = static_cast<std::uint8_t>(planes);
    data[10] = static_cast<std::uint8_t>(compression);
    return data;
}

TEST(IlbmImageReaderTest, ReadsPlanarAndChunkyForms)
{
    struct Row {
        const char* what;
        int width, height;
        IlbmOptions options;
    };
    // As the row texts show, the options pick planar or chunky, byte run or not, the plane count
    // and a mask plane. At width 320 a plane row holds 320 / 8 = 40 bytes; width 33 needs 5 bytes,
    // padded to 6.
    const Row rows[] = {
        {"planar, byte run, 40 bytes per plane row", 320, 16, {true, true, 8, false}},
        {"planar, uncompressed", 320, 4, {true, false, 8, false}},
        {"planar, odd width: plane rows padded to whole words", 33, 5, {true, true, 8, false}},
        {"planar with a mask plane after each row's planes", 40, 3, {true, true, 8, true}},
        {"chunky PBM, byte run", 320, 16, {false, true, 8, false}},
        {"chunky PBM, uncompressed, odd width padded to even rows", 33, 5, {false, false, 8, false}},
    };
    for (const Row& row : rows) {
        const Picture picture = makePicture(row.width, row.height, 4);
        OpenedImage opened = openAs("p.lbm", encodeIlbm(picture, row.options));
        ASSERT_NE(opened.reader, nullptr) << row.what << ": " << opened.errors();
        EXPECT_EQ(opened.errors(), "");
        EXPECT_EQ(opened.reader->bitsPerPixel, 8);
        SCOPED_TRACE(row.what);
        expectPicture(*opened.reader, picture);
    }
}

TEST(IlbmImageReaderTest, OnePlanePicturesExpandToOnePixelPerByte)
{
    // 1 plane: 18 pixels in plane rows of 4 bytes (3 rounded up to even);
    // the converted rows are longer than the stored ones.
    Picture picture = makePicture(18, 3);
    // One plane holds one bit per pixel, so the values are cut to 0 or 1.
    for (std::uint8_t& pixel : picture.pixels)
        pixel &= 1;
    OpenedImage opened = openAs("one.lbm", encodeIlbm(picture, {true, true, 1, false}));
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    expectPicture(*opened.reader, picture.pixels, 18, 3);
}

TEST(IlbmImageReaderTest, ByteRunAndColourMapDetails)
{
    // Control byte 128 repeats the next byte 129 times.
    OpenedImage run = openAs("run.lbm", iffForm("PBM ", {iffChunk("BMHD", bmhd(130, 1, 8, 1)),
                                                         iffChunk("BODY", {128, 7, 1, 8, 9})}));
    ASSERT_NE(run.reader, nullptr) << run.errors();
    // BODY {128, 7, 1, 8, 9}: 128 gives 129 sevens, then control 1 starts a two-byte literal 8, 9
    // whose first byte fills pixel 130.
    Bytes expected(129, 7);
    expected.push_back(8); // the literal's second byte lies past the picture and is dropped
    expectPicture(*run.reader, expected, 130, 1);

    // A 48-byte CMAP sets entries 0-15 and leaves the rest zero.
    Bytes cmap(48);
    // Bytes 1 to 48, i.e. 16 entries of three bytes.
    for (std::size_t i = 0; i < cmap.size(); ++i)
        cmap[i] = static_cast<std::uint8_t>(i + 1);
    // XTRA has an odd length and gets a pad byte; the reader must skip it and still find BODY.
    // With compression 0, BODY is just the two pixels.
    OpenedImage colours = openAs("cmap.lbm", iffForm("PBM ", {iffChunk("BMHD", bmhd(2, 1, 8, 0)),
                                                              iffChunk("CMAP", cmap), iffChunk("XTRA", {1, 2, 3}),
                                                              iffChunk("BODY", {4, 5})}));
    ASSERT_NE(colours.reader, nullptr) << colours.errors();
    expectPicture(*colours.reader, {4, 5}, 2, 1);
    std::array<std::uint8_t, 768> palette{};
    std::copy(cmap.begin(), cmap.end(), palette.begin());
    EXPECT_EQ(colours.reader->palette, palette);
}

TEST(IlbmImageReaderTest, RefusesVariantsAndDamage)
{
    const Bytes good = encodeIlbm(makePicture(16, 2), {false, true, 8, false});
    Bytes shortByOne = good;
    // One less than the real FORM size, which is the file length minus 8.
    putBe32(shortByOne, 4, static_cast<std::uint32_t>(good.size() - 9));
    Bytes notForm = good;
    notForm[0] = 'X';
    Bytes otherType = good;
    // Offset 8 holds the FORM type.
    std::memcpy(otherType.data() + 8, "ACBM", 4);
    Bytes lengthPastEnd = iffForm("PBM ", {iffChunk("BMHD", bmhd(2, 1, 8, 0)), iffChunk("BODY", {4, 5})});
    // The last chunk is a BODY with 2 data bytes, so its length field starts 6 bytes from the end;
    // a length of 3 makes its data pass the file end.
    putBe32(lengthPastEnd, lengthPastEnd.size() - 6, 3);
    struct Row {
        const char* what;
        Bytes file;
        bool corrupt; // else not supported
    };
    // In the byte-run row, control 2 asks for three literal bytes but only two follow.
    const Row rows[] = {
        {"FORM size one less than the file", shortByOne, true},
        {"not a FORM", notForm, true},
        {"neither ILBM nor PBM", otherType, true},
        {"shorter than the FORM header", Bytes(good.begin(), good.begin() + 11), true},
        {"a chunk whose data passes the file end", lengthPastEnd, true},
        {"a chunk header cut off by the file end",
         iffForm("PBM ", {iffChunk("BMHD", bmhd(2, 1, 8, 0)), iffChunk("BODY", {4, 5}), Bytes{'C', 'A'}}), true},
        {"a second BODY",
         iffForm("PBM ", {iffChunk("BMHD", bmhd(2, 1, 8, 0)), iffChunk("BODY", {4, 5}), iffChunk("BODY", {4, 5})}), true},
        {"a body too short for the picture",
         iffForm("PBM ", {iffChunk("BMHD", bmhd(4, 2, 8, 0)), iffChunk("BODY", {4, 5})}), true},
        {"byte run that runs out", iffForm("PBM ", {iffChunk("BMHD", bmhd(4, 2, 8, 1)), iffChunk("BODY", {2, 1, 2})}), true},
        {"a short BMHD", iffForm("PBM ", {iffChunk("BMHD", Bytes(10, 1))}), true},
        {"a BMHD after the BODY",
         iffForm("PBM ", {iffChunk("BMHD", bmhd(2, 1, 8, 0)), iffChunk("BODY", {4, 5}), iffChunk("BMHD", bmhd(64, 64, 8, 0))}), true},
        {"no BODY at all", iffForm("PBM ", {iffChunk("BMHD", bmhd(2, 1, 8, 0))}), true},
        {"4 planes", iffForm("ILBM", {iffChunk("BMHD", bmhd(2, 1, 4, 1))}), false},
        {"PBM with compression 2", iffForm("PBM ", {iffChunk("BMHD", bmhd(2, 1, 8, 2))}), false},
        {"a BODY before any BMHD", iffForm("PBM ", {iffChunk("BODY", {4, 5})}), false},
        {"a BMHD of width 0", iffForm("PBM ", {iffChunk("BMHD", bmhd(0, 4, 8, 0)), iffChunk("BODY", {4})}), false},
    };
    for (const Row& row : rows) {
        expectRefused(ilbm, "bad.lbm", row.file, row.corrupt, row.what);
    }
}

} // namespace
} // namespace tsl::test
