// Draws the sample data set's fifteen pictures (320 x 240, 8-bit bitmaps) into Pic/.
// Run: build/sample/make_sample_pictures sample
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/BitmapWriter.h"

namespace {

// The drawings below mostly use literal coordinates made for this size, so a change here does not
// rescale them.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
const QColor kSea(0xBF, 0xDF, 0xF5);
const QColor kLand(0xE6, 0xD8, 0xA8);
const QColor kInk(0x20, 0x20, 0x30);

// The size is in pixels, not points, so the text keeps its height whatever the resolution of the
// paint device. Without this family installed Qt substitutes another, and line widths may change.
QFont Font(int pixels, bool bold = false) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Leaves its own pen and font on the painter, as the other helpers do with what they set, so a
// caller chooses its pen and brush again after the call.
void Title(QPainter& p, const QString& text) {
    p.setPen(kInk);
    p.setFont(Font(17, true));
    p.drawText(QRect(0, 4, kWidth, 26), Qt::AlignCenter, text);
}

void Caption(QPainter& p, QRect r, const QString& text, int size = 12) {
    p.setPen(kInk);
    p.setFont(Font(size));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// The text goes into the frame less 3 pixels at the sides and 2 above and below. On return the pen
// is the one Caption set, not the 1.5-pixel one of the frame.
void Box(QPainter& p, QRect r, QColor fill, const QString& text, int size = 12) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    Caption(p, r.adjusted(3, 2, -3, -2), text, size);
}

void Star(QPainter& p, QPointF c, double r, QColor colour) {
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the outer radius and 0.4 of it. The first
    // is at -90 degrees, which points up because y grows downwards: with r = 9 it lies 9 above the
    // centre, and the next corner is 3.6 away from it.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 == 0 ? r : r * 0.4;
        star << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(star);
}

// Three sectors of the economy, the one to stress drawn stronger.
void Sectors(QPainter& p, int stressed) {
    // The names, examples and colours share one index, 0 to 2, which is also what stressed refers
    // to.
    const QStringList names = {"I. Первичный", "II. Вторичный", "III. Третичный"};
    const QStringList examples = {"природа даёт\nсырьё", "переработка,\nпромышленность",
                                  "услуги\nлюдям"};
    const QColor colours[] = {QColor(0x9C, 0xCC, 0x65), QColor(0xB0, 0xB0, 0xC0),
                              QColor(0x64, 0xB5, 0xF6)};
    for (int i = 0; i < 3; ++i) {
        // Cards 94 wide at a step of 103 leave gaps of 9 and a margin of 10 on both sides: 10-104,
        // 113-207, 216-310.
        const QRect r(10 + i * 103, 50, 94, 150);
        QColor fill = colours[i];
        if (i != stressed) fill = fill.lighter(140);
        // Set again on each pass, because the captions of the card before have changed the pen.
        p.setPen(QPen(kInk, i == stressed ? 3 : 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, 8, 8);
        Caption(p, QRect(r.x(), r.y() + 10, r.width(), 40), names[i], 12);
        Caption(p, QRect(r.x(), r.y() + 60, r.width(), 70), examples[i], 11);
    }
    p.setPen(QPen(kInk, 2));
    // Joins the cards across the gaps, 104 to 113 and 207 to 216, at half their height (50 + 150 /
    // 2 = 125). A new card width or step must be carried over here by hand.
    for (int i = 0; i < 2; ++i) p.drawLine(104 + i * 103, 125, 113 + i * 103, 125);
    Caption(p, QRect(0, 205, kWidth, 30), "Сектора экономики", 13);
}

void Barrel(QPainter& p, QRect r) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0x30, 0x60, 0xA0));
    p.drawRoundedRect(r, 10, 10);
    p.drawLine(r.left(), r.top() + r.height() / 3, r.right(), r.top() + r.height() / 3);
    p.drawLine(r.left(), r.top() + 2 * r.height() / 3, r.right(), r.top() + 2 * r.height() / 3);
}

void Derrick(QPainter& p, int x, int base, int h) {
    p.setPen(QPen(kInk, 2));
    p.drawLine(x - h / 4, base, x, base - h);
    p.drawLine(x + h / 4, base, x, base - h);
    // Three crossbars at a quarter, half and three quarters of the height, each as wide as the
    // legs are apart there. For h = 40 the half widths are 7, 5 and 2, rounded down from 7.5, 5
    // and 2.5.
    for (int i = 1; i < 4; ++i) {
        const int y = base - i * h / 4;
        const int half = (h / 4) * (4 - i) / 4;
        p.drawLine(x - half, y, x + half, y);
    }
}

