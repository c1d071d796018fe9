// geotest-cli picture and text: one data file as the program would load it.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/Bitmap.h"
#include "platform/Cp1251.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/HostText.h"
#include "platform/QuestionText.h"
#include "tools/Arguments.h"
#include "tools/Cli.h"
#include "tools/WholeFile.h"

namespace geotest::cli {
namespace {

// A load that fails, as the error box would say it.
int Fail(const char* command, const Failure& failure) {
    std::cerr << "geotest-cli " << command << ": программа покажет «"
              << Cp1251ToUtf8(ErrorReportText(failure.what())) << "»\n";
    return 1;
}

}  // namespace

int PictureCommand(const Args& args) {
    if (args.size() > 2) return ExtraArgument("picture", args[2]);
    if (args.size() != 2) return UsageError("picture", "нужны FILE и OUT.ppm");
    // The output opened for writing would empty the picture before it is read: the same file
    // under any name (another spelling, a link to it) is refused before anything is written.
    std::error_code same;
    if (std::filesystem::equivalent(FsPath(args[0]), FsPath(args[1]), same)) {
        std::cerr << "geotest-cli picture: «" << args[1] << "» — это сама картинка «" << args[0]
                  << "»: она не будет перезаписана (назовите файл .ppm иначе)\n";
        return 2;
    }
    TBitmap bitmap;
    try {
        bitmap = LoadBitmapHostFile(args[0]);
    } catch (const Failure& failure) {
        return Fail("picture", failure);
    }
    std::string ppm =
        "P6\n" + std::to_string(bitmap.Width) + ' ' + std::to_string(bitmap.Height) + "\n255\n";
    ppm.reserve(ppm.size() + static_cast<std::size_t>(bitmap.Width) *
                                 static_cast<std::size_t>(bitmap.Height) * 3);
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const std::uint32_t p = bitmap.At(x, y);
            ppm += static_cast<char>((p >> 16) & 0xFF);
            ppm += static_cast<char>((p >> 8) & 0xFF);
            ppm += static_cast<char>(p & 0xFF);
        }
    }
    // The earlier OUT or the new one, whole: nothing half written is left on a failure.
    std::error_code ec;
    if (!ReplaceWholeFile(FsPath(args[1]), ppm, ec)) {
        std::cerr << "geotest-cli picture: не удалось записать «" << args[1]
                  << "»: " << FailureText(ec, FsPath(args[1])) << "\n";
        return 1;
    }
    return 0;
}

int TextCommand(const Args& args) {
    if (args.size() > 1) return ExtraArgument("text", args[1]);
    if (args.size() != 1) return UsageError("text", "нужен FILE");
    try {
        for (const std::string& line : LoadQuestionTextHost(args[0]))
            std::cout << Cp1251ToUtf8(line) << '\n';
    } catch (const Failure& failure) {
        return Fail("text", failure);
    }
    return 0;
}

}  // namespace geotest::cli
