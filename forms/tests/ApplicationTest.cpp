// Suite: the application's icon reaches every form, made before it was set or after.
#include <gtest/gtest.h>

#include "desktop/geotest.xpm"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/testing/Driver.h"

namespace geotest::forms {
namespace {

class TPlainForm : public TForm {
  public:
    TPlainForm() { SetBounds(10, 10, 200, 100); }
};

TEST(Application, FormsMadeBeforeAndAfterTheIconCarryIt) {
    ASSERT_NE(Application, nullptr);
    TPlainForm* before = nullptr;
    Application->CreateForm(before);
    Application->SetIcon(geotest_xpm);
    TPlainForm* after = nullptr;
    Application->CreateForm(after);
    EXPECT_TRUE(testing::HasIcon(*before));
    EXPECT_TRUE(testing::HasIcon(*after));
}

}  // namespace
}  // namespace geotest::forms
