#include "DigestText.h"

std::string DigestText(std::span<const std::uint8_t> Digest)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string Text;
    Text.reserve(2 * Digest.size());
    for (const std::uint8_t Byte : Digest) {
        Text += Digits[Byte >> 4];
        Text += Digits[Byte & 15];
    }
    return Text;
}

namespace {

// Only a to z: Unicode's upper-casing would turn the ligature U+FB00 into
// "FF", and so into digits.
std::u16string UpperAscii(std::u16string_view Text)
{
    std::u16string Upper(Text);
    for (char16_t& C : Upper)
        if (C >= u'a' && C <= u'z')
            C = static_cast<char16_t>(C - (u'a' - u'A'));
    return Upper;
}

bool IsHexDigit(char16_t C)
{
    return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f');
}

// What may stand between two digits of a value written in groups.
bool IsSeparator(char16_t C)
{
    switch (C) {
    case u' ': case u'\t': case u'\u00A0': case u'\u2007': case u'\u2009': case u'\u202F': // blanks
    case u'\n': case u'\r': case u'\u2028': case u'\u2029':                             // line breaks
    case u':': case u'-': case u'\u2010': case u'\u2011':                                // colon, hyphens
        return true;
    default:
        return false;
    }
}

// Where the digits of Digest end when they stand in Text from At on, with only
// separators between neighbouring digits; npos when they do not.
std::size_t DigitsEnd(std::u16string_view Text, std::size_t At, std::u16string_view Digest)
{
    for (std::size_t Digit = 0; Digit < Digest.size(); ++Digit, ++At) {
        if (Digit > 0)
            while (At < Text.size() && IsSeparator(Text[At]))
                ++At;
        if (At == Text.size() || Text[At] != Digest[Digit])
            return std::u16string_view::npos;
    }
    return At;
}

// Digest stands in Text, unbroken or in groups, with no further hexadecimal
// digit directly on either side: the 40 digits inside a longer number are not
// the published value.
bool ContainsAsWholeNumber(std::u16string_view Text, std::u16string_view Digest)
{
    for (std::size_t At = Text.find(Digest.front()); At != std::u16string_view::npos;
         At = Text.find(Digest.front(), At + 1)) {
        if (At > 0 && IsHexDigit(Text[At - 1]))
            continue;
        const std::size_t End = DigitsEnd(Text, At, Digest);
        if (End != std::u16string_view::npos && (End == Text.size() || !IsHexDigit(Text[End])))
            return true;
    }
    return false;
}

} // namespace

bool ReferenceAgrees(std::u16string_view Computed, std::u16string_view Reference)
{
    const std::u16string Digest = UpperAscii(Computed);
    return !Digest.empty() && ContainsAsWholeNumber(UpperAscii(Reference), Digest);
}
