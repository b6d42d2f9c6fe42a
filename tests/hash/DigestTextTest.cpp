// The digest text and the comparison rule as pure functions: what the window
// shows in its result field and how "Vergleich" answers, without a window
// (tests/app/tst_FormMainCompare.cpp shows that the window uses this rule).
#include <gtest/gtest.h>

#include <cstdint>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "DigestText.h"

namespace {

// RIPEMD-160 of the one-byte file "a".
const std::vector<std::uint8_t> BytesOfA{0x0B, 0xDC, 0x9D, 0x2D, 0x25, 0x6B, 0x3E, 0xE9, 0xDA, 0xAE,
                                         0x34, 0x7B, 0xE6, 0xF4, 0xDC, 0x83, 0x5A, 0x46, 0x7F, 0xFE};
const std::u16string DigestOfA = u"0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE";

std::string Narrow(const std::u16string& Text)
{
    return std::string(Text.begin(), Text.end());
}

TEST(DigestText, TwoUpperCaseDigitsAByteInOrderWithTheLeadingZero)
{
    EXPECT_EQ(DigestText(BytesOfA), Narrow(DigestOfA));
    EXPECT_EQ(DigestText({}), "");
    std::vector<std::uint8_t> Every;
    std::string Expected;
    for (int Byte = 0; Byte < 256; ++Byte) {
        Every.push_back(static_cast<std::uint8_t>(Byte));
        char Two[3];
        std::snprintf(Two, sizeof Two, "%02X", static_cast<unsigned>(Byte));
        Expected += Two;
    }
    EXPECT_EQ(DigestText(Every), Expected);
}

std::u16string Lower(std::u16string Text)
{
    for (char16_t& C : Text)
        if (C >= u'A' && C <= u'Z')
            C = static_cast<char16_t>(C + (u'a' - u'A'));
    return Text;
}

// Text with Separator after every Group digits of the digest, none at the end.
std::u16string Grouped(const std::u16string& Digest, std::size_t Group, char16_t Separator)
{
    std::u16string Text;
    for (std::size_t I = 0; I < Digest.size(); I += Group) {
        if (I > 0)
            Text += Separator;
        Text += Digest.substr(I, Group);
    }
    return Text;
}

std::u16string Replaced(std::u16string Text, const std::u16string& What, const std::u16string& With)
{
    for (std::size_t At = Text.find(What); At != std::u16string::npos; At = Text.find(What, At + With.size()))
        Text.replace(At, What.size(), With);
    return Text;
}

struct TCase {
    const char* Name;
    std::u16string Computed, Reference;
    bool Agrees;
};

void PrintTo(const TCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The reference as the user may paste it beside the digest the window shows.
std::vector<TCase> Cases()
{
    const std::u16string D = DigestOfA;
    auto Row = [&](const char* Name, const std::u16string& Reference, bool Agrees) {
        return TCase{Name, D, Reference, Agrees};
    };
    return {
        Row("equal", D, true),
        Row("lower case", Lower(D), true),
        Row("mixed case", Lower(D.substr(0, 20)) + D.substr(20), true),
        Row("blanks around", u"   " + D + u"  ", true),
        Row("label in front", u"Hash-Wert: " + D, true),
        // Only the digest as a number of its own: no hexadecimal digit adjoins it.
        Row("further digits", D + u"0123", false),
        Row("41 digits", u"0" + D, false),
        Row("80 digits holding it", D.substr(20) + D + D.substr(0, 20), false),
        Row("twice in a row", D + D, false),
        Row("word ending in a hex letter", u"Code" + D, false),
        Row("at the start", D + u" ist der Wert", true),
        Row("at the end", u"Der Wert ist " + D, true),
        Row("inside a sentence", u"Der Hash-Wert " + Lower(D) + u" wurde registriert.", true),
        Row("after Hash-Wert:", u"Hash-Wert:" + D, true),
        Row("between line breaks", u"Hash-Wert\n" + D + u"\n", true),
        Row("full stop after", u"Wert: " + D + u".", true),
        Row("0x in front", u"0x" + D, true),
        Row("lower case among digits", Lower(u"1" + D), false),
        Row("second occurrence alone", u"0" + D + u" oder " + D, true),
        Row("blank every two", Grouped(D, 2, u' '), false),
        Row("blank every four", Grouped(D, 4, u' '), false),
        Row("colons", Grouped(D, 2, u':'), false),
        Row("empty", u"", false),
        Row("first 39 digits", D.substr(0, 39), false),
        Row("one digit wrong", D.substr(0, 39) + u"F", false),
        // Unicode upper-casing would turn the ligature into "FF" and so into a match.
        Row("ligature ff", Replaced(Lower(D), u"ff", u"\uFB00"), false),
        Row("dotless i", u"\u0131", false),
        Row("a million characters",
            std::u16string(500000, u'x') + Lower(D) + std::u16string(500000 - D.size(), u'y'), true),
        // The computed side is upper-cased as well, and an empty one agrees with nothing.
        {"computed in lower case", Lower(D), u"Hash-Wert: " + D, true},
        {"nothing computed", u"", D, false},
        {"nothing on either side", u"", u"", false},
    };
}

class ReferenceAgreement : public ::testing::TestWithParam<TCase> {};

TEST_P(ReferenceAgreement, AsTheWindowAnswers)
{
    const TCase& Case = GetParam();
    EXPECT_EQ(ReferenceAgrees(Case.Computed, Case.Reference), Case.Agrees);
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& Info)
{
    std::string Name;
    for (const char* C = Info.param.Name; *C; ++C)
        Name += std::isalnum(static_cast<unsigned char>(*C)) ? *C : '_';
    return Name;
}

INSTANTIATE_TEST_SUITE_P(DigestText, ReferenceAgreement, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
