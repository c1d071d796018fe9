// Suite: saving the edited test: exactly the changed files written, every other file byte for
// byte (a teacher's own files too), the folders' own names kept, refused with nothing changed
// while the set would have an error or another writer holds it, and nothing left beside.
#include "editor/SaveSet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/FolderLock.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/Strace.h"
#include "testing/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>

#include "testing/SmallDisk.h"
#endif

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Slurp;
using testing::TempDir;

// Every entry below the folder (hidden ones too) and a file's bytes ("" for a folder).
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        tree[name] = entry.is_regular_file() ? Slurp(entry.path()) : "";
    }
    return tree;
}

// Whether the folder holds any of a set's folders.
bool HoldsSetHere(const fs::path& folder) {
    for (const char* name : {"Question", "Pic", "Answer"})
        if (fs::exists(folder / name)) return true;
    return false;
}

class SaveSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::CopySample(dir_);
        dir_.Write("Pic/photo.jpg", "a teacher's photo");
        dir_.Write("notes.txt", "beside the set");
    }
    TempDir dir_;
};

// «Сохранить в другую папку…»: the whole set as edited goes into a folder of its own, every file
// of its folders copied byte for byte but the changed one; the set it came from is untouched. An
// unchanged set is copied too; a folder held by another writer gets nothing.
TEST_F(SaveSetTest, SavedAsIntoAnotherFolderIsTheWholeSetWithTheChange) {
    const auto before = Tree(dir_.Path());
    EditedSet set = EditedSet::Open();
    set.SetTicks(3, TOptionTicks{true});
    dir_.MakeDir("copy/inner");
    const fs::path copy = dir_.Path() / "copy" / "inner";
    {
        const SetFolder busy = SetFolder::Take(copy);
        const SetFolder to = SetFolder::Take(copy);
        ASSERT_EQ(to.Access(), FolderAccess::Busy);
        EXPECT_EQ(SaveSetAs(dir_.Path(), set, to).Outcome, SaveOutcome::ReadOnly);
        EXPECT_FALSE(HoldsSetHere(copy));
    }
    const SetFolder to = SetFolder::Take(copy);
    ASSERT_EQ(to.Access(), FolderAccess::Writable);
    const SaveResult saved = SaveSetAs(dir_.Path(), set, to);
    ASSERT_EQ(saved.Outcome, SaveOutcome::Saved) << saved.Error.message();
    auto after = Tree(dir_.Path());
    auto copied = Tree(copy);
    EXPECT_EQ(copied.at("Answer/Answer 3.txt"), "\xC0\r\n");
    EXPECT_EQ(copied.at("Pic/photo.jpg"), "a teacher's photo") << "the folders' other files too";
    for (auto& [name, bytes] : before) {
        if (name.rfind("copy", 0) == 0 || name == "notes.txt") continue;
        EXPECT_EQ(after.at(name), bytes) << name << ": the set it came from is untouched";
        if (name != "Answer/Answer 3.txt") {
            EXPECT_EQ(copied.at(name), bytes) << name;
        }
    }
    EXPECT_EQ(copied.count("notes.txt"), 0u) << "only the set's folders";

    const fs::path second = dir_.Path() / "second";
    fs::create_directory(second);
    EXPECT_EQ(SaveSetAs(dir_.Path(), EditedSet::Open(), SetFolder::Take(second)).Outcome,
              SaveOutcome::Saved);
    EXPECT_EQ(Slurp(second / "Answer/Answer 3.txt"), Slurp(dir_.Path() / "Answer/Answer 3.txt"));
}

