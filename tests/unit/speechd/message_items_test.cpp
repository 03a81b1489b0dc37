#include "message_items.h"

#include <gtest/gtest.h>

#include "message_description.h"

namespace speechd {
namespace {

SsmlPart Text(const std::string& text) { return {SsmlPart::Kind::Text, text}; }
SsmlPart Mark(const std::string& name) { return {SsmlPart::Kind::Mark, name}; }

struct MessageCase {
    std::vector<SsmlPart> parts;
    const char* items;
};

class MessageItems : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageItems, KeepTheTextAndTheMarksAndEndAClauseWhereTheServerResumes) {
    EXPECT_EQ(testing::Described(MessageOf(GetParam().parts)), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageItems,
                         ::testing::Values(MessageCase{{Text("One."), Mark("__spd_0"), Text(" Two")},
                                                       "'One.' #__spd_0 / ' Two'"},
                                           MessageCase{{Text("a"), Mark("client"), Text("b")}, "'a' #client 'b'"},
                                           MessageCase{{}, ""},
                                           MessageCase{{Mark("a"), Mark("b")}, "#a #b"}));

TEST(MessageItems, OnlyTheServersMarksAreResumePoints) {
    EXPECT_TRUE(IsResumePoint("__spd_12"));
    EXPECT_FALSE(IsResumePoint("client"));
    EXPECT_FALSE(IsResumePoint(""));
}

}  // namespace
}  // namespace speechd
