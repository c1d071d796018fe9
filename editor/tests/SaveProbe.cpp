// A save as the editor makes it, for the tests that stop one at a system call: in the folder
// given, question 3's text and key changed, then saved. Prints the outcome's number.
#include <cstdio>
#include <string>

#include "editor/SaveSet.h"
#include "platform/HostPaths.h"

int main(int argc, char** argv) {
    using namespace geotest::editor;
    std::string why;
    if (argc != 2 || !geotest::EnterFolder(argv[1], why)) return 2;
    EditedSet set = EditedSet::Open();
    set.SetText(3, "Новый текст третьего вопроса");
    set.SetTicks(3, geotest::TOptionTicks{false, false, false, false, false, false, false, false,
                                          false, true});
    const SaveResult saved = SaveSet(SetFolder::Take("."), set);
    std::printf("%d\n", static_cast<int>(saved.Outcome));
    return saved.Outcome == SaveOutcome::Saved ? 0 : 1;
}
