#pragma once
// The PC character set and its Unicode glyphs: the one table that the terminal
// console, the snapshot writer and the authoring tool's source files share.
// Inside the program every text is code page 437 bytes; Unicode only at the edges.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace km3 {

char32_t Cp437ToUnicode(uint8_t code);              // 0 gives a blank, 255 a no-break space
std::optional<uint8_t> UnicodeToCp437(char32_t glyph);   // a blank gives 32, never 0
std::string Cp437ToUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t glyph);
// Decodes one UTF-8 character at pos and moves pos past it; nullopt (pos unchanged)
// for a malformed or cut sequence.
std::optional<char32_t> NextUtf8(std::string_view text, size_t& pos);

// Code page 437 bytes in the source form that km3tool reads back: every byte as its
// glyph in UTF-8, but bytes 0 to 31 and 255 as {N} and "{" as {{.
std::string FormatSourceLine(std::string_view text);
// Archive bytes quoted in a message (a member name, a line of a data file): the source
// form, so that no control byte reaches a terminal, cut after limit bytes with "...".
std::string QuotedBytes(std::string_view text, size_t limit = 40);
// Bytes of a UTF-8 text file quoted in a message (a source line, a file name): valid
// UTF-8 as it stands, control characters and malformed bytes as {N}, cut likewise.
std::string QuotedUtf8(std::string_view text, size_t limit = 40);
// A file's path quoted in a message: as QuotedUtf8, cut after 400 bytes.
std::string QuotedPath(std::string_view path);

}
