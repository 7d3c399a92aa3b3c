/*
 * Checks how `ByteReader` takes little-endian fields from a block of bytes and what happens at its
 * end. Reading in order moves the offset, while reading at a given offset leaves it alone. A read
 * that does not fit yields zero and marks the reader as cut, so the tests use fresh readers where
 * an earlier cut would blur the result.
 */
#include "platform/core/byte_reader.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

using winsys::ByteReader;

constexpr std::uint8_t kBytes[] = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x92, 0xAB};

TEST(ByteReader, ReadsLittleEndianFieldsInOrder) {
    ByteReader r(kBytes, sizeof kBytes);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.i16(), -2);
    // The top bit is set, so the signed read must give a negative number; the cast states it in
    // hex.
    EXPECT_EQ(r.i32(), static_cast<std::int32_t>(0x92345678u));
    EXPECT_EQ(r.offset(), 8u);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.cutShort());
}

TEST(ByteReader, AReadPastTheEndYieldsZerosAndEveryLaterReadIsCutToo) {
    ByteReader r(kBytes, 3);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.u16(), 0); // one byte is left: it is not taken on its own
    EXPECT_TRUE(r.cutShort());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.take(0), kBytes + 3);

    // A length that claims more than the address space holds is refused the same way.
    ByteReader huge(kBytes, sizeof kBytes);
    // Moves the offset to 1, so that adding the largest length would wrap round to 0 and slip past
    // a check made on the sum.
    huge.u8();
    EXPECT_EQ(huge.take(std::numeric_limits<std::size_t>::max()), nullptr);
    EXPECT_TRUE(huge.cutShort());
}

TEST(ByteReader, ReadsAtAnOffsetStayInsideTheBytes) {
    ByteReader r(kBytes, sizeof kBytes);
    r.u8();
    EXPECT_EQ(r.u32At(4), 0x92345678u);
    EXPECT_EQ(r.u16At(7), 0xAB92);
    EXPECT_EQ(r.offset(), 1u); // the reading position stays
    EXPECT_FALSE(r.cutShort());
    // With nine bytes the last fitting offsets are 8, 7 and 5 for widths 1, 2 and 4. The first
    // three cases lie one beyond these; in the last, offset plus width wraps round to 2.
    struct Case {
        std::size_t at;
        int width;
    } pastTheEnd[] = {{9, 1}, {8, 2}, {6, 4}, {std::numeric_limits<std::size_t>::max() - 1, 4}};
    for (const Case& c : pastTheEnd) {
        ByteReader s(kBytes, sizeof kBytes);
        const std::uint32_t value = c.width == 1   ? s.u8At(c.at)
                                    : c.width == 2 ? s.u16At(c.at)
                                                   : s.u32At(c.at);
        EXPECT_EQ(value, 0u) << c.at;
        EXPECT_TRUE(s.cutShort()) << c.at;
        EXPECT_EQ(s.offset(), 0u);
    }
}

TEST(ByteReader, APartIsCutToTheBytesThereAre) {
    ByteReader r(kBytes, sizeof kBytes);
    ByteReader inside = r.part(2, 4);
    EXPECT_EQ(inside.size(), 4u);
    EXPECT_EQ(inside.u16(), 0xFFFE);
    EXPECT_EQ(r.part(6, 100).size(), 3u);
    EXPECT_EQ(r.part(100, 1).size(), 0u);
    // Again the sum would wrap; the part must still be bytes 6 to 8.
    EXPECT_EQ(r.part(6, std::numeric_limits<std::size_t>::max()).u8At(2), 0xAB);
}

TEST(ByteReader, StoppingEndsTheReadingAsACutWould) {
    ByteReader r(kBytes, sizeof kBytes);
    r.u8();
    r.stop();
    EXPECT_TRUE(r.cutShort());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.u8(), 0);
}

} // namespace
