#include "tools/archive/verbsupport.h"

namespace km3 {

void Warn(std::ostream& err, std::string_view text) {
    err << "km3tool: " << text << "\n";
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string PaddedLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::span<const uint8_t> Bytes(const std::vector<uint8_t>& data) {
    return {data.data(), data.size()};
}

}   // namespace km3
