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

// Every separator, each on its own between groups of four.
struct TSeparator {
    char16_t Character;
    const char* Name;
};
const TSeparator Separators[] = {
    {u' ', "groups of four, blank"},
    {u'\t', "groups of four, tab"},
    {u'\u00A0', "groups of four, no-break space"},
    {u'\u2007', "groups of four, figure space"},
    {u'\u2009', "groups of four, thin space"},
    {u'\u202F', "groups of four, narrow no-break space"},
    {u'\n', "groups of four, line feed"},
    {u'\r', "groups of four, carriage return"},
    {u'\u2028', "groups of four, line separator"},
    {u'\u2029', "groups of four, paragraph separator"},
    {u':', "groups of four, colon"},
    {u'-', "groups of four, hyphen-minus"},
    {u'\u2010', "groups of four, hyphen"},
    {u'\u2011', "groups of four, non-breaking hyphen"},
};

// The reference as the user may paste it beside the digest the window shows.
std::vector<TCase> Cases()
{
    const std::u16string D = DigestOfA;
    // As web pages print digests: "0BDC9D2D 256B3EE9 ...".
    const std::u16string Eights = Grouped(D, 8, u' ');
    const std::u16string First = Grouped(D.substr(0, 20), 4, u' '), Second = Grouped(D.substr(20), 4, u' ');
    auto Row = [&](const char* Name, const std::u16string& Reference, bool Agrees) {
        return TCase{Name, D, Reference, Agrees};
    };
    std::vector<TCase> Rows{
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
        Row("F in front", u"F" + D, false),
        Row("f after", D + u"f", false),
        Row("at the start", D + u" ist der Wert", true),
        Row("at the end", u"Der Wert ist " + D, true),
        Row("inside a sentence", u"Der Hash-Wert " + Lower(D) + u" wurde registriert.", true),
        Row("after Hash-Wert:", u"Hash-Wert:" + D, true),
        Row("between line breaks", u"Hash-Wert\n" + D + u"\n", true),
        Row("full stop after", u"Wert: " + D + u".", true),
        Row("0x in front", u"0x" + D, true),
        Row("lower case among digits", Lower(u"1" + D), false),
        Row("second occurrence alone", u"0" + D + u" oder " + D, true),
        // Written in groups: any run of separators between two digits, mixed or not.
        Row("blank every two", Grouped(D, 2, u' '), true),
        Row("blank every four", Grouped(D, 4, u' '), true),
        Row("colons", Grouped(D, 2, u':'), true),
        Row("groups of eight", Eights, true),
        Row("groups of eight in lower case", Lower(Eights), true),
        Row("groups of eight after a label", u"RIPEMD-160: " + Eights + u".", true),
        Row("every digit apart", Grouped(D, 1, u' '), true),
        Row("uneven groups", D.substr(0, 3) + u" " + D.substr(3, 17) + u" " + D.substr(20), true),
        Row("mixed separators", u"0BDC-9D2D:256B 3EE9\u00A0DAAE347B-E6F4:DC83 5A467FFE", true),
        Row("two blanks in the middle", First + u"  " + Second, true),
        Row("colon and blank every two", Replaced(Grouped(D, 2, u':'), u":", u": "), true),
        // A value wrapped in a narrow column; the field shows the break as a blank.
        Row("line break between groups", u"Hash-Wert:\n" + First + u"\n" + Second + u"\n", true),
        Row("CR LF between groups", First + u"\r\n" + Second, true),
        Row("a million blanks between two halves", D.substr(0, 20) + std::u16string(1000000, u' ') + D.substr(20), true),
        // Grouped or not, no hexadecimal digit directly before the first digit or
        // after the last; separators count only between the digest's digits, so
        // beyond one at either end another number begins, as beside the unbroken value.
        Row("F in front of groups", u"F" + Eights, false),
        Row("groups, f after", Eights + u"f", false),
        Row("first group of five", u"0" + Eights, false),
        Row("last group of five", Eights + u"0", false),
        Row("F and a blank in front", u"F " + D, true),
        Row("F and a blank in front of groups", u"F " + Eights, true),
        Row("a blank and 0 after", D + u" 0", true),
        Row("groups, a blank and 0 after", Eights + u" 0", true),
        Row("word ending in a hex letter, a blank, groups", u"Pr\u00FCfsumme " + Eights, true),
        Row("Code, a colon, groups", u"Code: " + Eights, true),
        Row("digits beside it after blanks", D.substr(20) + u" " + D + u" " + D.substr(0, 20), true),
        Row("80 digits in groups, it on group bounds", Grouped(D.substr(20) + D + D.substr(0, 20), 4, u' '), true),
        Row("80 digits in groups, it inside groups", Grouped(D.substr(20) + D + D.substr(0, 20), 8, u' '), false),
        Row("separator in front", u"-" + D, true),
        // Nothing but a separator may stand between two digits.
        Row("full stops every four", Grouped(D, 4, u'.'), false),
        Row("en dashes every four", Grouped(D, 4, u'\u2013'), false),
        Row("letter between groups", First + u" x " + Second, false),
        Row("groups, one digit wrong", Eights.substr(0, Eights.size() - 1) + u"F", false),
        Row("groups, a digit left out", Eights.substr(0, Eights.size() - 1), false),
        Row("groups, two digits swapped", Replaced(Eights, u"0BDC", u"B0DC"), false),
        Row("only separators", u" :-\t ", false),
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
        {"computed in lower case, groups", Lower(D), Lower(Eights), true},
        {"nothing computed", u"", D, false},
        {"nothing computed, separators", u"", u" : ", false},
        {"nothing on either side", u"", u"", false},
    };
    for (const TSeparator& Separator : Separators)
        Rows.push_back(Row(Separator.Name, Grouped(D, 4, Separator.Character), true));
    return Rows;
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
