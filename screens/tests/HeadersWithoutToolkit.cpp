// Compiled with no toolkit's include path: the forms' public headers, and so the screens' and the
// tools', must not reach Qt (or any other backend's) headers.
#include "check/Check.h"
#include "engine/Engine.h"
#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/CheckBox.h"
#include "forms/Control.h"
#include "forms/Edit.h"
#include "forms/ErrorBox.h"
#include "forms/Form.h"
#include "forms/Graphics.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/Memo.h"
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

#if defined(QT_VERSION) || defined(QT_CORE_LIB) || defined(QT_WIDGETS_LIB)
#error "a public header pulled in Qt"
#endif
