// The object effect form: every type with its directions, every speed, repeat and trigger set on
// the selected objects; apply, cancel and undo; and the settings kept by a saved file and carried
// to a student's board, where the effect plays when the teacher starts it.
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "classroom/classroomxml.h"
#include "classroom/xmlproperties.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "files/iopages.h"
#include "files/sorvel/sorvelfile.h"
#include "objects/animation/smartanimationsettingsform.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QVariantAnimation>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The five settings as plain numbers, so that one QCOMPARE covers them all. The order here is
// type, direction, speed, repeat, trigger, which differs from the order in the form's value text,
// where direction comes last.
struct Settings5
{
    int type, direction, speed, repeat, trigger;
};

// The object must already have an effect, as the pointer is used without a check. Tests that start
// from a bare stroke call this after the form has been given the stroke.
Settings5 settingsOf(const BObject *object)
{
    const BSmartAnimation *a = object->smartAnimation();
    return {a->type(), a->direction(), a->speed(), a->repeat(), a->trigger()};
}

bool operator==(const Settings5 &a, const Settings5 &b)
{
    return a.type == b.type && a.direction == b.direction && a.speed == b.speed && a.repeat == b.repeat &&
           a.trigger == b.trigger;
}

// QCOMPARE finds this overload by the argument's type and prints its text when a comparison fails.
// It frees the text with delete[], hence the qstrdup copy instead of a pointer into the temporary
// byte array.
char *toString(const Settings5 &s)
{
    return qstrdup(QStringLiteral("type %1 direction %2 speed %3 repeat %4 trigger %5")
                       .arg(s.type)
                       .arg(s.direction)
                       .arg(s.speed)
                       .arg(s.repeat)
                       .arg(s.trigger)
                       .toLatin1()
                       .constData());
}

QStringList itemsOf(const CustomComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The header of a classroom message read back as a student's peer reads it.
XmlProperties readBack(const QString &message)
{
    XmlProperties properties;
    QXmlStreamReader reader(message);
    // A message without a root element leaves the properties as they were constructed.
    if (reader.readNextStartElement())
        ClassroomXml::readHeader(reader.attributes(), properties);
    return properties;
}

BPropertiesList readUpdateBack(const QString &message)
{
    // The reader is moved onto the root element first, so readDocumentUpdate starts from there and
    // not from the beginning of the document.
    QXmlStreamReader reader(message);
    reader.readNextStartElement();
    return ClassroomXml::readDocumentUpdate(reader);
}

} // namespace

class TstSmartAnimationSettingsForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typeOffersItsDirections_data();
    void typeOffersItsDirections();
    void everySettingReachesTheEffect_data();
    void everySettingReachesTheEffect();
    void formShowsTheLastObjectsSettings();
    void withoutObjectsNothingHappens();
    void applyIsOneStepThatUndoAndRedoFollow();
    void escapeLeavesTheEffectsAsTheyWere();
    void closeButtonApplies();
    void focusLossAppliesOnlyWhenTheFormIsLeft();
    void settingsSurviveASavedFile();
    void studentTakesTheSettingsAndPlaysTheEffect();

private:
    BPath *addStroke(int y);
    SmartAnimationSettingsForm *openForm(const BObjectList &objects);
    void choose(int type, int directionRow, int speed, int repeat, int trigger);

    // Made anew for each test, so undo steps, pages and strokes of one test are not seen by the
    // next.
    std::unique_ptr<Board> m_board;
    // The form can delete itself once it closes. The guarded pointer then turns null, which the
    // tests wait for and cleanup() relies on to avoid a second delete.
    QPointer<SmartAnimationSettingsForm> m_form;
};

