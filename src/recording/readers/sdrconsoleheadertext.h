#pragma once
// The key=value header text of SDR Console recordings (WAV and RF64) and the
// rule by which a number is taken from it by its key:
//   p = 1-based byte position of the key in the text's UTF-8 form (0: absent;
//       case matters, an occurrence inside a longer word counts),
//   s = p + length of the key + step,
//   the value is the number that the (at most 15) characters from character
//   position s begin with, or 0.
// p counts bytes while s counts characters: characters of code 128 or more
// before the key move the value to the right, as the recordings expect.
#include <cstdint>
#include <string>
#include <vector>

class SdrConsoleHeaderText {
public:
    void append(uint32_t code);  // a character code 0..65535
    void removeAll(uint32_t code);
    size_t length() const { return codes_.size(); }

    // The number as written (fraction kept), 0 when there is none.
    double number(const std::string& key, int step) const;
    // The same number with its fraction dropped, for an unsigned field.
    uint64_t value(const std::string& key, int step) const;

private:
    std::vector<uint32_t> codes_;
    std::string utf8_;  // codes_ in UTF-8, where keys are found
};
