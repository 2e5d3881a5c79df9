// What the tuner shows and says: German note names, the deviation with a
// true minus, the reader's words, and how seldom a screen reader is told
// (on a new string, a move of more than 5 cents or into tune, at most once
// a second); readings that come while the tuner is closed change nothing.
#include "app/program.h"
#include "ui/main_window/tuner_view.h"
#include "widget_test_support.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

TunerReading heard(GuitarString s, double cents)
{
    return Tuner::readingFor(Tuner::frequencyOf(s) * std::exp2(cents / 1200.0));
}

} // namespace

class TunerViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinStyleAndPalette(); }

    void words_data()
    {
        QTest::addColumn<GuitarString>("string");
        QTest::addColumn<double>("cents");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<QString>("words");
        QTest::newRow("A flat") << GuitarString::A << -12.3 << "A"
                                << "\u221212 Cent"
                                << "A-Saite, 12 Cent zu tief";
        QTest::newRow("A sharp") << GuitarString::A << 11.6 << "A"
                                 << "+12 Cent"
                                 << "A-Saite, 12 Cent zu hoch";
        QTest::newRow("e' in tune") << GuitarString::HighE << 2.6 << "E"
                                    << "+3 Cent"
                                    << "e'-Saite gestimmt";
        QTest::newRow("h just out") << GuitarString::B << -3.6 << "H"
                                    << "\u22124 Cent"
                                    << "h-Saite, 4 Cent zu tief";
        QTest::newRow("d on the nose") << GuitarString::D << 0.2 << "D"
                                       << "0 Cent"
                                       << "d-Saite gestimmt";
        // Half a tone and more off names the note heard, not the string's.
        QTest::newRow("A as B-flat") << GuitarString::A << 100.0 << "B"
                                     << "+100 Cent"
                                     << "A-Saite, 100 Cent zu hoch";
        QTest::newRow("G as Fis") << GuitarString::G << -90.0 << "Fis"
                                  << "\u221290 Cent"
                                  << "g-Saite, 90 Cent zu tief";
        QTest::newRow("E as Dis") << GuitarString::LowE << -70.0 << "Dis"
                                  << "\u221270 Cent"
                                  << "E-Saite, 70 Cent zu tief";
    }
    void words()
    {
        QFETCH(GuitarString, string);
        QFETCH(double, cents);
        QFETCH(QString, note);
        QFETCH(QString, deviation);
        QFETCH(QString, words);
        const TunerDisplay shown = displayOf(heard(string, cents));
        QCOMPARE(shown.string, string);
        QCOMPARE(germanNoteName(shown.semitonesFromA4), note);
        QCOMPARE(centsText(shown.cents), deviation);
        QCOMPARE(tunerWords(shown), words);
    }

    void theReaderIsToldSeldom()
    {
        TunerView view;
        QSignalSpy told(&view, &TunerView::wordsChanged);
        // The first glimpse of a pluck is not told; what it settles on is.
        view.showReading(heard(GuitarString::A, -30));
        view.showReading(heard(GuitarString::A, -12));
        QCOMPARE(told.size(), 0);
        QVERIFY(QTest::qWaitFor([&] { return told.size() == 1; }, 3000));
        QCOMPARE(view.words(), "A-Saite, 12 Cent zu tief");
        // A wobble of a few cents is drawn, not told.
        view.showReading(heard(GuitarString::A, -9));
        view.showReading(heard(GuitarString::A, -15));
        QCOMPARE(view.display().cents, -15);
        // A flood of real changes within the second: nothing more now, the
        // latest once the second is over.
        for (int i = 0; i < 50; ++i)
            view.showReading(heard(i % 2 ? GuitarString::D : GuitarString::A, -40 + i));
        view.showReading(heard(GuitarString::A, 1));
        QCOMPARE(told.size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return told.size() == 2; }, 3000));
        QCOMPARE(view.words(), "A-Saite gestimmt");
        // A note dying away between plucks is drawn as a dash, not told.
        view.showReading(std::nullopt);
        QVERIFY(!view.display().heard);
        QCOMPARE(told.size(), 2);
        QCOMPARE(view.words(), "A-Saite gestimmt");
    }

    // Into tune is told even when it moved by less than 5 cents.
    void comingIntoTuneIsTold()
    {
        TunerView view;
        view.showReading(heard(GuitarString::G, -6));
        QSignalSpy told(&view, &TunerView::wordsChanged);
        view.showReading(heard(GuitarString::G, -3));
        QVERIFY(QTest::qWaitFor([&] { return told.size() == 1; }, 3000));
        QCOMPARE(view.words(), "g-Saite gestimmt");
    }

    void readingsWhileClosedChangeNothing()
    {
        Program program;
        program.start();
        MainWindow &window = program.mainWindow();
        window.showTunerReading(heard(GuitarString::A, -12));
        QVERIFY(!window.isTunerOpen());
        window.setTunerOpen(true);
        QVERIFY(!window.tuner()->display().heard);
        window.showTunerReading(heard(GuitarString::A, -12));
        QCOMPARE(window.tuner()->display().cents, -12);
        // Opened anew, it starts from nothing heard.
        window.setTunerOpen(false);
        window.setTunerOpen(true);
        QVERIFY(!window.tuner()->display().heard);
        QCOMPARE(window.tuner()->words(), "Kein Ton zu hören");
    }
};

QTEST_MAIN(TunerViewTest)
#include "tuner_view_test.moc"
