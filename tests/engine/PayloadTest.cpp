#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Payload.h"

namespace zarvik {
namespace {

std::string Framed(const std::string& text) { return "ZARVIK1\xA7" + text + "\xA7"; }

// The embedder asks for the payload a slice at a time, in counts that fall anywhere: inside
// the frame, inside the text, on its last character, past the end. Whatever it asked,
// `msg` is the payload's beginning, at least as long as asked, and in the end all of it.
TEST(PayloadTest, WriterGrowsMsgAsTheBeginningOfThePayload) {
    std::mt19937 rng(2410);
    for (const std::size_t length : {1, 2, 100, 4087, 4088, 4089, 20000}) {
        SCOPED_TRACE(testing::Message() << "text length " << length);
        std::string text(length, '\0');
        for (char& c : text) c = static_cast<char>(rng());
        const std::string payload = Framed(text);
        for (int round = 0; round < 20; ++round) {
            std::string msg = "left from before";
            PayloadWriter writer(text, msg);
            EXPECT_EQ(writer.size(), payload.size());
            EXPECT_EQ(msg, "");
            std::size_t asked = 0;
            while (msg.size() < payload.size()) {
                if (round % 4 == 0 && asked + 1 < payload.size())
                    asked = payload.size() - 1;  // all but the closing marker
                else if (round % 2 == 0)
                    asked = msg.size() + 1 + rng() % 9;  // just past what is there
                else
                    asked += 1 + rng() % 5000;
                writer.Reach(asked);
                ASSERT_GE(msg.size(), std::min(asked, payload.size()));
                ASSERT_EQ(msg, payload.substr(0, msg.size())) << "asked " << asked;
            }
            writer.Reach(payload.size() + 1);
            EXPECT_EQ(msg, payload);
        }
    }
}

TEST(PayloadTest, MakePayloadFramesAnyTextOverWhatMsgHeld) {
    for (const std::string& text : {std::string("HI"), std::string("\xA7"), std::string("a\0b", 3),
                                    std::string(10000, '\xA7')}) {
        EXPECT_EQ(MakePayload(text), Framed(text));
        std::string msg(50000, 'x');
        MakePayload(text, msg);
        EXPECT_EQ(msg, Framed(text));
    }
}

}  // namespace
}  // namespace zarvik
