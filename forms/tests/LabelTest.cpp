// Suite: a label's caption fitted to its design width when the host draws another face.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/testing/Driver.h"
#include "platform/Cp1251.h"
#include "testing/NamedCase.h"

namespace geotest::forms {
namespace {

using geotest::testing::PrintTo;

struct FitCase {
    std::string name;
    bool replaced;
    int designWidth;
    std::function<int(int)> widthAt;  // the caption's width at a height
    int height;                       // the height chosen
    int measurements;                 // how many times the caption was measured
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, ChoosesTheHeightFromOneMeasurementAndChecksIt) {
    const FitCase& row = GetParam();
    int measured = 0;
    const TFont fitted = FittedFont({"Mistral", 43, TColor::clPurple}, row.replaced,
                                    row.designWidth, [&](const TFont& font) {
                                        ++measured;
                                        return row.widthAt(font.Height);
                                    });
    EXPECT_EQ(fitted.Height, row.height);
    EXPECT_EQ(fitted.Name, "Mistral");
    EXPECT_EQ(fitted.Color, TColor::clPurple);
    EXPECT_EQ(measured, row.measurements);
}

INSTANTIATE_TEST_SUITE_P(
    Label, Fitting,
    ::testing::Values(
        FitCase{"fits", true, 209, [](int h) { return 4 * h; }, 43, 1},
        FitCase{"four_pixels_over_is_allowed", true, 209, [](int h) { return 5 * h - 2; }, 43, 1},
        FitCase{"a_face_not_replaced_is_never_shrunk", false, 100, [](int h) { return 9 * h; }, 43,
                1},
        // In proportion, checked once: 43 * 209 / 258 = 34, 204 wide.
        FitCase{"scaled_in_one_step", true, 209, [](int h) { return 6 * h; }, 34, 2},
        // A width that does not grow in proportion: 32 is still 220 wide, 30 fits.
        FitCase{"then_down_by_single_pixels", true, 209, [](int h) { return 5 * h + 60; }, 30, 4},
        FitCase{"never_below_six_pixels", true, 20, [](int h) { return 100 * h; }, 6, 1}),
    [](const auto& info) { return info.param.name; });

// A form with the same caption twice: in a face no host has (its stand-in is wider) and in one
// every test machine has, each given less room than the caption needs.
class TLabelForm : public TForm {
  public:
    TLabelForm() {
        SetCaption("Labels");
        SetBounds(100, 100, 368, 284);
        SetBorderIcons({});
        SetColor(TColor::clBtnFace);
        SetFont({"MS Sans Serif", 11, TColor::clWindowText});
        Replaced->SetFont({"Mistral", 43, TColor::clPurple});
        Installed->SetFont({"DejaVu Sans", 43, TColor::clWindowText});
    }
    TLabel* Replaced = new TLabel(this, 8, 8, 209, 52, Utf8ToCp1251("Желаем удачи!"));
    TLabel* Installed = new TLabel(this, 8, 100, 209, 52, Utf8ToCp1251("Желаем удачи!"));
};

TEST(Label, AStandInFaceIsFittedToTheDesignWidthAndAnInstalledFaceIsNot) {
    TLabelForm form;
    form.Show();
    ASSERT_TRUE(testing::WaitUntilActive(form));
    const TRect replaced = testing::Bounds(*form.Replaced);
    EXPECT_LE(replaced.Width, 209 + 4);
    EXPECT_GE(replaced.Width, 209 * 3 / 4) << "shrunk far more than it needed";
    EXPECT_GT(testing::Bounds(*form.Installed).Width, 209 + 4);
}

}  // namespace
}  // namespace geotest::forms
