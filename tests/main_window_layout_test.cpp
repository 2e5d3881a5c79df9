// Every control of the main window where the design puts it, as it looks there.
#include "designed_controls.h"
#include "program_fixture.h"
#include "ui/build_settings.h"
#include "ui/main_window/shape_widget.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QPushButton>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {
// Kept as plain int because the alignment column is declared int and the label's alignment is cast
// to int before it is compared. All three tie the text to the top edge, so they differ in the
// horizontal part alone.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignTop;
constexpr int kRight = Qt::AlignRight | Qt::AlignTop;
} // namespace

// One program is started for the whole class, and the tests only look at its window, so they don't
// depend on each other's order. They do depend on the start state: no chord chosen and the help
// closed. Qt Test pairs a slot ending in _data with the slot of the same name and runs that once
// per row.
class MainWindowLayoutTest : public QObject
{
    Q_OBJECT

    ProgramFixture m_program;
    // Borrowed from m_program and null until initTestCase has run; it must not be deleted here.
    MainWindow *m_form = nullptr;

private slots:
    // A failed QVERIFY here makes Qt Test skip all the test functions, so none of them meets a
    // null m_form. cleanupTestCase still runs in that case, which means stop() can follow a
    // start() that failed.
    void initTestCase()
    {
        QVERIFY(m_program.start());
        m_form = &m_program.mainWindow();
    }
    void cleanupTestCase() { m_program.stop(); }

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
        // The name serves both as the row's tag and as its first value, so a failure report names
        // the control. The values must be streamed in the order of the columns above. Qt Test
        // checks their types by position, but family, fill, textColour and text are all strings,
        // so swapping two of those would pass that check unnoticed.
        const auto row = [](const char *name, QRect geometry, QString family, int size, bool bold,
                            int alignment, QString fill, QString textColour, QString text,
                            bool hand) {
            QTest::newRow(name) << QString(name) << geometry << family << size << bold << alignment
                                << fill << textColour << text << hand;
        };
        // The bands overlap in one pixel column: the left one covers x = 0 to 32 and the bottom
        // one starts at 32. Both end at the same lower edge, since 344 + 73 = 417.
        row(kLeftBand, {0, 0, 33, 417}, sans, 11, false, kLeft, "#000080", "default", "", false);
        row(kBottomBand, {32, 344, 721, 73}, sans, 11, false, kLeft, "#c0c0c0", "default", "",
            false);
        row(kTitle, {128, 16, 209, 41}, times, 32, false, kCentred, "transparent", "#808000",
            "Griffkompass", false);
        row(kSpokenLine, {128, 64, 209, 25}, sans, 19, false, kCentred, "transparent", "default",
            "", false);
        row(kChordNameBox, {344, 24, 121, 57}, arial, 48, false, kLeft, "transparent", "default",
            "", false);
        row(kProductLine, {560, 8, 105, 13}, sans, 11, false, kCentred, "form", "default",
            "Tonello System", false);
        // The expected text is taken from the build settings, so changing the setting needs no
        // edit in this row.
        row(kCopyrightLine, {552, 24, 113, 13}, sans, 11, false, kCentred, "form", "default",
            QString::fromUtf8(settings::kCopyright), false);
        // Texts are compared exactly, so the spaces at both ends here, the double space in the
        // second heading and the trailing space of the reset label all count.
        row(kFirstHeading, {512, 64, 193, 13}, sans, 11, false, kLeft, "3d-light", "default",
            " Es ändert sich immer nur ein Ton. ", false);
        row(kSecondHeading, {512, 240, 193, 13}, sans, 11, false, kLeft, "3d-light", "default",
            "... hier  noch andere Gitarrengriffe", false);
        row(kHelpLabel, {16, 352, 27, 55}, arial, 48, false, kLeft, "form", "#ff0000", "?", true);
        row(kResetLabel, {592, 368, 120, 13}, sans, 11, true, kRight, "#fffbf0", "default",
            "Alles zurücksetzen! ", true);
        row(kLinkLabel, {536, 384, 0, 0}, sans, 19, false, kLeft, "transparent", "#000080",
            QString::fromUtf8(settings::kHomePage), true);

        // Entry i belongs to kRootButtons[i], so the order must stay C to H. Top, height and font
        // are shared and stand in the loop. The lefts are 40 apart except from F to G, where the
        // step is 32, so they can't be computed from the index.
        const struct
        {
            int left, width;
            const char *letter, *colour;
        } roots[] = {{152, 25, "C", "#800000"}, {192, 25, "D", "#000080"},
                     {232, 23, "E", "default"}, {272, 21, "F", "#000080"},
                     {304, 27, "G", "default"}, {344, 25, "A", "#800000"},
                     {384, 27, "H", "#800000"}};
        for (int i = 0; i < 7; ++i)
            row(kRootButtons[i], {roots[i].left, 360, roots[i].width, 45}, "Arial Black", 32, true,
                kLeft, "#c0c0c0", roots[i].colour, roots[i].letter, true);

