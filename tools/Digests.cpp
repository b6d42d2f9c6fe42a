// Prints each named file's RIPEMD-160 digest as the window shows it, 40
// upper-case hexadecimal digits, then two spaces and the name as given: the
// layout of sha256sum, so that a user finds the line of each download and can
// paste the digest, or the whole line, into the window's comparison field.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "DigestText.h"
#include "FileStream.h"
#include "Ripemd160.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Usage: wertspiegel_digests FILE...\n");
        return 2;
    }
    for (int At = 1; At < argc; ++At) {
        const std::string Name = argv[At];
        // A line per file: a name that would break the line, or that sha256sum
        // would write escaped, has no place in the list.
        if (Name.find_first_of("\n\r\\") != std::string::npos) {
            std::fprintf(stderr, "wertspiegel_digests: %s: no newline or backslash in a listed name\n", Name.c_str());
            return 1;
        }
        try {
            TFileStream Stream(Name, Name);
            TDCP_ripemd160 Hash;
            Hash.Init();
            std::uint8_t Buffer[ReadBlockSize];
            HashFileStream(Stream, Hash, std::span<std::uint8_t, ReadBlockSize>(Buffer));
            Stream.Release();
            std::uint8_t Digest[20];
            Hash.Final(Digest);
            const std::string Line = DigestText(Digest) + "  " + Name + "\n";
            std::fputs(Line.c_str(), stdout);
        } catch (const std::exception& Error) {
            std::fprintf(stderr, "wertspiegel_digests: %s\n", Error.what());
            return 1;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
