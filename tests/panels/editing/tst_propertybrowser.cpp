// The "Property Editor" of one selected object: its left edge, top edge, width, height and
// rotation, each edit moving the object as one undo step; an object gone meanwhile never touched.
#include "boardfixture.h"
#include "editingfixture.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "panels/editing/bobjectpropertymanager.h"
#include "panels/editing/propertybrowser.h"

#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QTest>
#include <QUndoStack>

// Drives the property editors of a selected text object by keyboard and compares what they show
// with the object's scene geometry, its transform and the board's command count. Before each test
// a new board gets one text, which is selected so that the selection hands out its browser;
// afterwards the selection is cleared and the browser hidden before the board is deleted. Undo and
// deletion can replace or remove the object, so tests that go past them look it up again by its
// id.
class TstPropertyBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selectingOneObjectShowsItsGeometry();
    void editingMovesTheObjectInOneUndoStep_data();
    void editingMovesTheObjectInOneUndoStep();
    void unchangedValueRecordsNothing();
    void rotationReading_data();
    void rotationReading();
    void sizeOfZeroIsRefused_data();
    void sizeOfZeroIsRefused();
    void objectGoneMeanwhileIsNotTouched_data();
    void objectGoneMeanwhileIsNotTouched();
    void undoShowsTheObjectAsItIsAgain();

private:
    PropertyBrowser *select(BObject *object);
    QDoubleSpinBox *editor(const char *key) const;
    void enter(const char *key, double value);
    static double measure(const QString &key, const QGraphicsItem *item);

    Board *board = nullptr;
    BText *text = nullptr;
    PropertyBrowser *browser = nullptr;
    QStringList messages;
};

void TstPropertyBrowser::initTestCase()
{
    initProgramSettings();
}

void TstPropertyBrowser::init()
{
    board = new Board(QSize(900, 700), true);
    messages.clear();
    // The handler writes into this test object, so cleanup() takes it off again before the board
    // goes.
    UserMessage::setHandler([this](const QString &message, bool) { messages.append(message); });
    text = EditingFixture::addText(board, QStringLiteral("<p>geometry</p>"), QPointF(100, 150));
    browser = select(text);
    QVERIFY(browser);
}

void TstPropertyBrowser::cleanup()
{
    UserMessage::setHandler({});
    board->controller->selection()->removeSelectedItems();
    // The pointer is null when select() got no browser of the expected type; the board must still
    // be deleted then.
    if (browser)
        browser->hide();
    browser = nullptr;
    delete board;
    board = nullptr;
}

// A single selected object is handed to the browser, which the menu's entry then shows.
PropertyBrowser *TstPropertyBrowser::select(BObject *object)
{
    Selection *frame = board->controller->selection();
    // Clearing first leaves the given object as the sole selected one, whatever was selected
    // before.
    frame->removeSelectedItems();
    frame->addObject(object);
    auto *found = dynamic_cast<PropertyBrowser *>(frame->propertyBrowser());
    if (found)
        found->show();
    return found;
}

QDoubleSpinBox *TstPropertyBrowser::editor(const char *key) const
{
    return qobject_cast<QDoubleSpinBox *>(browser->editor(QLatin1String(key)));
}

// What typing a value and pressing Enter does.
void TstPropertyBrowser::enter(const char *key, double value)
{
    QDoubleSpinBox *spin = editor(key);
    // A failed check returns from this helper alone; the calling test runs on, already marked as
    // failed.
    QVERIFY(spin);
    spin->setFocus();
    // Selecting the old text makes the typed digits replace it instead of being added to it.
    // QString::number() writes six significant digits by default, enough for values such as -35.5.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
}

double TstPropertyBrowser::measure(const QString &key, const QGraphicsItem *item)
{
    const QRectF rect = item->sceneBoundingRect();
    if (key == QLatin1String("x"))
        return rect.left();
    if (key == QLatin1String("y"))
        return rect.top();
    if (key == QLatin1String("width"))
        return rect.width();
    if (key == QLatin1String("height"))
        return rect.height();
    // Any key other than the four above is read as the rotation, which comes from the transform
    // because a bounding rectangle does not tell the angle.
    return BObjectPropertyManager::rotationOf(item->transform());
}