void TstSmartAnimationSettingsForm::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the list type of animationAction must be
    // known to the meta-type system before a spy records it.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstSmartAnimationSettingsForm::init()
{
    m_board = std::make_unique<Board>(QSize(800, 600), true);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

void TstSmartAnimationSettingsForm::cleanup()
{
    // Still set only when a test ended, or failed, before its form was gone.
    if (m_form) {
        // Gone without applying: no step of a test outlives it.
        m_form->setObjects(BObjectList());
        delete m_form;
    }
    // The board goes after the form, because the form was working on objects of that board.
    m_board.reset();
}

// Puts a finished stroke on the current board, running from (50, y) to (250, y + 40), so y = 100
// and y = 300 give strokes that do not overlap. Adding it makes an undo step of its own, which the
// undo test counts on.
BPath *TstSmartAnimationSettingsForm::addStroke(int y)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN, QString(), m_board->controller);
    QPainterPath path;
    path.moveTo(50, y);
    path.lineTo(250, y + 40);
    stroke->setPath(path, false);
    stroke->setPenWidth(4);
    stroke->finishDrawing();
    m_board->controller->addObjectToPage(stroke, false);
    return stroke;
}

// Creates the form without a parent and without showing it, since most tests drive its boxes and
// signals directly. The form is remembered in m_form, so choose() and cleanup() work on the latest
// one opened.
SmartAnimationSettingsForm *TstSmartAnimationSettingsForm::openForm(const BObjectList &objects)
{
    m_form = new SmartAnimationSettingsForm(nullptr);
    m_form->setObjects(objects);
    return m_form;
}

// Sets the boxes by row. The type has to come first, because changing it refills the direction
// list that directionRow points into: row 1 is "Middle vertical" for an axis flip but
// "Counterclockwise" for a spin. Setting a row works on a disabled box too, which the random type
// needs for its repeat.
void TstSmartAnimationSettingsForm::choose(int type, int directionRow, int speed, int repeat, int trigger)
{
    m_form->typeBox()->setCurrentIndex(type);
    m_form->directionBox()->setCurrentIndex(directionRow);
    m_form->speedBox()->setCurrentIndex(speed);
    m_form->repeatBox()->setCurrentIndex(repeat);
    m_form->triggerBox()->setCurrentIndex(trigger);
}

void TstSmartAnimationSettingsForm::typeOffersItsDirections_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("directions");
    QTest::addColumn<bool>("directionEnabled");
    QTest::addColumn<bool>("repeatEnabled");
    // A type without directions still shows one entry, in a disabled box, so the list is never
    // empty.
    const QStringList none{"No direction"};
    const QStringList flip{"Middle horizontal", "Middle vertical", "Left edge",
                           "Right edge",        "Top edge",        "Bottom edge"};
    const QStringList fly{"Top",         "Bottom",   "Left",      "Right",
                          "Bottom left", "Top left", "Top right", "Bottom right"};
    const QStringList spin{"Clockwise", "Counterclockwise"};
    QTest::newRow("no type has no direction") << 0 << none << false << true;
    QTest::newRow("fade in has no direction") << 1 << none << false << true;
    QTest::newRow("fade out has no direction") << 2 << none << false << true;
    QTest::newRow("axis flip turns about six lines") << 3 << flip << true << true;
    QTest::newRow("fly in comes from eight places") << 4 << fly << true << true;
    QTest::newRow("fly out goes to eight places") << 5 << fly << true << true;
    QTest::newRow("shrink has no direction") << 6 << none << false << true;
    QTest::newRow("grow has no direction") << 7 << none << false << true;
    QTest::newRow("spin turns either way") << 8 << spin << true << true;
    // The one type here that switches the repeat box off, while its directions are those of the
    // spin.
    QTest::newRow("random turns either way and has no repeat") << 9 << spin << true << false;
}

