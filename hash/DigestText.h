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

// Whether the reference text the user pasted holds the computed digest text,
// letter case aside (a to z only), anywhere in it:
// - its digits in order, written unbroken or in groups, as web pages print
//   digests: between two neighbouring digits may stand any run of separators,
//   mixed or not, and nothing else. Separators are blanks (space, tab, no-break
//   space U+00A0, figure space U+2007, thin space U+2009, narrow no-break space
//   U+202F), line breaks (LF, CR, U+2028, U+2029: the one-line reference field
//   shows a pasted line break as a blank, so a value wrapped in a narrow column
//   looks grouped there), colons and hyphens (U+002D, U+2010, U+2011);
// - as a number of its own: no hexadecimal digit (0-9, A-F, a-f) directly
//   before its first digit or directly after its last. Separators count only
//   between its digits: digits beyond a separator at either end are another
//   number, as they are beside the digest written unbroken.
// A full stop, a letter or any other character between two digits breaks the
// value. An empty computed text agrees with nothing. Computed is a digest text
// (hexadecimal digits only); UTF-16, as the window's fields hold their texts.
bool ReferenceAgrees(std::u16string_view Computed, std::u16string_view Reference);
