// SPDX-License-Identifier: GPL-3.0-or-later
// The messenger format page's test vectors, computed again from the page's inputs.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Carrier.h"
#include "Coding.h"
#include "FormatPage.h"
#include "Frame.h"
#include "Passphrase.h"
#include "seal/SealTesting.h"

namespace zarvik::messenger {
namespace {

using seal::test::FromHex;

// Each block's "field: value" lines; every block the page has, for `info`.
std::vector<std::map<std::string, std::string>> Vectors(std::string_view info) {
    // A field that occurs twice in a block keeps its last value. A page without such blocks gives
    // an empty vector, which the tests refuse before they loop.
    std::vector<std::map<std::string, std::string>> vectors;
    for (const auto& block : zarvik::test::FencedBlocks(ZARVIK_MESSENGER_FORMAT_PAGE, info)) {
        std::map<std::string, std::string>& fields = vectors.emplace_back();
        for (const std::string& line : block) {
            const std::size_t colon = line.find(": ");
            // The split is at the first ": ", so a value may hold further colons, and a line
            // without the separator is skipped.
            if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return vectors;
}

// Reading stops at the first token that is not a number, so an empty text gives an empty vector.
std::vector<unsigned> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<unsigned> numbers;
    for (unsigned n; in >> n;) numbers.push_back(n);
    return numbers;
}

// Copies the key into a plain vector, which gtest can compare and print beside what FromHex
// returns.
std::vector<std::uint8_t> BytesOf(const seal::SecureBytes& key) {
    return {key.data(), key.data() + key.size()};
}

seal::SecureBytes KeyOf(const std::string& hex) {
    const std::vector<std::uint8_t> bytes = FromHex(hex);
    return seal::SecureBytes::CopyOf({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Fields are fetched with at(), so a field missing from the page throws and fails the test instead
// of comparing as an empty string.
TEST(MessengerFormat, KeysFollowFromThePassphrase) {
    const auto vectors = Vectors("messenger-keys");
    // With no blocks the loop would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        const std::vector<std::uint8_t> utf8 = FromHex(v.at("passphrase"));
        const auto passphrase = seal::NormalisedPassphrase(std::string(utf8.begin(), utf8.end()));
        ASSERT_TRUE(passphrase);
        const seal::CostParams cost{std::stoi(v.at("passes")), std::stoi(v.at("memory"))};
        const std::optional<Keys> keys = DeriveKeys(*passphrase, cost);
        ASSERT_TRUE(keys);
        EXPECT_EQ(BytesOf(keys->carrier), FromHex(v.at("carrier")));
        EXPECT_EQ(BytesOf(keys->cipher), FromHex(v.at("cipher")));
    }
}

TEST(MessengerFormat, CarrierOrderAndDitherFollowFromItsKey) {
    const auto vectors = Vectors("messenger-carrier");
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        const std::vector<unsigned> blocks = Numbers(v.at("blocks"));
        // Both numbers are indexed below, so the count is settled first.
        ASSERT_EQ(blocks.size(), 2u);
        const Carrier carrier = MakeCarrier(KeyOf(v.at("carrier")), static_cast<int>(blocks[0]),
                                            static_cast<int>(blocks[1]));
        EXPECT_EQ(std::vector<unsigned>(carrier.order.begin(), carrier.order.end()),
                  Numbers(v.at("order")));
        std::vector<unsigned> dither;
        // The page gives dither in whole 65536ths. Multiplying a float by a power of two loses
        // nothing, so 0.5 becomes exactly 32768 and the cast only drops what lies below one
        // 65536th.
        for (float d : carrier.dither) dither.push_back(static_cast<unsigned>(d * 65536.0f));
        EXPECT_EQ(dither, Numbers(v.at("dither")));
    }
}

TEST(MessengerFormat, FrameAndParityFollowFromBodyKeyAndNonce) {
    const auto vectors = Vectors("messenger-frame");
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        const seal::SecureBytes key = KeyOf(v.at("cipher"));
        // SealFrame draws its nonce from this source, so replaying the page's nonce makes the
        // frame repeatable byte for byte.
        seal::test::ReplayRandom nonce(FromHex(v.at("nonce")));
        const std::vector<std::uint8_t> body = FromHex(v.at("body"));
        const std::vector<std::uint8_t> frame = SealFrame(body, key, nonce);
        EXPECT_EQ(frame, FromHex(v.at("frame")));
        EXPECT_EQ(OpenFrame(frame, key), body);

        const std::size_t dataBytes = ShapeFor(body.size()).dataBytes;
        EXPECT_EQ(dataBytes, std::stoul(v.at("data bytes")));
        const std::vector<std::uint8_t> bits = CodedBits(frame, dataBytes);
        std::vector<std::uint8_t> parity;
        // The frame's own bytes come first in a codeword and parity follows. At 223 data bytes
        // parity starts at bit 1784 and fills the remaining 32 bytes. Stopping at kCodewordBits
        // keeps to the first codeword.
        for (std::size_t i = dataBytes * 8; i < kCodewordBits; i += 8) {
            unsigned byte = 0;
            // The first bit of each group of eight is the byte's highest.
            for (std::size_t b = 0; b < 8; ++b) byte = byte << 1 | bits[i + b];
            parity.push_back(static_cast<std::uint8_t>(byte));
        }
        EXPECT_EQ(parity, FromHex(v.at("parity")));
    }
}

}  // namespace
}  // namespace zarvik::messenger