void TstSmartAnimationSettingsForm::typeOffersItsDirections()
{
    QFETCH(int, type);
    QFETCH(QStringList, directions);
    QFETCH(bool, directionEnabled);
    QFETCH(bool, repeatEnabled);
    SmartAnimationSettingsForm *form = openForm({addStroke(100)});
    QCOMPARE(itemsOf(form->typeBox()), QStringList({"No type", "Fade in", "Fade out", "Axis flip", "Fly in",
                                                    "Fly out", "Shrink", "Grow", "Spin", "Random"}));
    QCOMPARE(itemsOf(form->speedBox()), QStringList({"Slow", "Normal", "Fast"}));
    QCOMPARE(itemsOf(form->repeatBox()),
             QStringList({"Never", "Until clicked", "Once", "Twice", "5 times", "10 times", "Indefinitely"}));
    QCOMPARE(itemsOf(form->triggerBox()), QStringList({"Click", "Page entry"}));
    // The direction list is compared only after this change, as its content depends on the chosen
    // type. The other lists are the same for each type and are checked before it.
    form->typeBox()->setCurrentIndex(type);
    QCOMPARE(itemsOf(form->directionBox()), directions);
    QCOMPARE(form->directionBox()->isEnabled(), directionEnabled);
    QCOMPARE(form->directionLabel()->isEnabled(), directionEnabled);
    QCOMPARE(form->repeatBox()->isEnabled(), repeatEnabled);
    QCOMPARE(form->repeatLabel()->isEnabled(), repeatEnabled);
}

void TstSmartAnimationSettingsForm::everySettingReachesTheEffect_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directionRow");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("trigger");
    // The value the effect must hold, not the row chosen. In these rows it is the row plus 1 for
    // an axis flip, plus 7 for flying and plus 15 for turning: "Left" is row 2 of the fly list, so
    // 2 + 7 = 9. Types without a direction give 0.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("valueText");
    // type; speed; trigger; repeat; direction
    QTest::newRow("fade in, slow, never again, on click") << 1 << 0 << 0 << 0 << 0 << 0 << "1;0;0;0;0";
    QTest::newRow("fade out, fast, until clicked, on page entry")
        << 2 << 0 << 2 << 1 << 1 << 0 << "2;2;1;1;0";
    QTest::newRow("axis flip about the middle horizontal") << 3 << 0 << 1 << 2 << 0 << 1 << "3;1;0;2;1";
    QTest::newRow("axis flip about the bottom edge, twice") << 3 << 5 << 1 << 3 << 0 << 6 << "3;1;0;3;6";
    QTest::newRow("fly in from the top, five times") << 4 << 0 << 1 << 4 << 0 << 7 << "4;1;0;4;7";
    QTest::newRow("fly in from the left") << 4 << 2 << 1 << 2 << 0 << 9 << "4;1;0;2;9";
    // Traced through: type 5, speed 1, trigger 1 for page entry, repeat 5 for ten times, and row 7
    // + 7 = 14 for the direction, which makes "5;1;1;5;14".
    QTest::newRow("fly out to the bottom right, ten times") << 5 << 7 << 1 << 5 << 1 << 14 << "5;1;1;5;14";
    QTest::newRow("shrink, indefinitely") << 6 << 0 << 0 << 6 << 0 << 0 << "6;0;0;6;0";
    QTest::newRow("grow applies no direction") << 7 << 0 << 1 << 2 << 1 << 0 << "7;1;1;2;0";
    QTest::newRow("spin clockwise") << 8 << 0 << 2 << 2 << 0 << 15 << "8;2;0;2;15";
    QTest::newRow("spin counterclockwise") << 8 << 1 << 1 << 3 << 0 << 16 << "8;1;0;3;16";
    // Repeat row 4 is chosen, but the box is disabled for this type, so the text carries -1 in its
    // place while the effect itself still gets 4.
    QTest::newRow("random counterclockwise sends no repeat") << 9 << 1 << 1 << 4 << 0 << 16 << "9;1;0;-1;16";
    QTest::newRow("no type") << 0 << 0 << 1 << 2 << 0 << 0 << "0;1;0;2;0";
}

