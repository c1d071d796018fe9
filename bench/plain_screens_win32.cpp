// The second floor of start-up on Windows: geotest's three windows written directly on Win32,
// with the faces the program ends up with named outright: the start screen shown, the question
// screen with question 1's text and picture loaded and the results screen made, both hidden.
// Run in the data set's folder.
#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Serves the three top-level windows alike: destroying any of them ends the message loop.
LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    // A static control asks its parent for colours with this message, passing its own handle in
    // lParam. Only controls carrying the "purple" property are recoloured; the property's value
    // does not matter as long as it is not null.
    if (message == WM_CTLCOLORSTATIC && ::GetPropW(reinterpret_cast<HWND>(lParam), L"purple")) {
        ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0x80, 0x00, 0x80));
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        // The returned brush fills the label's background, here in the same colour as the window
        // class. It is a system brush, so nobody has to delete it.
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The negative height asks for the character height without internal leading, which matches a
// pixel size in Qt; a positive one would mean the whole cell and give smaller letters. Controls do
// not take ownership of a font, so it must outlive those using it.
HFONT Face(const wchar_t* face, int pixels) {
    return ::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, face);
}

// Needs the "Plain" class registered first. The size includes the frame and title bar: the start
// screen's 360 x 250 content is passed as 368 x 284, 8 wider and 34 higher. Without WS_VISIBLE the
// window stays hidden until ShowWindow.
HWND Window(const wchar_t* title, int x, int y, int w, int h) {
    return ::CreateWindowExW(0, L"Plain", title, WS_CAPTION | WS_BORDER, x, y, w, h, nullptr,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// The child is marked visible but appears only once its parent is shown. Without WM_SETFONT it
// would draw in the system font.
HWND Put(HWND parent, const wchar_t* kind, DWORD style, int x, int y, int w, int h, HFONT font,
         const wchar_t* text = L"", DWORD exStyle = 0) {
    const HWND hwnd = ::CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w,
                                        h, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

// A caption sized to its text.
HWND Caption(HWND parent, int x, int y, const wchar_t* text, HFONT font) {
    const HDC dc = ::GetDC(nullptr);
    // The text is measured in the font now selected, so the label's font goes in first; the old
    // one is put back before the DC is released.
    const HGDIOBJ old = ::SelectObject(dc, font);
    // DT_CALCRECT draws nothing and only extends this rectangle; as it starts at 0, 0, right and
    // bottom end up as the width and height. Both the measuring and the control turn off the &
    // prefix, so they agree on the text's width.
    RECT rect{0, 0, 0, 0};
    ::DrawTextW(dc, text, -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return Put(parent, L"STATIC", SS_LEFT | SS_NOPREFIX, x, y, rect.right, rect.bottom, font, text);
}

// With no horizontal scrolling style, long lines wrap at the edit's width.
HWND Memo(HWND parent, int x, int y, int w, int h, HFONT font, const std::wstring& text = L"") {
    return Put(parent, L"EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP, x, y, w,
               h, font, text.c_str(), WS_EX_CLIENTEDGE);
}

std::wstring Cp1251File(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // One UTF-16 unit per byte is enough, since code page 1251 has one byte to a character. The
    // resize then keeps the count really converted; a missing or empty file converts nothing and
    // gives an empty text.
    std::wstring text(bytes.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(1251, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                              static_cast<int>(text.size()))));
    return text;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Registered before the first call of Window, which creates its windows by this class name.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));  // the globe
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"Plain";
    ::RegisterClassW(&windowClass);
    // One font can serve many controls, so these two are made once and shared.
    const HFONT arial = Face(L"Arial", 11), sans = Face(L"MS Sans Serif", 11);

    const HWND start = Window(L"Тест по географии", 361, 144, 368, 284);
    Caption(start, 8, 8, L"Тест по географии", Face(L"Arial", 40));
    Caption(start, 88, 56, L"Мировое хозяйство", Face(L"MS Sans Serif", 20));
    Caption(start, 8, 88, L"Фамилия:", arial);
    Caption(start, 8, 128, L"Имя:", arial);
    Caption(start, 8, 168, L"Отчество:", arial);
    ::SetPropW(Caption(start, 144, 120, L"Желаем удачи!", Face(L"Z003", 36)), L"purple", start);
    // Made outside the loop because its handle is needed for the focus, which is set after the
    // window is shown.
    const HWND surname = Put(start, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, 8, 104, 121, 22, arial,
                             L"", WS_EX_CLIENTEDGE);
    for (int y : {144, 184})
        Put(start, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, 8, y, 121, 22, arial, L"",
            WS_EX_CLIENTEDGE);
    Put(start, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 8, 216, 121, 25, arial,
        L"Начать тестирование");
    Put(start, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 280, 216, 75, 25, arial, L"Выход");

    const HWND question = Window(L"Тест по географии", 175, 178, 832, 372);
    // An SS_BITMAP control takes the size of its bitmap, whatever width and height are given here.
    // The 0, 0 passed to LoadImageW likewise keeps the file's own size.
    const HWND picture = Put(question, L"STATIC", SS_BITMAP, 496, 8, 320, 240, sans);
    ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(::LoadImageW(nullptr, L"Pic\\Pic 1.Bmp", IMAGE_BITMAP,
                                                         0, 0, LR_LOADFROMFILE)));
    Memo(question, 8, 8, 481, 321, Face(L"MS Sans Serif", 19),
         Cp1251File("Question\\Question 1.txt"));
    Caption(question, 496, 264, L"Вопрос: 1 из 15", sans);
    Put(question, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 744, 272, 75, 25, sans, L"Ответить");
    Put(question, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 744, 304, 75, 25, sans, L"Выход");
    const wchar_t* letters[] = {L"А", L"Б", L"В", L"Г", L"Д", L"Е", L"Ж", L"З", L"И", L"К"};
    // Two rows, filled down each column: k = 7 is column 3, row 1, at x = 616, y = 312.
    for (int k = 0; k < 10; ++k)
        Put(question, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 496 + 40 * (k / 2),
            288 + 24 * (k % 2), 33, 17, sans, letters[k]);

    // Created with its controls but never shown, so only the cost of making it counts.
    const HWND results = Window(L"Результаты теста по географии", 373, 198, 385, 416);
    const HFONT heading = Face(L"MS Sans Serif", 19);
    Caption(results, 8, 0, L"Серьёзно  : - |", heading);
    Caption(results, 8, 224, L"С юмором  : - )", heading);
    Memo(results, 8, 32, 361, 185, Face(L"Times New Roman", 16));
    Memo(results, 8, 256, 361, 89, Face(L"Z003", 21));
    Put(results, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 296, 352, 75, 25, sans, L"Выход");

    ::ShowWindow(start, show);
    ::SetFocus(surname);  // ready for typing
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so the test is > 0: a plain truth test
    // would go on looping after an error. The null window handle takes messages for any window of
    // this thread.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
