// Compiled with no include path but the project's (screens/tests/CMakeLists.txt): a public header
// of the forms, and so of the screens, the editor and the tools, that reached a toolkit's headers
// by path fails to compile here, and one that reached them another way is named below.
#include "check/Check.h"
#include "editor/EditedSet.h"
#include "editor/SaveSet.h"
#include "editor/SourceText.h"
#include "editor/window/EditorForm.h"
#include "engine/Engine.h"
#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/CheckBox.h"
#include "forms/Control.h"
#include "forms/Edit.h"
#include "forms/ErrorBox.h"
#include "forms/FileDialog.h"
#include "forms/Form.h"
#include "forms/Graphics.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Memo.h"
#include "forms/QuestionBox.h"
#include "forms/testing/Driver.h"
#include "platform/PictureFiles.h"
#include "screens/Common.h"
#include "screens/Shell.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "tools/Cli.h"
#include "tools/Console.h"
#include "tools/SourceFile.h"
#include "tools/WholeFile.h"

#if defined(QT_VERSION) || defined(QT_CORE_LIB) || defined(QT_WIDGETS_LIB)
#error "a public header pulled in Qt"
#endif
#if defined(_WINDOWS_) || defined(_INC_WINDOWS)
#error "a public header pulled in windows.h, the Win32 backend's"
#endif
#if defined(__XCB_H__)
#error "a public header pulled in xcb, the Qt backend's X connection"
#endif