// The filled disc covers whatever was drawn beneath it. The brush is then emptied so that the
// inner ellipse, a meridian, is only an outline, and it stays empty for the caller.
void Globe(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kSea);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
}

using Drawing = std::function<void(QPainter&)>;

// The position in this list decides the file name: main writes element i as picture i + 1, so an
// insertion or a swap renumbers files. Within a drawing the order of calls matters too, as later
// shapes cover earlier ones.
std::vector<Drawing> Drawings() {
    return {
        [](QPainter& p) {  // 1: G7
            Title(p, "«Большая семёрка»");
            Globe(p, {160, 132}, 40);
            for (int i = 0; i < 7; ++i) {
                // Seven discs at equal angles from the top, on an ellipse of 85 by 80 around the
                // globe: the first is centred at (160, 52) and so clears the title, which ends at
                // 30.
                const double a = -M_PI / 2 + i * 2 * M_PI / 7;
                const QPointF c(160 + 85 * std::cos(a), 132 + 80 * std::sin(a));
                p.setPen(QPen(kInk, 1.5));
                // Hues run from 0 to 300 and so stay below 360, where the range of a hue ends.
                p.setBrush(QColor::fromHsv(i * 50, 120, 240));
                p.drawEllipse(c, 18, 18);
                Caption(p, QRect(int(c.x()) - 18, int(c.y()) - 18, 36, 36), "?", 16);
            }
            Caption(p, QRect(0, 218, kWidth, 20), "семь стран с развитой экономикой", 12);
        },
        [](QPainter& p) {  // 2: OPEC
            Title(p, "ОПЕК — организация стран-");
            Caption(p, QRect(0, 28, kWidth, 20), "экспортёров нефти", 15);
            for (int i = 0; i < 4; ++i) Barrel(p, QRect(30 + i * 70, 90, 50, 80));
            Derrick(p, 160, 230, 40);
        },
        [](QPainter& p) {  // 3: EU flag
            Title(p, "Европейский союз");
            p.fillRect(QRect(60, 40, 200, 140), QColor(0x00, 0x33, 0x99));
            for (int i = 0; i < 12; ++i) {
                // Twelve stars 30 degrees apart around (160, 110), the middle of the field. The
                // angle moves only the centre, so each star keeps one point straight up.
                const double a = i * M_PI / 6;
                Star(p, {160 + 50 * std::cos(a), 110 + 50 * std::sin(a)}, 9,
                     QColor(0xFF, 0xCC, 0x00));
            }
            Caption(p, QRect(0, 190, kWidth, 40), "флаг: двенадцать звёзд на синем поле", 12);
        },
        [](QPainter& p) {  // 4: services
            Title(p, "Третичный сектор");
            Sectors(p, 2);
        },
        [](QPainter& p) {  // 5: oil
            Title(p, "Добыча нефти");
            p.fillRect(QRect(0, 190, kWidth, 50), kLand);
            // Heights of 110, 98, 86 and 74 on the same ground line make the row seem to recede.
            // The barrel comes after it and covers part of the last derrick.
            for (int i = 0; i < 4; ++i) Derrick(p, 50 + i * 75, 190, 110 - i * 12);
            Barrel(p, QRect(250, 150, 40, 60));
        },
        [](QPainter& p) {  // 6: cars
            Title(p, "Автомобилестроение");
            p.setPen(QPen(kInk, 2));
            p.setBrush(QColor(0xD3, 0x2F, 0x2F));
            QPainterPath body;
            body.moveTo(40, 160);
            body.lineTo(60, 120);
            body.lineTo(110, 110);
            body.lineTo(150, 80);
            body.lineTo(220, 80);
            body.lineTo(255, 112);
            body.lineTo(285, 120);
            body.lineTo(285, 160);
            body.closeSubpath();
            p.drawPath(body);
            p.setBrush(QColor(0xCF, 0xE8, 0xFF));
            p.drawRect(160, 88, 50, 22);
            // The wheels come after the body so that they cover its lower edge: their centres are
            // at 162, the edge at 160.
            p.setBrush(kInk);
            p.drawEllipse(QPointF(95, 162), 22, 22);
            p.drawEllipse(QPointF(235, 162), 22, 22);
            Caption(p, QRect(0, 195, kWidth, 40), "отрасль машиностроения", 13);
        },
        [](QPainter& p) {  // 7: coffee
            Title(p, "Кофе — культура тропиков");
            p.setPen(QPen(kInk, 2));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRect(105, 90, 90, 80), 10, 10);
            p.drawEllipse(QRect(185, 105, 35, 40));
            p.setBrush(QColor(0x6D, 0x4C, 0x41));
            // Lies across the rim at y = 90, from 85 to 101, so it has to follow the cup to be
            // seen as its contents.
            p.drawEllipse(QRect(110, 85, 80, 16));
            p.setBrush(QColor(0x8D, 0x6E, 0x63));
            for (int i = 0; i < 5; ++i) p.drawEllipse(QRect(30 + i * 55, 190, 22, 14));
        },
        [](QPainter& p) {  // 8: primary sector
            Title(p, "Первичный сектор");
            Sectors(p, 0);
        },
        [](QPainter& p) {  // 9: Asian tigers
            Title(p, "«Азиатские тигры»");
            // Starts at 34 because the title, already drawn, takes the rows down to 30.
            p.fillRect(QRect(0, 34, kWidth, 206), kSea);
            p.setPen(QPen(kInk, 1));
            p.setBrush(kLand);
            p.drawPolygon(
                QPolygonF({QPointF(0, 34), QPointF(200, 34), QPointF(190, 80), QPointF(150, 120),
                           QPointF(130, 170), QPointF(60, 200), QPointF(0, 180)}));
            p.drawEllipse(QRect(230, 60, 30, 60));
            p.drawEllipse(QRect(185, 70, 18, 40));
            p.drawEllipse(QRect(180, 150, 14, 30));
            p.drawEllipse(QPointF(95, 225), 6, 6);
            Caption(p, QRect(90, 120, 140, 60), "новые индустриальные\nстраны Азии", 12);
        },
        [](QPainter& p) {  // 10: transport
            Title(p, "Виды транспорта");
            const QStringList names = {"морской", "железно-\nдорожный", "автомо-\nбильный",
                                       "воздушный", "трубо-\nпроводный"};
            for (int i = 0; i < 5; ++i) {
                const QRect r(8 + i * 62, 60, 56, 56);
                p.setPen(QPen(kInk, 1.5));
                // The hue falls from 200 to 80, so it stays positive for these five circles; an
                // eighth would go below zero.
                p.setBrush(QColor::fromHsv(200 - i * 30, 90, 240));
                p.drawEllipse(r);
                // The caption is 64 wide under a circle of 56, hence the shift of 4 to keep both
                // on one axis.
                Caption(p, QRect(r.x() - 4, 125, 64, 40), names[i], 10);
            }
            Caption(p, QRect(0, 185, kWidth, 40),
                    "какой из них перевозит больше\nвсего грузов на дальние расстояния?", 12);
        },
        [](QPainter& p) {  // 11: wheat
            Title(p, "Пшеница");
            p.fillRect(QRect(0, 180, kWidth, 60), kLand);
            p.setPen(QPen(QColor(0xB2, 0x8B, 0x2E), 2));
            for (int s = 0; s < 7; ++s) {
                const int x = 40 + s * 40;
                p.drawLine(x, 200, x, 90);
                p.setBrush(QColor(0xE0, 0xB0, 0x40));
                // Grains sit in two columns beside the stalk, the right one 4 pixels lower, so
                // that they alternate. With a step of 9 and a height of 12 each covers a little of
                // the one above.
                for (int k = 0; k < 5; ++k) {
                    p.drawEllipse(QRect(x - 9, 60 + k * 9, 8, 12));
                    p.drawEllipse(QRect(x + 1, 64 + k * 9, 8, 12));
                }
            }
            Caption(p, QRect(0, 210, kWidth, 25), "главная зерновая культура мира", 12);
        },
        [](QPainter& p) {  // 12: integration
            Title(p, "Экономическая интеграция");
            Globe(p, {160, 130}, 35);
            const QStringList names = {"торговля", "таможня", "инвестиции", "единые\nправила"};
            for (int i = 0; i < 4; ++i) {
                // Even i goes left and odd i right, the first two on top: (15, 50), (215, 50),
                // (15, 160), (215, 160).
                const QRect r(i % 2 == 0 ? 15 : 215, i < 2 ? 50 : 160, 90, 44);
                Box(p, r, QColor(0xFF, 0xF3, 0xC4), names[i], 12);
                p.setPen(QPen(kInk, 1.5));
                p.drawLine(r.center(), QPointF(160, 130));
            }
            // The lines run to the globe's centre; drawing it again hides their inner ends, so
            // that they seem to stop at its edge.
            Globe(p, {160, 130}, 35);
        },
        [](QPainter& p) {  // 13: hydro
            Title(p, "ГЭС — гидроэлектростанция");
            // The water stands at 60 before the dam and at 180 behind it, and the dam's top, at
            // 50, is above both.
            p.fillRect(QRect(0, 60, 150, 150), kSea.darker(110));
            p.setPen(QPen(kInk, 2));
            p.setBrush(QColor(0xA0, 0xA0, 0xA0));
            p.drawPolygon(QPolygonF(
                {QPointF(150, 50), QPointF(175, 50), QPointF(200, 210), QPointF(150, 210)}));
            p.fillRect(QRect(200, 180, 120, 30), kSea);
            p.setPen(QPen(kInk, 2));
            p.drawLine(240, 60, 240, 140);
            p.drawLine(280, 60, 280, 140);
            p.drawLine(240, 70, 280, 70);
            Caption(p, QRect(0, 212, kWidth, 25), "энергия падающей воды", 12);
        },
        [](QPainter& p) {  // 14: nuclear
            Title(p, "АЭС — атомная электростанция");
            p.fillRect(QRect(0, 200, kWidth, 40), kLand);
            p.setPen(QPen(kInk, 2));
            p.setBrush(QColor(0xD0, 0xD0, 0xD0));
            for (int i = 0; i < 2; ++i) {
                const int x = 60 + i * 110;
                p.drawPolygon(
                    QPolygonF({QPointF(x, 200), QPointF(x + 15, 110), QPointF(x + 10, 70),
                               QPointF(x + 80, 70), QPointF(x + 75, 110), QPointF(x + 90, 200)}));
                p.setBrush(Qt::white);
                p.drawEllipse(QRect(x + 15, 40, 60, 30));
                // Back to grey for the next tower, which would otherwise be filled with the white
                // of this one's steam.
                p.setBrush(QColor(0xD0, 0xD0, 0xD0));
            }
        },
        [](QPainter& p) {  // 15: gas
            Title(p, "Природный газ");
            p.fillRect(QRect(0, 150, 160, 90), kLand);
            p.fillRect(QRect(160, 150, 160, 90), kSea);
            p.setPen(QPen(QColor(0xF5, 0x7C, 0x00), 8));
            p.drawLine(10, 120, 150, 120);
            p.setPen(QPen(kInk, 2));
            p.setBrush(QColor(0x90, 0xA4, 0xAE));
            p.drawPolygon(QPolygonF(
                {QPointF(180, 170), QPointF(310, 170), QPointF(295, 200), QPointF(190, 200)}));
            p.setBrush(Qt::white);
            // The tanks reach down to 172, two pixels over the deck at 170, so no gap shows
            // between them and the hull.
            for (int i = 0; i < 3; ++i) p.drawEllipse(QRect(195 + i * 35, 150, 30, 22));
            Caption(p, QRect(0, 55, 160, 50), "газопровод", 12);
            Caption(p, QRect(160, 95, 160, 50), "танкер для\nсжиженного газа", 12);
        },
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_pictures DATA_SET_FOLDER\n";
        return 2;
    }
    // Has to precede the application object, which picks its platform plugin when constructed. The
    // offscreen plugin needs no display, and the object itself is needed before text can be drawn.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Pic";
    // Creates missing parent folders too and accepts a folder that already exists; a real failure
    // throws and ends the run.
    std::filesystem::create_directories(folder);
    const auto drawings = Drawings();
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and most drawings leave some background bare.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawings[i](painter);
        // Painting must be over before the image is read for conversion.
        painter.end();

        // Smoothed edges can give more blends than the 256 entries of an 8-bit palette. These
        // flags ask for the closest entry instead of a dither pattern, which keeps flat areas
        // flat.
        const QImage indexed =
            image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        geotest::BitmapPlan plan;
        plan.Width = kWidth;
        plan.Height = kHeight;
        plan.BitsPerPixel = 8;
        // Drops the alpha byte, so 0xFF202030 becomes 0x202030. The order of the table is kept,
        // because the pixel values below are indexes into it.
        for (const QRgb c : indexed.colorTable()) plan.Palette.push_back(c & 0xFFFFFF);
        // Row by row from the top, left to right: 320 * 240 = 76800 values.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) plan.Values.push_back(indexed.pixelIndex(x, y));
        }
        // Numbers start at 1, and a file from an earlier run is replaced. Binary mode keeps bytes
        // that look like line ends from being translated.
        std::ofstream out(folder / ("Pic " + std::to_string(i + 1) + ".bmp"),
                          std::ios::binary | std::ios::trunc);
        const std::string bytes = geotest::EncodeBitmap(plan);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}