// The copy check reads while the teacher types: each change written into it, an edit taken back
// gives the set's own file again, the copy is not made anew for each change, and the teacher's
// files are never written, though the copy's files are links to them where the system allows.
TEST_F(SaveSetTest, TheEditedCopyFollowsEachChangeAndNeverWritesTheSet) {
    const auto before = Tree(dir_.Path());
    EditedSet set = EditedSet::Open();
    EditedCopy copy;
    std::error_code ec;
    set.SetText(3, "Первый вариант");
    const std::optional<fs::path> folder = copy.Update(dir_.Path(), set, ec);
    ASSERT_TRUE(folder.has_value()) << ec.message();
    EXPECT_EQ(Slurp(*folder / "Question/Question 3.txt"), Utf8ToCp1251("Первый вариант\r\n"));
    EXPECT_EQ(Slurp(*folder / "Pic/Pic 5.bmp"), before.at("Pic/Pic 5.bmp"));
#ifndef _WIN32
    EXPECT_EQ(fs::hard_link_count(dir_.Path() / "Pic/Pic 5.bmp"), 2u) << "linked, not copied";
#endif
    const fs::path marker = *folder / "Pic/marker";
    std::ofstream(marker) << "";

    set.SetText(3, "Второй вариант");
    set.SetTicks(4, TOptionTicks{true});
    EXPECT_EQ(copy.Update(dir_.Path(), set, ec), folder);
    EXPECT_EQ(Slurp(*folder / "Question/Question 3.txt"), Utf8ToCp1251("Второй вариант\r\n"));
    EXPECT_EQ(Slurp(*folder / "Answer/Answer 4.txt"), "\xC0\r\n");
    EXPECT_TRUE(fs::exists(marker)) << "brought up to date, not made anew";

    set.SetText(3, EditedSet::Open().Question(3).Text);  // taken back
    EXPECT_EQ(copy.Update(dir_.Path(), set, ec), folder);
    EXPECT_EQ(Slurp(*folder / "Question/Question 3.txt"), before.at("Question/Question 3.txt"));
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : Tree(dir_.Path()))
        if (before.count(name) == 0 || before.at(name) != bytes) changed.push_back(name);
    EXPECT_THAT(changed, IsEmpty()) << "the teacher's files are as they were";

    copy.Reset();
    EXPECT_FALSE(fs::exists(*folder)) << "the scratch folder goes";
}

TEST_F(SaveSetTest, WritesTheChangesAndKeepsEverythingElseByteForByte) {
    const auto before = Tree(dir_.Path());
    EditedSet set = EditedSet::Open();
    set.SetText(2, "Новый текст\nА) Да");
    set.SetTicks(2, TOptionTicks{true});
    const SaveResult saved = SaveSet(SetFolder::Take(dir_.Path()), set);
    ASSERT_EQ(saved.Outcome, SaveOutcome::Saved) << saved.Error.message();

    auto after = Tree(dir_.Path());
    EXPECT_EQ(after["Question/Question 2.txt"], Utf8ToCp1251("Новый текст\r\nА) Да\r\n"));
    EXPECT_EQ(after["Answer/Answer 2.txt"], "\xC0\r\n");
    for (const auto& [name, bytes] : before) {
        if (name != "Question/Question 2.txt" && name != "Answer/Answer 2.txt") {
            EXPECT_EQ(after[name], bytes) << name;
        }
    }
    EXPECT_EQ(after.size(), before.size()) << "nothing new beside, nothing hidden left";
    const EditedSet again = EditedSet::Open();
    EXPECT_EQ(again.Question(2).Text, "Новый текст\nА) Да");
    EXPECT_FALSE(again.Changed());
}

TEST_F(SaveSetTest, WritesIntoTheFilesAsTheyAreNamedOnDisk) {
    // Made anew under these names: a rename changing only case is no rename under Wine.
    fs::remove_all(dir_.Path() / "Answer");
    for (int n = 1; n <= QuestionCount; ++n) {
        const std::string name = "Answer " + std::to_string(n) + ".txt";
        dir_.Write("answer/" + (n == 4 ? "ANSWER 4.TXT" : name),
                   Slurp(testing::kSample / "Answer" / name));
    }
    EditedSet set = EditedSet::Open();
    set.SetTicks(4, TOptionTicks{false, true});
    ASSERT_EQ(SaveSet(SetFolder::Take(dir_.Path()), set).Outcome, SaveOutcome::Saved);
    // Names as listed (Windows would find "Answer" in "answer" as well).
    auto tree = Tree(dir_.Path());
    EXPECT_EQ(tree.count("Answer"), 0u) << "no second folder of the same name";
    EXPECT_EQ(tree.count("answer/Answer 4.txt"), 0u) << "no second file";
    EXPECT_EQ(tree["answer/ANSWER 4.TXT"], "\xC1\r\n");
    EXPECT_EQ(tree.size(), 15u * 3 + 3 + 2);
}

