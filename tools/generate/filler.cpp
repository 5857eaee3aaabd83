// Word codes counted as the encoder makes them, the filler that brings a record
// to a planned number of them, and the records planned with room for filler.

#include "tools/generate/parts.h"

#include "catalog/pagetext.h"
#include "tools/km3tool.h"

#include <algorithm>

namespace km3::Generator {

namespace {

int BlankCodes(size_t count) {
    int codes = 0;
    while (count > 0) {
        ++codes;
        count = count == 1 ? 0 : count >= 255 ? count - 255 : 0;
    }
    return codes;
}

int WordCodes(size_t length) {
    int codes = 1;
    for (; length > MaxWordLength; length -= MaxWordLength)
        ++codes;
    return codes;
}

std::string FillerWord(Filler& filler, size_t room) {
    if (filler.NextFresh < filler.Fresh.size() && filler.Fresh[filler.NextFresh].size() <= room)
        return filler.Fresh[filler.NextFresh++];
    size_t length = room >= 2 && !filler.Repeats[2].empty() ? static_cast<size_t>(1 + Below(filler.Random, 2)) : 1;
    const auto& pool = filler.Repeats[length];
    return pool[static_cast<size_t>(Below(filler.Random, static_cast<int>(pool.size())))];
}

// A word taken but not placed goes back, so that every fresh word is placed.
void GiveBack(Filler& filler, const std::string& word) {
    if (filler.NextFresh > 0 && filler.Fresh[filler.NextFresh - 1] == word)
        --filler.NextFresh;
}

}   // namespace

// Where the encoder may save a code on a word that ends in "." or ",", this
// counts the larger number, so a planned size is never passed.
int CodesOf(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return 0;
    int codes = BlankCodes(pos);
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos)
            end = text.size();
        size_t next = text.find_first_not_of(' ', end);
        if (next == std::string_view::npos)
            next = text.size();
        std::string_view token = text.substr(pos, end - pos);
        size_t gap = next - end;
        char last = token.back();
        int plain = WordCodes(token.size()) + (gap > 0 ? BlankCodes(gap - 1) : 0);
        if (last == '.' || last == ',') {
            int toEnding = WordCodes(token.size() - 1) + BlankCodes(gap);
            codes += (gap != 1 || token.size() == 1) ? toEnding : std::max(toEnding, plain);
        } else {
            codes += plain;
        }
        pos = next;
    }
    return codes;
}

// Exactly codes word codes within width characters: filler words, then dots. With
// x words of lengths L and a leader of dots the text is sum(L) + codes characters
// long, so words are taken while their letters fit in what the codes leave over.
std::string FillerText(Filler& filler, int codes, int width) {
    codes = std::min(codes, width);
    if (codes <= 0)
        return std::string();
    std::vector<std::string> words;
    int letters = 0;
    while (static_cast<int>(words.size()) < codes) {
        bool wordsOnly = static_cast<int>(words.size()) + 1 == codes;
        int room = width - codes - letters + (wordsOnly ? 1 : 0);
        if (room < 1)
            break;
        words.push_back(FillerWord(filler, static_cast<size_t>(room)));
        letters += static_cast<int>(words.back().size());
    }
    int rest = codes - static_cast<int>(words.size());
    // A leader of d dots takes 2d - 1 codes: an even rest gives one word back.
    if (rest > 0 && rest % 2 == 0) {
        if (!words.empty()) {
            GiveBack(filler, words.back());
            words.pop_back();
            ++rest;
        } else {
            --rest;
        }
    }
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    for (int dot = 0; dot < (rest + 1) / 2; ++dot)
        text += text.empty() ? "." : " .";
    return text;
}

// Fills the records so that the stored file takes about targetSize bytes.
std::vector<std::string> FillRecords(const std::vector<RecordPlan>& plan, Filler& filler, size_t targetSize) {
    long budget = static_cast<long>(targetSize - 2) / 2 - static_cast<long>(plan.size());
    int fills = 0;
    for (const auto& record : plan) {
        budget -= CodesOf(record.Text);
        fills += record.FillWidth > 0 ? 1 : 0;
    }
    std::vector<std::string> records;
    for (const auto& record : plan) {
        if (record.FillWidth == 0) {
            records.push_back(record.Text);
            continue;
        }
        int room = record.FillWidth - (record.Text.empty() ? 0 : VisibleLength(record.Text) + 1);
        int codes = static_cast<int>(std::clamp<long>(budget / fills, 0, std::max(room, 0)));
        std::string filled = FillerText(filler, codes, room);
        std::string text = record.Text.empty() ? filled
                           : filled.empty()   ? record.Text
                                              : record.Text + " " + filled;
        // What the record takes now, the join included, against what was counted.
        budget -= CodesOf(text) - CodesOf(record.Text);
        --fills;
        records.push_back(text);
    }
    return records;
}

}   // namespace km3::Generator
