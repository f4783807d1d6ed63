/*
 * Checks the splitting of text into pieces at a divider that may be several characters long and
 * matches in either case.
 */
#include "platform/TParser.h"

#include <gtest/gtest.h>

TEST(TParser, SplitsAtTheDividerIgnoringCase) {
    struct Case {
        const char* divider;
        const char* text;
        QStringList pieces;
    };
    const auto q = [](const char* x) { return QString::fromUtf8(x); };
    // A divider at the end closes the last piece and starts no new one: ";" gives one empty piece,
    // "a;;" gives two pieces, and empty text gives none.
    const Case cases[] = {
        {"\x07", "Date\x07Pay Type\x07", {q("Date"), q("Pay Type")}},
        {";", "a;;b", {q("a"), QString(), q("b")}},
        {";", ";a", {QString(), q("a")}},
        {";", "a;;", {q("a"), QString()}},
        {";", ";", {QString()}},
        {";", "abc", {q("abc")}},
        {";", "", {}},
        {"And", "xANDyandz", {q("x"), q("y"), q("z")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TParser::split(q(c.divider), q(c.text)), c.pieces) << c.text;
    const TParser p(q(";"), q("a;b"));
    EXPECT_EQ(p.count(), 2);
    EXPECT_EQ(p.piece(1), q("b"));
    // An index past the end gives an empty string.
    EXPECT_EQ(p.piece(5), QString());
}
