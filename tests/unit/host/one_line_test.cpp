// What a message may quote of a user's or a program's text: one line of
// UTF-8 whatever the text was.
#include <gtest/gtest.h>

#include "text/text_encoding.h"

namespace {

TEST(OneLine, WritesControlsAndStrayBytesAsEscapes) {
    struct Case {
        std::string text, line;
    };
    const Case cases[] = {
        {"plain words, \xc3\xa9t\xc3\xa9 \xe2\x82\xac", "plain words, \xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
        {"Jo\nhn", "Jo\\nhn"},
        {"de\r\n\ten", "de\\r\\n\\ten"},
        {std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7f"},
        {"Deu\xfftsch", "Deu\\xfftsch"},
        {"\xc3(", "\\xc3("},
        {"\xc0\xaf overlong, \xed\xa0\x80 surrogate", "\\xc0\\xaf overlong, \\xed\\xa0\\x80 surrogate"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"next line \xc2\x85 and \xe2\x80\xa8 separator", "next line \\u0085 and \\u2028 separator"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::OneLine(c.text), c.line);
        EXPECT_TRUE(host::IsUtf8(host::OneLine(c.text))) << c.line;
    }
}

}  // namespace
