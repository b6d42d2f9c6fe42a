#pragma once
// The digest as the program writes it, and the rule by which a published value
// agrees with it: plain C++, so that the window and the digest list write the
// same text, and the rule can be tested without a window.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Each digest byte, first byte first, as two upper-case hexadecimal digits,
// with no separators: 40 characters for RIPEMD-160.
std::string DigestText(std::span<const std::uint8_t> Digest);

// Whether the reference text the user pasted holds the computed digest text:
// letter case aside (a to z only), anywhere in it, but as a number of its own,
// with no further hexadecimal digit on either side. An empty computed text
// agrees with nothing. UTF-16, as the window's fields hold their texts.
bool ReferenceAgrees(std::u16string_view Computed, std::u16string_view Reference);