void TstSmartAnimationSettingsForm::everySettingReachesTheEffect()
{
    QFETCH(int, type);
    QFETCH(int, directionRow);
    QFETCH(int, speed);
    QFETCH(int, repeat);
    QFETCH(int, trigger);
    QFETCH(int, direction);
    QFETCH(QString, valueText);
    BPath *stroke = addStroke(100);
    SmartAnimationSettingsForm *form = openForm({stroke});
    choose(type, directionRow, speed, repeat, trigger);
    // The signal is overloaded, so the argument list picks the variant to watch. The spy must
    // exist before the form applies, or the signal would be missed.
    QSignalSpy sent(m_board->controller,
                    qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    QCOMPARE(form->valueText(), valueText);
    // Emitting the button's signal directly needs no visible window, unlike a real mouse click.
    emit form->applyButton()->clicked();
    // The effects take the repeat shown, even the disabled one of a random spin.
    QCOMPARE(settingsOf(stroke), Settings5({type, direction, speed, repeat, trigger}));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("animationObjectCreate"));
    // The message value is the object id, then '#', then the text read from the form before it was
    // applied.
    QCOMPARE(sent.at(0).at(1).toString(), stroke->objectId() + QLatin1Char('#') + valueText);
    // The form may go away only when the event loop runs again, so its end is waited for and not
    // checked at once.
    QTRY_VERIFY(m_form.isNull());
}

