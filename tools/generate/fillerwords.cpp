// The filler word list: words made to bring the dictionary to exactly 16,383
// words and its member to just under 64 KB, none of them a word of the structure.

#include "tools/generate/parts.h"

#include "tools/km3tool.h"

#include <algorithm>
#include <set>

namespace km3::Generator {

namespace {

// Letters of the filler words: ASCII letters and the accented and Greek letters
// of the PC character set. No digits (part numbers and literature numbers hold
// them), no marks the formats give a meaning to.
std::vector<char> FillerAlphabet() {
    std::vector<char> letters;
    for (char c = 'a'; c <= 'z'; ++c)
        letters.push_back(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.push_back(c);
    for (int c = 128; c <= 154; ++c)
        letters.push_back(static_cast<char>(c));
    for (int c = 160; c <= 165; ++c)
        letters.push_back(static_cast<char>(c));
    for (int c = 224; c <= 235; ++c)
        letters.push_back(static_cast<char>(c));
    return letters;
}

bool IsAscii(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return static_cast<uint8_t>(c) < 128; });
}

}   // namespace

// Words the structure already uses, and the bare forms of its words that end in
// "." or ",", whose coding a filler word of that form would change.
std::unordered_set<std::string> TakenWords(const std::vector<GeneratedFile>& files, const CodedCatalog& coded) {
    std::unordered_set<std::string> taken(coded.Words.begin(), coded.Words.end());
    for (const auto& file : files)
        for (const auto& record : file.Records) {
            size_t pos = 0;
            while ((pos = record.find_first_not_of(' ', pos)) != std::string::npos) {
                size_t end = std::min(record.find(' ', pos), record.size());
                std::string token = record.substr(pos, end - pos);
                taken.insert(token);
                if (token.back() == '.' || token.back() == ',')
                    taken.insert(token.substr(0, token.size() - 1));
                pos = end;
            }
        }
    return taken;
}

// count words whose stored entries (length byte and letters) take bytes in all.
Filler PlannedFiller(uint32_t seed, size_t count, size_t bytes, const std::unordered_set<std::string>& taken) {
    Rng rng = Stream(seed, RandomStream::FillerWords);
    std::vector<char> alphabet = FillerAlphabet();
    constexpr size_t Longest = 6;
    std::array<std::vector<std::string>, Longest + 1> free;   // lengths 1 and 2, all of them
    for (char a : alphabet)
        if (!taken.count(std::string(1, a)))
            free[1].emplace_back(1, a);
    for (char a : alphabet)
        for (char b : alphabet)
            if (std::string word{a, b}; !taken.count(word))
                free[2].push_back(word);
    auto capacity = [&](size_t length) {
        return length <= 2 ? free[length].size() : size_t{100000};
    };
    // The cheapest words first, then each one byte longer where the bytes allow.
    std::array<size_t, Longest + 1> planned{};
    size_t left = count;
    for (size_t length = 1; length <= Longest && left > 0; ++length) {
        planned[length] = std::min(left, capacity(length));
        left -= planned[length];
    }
    size_t used = 0;
    for (size_t length = 1; length <= Longest; ++length)
        used += planned[length] * (length + 1);
    if (left > 0 || used > bytes)
        ToolFail("generate: the structure leaves no room for a dictionary of " +
                 std::to_string(MaxWords) + " words within " + std::to_string(DictionaryTarget) +
                 " bytes");
    size_t extra = bytes - used;
    for (size_t length : {3, 2, 1, 4, 5}) {
        size_t moved = std::min({extra, planned[length], capacity(length + 1) - planned[length + 1]});
        planned[length] -= moved;
        planned[length + 1] += moved;
        extra -= moved;
    }
    Filler filler;
    filler.Random = Stream(seed, RandomStream::FillerChoice);
    for (size_t length = 1; length <= Longest; ++length) {
        if (length <= 2) {
            Shuffle(free[length], rng);
            free[length].resize(planned[length]);
        } else {
            std::set<std::string> made;
            while (made.size() < planned[length]) {
                std::string word;
                for (size_t k = 0; k < length; ++k)
                    word += alphabet[static_cast<size_t>(Below(rng, static_cast<int>(alphabet.size())))];
                if (!taken.count(word))
                    made.insert(word);
            }
            free[length].assign(made.begin(), made.end());
        }
        for (const auto& word : free[length]) {
            filler.Fresh.push_back(word);
            if (length <= 2 && IsAscii(word))
                filler.Repeats[length].push_back(word);
        }
    }
    Shuffle(filler.Fresh, rng);
    if (filler.Repeats[1].empty())
        ToolFail("generate: no one-letter filler word is left to repeat");
    return filler;
}

}   // namespace km3::Generator
