/*
 * Checks the input controls of the kit: check box, line edit, spin box and progress bar. Clicks
 * and keys are sent straight to a control or its buttons, and the result is read from text,
 * geometry, signals or style sheets. Sizes that depend on text are computed from the control's own
 * font, so they hold with any installed font. Layout checks set the size and show the control
 * first, since the inner parts are placed from its width and height.
 */
#include "kittestenv.h"

#include "widgets/customcheckbox.h"
#include "widgets/customlineedit.h"
#include "widgets/customprogressbar.h"
#include "widgets/customspinbox.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TstEntryControls : public QObject
{
    Q_OBJECT

private slots:
    void checkBoxFitsItsText();
    void checkBoxElidesItsText();
    void checkBoxToggles();
    void checkBoxEmptyTextHidesLabel();
    void lineEditButtons();
    void lineEditFocusSignals();
    void spinBox_data();
    void spinBox();
    void spinBoxEqualRange();
    void progressStyle_data();
    void progressStyle();
};

// Adds narrow letters until the text is at least the given width, so it overshoots by less than
// one letter. A width of 0 or less gives an empty text. The loop ends only if the letter has a
// width in this font.
static QString textOfWidth(const QFont &font, int width)
{
    QString text;
    while (QFontMetrics(font).horizontalAdvance(text) < width)
        text += QLatin1Char('i');
    return text;
}

void TstEntryControls::checkBoxFitsItsText()
{
    // Two heights show that font, icon and width all follow the height. The 50 given as width is
    // not kept: at height 60 it would not even hold the square icon.
    for (int h : {30, 60}) {
        CustomCheckBox box;
        box.resize(50, h);
        box.show();
        box.setText(QStringLiteral("x"));
        // Measured after setText and from the label, whose font size comes from the box height.
        const int tw = QFontMetrics(box.label()->font()).horizontalAdvance(box.text());
        QCOMPARE(box.width(), h + tw + 8);
        // Truncated, not rounded: 0.75 * 30 = 22.5 gives 22, and 0.75 * 60 gives 45.
        QCOMPARE(box.label()->font().pixelSize(), int(0.75 * h));
        QCOMPARE(box.checkIcon()->geometry(), QRect(0, 0, h, h));
        const QString longer = textOfWidth(box.label()->font(), 100);
        box.setText(longer);
        QCOMPARE(box.width(), h + QFontMetrics(box.label()->font()).horizontalAdvance(longer) + 8);
        QCOMPARE(KitTest::grab(&box).size(), box.size());
    }
}

void TstEntryControls::checkBoxElidesItsText()
{
    CustomCheckBox box;
    // With eliding on, the box keeps its width and the text gives way, the reverse of the test
    // above.
    box.setTextElided(true);
    box.resize(200, 30);
    box.show();
    const QString text = QStringLiteral("A caption much too long for the little box that holds it");
    box.setText(text);
    // One pixel wider and back again makes the box fit its text anew. The tooltip must still hold
    // the full caption afterwards, not a shortened one.
    box.resize(201, 30);
    box.show();
    box.resize(200, 30);
    box.show();
    QCOMPARE(box.width(), 200);
    // The box less the square icon and the 8 pixels of spacing: 200 - 30 - 8 = 162.
    QCOMPARE(box.label()->width(), 162);
    QVERIFY(box.label()->text() != text);
    QVERIFY(QFontMetrics(box.label()->font()).horizontalAdvance(box.label()->text()) <= 162);
    QCOMPARE(box.toolTip(), text);
}

void TstEntryControls::checkBoxToggles()
{
    CustomCheckBox box;
    box.resize(100, 30);
    box.show();
    box.setText(QStringLiteral("Remove"));
    QSignalSpy toggled(&box, &CustomWidget::toggled);
    // The event goes straight to the box, even though the icon covers this point.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(toggled.count(), 1);
    QVERIFY(box.isChecked());
    QVERIFY(box.checkIcon()->isChecked());
    box.setChecked(false);
    // Read through the property system, which must report the same state as the setter left.
    QVERIFY(!box.property("checked").toBool());
}

void TstEntryControls::checkBoxEmptyTextHidesLabel()
{
    CustomCheckBox box;
    box.resize(30, 30);
    box.show();
    box.setText(QStringLiteral("shown"));
    // isHidden() tells whether the label itself was hidden, whatever the state of its parents.
    QVERIFY(!box.label()->isHidden());
    box.setText(QString());
    QVERIFY(box.label()->isHidden());
    QVERIFY(!box.checkIcon()->icon().isNull());
}

void TstEntryControls::lineEditButtons()
{
    CustomLineEdit edit;
    edit.resize(200, 30);
    edit.show();
    // Hiding a button that was never asked for must not create it, so the pointer stays null until
    // the button is first shown.
    edit.setClearButtonVisible(false);
    QVERIFY(!edit.clearButton());
    edit.setClearButtonVisible(true);
    QVERIFY(edit.clearButton());
    edit.setText(QStringLiteral("abc"));
    QTest::mouseClick(edit.clearButton(), Qt::LeftButton);
    QVERIFY(edit.text().isEmpty());

    edit.setSearchButtonVisible(true);
    QSignalSpy search(&edit, &CustomLineEdit::searchButtonClicked);
    QTest::mouseClick(edit.searchButton(), Qt::LeftButton);
    QCOMPARE(search.count(), 1);
    edit.setSearchButtonEnabled(false);
    QVERIFY(!edit.searchButton()->isEnabled());

    edit.resize(300, 40);

    edit.show();
    // In an edit of 300 by 40 the button ends at x = 260 + 30 = 290, 10 pixels from the right
    // edge, and leaves 5 pixels above and below.
    QCOMPARE(edit.clearButton()->geometry(), QRect(260, 5, 30, 30));
    QCOMPARE(edit.searchButton()->geometry(), QRect(260, 5, 30, 30));
}

