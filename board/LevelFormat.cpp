/*
 * Turns level text into pieces, numbers and vectors. Records and their fields are cut with
 * SplitString, and three neighbouring fields go through Str2Int and a scale to become a position
 * or an angle set. The pieces are views into the caller's text, so that text must outlive them.
 */
#include "board/LevelFormat.h"

#include <climits>

int Str2Int(std::string_view field) {
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') continue;
    const int digit = c - '0';
    // Tests before multiplying, since signed overflow is undefined. Once value is INT_MAX the test
    // holds for every later digit, so it stays there.
    if (value > (INT_MAX - digit) / 10) {
      value = INT_MAX;
      continue;
    }
    value = value * 10 + digit;
  }
  return value;
}

std::vector<std::string_view> SplitString(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(begin));
      return pieces;
    }
    pieces.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

namespace {

template <typename Fields>
glm::vec3 ThreeFields(const Fields& fields, std::size_t start, double scale) {
  double v[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i < 3; ++i) {
    // With start 2 and only four fields, z keeps its 0.
    if (start + i < fields.size()) v[i] = Str2Int(fields[start + i]) * scale;
  }
  // Scaling in double keeps "09600" at exactly 96.00 after the float conversion.
  return glm::vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

}  // namespace

glm::vec3 StringToPosition(const std::vector<std::string_view>& fields, std::size_t start) {
  return ThreeFields(fields, start, 0.01);
}
glm::vec3 StringToPosition(const std::vector<std::string>& fields, std::size_t start) {
  return ThreeFields(fields, start, 0.01);
}
glm::vec3 StringToRotate(const std::vector<std::string_view>& fields, std::size_t start) {
  return ThreeFields(fields, start, 0.1);
}
glm::vec3 StringToRotate(const std::vector<std::string>& fields, std::size_t start) {
  return ThreeFields(fields, start, 0.1);
}

int LevelTileCount(std::string_view level) {
  int stars = 0;
  for (char c : level) {
    // Counting separators gives the piece count minus one without building the list.
    if (c == '*') ++stars;
  }
  return stars;
}