void TstPropertyBrowser::selectingOneObjectShowsItsGeometry()
{
    const QRectF rect = text->sceneBoundingRect();
    QCOMPARE(browser->object(), text);
    QCOMPARE(editor("x")->value(), rect.left());
    QCOMPARE(editor("y")->value(), rect.top());
    // The size editors show two decimals, so the expected value is rounded the same way: 123.456
    // becomes 12345.6, then 12346, then 123.46.
    QCOMPARE(editor("width")->value(), std::round(rect.width() * 100) / 100);
    QCOMPARE(editor("height")->value(), std::round(rect.height() * 100) / 100);
    QCOMPARE(editor("rotation")->value(), 0.0);
    for (const char *key : {"x", "y", "width", "height", "rotation"})
        QVERIFY2(editor(key)->isEnabled(), key);
}

void TstPropertyBrowser::editingMovesTheObjectInOneUndoStep_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("value");
    QTest::newRow("x moves the left edge") << "x" << 240.0;
    QTest::newRow("x to the left of the page") << "x" << -35.5;
    QTest::newRow("y moves the top edge") << "y" << 400.0;
    QTest::newRow("width stretches from the left edge") << "width" << 450.0;
    QTest::newRow("height stretches from the top edge") << "height" << 25.0;
    QTest::newRow("rotation turns about the centre") << "rotation" << 30.0;
}

void TstPropertyBrowser::editingMovesTheObjectInOneUndoStep()
{
    QFETCH(QString, key);
    QFETCH(double, value);
    QGraphicsItem *item = text->graphicsItem();
    // Taken before the edit, since after the undo the object may be a different one under the same
    // id.
    const QString id = text->objectId();
    const QRectF before = item->sceneBoundingRect();
    const int steps = board->commandCount();

    enter(key.toLatin1().constData(), value);

    // The tolerance of 0.01 allows for floating-point error in the transform; the message gives
    // the value actually reached.
    QVERIFY2(qAbs(measure(key, item) - value) < 0.01, qPrintable(QString::number(measure(key, item))));
    const QRectF after = item->sceneBoundingRect();
    // A move must leave the size alone, and a stretch must keep the top left corner in place. A
    // turn changes both size and corner of the bounding rectangle, so there the centre is what
    // must stay.
    if (key == QLatin1String("x"))
        QCOMPARE(after.size(), before.size());
    if (key == QLatin1String("y"))
        QCOMPARE(after.size(), before.size());
    if (key == QLatin1String("width") || key == QLatin1String("height"))
        QCOMPARE(after.topLeft(), before.topLeft());
    if (key == QLatin1String("rotation"))
        QVERIFY(QLineF(after.center(), before.center()).length() < 0.01);
    // Exactly one more command: an edit that recorded two steps would need two undos, and one that
    // recorded none could not be undone.
    QCOMPARE(board->commandCount(), steps + 1);

    board->document->undoStack()->undo();
    QGraphicsItem *undone = board->page()->findObject(id, true)->graphicsItem();
    QVERIFY(QLineF(undone->sceneBoundingRect().topLeft(), before.topLeft()).length() < 0.01);
    QVERIFY(qAbs(undone->sceneBoundingRect().width() - before.width()) < 0.01);
    QVERIFY(qAbs(undone->sceneBoundingRect().height() - before.height()) < 0.01);
}

void TstPropertyBrowser::unchangedValueRecordsNothing()
{
    const int steps = board->commandCount();
    const QTransform before = text->graphicsItem()->transform();
    for (const char *key : {"x", "y", "width", "height", "rotation"}) {
        editor(key)->setFocus();
        // Return without typing still finishes the edit. The shown size may be rounded, so writing
        // it back would alter the transform slightly; the comparison below demands that this does
        // not happen.
        QTest::keyClick(editor(key), Qt::Key_Return);
    }
    QCOMPARE(board->commandCount(), steps);
    QCOMPARE(text->graphicsItem()->transform(), before);
}

