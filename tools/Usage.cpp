// The usage text of geotest-cli, shown by --help and after a wrong argument.
#include "tools/Cli.h"

namespace geotest::cli {

// Hands back one constant text that lists the subcommands with their arguments, effects and exit
// statuses. Dispatch in tools/main.cpp streams it to standard output for --help, -h, help or an
// empty command line, and to standard error after an unknown command. Nothing is computed here:
// the options, file names and statuses are plain words, so a change to a subcommand's behaviour
// needs the matching change in this text. The pointer is to a string literal, valid for the whole
// run and not to be freed by the caller.
const char* Usage() {
    // The compiler joins these adjacent literals into one string, so each piece carries its own
    // \n, and a comma slipped between two would discard everything before it. The piece ending in
    // "or alone by:" runs on into the build --finish line, so the two must stay together.
    return "Usage:\n"
           "  geotest-cli run [--surname S] [--first-name F] [--patronymic P] [DIR]\n"
           "      Takes the test in DIR (default: the current folder) without windows.\n"
           "      Reads one line per question from standard input: the ticked options as the\n"
           "      letters А Б В Г Д Е Ж З И К in any order, spaces ignored, an empty line for\n"
           "      nothing ticked. Prints the results report after the fifteenth answer.\n"
           "      Exit status: 0 done, 1 a data file failed, 2 bad arguments or answers.\n"
           "  geotest-cli picture FILE OUT.ppm\n"
           "      Decodes FILE as the picture area would and writes the whole picture as PPM.\n"
           "  geotest-cli text FILE\n"
           "      Prints the lines the question box would show for FILE, in UTF-8.\n"
           "      Both exit with 1 and the error box's message when the file fails.\n"
           "  geotest-cli check [--fix-encoding] [DIR]\n"
           "      Checks the data set in DIR (default: the current folder) before a lesson: every\n"
           "      file found and readable, pictures decodable, texts and keys in Windows-1251,\n"
           "      every key naming options. Exit status 0 when the test can run, 1 otherwise.\n"
           "      --fix-encoding rewrites UTF-8 texts and keys as Windows-1251, keeping NAME.bak.\n"
           "  geotest-cli preview [DIR] OUT\n"
           "      Draws each question's screen of the data set in DIR (default: the current\n"
           "      folder) as the pupil will see it, off screen, into OUT/question-NN.png, and all\n"
           "      fifteen small into OUT/overview.png, then the set's errors as check finds them.\n"
           "      Exit status 1 when a question would show an error box (its number is marked\n"
           "      in the overview), check finds an error or a picture cannot be written, 2 for\n"
           "      bad arguments.\n"
           "  geotest-cli build [--force] SOURCE.txt OUT\n"
           "      Makes the data set OUT (Question, Pic, Answer in Windows-1251) from one UTF-8\n"
           "      source file and its pictures (PNG, JPEG, GIF, BMP; fitted into 320x240), then\n"
           "      checks it. Never replaces an existing OUT without --force. The format is in\n"
           "      the README. Exit status: that of the check; 1 for errors in the source.\n"
           "      One build at a time per OUT; a build that was interrupted (a power cut, a\n"
           "      closed window) is completed by the next one, or alone by:\n"
           "  geotest-cli build --finish OUT\n"
           "  geotest-cli --help\n";
}

}  // namespace geotest::cli
