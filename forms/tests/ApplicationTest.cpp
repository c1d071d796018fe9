// Suite: the application's icon reaches every form, made before it was set or after; its
// questions reach a test's answerer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A test answers the program's questions as a person would at the box, and is asked the text.
TEST(Application, QuestionsGoToTheTestsAnswerer) {
    std::vector<std::string> asked;
    Application->SetAnswerer([&](const std::string& text) {
        asked.push_back(text);
        return asked.size() == 1 ? TAnswer::No : TAnswer::Cancel;
    });
    EXPECT_EQ(Application->Ask("first"), TAnswer::No);
    EXPECT_EQ(Application->Ask("second"), TAnswer::Cancel);
    Application->SetAnswerer(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace geotest::forms