void TstPropertyBrowser::rotationReading_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("rotation");
    // QTransform turns clockwise for positive angles because y grows downwards, so the reading is
    // the negated angle brought into 0 to 360: 90 gives 270, and -30 gives 30.
    QTest::newRow("upright") << QTransform() << 0.0;
    // Degrees anticlockwise on the board, as the editor takes them.
    QTest::newRow("turned 90 degrees clockwise") << QTransform().rotate(90) << 270.0;
    QTest::newRow("turned 30 degrees anticlockwise") << QTransform().rotate(-30) << 30.0;
    // A mirror image must not pass for a half turn. Here the x axis points left, which taken alone
    // would read as 180 degrees; in the next row the same holds for the y axis.
    QTest::newRow("mirrored left to right") << QTransform::fromScale(-1, 1) << 0.0;
    QTest::newRow("mirrored top to bottom") << QTransform::fromScale(1, -1) << 0.0;
}

void TstPropertyBrowser::rotationReading()
{
    QFETCH(QTransform, transform);
    QFETCH(double, rotation);
    QVERIFY(qAbs(BObjectPropertyManager::rotationOf(transform) - rotation) < 1e-6);
}

void TstPropertyBrowser::sizeOfZeroIsRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("value");
    QTest::newRow("width 0") << "width" << 0.0;
    QTest::newRow("height 0") << "height" << 0.0;
    QTest::newRow("a negative width") << "width" << -10.0;
}

void TstPropertyBrowser::sizeOfZeroIsRefused()
{
    QFETCH(QString, key);
    QFETCH(double, value);
    // A separate manager on the same object lets write() be called directly with values that the
    // spin boxes' own minimum would keep out.
    BObjectPropertyManager manager(text);
    QVERIFY(manager.isValid());
    const QTransform before = text->graphicsItem()->transform();
    QVERIFY(!manager.write(key, value));
    QCOMPARE(text->graphicsItem()->transform(), before);
    // The editors cannot go below 1 either.
    QCOMPARE(editor(key.toLatin1().constData())->minimum(), 1.0);
}

void TstPropertyBrowser::objectGoneMeanwhileIsNotTouched_data()
{
    QTest::addColumn<bool>("undone");
    QTest::newRow("deleted") << false;
    QTest::newRow("its creation undone") << true;
}

void TstPropertyBrowser::objectGoneMeanwhileIsNotTouched()
{
    QFETCH(bool, undone);
    const QString id = text->objectId();
    // The object leaves the selection before it leaves the page, in both cases.
    board->controller->selection()->removeSelectedItems();
    // The last recorded step is the adding of the text in init(), as selecting it is not expected
    // to record one; the lookup below confirms that the object is gone.
    if (undone)
        board->document->undoStack()->undo();
    else
        board->controller->removeSceneObject(text);
    QVERIFY(!board->page()->findObject(id, true));
    // Counted after the removal, so that a step recorded by the removal itself does not matter.
    const int steps = board->commandCount();

    // Whatever reached the editors before they went off, nothing is written.
    QMetaObject::invokeMethod(browser, "refresh");
    // Setting the value and emitting the signal by hand works even on a disabled editor, where key
    // presses would not arrive. This plays the edit that was already under way when the object
    // vanished.
    editor("x")->setValue(333);
    emit editor("x")->editingFinished();

    QVERIFY(!browser->object());
    QCOMPARE(board->commandCount(), steps);
    QVERIFY(!editor("x")->isEnabled());
}

void TstPropertyBrowser::undoShowsTheObjectAsItIsAgain()
{
    // Remembered as the editor shows it, so the final comparison is between two readings of the
    // same editor.
    const double left = editor("x")->value();
    const QString id = text->objectId();
    enter("x", 500);
    QCOMPARE(editor("x")->value(), 500.0);
    board->document->undoStack()->undo();
    // The undone object may be a new one with the same id: the browser finds it and reads it.
    BObject *again = board->page()->findObject(id, true);
    QVERIFY(again);
    // The object found after the undo is selected anew, and the browser must then point to it
    // rather than to the one edited before.
    board->controller->selection()->addObject(again);
    QCOMPARE(browser->object(), again);
    QCOMPARE(editor("x")->value(), left);
}

QTEST_MAIN(TstPropertyBrowser)
#include "tst_propertybrowser.moc"
