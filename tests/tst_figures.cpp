#include "checkfigures.h"
#include "figuretext.h"

#include <QtTest>

#include <limits>

Q_DECLARE_METATYPE(FigureGap)
Q_DECLARE_METATYPE(CheckStatus)

// The words that every report writes for a figure, worked out by hand.
class TestFigures : public QObject
{
    Q_OBJECT

private slots:
    void figureText_data();
    void figureText();
    void shortFigureText_data();
    void shortFigureText();
    void verdictWords_data();
    void verdictWords();
    void checkCaptionsQuoteTheNumber();
};

void TestFigures::figureText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<FigureGap>("gap");
    QTest::addColumn<QString>("text");
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("rounded half up") << 2.345678 << 3 << FigureGap::None << "2.346";
    QTest::newRow("whole") << 23.0 << 0 << FigureGap::None << "23";
    QTest::newRow("negative") << -0.5 << 2 << FigureGap::None << "-0.50";
    QTest::newRow("no grouping") << 1234567.0 << 1 << FigureGap::None << "1234567.0";
    // A shift sum of rounding alone, and the least negative figure that rounds away from zero.
    QTest::newRow("negative, rounded to zero") << -8e-15 << 4 << FigureGap::None << "0.0000";
    QTest::newRow("negative zero") << -0.0 << 0 << FigureGap::None << "0";
    QTest::newRow("negative, rounded off zero") << -0.00006 << 4 << FigureGap::None << "-0.0001";
    QTest::newRow("0/0") << nan << 2 << FigureGap::None << "non défini";
    QTest::newRow("infinite") << inf << 2 << FigureGap::None << "non défini";
    QTest::newRow("minus infinite") << -inf << 3 << FigureGap::None << "non défini";
    QTest::newRow("below the Lewis table")
        << nan << 4 << FigureGap::OutsideLewisTable << "hors table";
    // The engine's -1 for a bore outside the keyway table is no depth.
    QTest::newRow("outside the keyway table") << -1.0 << 2 << FigureGap::OutsideKeywayTable << "—";
}

void TestFigures::figureText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(FigureGap, gap);
    QFETCH(QString, text);
    QCOMPARE(::figureText(value, decimals, gap), text);
}

void TestFigures::shortFigureText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("module of the series") << 1.5 << "1.5";
    QTest::newRow("whole module") << 3.0 << "3";
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("six significant digits") << 1.23456789 << "1.23457";
    QTest::newRow("0/0") << nan << "non défini";
    QTest::newRow("infinite") << inf << "non défini";
}

void TestFigures::shortFigureText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::shortFigureText(value), text);
}

void TestFigures::verdictWords_data()
{
    QTest::addColumn<CheckStatus>("status");
    QTest::addColumn<QString>("word");
    QTest::newRow("pass") << CheckStatus::Pass << "conforme";
    QTest::newRow("warning") << CheckStatus::Warning << "avertissement";
    QTest::newRow("fail") << CheckStatus::Fail << "non conforme";
    QTest::newRow("unchecked") << CheckStatus::Unchecked << "non vérifié";
}

void TestFigures::verdictWords()
{
    QFETCH(CheckStatus, status);
    QFETCH(QString, word);
    QCOMPARE(verdictWord(status), word);
}

void TestFigures::checkCaptionsQuoteTheNumber()
{
    DesignCheck check;
    check.key = QStringLiteral("bending3");
    QVERIFY(checkFigure(check.key));
    QCOMPARE(checkCaption(check), QStringLiteral("Flexion de la roue 3 (Rpe/σF, recherche)"));
    check.value = std::numeric_limits<double>::quiet_NaN();
    QCOMPARE(checkValueText(check), QStringLiteral("non défini"));
    // A key without a row is shown as it stands rather than lost.
    check.key = QStringLiteral("noSuchCheck2");
    QVERIFY(!checkFigure(check.key));
    QCOMPARE(checkCaption(check), check.key);
}

QTEST_APPLESS_MAIN(TestFigures)
#include "tst_figures.moc"