        // Rows are 24 apart, but from 200 to 256 the step is 56. That gap holds the second
        // heading, which covers y = 240 to 252.
        const int rowTops[] = {80, 104, 128, 152, 176, 200, 256, 280, 304, 328};
        for (int i = 0; i < 10; ++i) {
            // Rows 0 to 5, those above the gap, show the hand cursor; rows 6 to 9 keep the arrow.
            // Captions and hints are expected empty because no root has been chosen yet.
            row(kCaptions[i], {512, rowTops[i], 49, 22}, arial, 19, true, kLeft, "form", "default",
                "", i < 6);
            // The hints end where the headings do: 568 + 137 = 705 and 512 + 193 = 705.
            row(kHints[i], {568, rowTops[i], 137, 22}, times, 19, false, kLeft, "form", "#ff0000",
                "", false);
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

        // The Latin-1 bytes are a temporary that dies at the end of this statement, so the pointer
        // is good for the lookup alone.
        const QWidget *label = labelNamed(*m_form, name.toLatin1().constData());
        compareBoxAndFont(label, geometry, family, pixelSize, bold);
        // A failed comparison inside a helper returns from the helper, not from this function.
        // Without this check the test would carry on after the failure.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(int(alignmentOf(label)), alignment);
        QCOMPARE(shownText(label), text);
        QCOMPARE(label->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // isVisible is true only while the window itself is shown too, so this also relies on the
        // fixture having shown it.
        QVERIFY(label->isVisible());
        // Only the keyboard focuses a label, never a click.
        QVERIFY(!(label->focusPolicy() & Qt::ClickFocus));

        // The words form, 3d-light and default are resolved against the running application's
        // palette, so those rows hold under any desktop colour scheme. The #rrggbb values are
        // fixed.
        const QPalette &app = QApplication::palette();
        if (fill == "transparent") {
            QCOMPARE(background(label), "none");
        } else {
            // Both sides are compared as text, so hex colours in the table must be spelt just as
            // the helper spells them, letter case included.
            const QString expected = fill == "form"       ? colourName(formColour(app))
                                     : fill == "3d-light" ? colourName(threeDLightColour(app))
                                                          : fill;
            QCOMPARE(background(label), expected);
        }
        // The qualifier is needed because the local variable textColour, made by QFETCH, hides the
        // helper function of the same name.
        QCOMPARE(testing::textColour(label),
                 textColour == "default" ? colourName(windowTextColour(app)) : textColour);
    }

    void framesAreWhereAndAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<qreal>("cornerRadius"); // half of the corner arc's width
        QTest::newRow("title frame") << kTitleFrame << QRect(128, 8, 345, 97) << 12.0;
        QTest::newRow("name frame") << kNameFrame << QRect(336, 24, 129, 65) << 8.0;
        QTest::newRow("list frame") << kListFrame << QRect(504, 48, 209, 313) << 0.0;
    }
    void framesAreWhereAndAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(qreal, cornerRadius);
        // The search covers direct children of the window and matches type and name together. A
        // missing frame gives null, which the next check catches before the pointer is used.
        const auto *shape = m_form->findChild<ShapeWidget *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(shape);
        QCOMPARE(shape->geometry(), geometry);
        QCOMPARE(shape->cornerRadius(), cornerRadius);
        QCOMPARE(colourName(shape->fill()), "#ffffff");
        const QImage image = grabImage(*m_form);
        // A black outline at the middle of the top edge, white just inside.
        const QPoint top(geometry.center().x(), geometry.top());
        // For the title frame, x runs from 128 to 472, so the probes are (300, 8) for the outline
        // and (300, 10) for the inside. The name frame's probes lie under the chord name box,
        // which is transparent and must still be empty for them to hit the bare frame.
        QCOMPARE(pixelAt(image, top), QColor(Qt::black));
        QCOMPARE(pixelAt(image, top + QPoint(0, 2)), QColor(Qt::white));
    }

    // Buttons are checked apart from the label table, through their own properties: alignment for
    // the logo, text for Info.
    void logoAndInfoButton()
    {
        const auto *logo = m_form->findChild<DesignButton *>(kLogo);
        QCOMPARE(logo->geometry(), QRect(8, 8, 105, 97));
        QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(int(logo->alignment()), kLeft);

        const auto *info =
            m_form->findChild<QPushButton *>(kInfoButton, Qt::FindDirectChildrenOnly);
        QVERIFY(info);
        QCOMPARE(info->geometry(), QRect(48, 384, 49, 25));
        QCOMPARE(info->text(), "Info");
        QCOMPARE(info->cursor().shape(), Qt::PointingHandCursor);
    }

    // The overlay can't be a row of the label table, because that test demands a visible control.
    // Its size is left out; position, font, empty text and hidden state are compared.
    void helpOverlayStartsEmptyAndHidden()
    {
        const QWidget *overlay = labelNamed(*m_form, kHelpOverlay);
        QCOMPARE(overlay->pos(), QPoint(60, 120));
        QCOMPARE(shownText(overlay), QString());
        QVERIFY(!overlay->isVisible());
        QCOMPARE(overlay->font().family(), requestedFamily(QStringLiteral("Times New Roman")));
        QCOMPARE(overlay->font().pixelSize(), 16);
    }

    void everyControlThatMattersTellsScreenReadersItsRole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        // Indexing the literal yields one letter, so i = 2 gives "Grundton E". Index 6 gives H,
        // the German name for B natural.
        for (int i = 0; i < 7; ++i)
            QTest::addRow("root %d", i)
                << kRootButtons[i] << QStringLiteral("Grundton ") + "CDEFGAH"[i];
        // Listeners hear rows counted from 1 while the tags keep the index: caption 0 is "Akkord,
        // Zeile 1" and caption 9 is "Akkord, Zeile 10".
        for (int i = 0; i < 10; ++i) {
            QTest::addRow("caption %d", i)
                << kCaptions[i] << QStringLiteral("Akkord, Zeile %1").arg(i + 1);
            QTest::addRow("hint %d", i)
                << kHints[i] << QStringLiteral("Hinweis, Zeile %1").arg(i + 1);
        }
        QTest::newRow("reset") << kResetLabel << "Alles zurücksetzen";
        QTest::newRow("link") << kLinkLabel << "Homepage öffnen";
        QTest::newRow("Info") << kInfoButton << "Informationen zum Programm";
        QTest::newRow("help") << kHelpLabel << "Hilfe anzeigen";
        QTest::newRow("logo") << kLogo << "Logo, zeigt Informationen zum Programm";
        QTest::newRow("chord name") << kChordNameBox << "Akkordname";
        QTest::newRow("spoken line") << kSpokenLine << "Aussprache";
    }
    // As the description; the name is the text shown. The logo shows none,
    // so its role is its name.
    void everyControlThatMattersTellsScreenReadersItsRole()
    {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        // Searched as QWidget because the rows mix labels and buttons.
        const auto *w = m_form->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(w);
        QCOMPARE(name == "Image1" ? w->accessibleName() : w->accessibleDescription(),
                 accessibleName);
    }

    // Bands and frames lie lowest, then the board, the labels, the help
    // overlay and the Info button on top.
    void controlsAreStackedAsDesigned()
    {
        // Only widgets stack, and the about box is a window of its own; shortcuts
        // and the announcer are plain objects.
        QObjectList children = m_form->children();
        // Qt keeps child widgets in stacking order, lowest first, so once the other objects are
        // gone a position in this list is a height in the stack. The cast is valid because
        // isWidgetType is tested before it.
        children.removeIf([](const QObject *child) {
            return !child->isWidgetType() || static_cast<const QWidget *>(child)->isWindow();
        });
        // Returns the height of a control, or -1 if there is none of that name. As -1 is less than
        // any real height, a check that something lies below the board must also ask for at least
        // 0.
        const auto at = [&](const char *name) {
            for (qsizetype i = 0; i < children.size(); ++i) {
                if (children[i]->objectName() == QLatin1String(name))
                    return int(i);
            }
            return -1;
        };
        const int board = at(kBoard);
        QVERIFY(board >= 0);
        for (const char *below : {kLeftBand, kBottomBand, kTitleFrame, kNameFrame, kListFrame})
            QVERIFY2(at(below) >= 0 && at(below) < board, below);
        // No separate test for -1 is needed here, since board is at least 0 and each of these must
        // be greater. The first caption stands for the whole list.
        for (const char *above :
             {kTitle, kSpokenLine, kChordNameBox, kHelpLabel, kCaptions[0], kResetLabel})
            QVERIFY2(at(above) > board && at(above) < at(kHelpOverlay), above);
        QVERIFY(at(kHelpOverlay) < at(kInfoButton));
        QCOMPARE(at(kInfoButton), int(children.size()) - 1);
    }
};

// Creates the QApplication that widgets and QApplication::palette need before the tests run.
QTEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
