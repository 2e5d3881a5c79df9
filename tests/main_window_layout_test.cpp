// Every control of the main window where the design puts it, as it looks there.
#include "build_settings.h"
#include "main_window.h"
#include "shape_widget.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QPushButton>
#include <QtTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {
constexpr int kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignTop;
constexpr int kRight = Qt::AlignRight | Qt::AlignTop;
} // namespace

class MainWindowLayoutTest : public QObject
{
    Q_OBJECT

    MainWindow *m_form = nullptr;

private slots:
    void initTestCase()
    {
        pinStyleAndPalette();
        m_form = new MainWindow;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanupTestCase() { delete m_form; }

    void labelIsWhereAndAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // empty size: sized to its text
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("fill");       // transparent, form, 3d-light or #rrggbb
        QTest::addColumn<QString>("textColour"); // default or #rrggbb
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hand");

        const QString sans = "MS Sans Serif", arial = "Arial", times = "Times New Roman";
        const auto row = [](const char *name, QRect geometry, QString family, int size, bool bold,
                            int alignment, QString fill, QString textColour, QString text,
                            bool hand) {
            QTest::newRow(name) << QString(name) << geometry << family << size << bold << alignment
                                << fill << textColour << text << hand;
        };
        row("Label74", {0, 0, 33, 417}, sans, 11, false, kLeft, "#000080", "default", "", false);
        row("Label75", {32, 344, 721, 73}, sans, 11, false, kLeft, "#c0c0c0", "default", "", false);
        row("Label2", {128, 16, 209, 41}, times, 32, false, kCentred, "transparent", "#808000",
            "Griffkompass", false);
        row("Label62", {128, 64, 209, 25}, sans, 19, false, kCentred, "transparent", "default", "",
            false);
        row("Label76", {344, 24, 121, 57}, arial, 48, false, kLeft, "transparent", "default", "",
            false);
        row("Label64", {560, 8, 105, 13}, sans, 11, false, kCentred, "form", "default",
            "Tonello System", false);
        row("Label65", {552, 24, 113, 13}, sans, 11, false, kCentred, "form", "default",
            QString::fromUtf8(settings::kCopyright), false);
        row("Label72", {512, 64, 193, 13}, sans, 11, false, kLeft, "3d-light", "default",
            " Es ändert sich immer nur ein Ton. ", false);
        row("Label73", {512, 240, 193, 13}, sans, 11, false, kLeft, "3d-light", "default",
            "... hier  noch andere Gitarrengriffe", false);
        row("Label83", {16, 352, 27, 55}, arial, 48, false, kLeft, "form", "#ff0000", "?", true);
        row("Label4", {592, 368, 120, 13}, sans, 11, true, kRight, "#fffbf0", "default",
            "Alles zurücksetzen! ", true);
        row("Label63", {536, 384, 0, 0}, sans, 19, false, kLeft, "transparent", "#000080",
            QString::fromUtf8(settings::kHomePage), true);

        const struct
        {
            const char *name;
            int left, width;
            const char *letter, *colour;
        } roots[] = {{"Label1", 152, 25, "C", "#800000"},  {"Label27", 192, 25, "D", "#000080"},
                     {"Label28", 232, 23, "E", "default"}, {"Label29", 272, 21, "F", "#000080"},
                     {"Label30", 304, 27, "G", "default"}, {"Label31", 344, 25, "A", "#800000"},
                     {"Label32", 384, 27, "H", "#800000"}};
        for (const auto &root : roots)
            row(root.name, {root.left, 360, root.width, 45}, "Arial Black", 32, true, kLeft,
                "#c0c0c0", root.colour, root.letter, true);

        const struct
        {
            const char *caption, *hint;
            int top;
        } rows[] = {{"Label12", "Label22", 80},  {"Label3", "Label17", 104},
                    {"Label8", "Label18", 128},  {"Label9", "Label19", 152},
                    {"Label10", "Label20", 176}, {"Label11", "Label21", 200},
                    {"Label13", "Label23", 256}, {"Label14", "Label24", 280},
                    {"Label15", "Label25", 304}, {"Label16", "Label26", 328}};
        for (int i = 0; i < 10; ++i) {
            row(rows[i].caption, {512, rows[i].top, 49, 22}, arial, 19, true, kLeft, "form",
                "default", "", i < 6);
            row(rows[i].hint, {568, rows[i].top, 137, 22}, times, 19, false, kLeft, "form",
                "#ff0000", "", false);
        }
    }
    void labelIsWhereAndAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(int, alignment);
        QFETCH(QString, fill);
        QFETCH(QString, textColour);
        QFETCH(QString, text);
        QFETCH(bool, hand);

