#pragma once
// The data set's layout, in one place: its folders and files, how their names are matched and
// shown, and the sizes of the boxes that show them. The program reads it, check checks it, build
// writes it, and the tests make it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace geotest {

inline constexpr int QuestionCount = 15;
inline constexpr int OptionCount = 10;   // tick boxes А..К
inline constexpr int KeyLineCount = 10;  // the key's lines the program reads

// The folders as the program names them.
inline constexpr std::string_view QuestionFolder = "Question";
inline constexpr std::string_view PictureFolder = "Pic";
inline constexpr std::string_view AnswerFolder = "Answer";
inline constexpr std::array<std::string_view, 3> DataSetFolderNames = {QuestionFolder,
                                                                       PictureFolder, AnswerFolder};

// Whether a host folder name (UTF-8) is one of them, matched as the program finds them on disk:
// in any letter case.
bool IsDataSetFolder(std::string_view name);

// Paths relative to the working directory, "\" between folder and file ("formed" paths, in
// Windows-1251); n is 1..QuestionCount.
std::string QuestionTextPath(int n);  // "Question\Question n.txt"
std::string PicturePath(int n);       // "Pic\Pic n.bmp"; "Pic\Pic 1.Bmp" for question 1
std::string AnswerKeyPath(int n);     // "Answer\Answer n.txt"

// A formed path as a teacher reads it and as the tools write it: "/" for "\".
std::string ShownDataSetPath(std::string_view formed);

// The question screen's picture area: a picture is drawn from its top-left corner and clipped
// to this size.
inline constexpr int PictureAreaWidth = 320;
inline constexpr int PictureAreaHeight = 240;

// The most a question text's box holds, in bytes: a longer text fails to load.
inline constexpr std::uint64_t MemoCapacity = 4u << 20;
// About how many lines of text the question box shows at its design size.
inline constexpr int QuestionBoxVisibleLines = 14;

}  // namespace geotest
