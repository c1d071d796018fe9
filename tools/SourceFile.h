#pragma once
// The one-file source of a whole test that `geotest-cli build` makes a data set from: UTF-8,
// written in any editor (LF, CR LF or CR line ends; a byte-order mark is skipped). Fifteen
// questions, each:
//
//   Вопрос 1
//   Рисунок: pictures/g7.png
//   Ответ: Б Ж И
//   1. Какие страны входят в «Большую семёрку» (G7)?
//   ...the rest of the text, up to the next "Вопрос N" line...
//
// The header is taken in any letter case, indented, with blanks or tabs before the number and a
// full stop or colon after it ("вопрос 5.", "\tВОПРОС\t5"). "Рисунок:" and "Ответ:" follow it,
// once each, in either order; the text is every line after them, blank lines at its start and
// end dropped. Lines starting with "#" are comments anywhere; one standing between two lines of a
// question's text is a warning, since it may be text meant to be shown. The answer's letters are
// А Б В Г Д Е Ж З И К, separated by blanks or commas.

#include <string>
#include <string_view>
#include <vector>

namespace geotest::cli {

struct SourceQuestion {
    int Line = 0;                      // of "Вопрос N"
    std::vector<std::string> Text;     // Windows-1251 lines
    std::vector<std::string> Letters;  // Windows-1251 option letters, in the order written
    std::string Picture;               // UTF-8, as written (relative to the source's folder)
    int PictureLine = 0;
};

struct SourceError {
    int Line = 0;          // 0: the file as a whole
    std::string What;      // UTF-8, Russian
    bool Warning = false;  // worth knowing, but the test is built
};

// Parses the source's bytes into exactly fifteen questions; every error and warning found, in
// line order.
std::vector<SourceError> ParseSource(std::string_view bytes, std::vector<SourceQuestion>& out);

}  // namespace geotest::cli