#ifndef _WIN32
TEST_F(SaveSetTest, WritesTheFileThePupilsProgramReadsWhenFoldersDifferOnlyInCase) {
    // A copy from a stick beside the real folder: the program reads "Answer", the exact name.
    fs::copy(dir_.Path() / "Answer", dir_.Path() / "ANSWER");
    const std::string kept = Slurp(dir_.Path() / "ANSWER/Answer 4.txt");
    EditedSet set = EditedSet::Open();
    set.SetTicks(4, TOptionTicks{false, true});
    ASSERT_EQ(SaveSet(SetFolder::Take(dir_.Path()), set).Outcome, SaveOutcome::Saved);
    EXPECT_EQ(Slurp(dir_.Path() / "Answer/Answer 4.txt"), "\xC1\r\n");
    EXPECT_EQ(Slurp(dir_.Path() / "ANSWER/Answer 4.txt"), kept);
}
#endif

TEST_F(SaveSetTest, MakesAFolderTheSetLacks) {
    fs::remove_all(dir_.Path() / "Answer");
    EditedSet set = EditedSet::Open();
    for (int n = 1; n <= QuestionCount; ++n) set.SetTicks(n, TOptionTicks{true});
    ASSERT_EQ(SaveSet(SetFolder::Take(dir_.Path()), set).Outcome, SaveOutcome::Saved);
    EXPECT_EQ(Slurp(dir_.Path() / "Answer/Answer 15.txt"), "\xC0\r\n");
}

TEST_F(SaveSetTest, IsRefusedWhileTheSetWouldHaveAnErrorChangingNothing) {
    fs::remove(dir_.Path() / "Pic/Pic 4.bmp");
    const auto before = Tree(dir_.Path());
    EditedSet set = EditedSet::Open();
    set.SetText(1, "Другой текст");
    const SaveResult saved = SaveSet(SetFolder::Take(dir_.Path()), set);
    EXPECT_EQ(saved.Outcome, SaveOutcome::Refused);
    ASSERT_EQ(saved.Errors.size(), 1u);
    EXPECT_EQ(saved.Errors[0].File, "Pic/Pic 4.bmp");
    EXPECT_EQ(saved.Errors[0].What, check::Kind::FileMissing);
    EXPECT_EQ(Tree(dir_.Path()), before);
}

// The last question's text: a character anywhere in the set stops the whole save.
TEST_F(SaveSetTest, IsRefusedWhileATextHoldsACharacterWithoutAByteChangingNothing) {
    const auto before = Tree(dir_.Path());
    EditedSet set = EditedSet::Open();
    set.SetText(1, "Столица Франции");
    set.SetTicks(2, TOptionTicks{true});
    set.SetText(QuestionCount, "Столица Китая: 北京");
    EXPECT_EQ(SaveSet(SetFolder::Take(dir_.Path()), set).Outcome, SaveOutcome::Unwritable);
    EXPECT_EQ(Tree(dir_.Path()), before);
    set.SetText(QuestionCount, "Столица Китая: Пекин");
    EXPECT_EQ(SaveSet(SetFolder::Take(dir_.Path()), set).Outcome, SaveOutcome::Saved);
}

