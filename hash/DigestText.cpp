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

// Digest stands in Text with no further hexadecimal digit on either side: the
// 40 digits inside a longer number are not the published value.
bool ContainsAsWholeNumber(std::u16string_view Text, std::u16string_view Digest)
{
    for (std::size_t At = Text.find(Digest); At != std::u16string_view::npos; At = Text.find(Digest, At + 1)) {
        const std::size_t End = At + Digest.size();
        if ((At == 0 || !IsHexDigit(Text[At - 1])) && (End == Text.size() || !IsHexDigit(Text[End])))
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
