#include "ssml.h"

#include <gtest/gtest.h>

namespace speechd {
namespace {

SsmlPart Text(const std::string& text) { return {SsmlPart::Kind::Text, text}; }
SsmlPart Mark(const std::string& name) { return {SsmlPart::Kind::Mark, name}; }

struct SsmlCase {
    const char* ssml;
    std::vector<SsmlPart> parts;
};

class SsmlParsing : public ::testing::TestWithParam<SsmlCase> {};

TEST_P(SsmlParsing, GivesTextAndMarksInOrder) { EXPECT_EQ(ParseSsml(GetParam().ssml), GetParam().parts); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SsmlParsing,
    ::testing::Values(
        // What the server sends: its own marks after each sentence.
        SsmlCase{"<speak>hello world.<mark name=\"__spd_0\"/> Second!<mark name=\"__spd_1\"/> end</speak>",
                 {Text("hello world."), Mark("__spd_0"), Text(" Second!"), Mark("__spd_1"), Text(" end")}},
        SsmlCase{"<speak>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;</speak>", {Text("a <b> & \"c\" 'd'")}},
        SsmlCase{"<speak>&#233;&#xE9;&#X41;</speak>", {Text("\xC3\xA9\xC3\xA9" "A")}},
        // Escapes that stand for nothing stay as they are.
        SsmlCase{"<speak>&bogus; &#0; &#xZZ; & alone &#1114112;</speak>",
                 {Text("&bogus; &#0; &#xZZ; & alone &#1114112;")}},
        // The longest escape there is; a ';' beyond that length ends none.
        SsmlCase{"<speak>&#x0010FFFF; &amp is not closed;</speak>", {Text("\xF4\x8F\xBF\xBF &amp is not closed;")}},
        SsmlCase{"<speak><mark name='m1'/>x<mark name = \"a&amp;b\" /></speak>",
                 {Mark("m1"), Text("x"), Mark("a&b")}},
        // Other elements go, their content stays; sentence and paragraph
        // ends and breaks part words.
        SsmlCase{"<speak><emphasis>very</emphasis>good<break time=\"1s\"/>then<s>one</s><p>two</p></speak>",
                 {Text("verygood then one  two ")}},
        SsmlCase{"<?xml version=\"1.0\"?><speak>a<!-- <mark name=\"x\"/> -->b</speak>", {Text("ab")}},
        SsmlCase{"<speak>a<voice name=\"x>y\">b</voice></speak>", {Text("ab")}},
        SsmlCase{"<speak>a<mark/>b<mark name=\"\"/>c<mark name=\"two&#10;lines\"/>d</speak>", {Text("abcd")}},
        SsmlCase{"plain text, no speak element", {Text("plain text, no speak element")}},
        SsmlCase{"<speak>cut off <mark name=\"x\"", {Text("cut off ")}},
        SsmlCase{"<speak></speak>", {}}));

}  // namespace
}  // namespace speechd