TEST_F(SaveSetTest, AFolderAnotherWriterHoldsIsTakenReadOnlyAndNeverWritten) {
    const auto before = Tree(dir_.Path());
    EditedSet set = EditedSet::Open();
    set.SetText(1, "Другой текст");
    bool busy = false;
    {
        const auto build = FolderLock::TryHold(dir_.Path(), busy);
        ASSERT_TRUE(build.has_value());
        const SetFolder folder = SetFolder::Take(dir_.Path());
        EXPECT_EQ(folder.Access(), FolderAccess::Busy);
        EXPECT_EQ(SaveSet(folder, set).Outcome, SaveOutcome::ReadOnly);
    }
    EXPECT_EQ(Tree(dir_.Path()), before);  // (on Windows the lock is a file in the folder)
    const SetFolder folder = SetFolder::Take(dir_.Path());
    EXPECT_EQ(folder.Access(), FolderAccess::Writable) << "once the other lets go";
    EXPECT_EQ(SaveSet(folder, set).Outcome, SaveOutcome::Saved);
}

TEST_F(SaveSetTest, AnOpenSetIsHeldAgainstEveryOtherWriter) {
    const SetFolder editor = SetFolder::Take(dir_.Path());
    ASSERT_EQ(editor.Access(), FolderAccess::Writable);
    EXPECT_EQ(SetFolder::Take(dir_.Path()).Access(), FolderAccess::Busy) << "a second editor";
    bool busy = false;
    EXPECT_FALSE(FolderLock::TryHold(dir_.Path(), busy).has_value());
    EXPECT_TRUE(busy) << "a build or --fix-encoding is told the set is busy";
    EditedSet set = EditedSet::Open();
    set.SetText(1, "Другой текст");
    EXPECT_EQ(SaveSet(editor, set).Outcome, SaveOutcome::Saved) << "the holder itself saves";
}

TEST(SetFolder, AFolderThatIsNotThereIsReadOnly) {
    TempDir dir;
    EXPECT_EQ(SetFolder::Take(dir.Path() / "missing").Access(), FolderAccess::ReadOnly);
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
}

#ifndef _WIN32
// Taking a set on a local disk writes nothing in its folder, not even for a moment: its time of
// change (what a file manager and a backup go by) stays as it was.
TEST(SetFolder, TakingASetOnALocalDiskLeavesItsFolderUnchanged) {
    TempDir dir;
    testing::CopySample(dir);
    const auto old = fs::last_write_time(dir.Path()) - std::chrono::hours(24);
    fs::last_write_time(dir.Path(), old);
    const SetFolder folder = SetFolder::Take(dir.Path());
    EXPECT_EQ(folder.Access(), FolderAccess::Writable);
    EXPECT_EQ(fs::last_write_time(dir.Path()), old);
}

// A set on a stick mounted read-only opens read-only, and a save writes nothing there.
TEST(SetFolder, ASetOnAReadOnlyDiskIsTakenReadOnly) {
    if (::geteuid() != 0) GTEST_SKIP() << "the read-only mount needs root";
    TempDir dir;
    testing::SmallDisk stick(dir.Path() / "stick", "1m");
    ASSERT_TRUE(stick.Mounted());
    const fs::path set = dir.Path() / "stick";
    fs::create_directories(set / "Question");
    std::ofstream(set / "Question" / "Question 1.txt") << "text";
    ASSERT_TRUE(stick.MakeReadOnly());
    const SetFolder folder = SetFolder::Take(set);
    EXPECT_EQ(folder.Access(), FolderAccess::ReadOnly);
    EXPECT_EQ(testing::Slurp(set / "Question/Question 1.txt"), "text");
    EXPECT_EQ(std::distance(fs::directory_iterator(set), fs::directory_iterator()), 1);
}

TEST(Unprivileged, AFolderThatCannotBeWrittenIsTakenReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes whatever the permission bits";
    TempDir dir;
    dir.Write("Question/Question 1.txt", "text");
    fs::permissions(dir.Path(), static_cast<fs::perms>(0555));
    const SetFolder folder = SetFolder::Take(dir.Path());
    EXPECT_EQ(folder.Access(), FolderAccess::ReadOnly);
    // Held by no one meanwhile: a teacher or the IT person who may write here is not told busy.
    bool busy = false;
    EXPECT_TRUE(FolderLock::TryHold(dir.Path(), busy)) << "busy: " << busy;
    EditedSet set = EditedSet::Open();
    set.SetText(1, "Другой текст");
    EXPECT_EQ(SaveSet(folder, set).Outcome, SaveOutcome::ReadOnly);
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(testing::Slurp(dir.Path() / "Question/Question 1.txt"), "text");
}
#endif

