#pragma once
// What the archive verbs share: the warning line they write, the padding of their
// columns, and a file's bytes as the span the readers take. Nothing here fails.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Operations
// "km3tool: " and the text on a line of its own.
void Warn(std::ostream& err, std::string_view text);
bool EndsWith(std::string_view text, std::string_view tail);
// The text with blanks after it (Padded) or before it (PaddedLeft) up to width;
// a longer text stays whole.
std::string Padded(std::string text, size_t width);
std::string PaddedLeft(const std::string& text, size_t width);
std::span<const uint8_t> Bytes(const std::vector<uint8_t>& data);

}   // namespace km3
