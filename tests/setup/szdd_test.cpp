#include "setup/szdd.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using setup::compressSzdd;
using setup::ExpandResult;
using setup::expandSzdd;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

TEST(Szdd, RoundTripsKeepEveryByte) {
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        bytesOf("a"),
        bytesOf("   leading blanks match the window's first fill"),
        bytesOf(std::string(10000, 'x')),
        noise(5000, 1),
    };
    // Repeats further back than the window, and runs that overlap their own source.
    std::vector<std::uint8_t> mixed;
    for (int i = 0; i < 40; ++i) {
        const auto chunk = noise(700, static_cast<unsigned>(i % 7));
        mixed.insert(mixed.end(), chunk.begin(), chunk.end());
        mixed.insert(mixed.end(), static_cast<std::size_t>(i), 'z');
    }
    cases.push_back(mixed);
    for (const auto& original : cases) {
        const auto packed = compressSzdd(original.data(), original.size(), 't');
        const auto expanded = expandSzdd(packed.data(), packed.size(), original.size());
        ASSERT_EQ(expanded.result, ExpandResult::ok) << original.size();
        EXPECT_TRUE(expanded.wasCompressed);
        EXPECT_EQ(expanded.bytes, original) << original.size();
    }
    const auto repeated = std::vector<std::uint8_t>(10000, 'x');
    EXPECT_LT(compressSzdd(repeated.data(), repeated.size(), 't').size(), 1500u);
}

// The header as the expansion library reads it: magic, mode "A", the name's last character and
// the expanded size.
TEST(Szdd, HeaderNamesTheLastCharacterAndTheSize) {
    const auto packed = compressSzdd(reinterpret_cast<const std::uint8_t*>("abc"), 3, 'E');
    ASSERT_GE(packed.size(), setup::kSzddHeaderSize);
    const std::vector<std::uint8_t> header(packed.begin(), packed.begin() + 14);
    EXPECT_EQ(header, (std::vector<std::uint8_t>{'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A',
                                                 'E', 3, 0, 0, 0}));
}

// Bytes written by another compressor: a match that reaches into the blanks before the start.
TEST(Szdd, ExpandsMatchesIntoTheInitialBlanks) {
    const std::vector<std::uint8_t> packed = {
        'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A',
        'X', 5,   0,   0,   0,    0x01, 'a',  0x00, 0xF1}; // literal, then 4 blanks
    const auto expanded = expandSzdd(packed.data(), packed.size(), 100);
    ASSERT_EQ(expanded.result, ExpandResult::ok);
    EXPECT_EQ(expanded.bytes, bytesOf("a    "));
}

TEST(Szdd, RefusesCutFilesAndFilesClaimingMoreThanTheyHold) {
    const auto original = noise(3000, 2);
    const auto packed = compressSzdd(original.data(), original.size(), 'x');
    for (std::size_t keep : {std::size_t{20}, packed.size() / 2, packed.size() - 1}) {
        const auto cut = expandSzdd(packed.data(), keep, original.size());
        EXPECT_EQ(cut.result, ExpandResult::cut) << keep;
        EXPECT_LT(cut.bytes.size(), original.size());
    }
    // The header claims a size the limit does not allow.
    auto claims = packed;
    claims[13] = 0x7F;
    EXPECT_EQ(expandSzdd(claims.data(), claims.size(), original.size()).result,
              ExpandResult::tooLarge);
    // It claims more than the data holds, within the limit.
    claims[13] = 0;
    claims[11] = static_cast<std::uint8_t>(claims[11] + 1);
    EXPECT_EQ(expandSzdd(claims.data(), claims.size(), 1 << 20).result, ExpandResult::cut);
    // A header cut inside itself is not one: such a file is taken as it stands.
    const auto shortFile = expandSzdd(packed.data(), 10, 100);
    EXPECT_FALSE(shortFile.wasCompressed);
    EXPECT_EQ(shortFile.bytes.size(), 10u);
}

TEST(Szdd, FilesWithoutTheHeaderAreTakenAsTheyStand) {
    const auto plain = bytesOf("plain text, shipped as it is");
    const auto expanded = expandSzdd(plain.data(), plain.size(), plain.size());
    EXPECT_EQ(expanded.result, ExpandResult::ok);
    EXPECT_FALSE(expanded.wasCompressed);
    EXPECT_EQ(expanded.bytes, plain);
    EXPECT_EQ(expandSzdd(plain.data(), plain.size(), plain.size() - 1).result,
              ExpandResult::tooLarge);
}

} // namespace