TEST_F(SaveSetTest, WithNothingChangedTouchesNothing) {
    const auto before = Tree(dir_.Path());
    const auto stamp = fs::last_write_time(dir_.Path() / "Question");
    EXPECT_EQ(SaveSet(SetFolder::Take(dir_.Path()), EditedSet::Open()).Outcome,
              SaveOutcome::Unchanged);
    EXPECT_EQ(Tree(dir_.Path()), before);
    EXPECT_EQ(fs::last_write_time(dir_.Path() / "Question"), stamp);
}

// A temporary folder of the test's own for the scratch folders made meanwhile (other tests may
// make theirs in the shared one at the same time).
class OwnTemporaryFolder {
  public:
    explicit OwnTemporaryFolder(const fs::path& folder) : folder_(folder) {
        fs::create_directories(folder_);
        if (const char* was = std::getenv(kVariable)) before_ = was;
        Set(folder_.string());
    }
    ~OwnTemporaryFolder() {
        Set(before_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }

  private:
#ifdef _WIN32
    static constexpr const char* kVariable = "TMP";
    static void Set(const std::string& value) {
        _putenv_s(kVariable, value.c_str());
    }
#else
    static constexpr const char* kVariable = "TMPDIR";
    static void Set(const std::string& value) {
        if (value.empty()) {
            ::unsetenv(kVariable);
        } else {
            ::setenv(kVariable, value.c_str(), 1);
        }
    }
#endif
    fs::path folder_;
    std::string before_;
};

TEST_F(SaveSetTest, CheckEditedFindsWhatTheSetWouldHaveAndOnlyReadsIt) {
    const auto before = Tree(dir_.Path());
    const OwnTemporaryFolder temporary(dir_.Path().parent_path() /
                                       (dir_.Path().filename().string() + "-temporary"));
    EditedSet set = EditedSet::Open();
    std::error_code ec;
    const auto errorsOf = [&](const std::vector<check::Finding>& findings) {
        std::vector<std::string> errors;
        for (const check::Finding& finding : findings)
            if (finding.Level == check::Severity::Error) errors.push_back(finding.File);
        return errors;
    };
    const auto sample = CheckEdited(dir_.Path(), set, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(sample.size(), 45u) << "each file of the sample found";
    EXPECT_THAT(errorsOf(sample), IsEmpty());

    std::string tall;
    for (int line = 0; line < 40; ++line) tall += "Строка " + std::to_string(line) + "\n";
    set.SetText(3, tall);
    set.SetTicks(7, TOptionTicks{});
    const auto edited = CheckEdited(dir_.Path(), set, ec);
    ASSERT_FALSE(ec) << ec.message();
    const auto has = [&](const std::string& file, check::Kind what) {
        return std::any_of(edited.begin(), edited.end(), [&](const check::Finding& finding) {
            return finding.File == file && finding.What == what;
        });
    };
    EXPECT_TRUE(has("Question/Question 3.txt", check::Kind::TextTallerThanBox));
    EXPECT_TRUE(has("Answer/Answer 7.txt", check::Kind::KeyNamesNoOption));
    EXPECT_EQ(Tree(dir_.Path()), before) << "the set itself only read";
    EXPECT_THAT(temporary.Entries(), IsEmpty()) << "no scratch folder left";
}

// Opening reads the set once, for the editor and for its check: it gives what reading the set
// and checking it apart give, for files check has much to say about too.
TEST_F(SaveSetTest, OpenCheckedGivesWhatOpeningAndCheckingApartGive) {
    dir_.Write("Question/Question 2.txt", "\xD0\x9A\xD0\xB0\r\n");  // UTF-8
    fs::remove(dir_.Path() / "Question/Question 4.txt");
    fs::create_directory(dir_.Path() / "Question/Question 4.txt");
    dir_.Write("Answer/Answer 5.txt", "A\r\n\xC0\r\n\xC0\r\n");
    dir_.Write("Answer/Answer 6.txt", "\xC0\r\n\x1A\xC2\r\n");
    dir_.Write("Answer/Answer 7.txt", "\xC0" + std::string(4096, '\n'));
    fs::remove(dir_.Path() / "Answer/Answer 8.txt");
    std::vector<check::Finding> findings;
    std::error_code ec;
    const EditedSet opened = OpenChecked(dir_.Path(), findings, ec);
    ASSERT_FALSE(ec) << ec.message();
    const EditedSet apart = EditedSet::Open();
    EXPECT_EQ(findings, CheckEdited(dir_.Path(), apart, ec));
    EXPECT_GT(findings.size(), 45u);
    for (int n = 1; n <= QuestionCount; ++n) {
        EXPECT_EQ(opened.Question(n).Text, apart.Question(n).Text) << n;
        EXPECT_EQ(opened.Question(n).Ticks, apart.Question(n).Ticks) << n;
        EXPECT_EQ(opened.Question(n).KeyShownByTicks, apart.Question(n).KeyShownByTicks) << n;
    }
    EXPECT_EQ(opened.Question(2).Text, Cp1251ToUtf8("\xD0\x9A\xD0\xB0"));
    EXPECT_EQ(opened.Question(4).Text, "");
    EXPECT_FALSE(opened.Question(5).KeyShownByTicks);
    EXPECT_FALSE(opened.Question(6).KeyShownByTicks);
    EXPECT_FALSE(opened.Question(7).KeyShownByTicks);
    EXPECT_TRUE(opened.Question(8).KeyShownByTicks);
    EXPECT_EQ(opened.Question(8).Ticks, TOptionTicks{});
    EXPECT_FALSE(opened.Changed());

    // A folder that cannot be entered: said, and nothing read.
    const EditedSet none = OpenChecked(dir_.Path() / "gone", findings, ec);
    EXPECT_TRUE(ec);
    EXPECT_THAT(findings, IsEmpty());
    EXPECT_EQ(none.Question(1).Text, "");
}

// A folder's time of last change set back by age (std::filesystem cannot on Windows).
void Age(const fs::path& folder, std::chrono::seconds age) {
#ifdef _WIN32
    const HANDLE handle =
        ::CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= static_cast<ULONGLONG>(age.count()) * 10000000;  // 100 ns units
    const FILETIME then{time.LowPart, time.HighPart};
    EXPECT_TRUE(::SetFileTime(handle, nullptr, nullptr, &then));
    ::CloseHandle(handle);
#else
    fs::last_write_time(folder, fs::file_time_type::clock::now() - age);
#endif
}

// Scratch folders left by editors that ended without removing theirs go when another is made;
// a running editor's (locked) stays, and so do one made a moment ago, one holding anything but
// the copy, and anything else.
TEST_F(SaveSetTest, AbandonedScratchFoldersGoWhenAnotherIsMade) {
    const OwnTemporaryFolder temporary(dir_.Path().parent_path() /
                                       (dir_.Path().filename().string() + "-temporary"));
    const fs::path temp = fs::temp_directory_path();
    // Older than a minute by half a minute, or just made.
    const auto made = [&](const std::string& name, bool old) {
        const fs::path folder = temp / name;
        fs::create_directories(folder / "set" / "Pic");
        std::ofstream(folder / "set" / "Pic" / "Pic 1.bmp") << "linked";
        if (old) Age(folder, std::chrono::seconds(90));
        return folder;
    };
    const fs::path abandoned = made("geotest-editor-check-1", true);
    const fs::path running = made("geotest-editor-check-2", true);
    const fs::path justMade = made("geotest-editor-check-3", false);
    const fs::path other = made("geotest-other-4", true);
    const fs::path notACopy = made("geotest-editor-check-5", true);  // something else beside "set"
    std::ofstream(notACopy / "notes.txt") << "not a scratch folder";
    Age(notACopy, std::chrono::seconds(90));
#ifndef _WIN32
    // A link by that name to a folder that looks like one: neither goes.
    const fs::path linked = made("linked-folder", true);
    const fs::path link = temp / "geotest-editor-check-6";
    fs::create_directory_symlink(linked, link);
#endif
    bool busy = false;
    const std::optional<FolderLock> held = FolderLock::TryHold(running, busy);
    ASSERT_TRUE(held.has_value());

    EditedSet set = EditedSet::Open();
    set.SetText(3, "Изменён");
    EditedCopy copy;
    std::error_code ec;
    const std::optional<fs::path> folder = copy.Update(dir_.Path(), set, ec);
    ASSERT_TRUE(folder.has_value()) << ec.message();
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(running / "set" / "Pic" / "Pic 1.bmp"));
    EXPECT_TRUE(fs::exists(justMade / "set" / "Pic" / "Pic 1.bmp"));
    EXPECT_TRUE(fs::exists(other / "set" / "Pic" / "Pic 1.bmp"));
    EXPECT_TRUE(fs::exists(notACopy / "notes.txt"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(linked / "set" / "Pic" / "Pic 1.bmp"));
#endif
    EXPECT_FALSE(FolderLock::TryHold(folder->parent_path(), busy).has_value())
        << "this copy's own folder is held while it is used";
    EXPECT_TRUE(busy);
}

#ifndef _WIN32
// The real thing: a save killed by the kernel at a chosen system call (strace's fault injection:
// while the changed set is copied and flushed, at each of the swap's moves, while the old one is
// removed), then the folder opened again as the editor opens it: the old set or the new one,
// whole, and nothing beside.
struct KillPoint {
    const char* call;
    int when;
};

// The program that saves (SaveProbe.cpp), built beside this one.
std::string SaveProbe() {
    return HostPathOf(FsPath(ProgramFile()).parent_path() / "editor_save_probe");
}

class KilledSave : public SaveSetTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(KilledSave, LeavesTheOldSetOrTheNewWhole) {
    if (!testing::HasStrace()) GTEST_SKIP() << "strace is not installed";
    const auto before = Tree(dir_.Path());
    auto saved = before;
    saved["Question/Question 3.txt"] = Utf8ToCp1251("Новый текст третьего вопроса\r\n");
    saved["Answer/Answer 3.txt"] = "\xCA\r\n";
    const int killed =
        testing::RunFaultedAt(dir_.Path(), GetParam().call, GetParam().when, "signal=SIGKILL",
                              "'" + SaveProbe() + "' . >/dev/null 2>&1");
    ASSERT_TRUE(WIFEXITED(killed) && WEXITSTATUS(killed) == 128 + 9) << "not killed: " << killed;

    // Taken again, as the editor opening the folder next takes it.
    ASSERT_EQ(SetFolder::Take(dir_.Path()).Access(), FolderAccess::Writable);
    const auto after = Tree(dir_.Path());
    EXPECT_TRUE(after == before || after == saved)
        << (after.size() == before.size() ? "a mix of the two" : "entries added or lost");
    const EditedSet opened = EditedSet::Open();
    EXPECT_FALSE(opened.Changed());
}

INSTANTIATE_TEST_SUITE_P(
    SaveSet, KilledSave,
    ::testing::Values(KillPoint{"fsync", 1}, KillPoint{"fsync", 27}, KillPoint{"fsync", 54},
                      KillPoint{"rename", 1}, KillPoint{"rename", 2}, KillPoint{"rename", 3},
                      KillPoint{"rename", 4}, KillPoint{"rename", 5}, KillPoint{"rename", 6},
                      KillPoint{"rename", 7}, KillPoint{"unlink", 1}, KillPoint{"unlink", 4},
                      KillPoint{"unlink", 7}, KillPoint{"unlinkat", 1}, KillPoint{"unlinkat", 48}),
    [](const auto& info) {
        return std::string(info.param.call) + "_" + std::to_string(info.param.when);
    });
#endif

}  // namespace
}  // namespace geotest::editor
