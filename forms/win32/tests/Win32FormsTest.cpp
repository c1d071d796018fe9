// Suite: the Win32 backend's own rules, on real windows: the task-bar entry, close requests,
// the session ending, the frame and the client area.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/QuestionBox.h"
#include "forms/win32/Native.h"

using namespace geotest::forms;

namespace {

class TPlainForm : public TForm {
  public:
    TPlainForm() {
        SetCaption("Plain");
        SetBounds(100, 100, 368, 284);
        SetBorderIcons({});
        SetColor(TColor::clBtnFace);
    }
    TButton* Button1 = new TButton(this, 8, 8, 75, 25, "One");
};

HWND Hwnd(const TForm* form) {
    return form->Native().hwnd;
}
HWND Owner() {
    return Application->Native().owner;
}

// What happens once the loop runs, and a deadline that ends it with 99.
std::function<void()> onStart;
void CALLBACK StartTimer(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (onStart) onStart();
}
void CALLBACK DeadlineTimer(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::PostQuitMessage(99);
}

int RunLoop(std::function<void()> start) {
    onStart = std::move(start);
    ::SetTimer(nullptr, 0, 10, StartTimer);
    const UINT_PTR deadline = ::SetTimer(nullptr, 0, 700, DeadlineTimer);
    const int code = Application->Run();
    ::KillTimer(nullptr, deadline);
    MSG stray;
    while (::PeekMessageW(&stray, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    onStart = nullptr;
    return code;
}

class Win32Forms : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->DestroyForms();
        Application->CreateForm(main_);
        Application->CreateForm(other_);
    }
    void TearDown() override { Application->DestroyForms(); }
    TPlainForm* main_ = nullptr;
    TPlainForm* other_ = nullptr;
};

// On Windows the task-bar entry stays when every window is hidden, so hiding the last shown
// window does not end the program: the entry's Close does.
struct CloseCase {
    const char* name;
    bool hideMain;
    const char* request;  // "main", "other" or "entry" (Close on the task-bar entry)
    int code;             // 0 when the loop ends, 99 when it goes on
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class CloseRequests : public Win32Forms, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequests, EndTheLoopOnlyThroughTheMainWindow) {
    const CloseCase& c = GetParam();
    const int code = RunLoop([&] {
        other_->Show();
        if (c.hideMain) main_->Hide();
        const std::string request = c.request;
        if (request == "entry") {
            ::PostMessageW(Owner(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            ::PostMessageW(Hwnd(request == "main" ? main_ : other_), WM_CLOSE, 0, 0);
        }
    });
    EXPECT_EQ(code, c.code);
    const std::string request = c.request;
    if (request == "other") {
        EXPECT_FALSE(other_->Visible());
    } else {
        EXPECT_FALSE(main_->Visible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Win32, CloseRequests,
    ::testing::Values(
        CloseCase{"main_window_ends_the_program", false, "main", 0},
        CloseCase{"other_window_hides_while_main_is_shown", false, "other", 99},
        CloseCase{"other_window_alone_only_hides", true, "other", 99},
        CloseCase{"task_bar_close_ends_the_program_while_main_is_shown", false, "entry", 0},
        CloseCase{"task_bar_close_ends_the_program_while_main_is_hidden", true, "entry", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32Forms, SessionEndingEndsTheLoopWithZero) {
    const int code = RunLoop([] { ::PostMessageW(Owner(), WM_ENDSESSION, TRUE, 0); });
    EXPECT_EQ(code, 0);
}

TEST_F(Win32Forms, SessionNotEndingAfterAllLeavesTheProgramRunning) {
    const int code = RunLoop([] { ::PostMessageW(Owner(), WM_ENDSESSION, FALSE, 0); });
    EXPECT_EQ(code, 99);
}

TEST_F(Win32Forms, TaskBarEntryMenuOffersRestoreMinimizeAndCloseOnly) {
    const HMENU menu = ::GetSystemMenu(Owner(), FALSE);
    ASSERT_NE(menu, nullptr);
    for (const UINT item : {SC_RESTORE, SC_MINIMIZE, SC_CLOSE}) {
        EXPECT_NE(::GetMenuState(menu, item, MF_BYCOMMAND), static_cast<UINT>(-1)) << item;
    }
    for (const UINT item : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) {
        EXPECT_EQ(::GetMenuState(menu, item, MF_BYCOMMAND), static_cast<UINT>(-1)) << item;
    }
}

TEST_F(Win32Forms, FrameHasATitleAndSizingBorderButNoButtons) {
    const LONG style = ::GetWindowLongW(Hwnd(main_), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(::GetWindow(Hwnd(main_), GW_OWNER), Owner());
}

TEST_F(Win32Forms, ClientAreaIsTheDesignClientSizeAtStandardResolution) {
    main_->Show();
    RECT client;
    ::GetClientRect(Hwnd(main_), &client);
    if (WindowDpi(Hwnd(main_)) != 96) GTEST_SKIP() << "display is not at 96 dpi";
    EXPECT_EQ(client.right, 368 - 2 * DesignFrameWidth);
    EXPECT_EQ(client.bottom, 284 - DesignCaptionHeight - DesignFrameWidth);
    main_->Hide();
}

}  // namespace

namespace {

// The accessibility names wait until a client first asks one of the windows (so a start-up that
// nobody reads aloud makes no COM objects); then they are the system's, read through the
// control's accessible object.
TEST_F(Win32Forms, AccessibleNamesAreGivenWhenAClientFirstAsks) {
    main_->Show();
    main_->Button1->SetAccessibleName("\xCF\xE5\xF0\xE2\xE0\xFF");  // «Первая»
    EXPECT_EQ(Application->Native().accessibility, nullptr);
    EXPECT_EQ(Application->Native().waitingProperties.size(), 1u);

    IAccessible* accessible = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(main_->Button1->Native().hwnd,
                                           static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&accessible)),
              S_OK);
    EXPECT_NE(Application->Native().accessibility, nullptr);
    EXPECT_TRUE(Application->Native().waitingProperties.empty());
    // Wine's property service takes the name but gives it to nobody (a stub in Wine 8): the
    // accessible object then names the button by its caption. Windows gives the name given.
    const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    ASSERT_EQ(accessible->get_accName(self, &name), S_OK);
    EXPECT_EQ(std::wstring(name != nullptr ? name : L""),
              wine ? L"One" : L"\u041F\u0435\u0440\u0432\u0430\u044F");
    ::SysFreeString(name);
    accessible->Release();

    // Once made, a new name is given at once.
    other_->Button1->SetAccessibleName("One");
    EXPECT_TRUE(Application->Native().waitingProperties.empty());
}

// The question box: its words whatever Windows' language, the first button focused, every
// window of the program disabled while it is up, each answer by its button, key or close. Found
// and answered from another thread, as the box's own loop runs.
struct QuestionCase {
    const char* name;
    const char* press;  // a button's control ID as text, "return" or "close"
    TAnswer answer;
};

void PrintTo(const QuestionCase& c, std::ostream* out) {
    *out << c.name;
}

class QuestionBox : public Win32Forms, public ::testing::WithParamInterface<QuestionCase> {};

std::wstring ItemText(HWND box, int id) {
    wchar_t text[64] = {};
    ::GetDlgItemTextW(box, id, text, 64);
    return text;
}

TEST_P(QuestionBox, SaysItsWordsAndGivesEachAnswer) {
    main_->Show();
    const std::wstring caption = L"\u0420\u0435\u0434";  // Ред
    std::vector<std::wstring> words;
    std::atomic<bool> focusedFirst{false}, mainDisabled{false};
    std::thread person([&] {
        HWND box = nullptr;
        for (int waited = 0; box == nullptr && waited < 10000; waited += 10) {
            ::Sleep(10);
            box = ::FindWindowW(L"#32770", caption.c_str());
        }
        if (box == nullptr) return;
        for (const int id : {IDYES, IDNO, IDCANCEL}) words.push_back(ItemText(box, id));
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &gui);
        focusedFirst = ::GetDlgCtrlID(gui.hwndFocus) == IDYES;
        mainDisabled = !::IsWindowEnabled(Hwnd(main_));
        const std::string press = GetParam().press;
        if (press == "return") {
            ::PostMessageW(gui.hwndFocus, WM_KEYDOWN, VK_RETURN, 0);
            ::PostMessageW(gui.hwndFocus, WM_KEYUP, VK_RETURN, 0xC0000001);
        } else if (press == "close") {
            ::PostMessageW(box, WM_CLOSE, 0, 0);
        } else {
            const int id = std::stoi(press);
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
        }
    });
    const TAnswer answer = AskYesNoCancel("\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC?", "\xD0\xE5\xE4");
    person.join();
    ASSERT_EQ(words.size(), 3u) << "no box came up";
    EXPECT_EQ(words[0], L"\u0414\u0430");                          // Да
    EXPECT_EQ(words[1], L"\u041D\u0435\u0442");                    // Нет
    EXPECT_EQ(words[2], L"\u041E\u0442\u043C\u0435\u043D\u0430");  // Отмена
    EXPECT_TRUE(focusedFirst);
    EXPECT_TRUE(mainDisabled) << "the program waits for the answer";
    EXPECT_TRUE(::IsWindowEnabled(Hwnd(main_))) << "and goes on after it";
    EXPECT_EQ(answer, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Win32Forms, QuestionBox,
    ::testing::Values(QuestionCase{"yes", "6", TAnswer::Yes}, QuestionCase{"no", "7", TAnswer::No},
                      QuestionCase{"cancel", "2", TAnswer::Cancel},
                      QuestionCase{"return_on_the_first", "return", TAnswer::Yes},
                      QuestionCase{"close", "close", TAnswer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