void TstEntryControls::lineEditFocusSignals()
{
    CustomLineEdit edit;
    QSignalSpy changed(&edit, &CustomLineEdit::focusChanged);
    QSignalSpy out(&edit, &CustomLineEdit::focusOut);
    QTest::mousePress(&edit, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().first().toBool(), true);
    // The edit is never shown, so no real focus change can occur; the event is handed over
    // directly and works without an active window.
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &focusOut);
    QCOMPARE(out.count(), 1);
    QCOMPARE(changed.last().first().toBool(), false);
}

void TstEntryControls::spinBox_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("start");
    // Steps separated by spaces and run in order; a word the slot does not know, such as "type",
    // is passed over.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("two ups from 98 stop at 99") << 0 << 99 << "98"
                                                << "up up"
                                                << "99";
    QTest::newRow("down below the minimum gives the minimum") << 3 << 9 << "3"
                                                              << "down"
                                                              << "3";
    QTest::newRow("a refused letter changes nothing") << 0 << 99 << "12"
                                                      << "type a"
                                                      << "12";
    // An empty text counts as 0, which lies below the minimum of 1 and is raised to it.
    QTest::newRow("deleting the whole text writes the clamped 0") << 1 << 99 << "7"
                                                                  << "erase"
                                                                  << "1";
}

void TstEntryControls::spinBox()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, text);
    CustomSpinBox spin;
    spin.resize(80, 30);
    spin.show();
    // The range comes first, so the start text is judged by the limits of this row.
    spin.setRange(minimum, maximum);
    spin.setText(start);
    for (const QString &step : action.split(QLatin1Char(' '))) {
        if (step == QLatin1String("up"))
            QTest::mouseClick(spin.upButton(), Qt::LeftButton);
        else if (step == QLatin1String("down"))
            QTest::mouseClick(spin.downButton(), Qt::LeftButton);
        else if (step == QLatin1String("a"))
            QTest::keyClick(&spin, Qt::Key_A);
        else if (step == QLatin1String("erase")) {
            // With everything selected, a single Backspace empties the text in one step.
            spin.selectAll();
            QTest::keyClick(&spin, Qt::Key_Backspace);
        }
    }
    QCOMPARE(spin.text(), text);
    QCOMPARE(spin.value(), text.toInt());
}

void TstEntryControls::spinBoxEqualRange()
{
    CustomSpinBox spin;
    spin.setRange(5, 5);
    QCOMPARE(spin.minimum(), 5);
    // Equal limits are pulled apart by raising the maximum by one, so the 40 set below is cut to
    // 6, not 5.
    QCOMPARE(spin.maximum(), 6);
    spin.setValue(40);
    QCOMPARE(spin.text(), QStringLiteral("6"));
    spin.resize(100, 30);
    spin.show();
    // x is 100 - 19 - 2 = 79. The upper button covers y = 2 to 14 and the lower one starts at 16,
    // which leaves one free row between them.
    QCOMPARE(spin.upButton()->geometry(), QRect(100 - 19 - 2, 2, 19, 13));
    QCOMPARE(spin.downButton()->geometry(), QRect(100 - 19 - 2, 16, 19, 13));
}

void TstEntryControls::progressStyle_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("chunk");
    // In both rows the chunk is two fifths of the height and the margin a tenth of the chunk: 25
    // gives 10 and 1, 20 gives 8 and 0.8.
    QTest::newRow("25 pixels high gives 10-pixel chunks with a 1-pixel margin")
        << 25 << "width: 10px; margin: 1px;";
    QTest::newRow("20 pixels high gives 8-pixel chunks with a 0.8-pixel margin")
        << 20 << "width: 8px; margin: 0.8px;";
}

void TstEntryControls::progressStyle()
{
    QFETCH(int, height);
    QFETCH(QString, chunk);
    CustomProgressBar bar;
    QVERIFY(!bar.isTextVisible());
    QVERIFY(bar.styleSheet().contains(QLatin1String("rgb(0,153,151); width: 20px;")));
    // The height must be set before the style, because the chunk size in the style sheet is worked
    // out from it.
    bar.resize(100, height);
    bar.show();
    bar.setProgressStyle(CustomProgressBar::PS_BLOCKS);
    QVERIFY2(bar.styleSheet().contains(chunk), qPrintable(bar.styleSheet()));
    // The cast passes a bare number as a style. The sheet must then be empty, with no trace of the
    // block style set before.
    bar.setProgressStyle(CustomProgressBar::ProgressStyle(7));
    QVERIFY(bar.styleSheet().isEmpty());
}

QTEST_MAIN(TstEntryControls)
#include "tst_entrycontrols.moc"