        const QLabel *label = labelNamed(*m_form, name.toLatin1().constData());
        if (geometry.isEmpty()) {
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->size(), label->sizeHint());
        } else {
            QCOMPARE(label->geometry(), geometry);
        }
        QCOMPARE(label->font().family(), family);
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(int(label->alignment()), alignment);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QVERIFY(label->isVisible());
        // Only the keyboard focuses a label, never a click.
        QVERIFY(!(label->focusPolicy() & Qt::ClickFocus));

        const QPalette &app = QApplication::palette();
        if (fill == "transparent") {
            QVERIFY(!label->autoFillBackground());
        } else {
            QVERIFY(label->autoFillBackground());
            const QString expected = fill == "form"       ? colourName(formColour(app))
                                     : fill == "3d-light" ? colourName(threeDLightColour(app))
                                                          : fill;
            QCOMPARE(background(label), expected);
        }
        QCOMPARE(testing::textColour(label),
                 textColour == "default" ? colourName(windowTextColour(app)) : textColour);
    }

    void framesAreWhereAndAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<qreal>("cornerRadius"); // half of the corner arc's width
        QTest::newRow("title frame") << "Shape45" << QRect(128, 8, 345, 97) << 12.0;
        QTest::newRow("name frame") << "Shape44" << QRect(336, 24, 129, 65) << 8.0;
        QTest::newRow("list frame") << "Shape16" << QRect(504, 48, 209, 313) << 0.0;
    }
    void framesAreWhereAndAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(qreal, cornerRadius);
        const auto *shape = m_form->findChild<ShapeWidget *>(name);
        QVERIFY(shape);
        QCOMPARE(shape->geometry(), geometry);
        QCOMPARE(shape->cornerRadius(), cornerRadius);
        QCOMPARE(colourName(shape->fill()), "#ffffff");
        const QImage image = grabImage(*m_form);
        // A black outline at the middle of the top edge, white just inside.
        const QPoint top(geometry.center().x(), geometry.top());
        QCOMPARE(pixelAt(image, top), QColor(Qt::black));
        QCOMPARE(pixelAt(image, top + QPoint(0, 2)), QColor(Qt::white));
    }

    void logoAndInfoButton()
    {
        const QLabel *logo = labelNamed(*m_form, "Image1");
        QCOMPARE(logo->geometry(), QRect(8, 8, 105, 97));
        QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(int(logo->alignment()), kLeft);

        const auto *info = m_form->findChild<QPushButton *>("Button1");
        QVERIFY(info);
        QCOMPARE(info->geometry(), QRect(48, 384, 49, 25));
        QCOMPARE(info->text(), "Info");
        QCOMPARE(info->cursor().shape(), Qt::PointingHandCursor);
    }

    void helpOverlayStartsEmptyAndHidden()
    {
        const QLabel *overlay = labelNamed(*m_form, "Label84");
        QCOMPARE(overlay->pos(), QPoint(60, 120));
        QCOMPARE(overlay->text(), QString());
        QVERIFY(!overlay->isVisible());
        QCOMPARE(overlay->font().family(), "Times New Roman");
        QCOMPARE(overlay->font().pixelSize(), 16);
    }

    void everyControlThatMattersTellsScreenReadersItsRole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        const char *roots[] = {"Label1",  "Label27", "Label28", "Label29",
                               "Label30", "Label31", "Label32"};
        for (int i = 0; i < 7; ++i)
            QTest::addRow("root %d", i) << roots[i] << QStringLiteral("Grundton ") + "CDEFGAH"[i];
        const char *captions[] = {"Label12", "Label3",  "Label8",  "Label9",  "Label10",
                                  "Label11", "Label13", "Label14", "Label15", "Label16"};
        const char *hints[] = {"Label22", "Label17", "Label18", "Label19", "Label20",
                               "Label21", "Label23", "Label24", "Label25", "Label26"};
        for (int i = 0; i < 10; ++i) {
            QTest::addRow("caption %d", i)
                << captions[i] << QStringLiteral("Akkord, Zeile %1").arg(i + 1);
            QTest::addRow("hint %d", i)
                << hints[i] << QStringLiteral("Hinweis, Zeile %1").arg(i + 1);
        }
        QTest::newRow("reset") << "Label4"
                               << "Alles zurücksetzen";
        QTest::newRow("link") << "Label63"
                              << "Homepage öffnen";
        QTest::newRow("Info") << "Button1"
                              << "Informationen zum Programm";
        QTest::newRow("help") << "Label83"
                              << "Hilfe anzeigen";
        QTest::newRow("logo") << "Image1"
                              << "Logo, zeigt Informationen zum Programm";
        QTest::newRow("chord name") << "Label76"
                                    << "Akkordname";
        QTest::newRow("spoken line") << "Label62"
                                     << "Aussprache";
    }
    // As the description; the name is the text shown. The logo shows none,
    // so its role is its name.
    void everyControlThatMattersTellsScreenReadersItsRole()
    {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        const auto *w = m_form->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(name == "Image1" ? w->accessibleName() : w->accessibleDescription(),
                 accessibleName);
    }

    // Bands and frames lie lowest, then the board, the labels, the help
    // overlay and the Info button on top.
    void controlsAreStackedAsDesigned()
    {
        // Only widgets stack; shortcuts and the announcer are plain objects.
        QObjectList children = m_form->children();
        children.removeIf([](const QObject *o) { return !o->isWidgetType(); });
        const auto at = [&](const char *name) {
            for (qsizetype i = 0; i < children.size(); ++i) {
                if (children[i]->objectName() == QLatin1String(name))
                    return int(i);
            }
            return -1;
        };
        const int board = at("FretboardView");
        QVERIFY(board >= 0);
        for (const char *below : {"Label74", "Label75", "Shape45", "Shape44", "Shape16"})
            QVERIFY2(at(below) >= 0 && at(below) < board, below);
        for (const char *above : {"Label2", "Label62", "Label76", "Label83", "Label12", "Label4"})
            QVERIFY2(at(above) > board && at(above) < at("Label84"), above);
        QVERIFY(at("Label84") < at("Button1"));
        QCOMPARE(at("Button1"), int(children.size()) - 1);
    }
};

QTEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