void TstSmartAnimationSettingsForm::formShowsTheLastObjectsSettings()
{
    BPath *flying = addStroke(100);
    BPath *spinning = addStroke(300);
    flying->ensureSmartAnimation();
    flying->smartAnimation()->setParameters(BSmartAnimation::FlyIn, BSmartAnimation::Left,
                                            BSmartAnimation::Fast, BSmartAnimation::Twice,
                                            BSmartAnimation::PageEntry);
    spinning->ensureSmartAnimation();
    spinning->smartAnimation()->setParameters(BSmartAnimation::Spin, BSmartAnimation::Clockwise,
                                              BSmartAnimation::Normal, BSmartAnimation::Once,
                                              BSmartAnimation::Click);
    // The order of the list matters: the spinning stroke comes last, so its settings fill the
    // boxes.
    SmartAnimationSettingsForm *form = openForm({flying, spinning});
    QCOMPARE(form->typeBox()->currentText(), QStringLiteral("Spin"));
    QCOMPARE(form->directionBox()->currentText(), QStringLiteral("Clockwise"));
    QSignalSpy sent(m_board->controller,
                    qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    // Nothing was changed in the boxes, yet applying writes what they show to both objects, so the
    // flying stroke loses its own settings to the spin.
    emit form->applyButton()->clicked();
    const Settings5 spin{BSmartAnimation::Spin, BSmartAnimation::Clockwise, BSmartAnimation::Normal,
                         BSmartAnimation::Once, BSmartAnimation::Click};
    QCOMPARE(settingsOf(flying), spin);
    QCOMPARE(settingsOf(spinning), spin);
    // One signal serves both objects. The ids are joined by ';' in the order they were given and
    // end at '#'. The rest reads type 8, speed 1, trigger 0, repeat 2, direction 15.
    QCOMPARE(sent.at(0).at(1).toString(),
             flying->objectId() + QLatin1Char(';') + spinning->objectId() + QStringLiteral("#8;1;0;2;15"));
}

void TstSmartAnimationSettingsForm::withoutObjectsNothingHappens()
{
    const int steps = m_board->commandCount();
    SmartAnimationSettingsForm *form = openForm({});
    QSignalSpy sent(m_board->controller,
                    qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    // Changes a box so that there is something to apply; with an empty object list, closing must
    // still send nothing and add no undo step.
    form->typeBox()->setCurrentIndex(BSmartAnimation::FadeIn);
    form->close();
    QCOMPARE(sent.count(), 0);
    QCOMPARE(m_board->commandCount(), steps);
    QTRY_VERIFY(m_form.isNull());
}

void TstSmartAnimationSettingsForm::applyIsOneStepThatUndoAndRedoFollow()
{
    BPath *stroke = addStroke(100);
    stroke->ensureSmartAnimation();
    stroke->smartAnimation()->setParameters(BSmartAnimation::Grow, BSmartAnimation::NoDirection,
                                            BSmartAnimation::Slow, BSmartAnimation::Twice,
                                            BSmartAnimation::Click);
    // Taken before the form opens and different from the new choice in type, direction, speed,
    // repeat and trigger, so an undo that misses one of them is noticed.
    const Settings5 before = settingsOf(stroke);
    const int steps = m_board->commandCount();
    // Adding the stroke may have marked the file as changed. Clearing the mark here means that a
    // later one comes from the form.
    m_board->manager->setModified(false);
    openForm({stroke});
    // Direction row 3 of the fly list is "Right", which the effect must hold as
    // BSmartAnimation::Right.
    choose(BSmartAnimation::FlyOut, 3, BSmartAnimation::Fast, BSmartAnimation::Once,
           BSmartAnimation::PageEntry);
    emit m_form->applyButton()->clicked();
    const Settings5 after{BSmartAnimation::FlyOut, BSmartAnimation::Right, BSmartAnimation::Fast,
                          BSmartAnimation::Once, BSmartAnimation::PageEntry};
    QCOMPARE(settingsOf(stroke), after);
    // One step of its own, and the file is changed.
    QCOMPARE(m_board->commandCount(), steps + 1);
    QVERIFY(m_board->manager->isModified());
    QUndoStack *stack = m_board->document->undoStack();
    stack->undo();
    QCOMPARE(settingsOf(stroke), before);
    stack->redo();
    QCOMPARE(settingsOf(stroke), after);
    // The undo of the step before it is untouched: it takes the stroke off as before.
    stack->undo();
    // The undo just before took back the redone settings; this one reaches the step that added the
    // stroke.
    stack->undo();
    QVERIFY(m_board->page()->objects().isEmpty());
}

void TstSmartAnimationSettingsForm::escapeLeavesTheEffectsAsTheyWere()
{
    BPath *stroke = addStroke(100);
    // Counted before the form opens, so a step added by opening it or by changing its boxes would
    // show as well.
    const int steps = m_board->commandCount();
    SmartAnimationSettingsForm *form = openForm({stroke});
    // Read once the form has the stroke but before any box is changed, which makes it the state
    // Escape has to leave in place.
    const Settings5 before = settingsOf(stroke);
    choose(BSmartAnimation::Spin, 1, BSmartAnimation::Fast, BSmartAnimation::Indefinite,
           BSmartAnimation::PageEntry);
    QSignalSpy sent(m_board->controller,
                    qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    QTest::keyClick(form, Qt::Key_Escape);
    QCOMPARE(settingsOf(stroke), before);
    QCOMPARE(sent.count(), 0);
    QCOMPARE(m_board->commandCount(), steps);
    QTRY_VERIFY(m_form.isNull());
}

void TstSmartAnimationSettingsForm::closeButtonApplies()
{
    BPath *stroke = addStroke(100);
    SmartAnimationSettingsForm *form = openForm({stroke});
    choose(BSmartAnimation::FadeOut, 0, BSmartAnimation::Slow, BSmartAnimation::None, BSmartAnimation::Click);
    // The header's close request counts as accepting the choice, in contrast to Escape.
    emit form->header()->hideWidgetRequest();
    QCOMPARE(settingsOf(stroke).type, int(BSmartAnimation::FadeOut));
    QTRY_VERIFY(m_form.isNull());
}

// Sends the form three focus losses in turn: to a popup, with the pointer over the form, and with
// the pointer outside. The first two must leave both form and effect alone, and the last must
// apply and close. The order matters, since the form is gone after the last one.
void TstSmartAnimationSettingsForm::focusLossAppliesOnlyWhenTheFormIsLeft()
{
    BPath *stroke = addStroke(100);
    SmartAnimationSettingsForm *form = openForm({stroke});
    // Away from the screen corner, so that the point 50 to the left and above the form, used
    // further down, is still on the screen at about (50, 50).
    form->move(100, 100);
    form->show();
    choose(BSmartAnimation::Shrink, 0, BSmartAnimation::Normal, BSmartAnimation::Once,
           BSmartAnimation::Click);
    // A list of its own boxes opening takes no effect.
    QFocusEvent toList(QEvent::FocusOut, Qt::PopupFocusReason);
    // sendEvent delivers at once and leaves ownership with the caller, so the event can live on
    // the stack and the result can be checked on the next line.
    QApplication::sendEvent(form, &toList);
    QVERIFY(m_form);
    QCOMPARE(settingsOf(stroke).type, int(BSmartAnimation::NoType));
    // The pointer over the form keeps it open.
    QCursor::setPos(form->mapToGlobal(form->rect().center()));
    // Some platforms ignore setPos. Without a pointer that really moves, the remaining checks
    // would say nothing about the form, so the test ends here as skipped.
    if (QCursor::pos() != form->mapToGlobal(form->rect().center()))
        QSKIP("this platform does not move the pointer");
    QFocusEvent inside(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(form, &inside);
    QVERIFY(m_form);
    QCOMPARE(settingsOf(stroke).type, int(BSmartAnimation::NoType));
    // Elsewhere, the form applies and goes.
    QCursor::setPos(form->mapToGlobal(QPoint(-50, -50)));
    QFocusEvent outside(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(form, &outside);
    QCOMPARE(settingsOf(stroke).type, int(BSmartAnimation::Shrink));
    QTRY_VERIFY(m_form.isNull());
}

void TstSmartAnimationSettingsForm::settingsSurviveASavedFile()
{
    BPath *stroke = addStroke(100);
    // Kept as the key for finding the same stroke in the document that is read back, where it is a
    // different object in memory.
    const QString id = stroke->objectId();
    openForm({stroke});
    choose(BSmartAnimation::AxisFlip, 4, BSmartAnimation::Fast, BSmartAnimation::TenTimes,
           BSmartAnimation::PageEntry);
    emit m_form->applyButton()->clicked();
    const Settings5 applied = settingsOf(stroke);
    // Row 4 of the axis flip list is "Top edge". Checking it here shows that the settings were
    // applied before saving, so the final comparison is not between two sets of defaults.
    QCOMPARE(applied.direction, int(BSmartAnimation::TopEdge));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("effects.sorvel"));
    SorvelFile writer;
    writer.setDocument(m_board->document);
    QVERIFY(writer.save(path));
    BDocument opened(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&opened);
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    // Loading may finish inside load() or later through the event loop. Without the first test,
    // wait() would look for a second signal after an early finish and time out; the limit is ten
    // seconds.
    QVERIFY(loaded.count() == 1 || loaded.wait(10000));
    BObject *read = opened.currentPage()->findObject(id);
    QVERIFY(read);
    QVERIFY(read->smartAnimation());
    QCOMPARE(settingsOf(read), applied);
}

// One controller plays both parts in turn. As the teacher it applies and starts an effect, and the
// two signals are turned into message texts. Then it is switched to the student's document, where
// those texts are read back and handled as incoming messages.
void TstSmartAnimationSettingsForm::studentTakesTheSettingsAndPlaysTheEffect()
{
    // The student's board mirrors the teacher's page as it was before the change.
    BPath *stroke = addStroke(100);
    const QString id = stroke->objectId();
    stroke->clearKnownProperties();
    // Copied before the form is used, so the student's stroke is built without the new effect and
    // can get it only from the message.
    const BProperties mirrored = stroke->properties();

    QSignalSpy sent(m_board->controller,
                    qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    openForm({stroke});
    choose(BSmartAnimation::FadeIn, 0, BSmartAnimation::Normal, BSmartAnimation::Once,
           BSmartAnimation::Click);
    emit m_form->applyButton()->clicked();
    QCOMPARE(sent.count(), 1);
    // The text is built from the recorded signal arguments and not from the stroke, so just what
    // the controller sent reaches the student's side.
    const QString changeMessage =
        ClassroomXml::buildAnimationXml(QStringLiteral("teacher"), sent.at(0).at(0).toString(),
                                        sent.at(0).at(1).toString(), BPropertiesList());
    // The teacher double-clicks the stroke: the class is told to start its effect.
    QSignalSpy updates(m_board->controller, &ViewController::documentUpdate);
    QVERIFY(m_board->controller->startAnimations({stroke}, BSmartAnimation::Click));
    QCOMPARE(updates.count(), 1);
    const QString startMessage = ClassroomXml::buildUpdateXml(
        QStringLiteral("teacher"), QStringLiteral("partial"), updates.at(0).at(0).value<BPropertiesList>());
    // The teacher's effect was started for real and is stopped before the controller moves to
    // another document.
    stroke->smartAnimation()->stop();

    // The student's own document, shown on the board.
    BDocument student(BDocument::Board);
    // A new document has a page id of its own. Taking over the teacher's id makes both pages the
    // same page to messages that name it.
    student.currentPage()->setPageId(m_board->page()->pageId());
    // The document manager is detached before the board gets a document that does not belong to
    // it; the end of the test puts it back.
    m_board->controller->setDocumentManager(nullptr);
    m_board->controller->setBoardDocument(&student);
    m_board->controller->setPage(student.currentPage());
    BObject *mirror = student.currentPage()->applyObjectProperties(mirrored);
    QVERIFY(mirror);
    QCOMPARE(mirror->objectId(), id);
    // The starting point must have no effect, either none at all or one of no type. Otherwise the
    // settings compared below might have been there already.
    QVERIFY(!mirror->smartAnimation() || mirror->smartAnimation()->type() == BSmartAnimation::NoType);

    const XmlProperties change = readBack(changeMessage);
    QSignalSpy done(m_board->controller, &ViewController::doneProcessingIncomingMessage);
    m_board->controller->onAnimationAction(change.action, change.value, BPropertiesList());
    // Handling the change is finished when the call returns, so the signal has been counted
    // without waiting.
    QCOMPARE(done.count(), 1);
    QCOMPARE(settingsOf(mirror),
             Settings5({BSmartAnimation::FadeIn, BSmartAnimation::NoDirection, BSmartAnimation::Normal,
                        BSmartAnimation::Once, BSmartAnimation::Click}));

    // Start message after settings message: the effect that runs now is the one the first message
    // has just set up.
    m_board->controller->onDocumentUpdate(readUpdateBack(startMessage), false);
    QVERIFY(mirror->smartAnimation()->isRunning());
    auto *fade = mirror->smartAnimation()->findChild<QVariantAnimation *>();
    QVERIFY(fade);
    // Jumps to a fixed time in place of waiting, so the result does not hang on timers. At normal
    // speed a fade in is half done at 900 ms, hence opacity 0.5.
    fade->setCurrentTime(900);
    QCOMPARE(mirror->graphicsItem()->opacity(), 0.5);

    mirror->smartAnimation()->stop();
    // The student document is a local that dies with this function, so the controller has to let
    // go of its page and document first. The board's own document, manager and page are then put
    // back for cleanup().
    m_board->controller->setPage(nullptr);
    m_board->controller->setBoardDocument(m_board->document);
    m_board->controller->setDocumentManager(m_board->manager);
    m_board->controller->setPage(m_board->document->currentPage());
}

QTEST_MAIN(TstSmartAnimationSettingsForm)
#include "tst_smartanimationsettingsform.moc"
