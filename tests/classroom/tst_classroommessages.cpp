// The classroom message texts: what the builders write, and what the readers take from them.
#include "classroom/classroomxml.h"
#include "classroom/peerdata.h"
#include "classroom/xmlproperties.h"
#include "isolatedfolders.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace {
// Kept apart so that the expected texts in the rows can start at the root element.
const QString Declaration = QStringLiteral("<?xml version=\"1.0\"?>\n");

// Reads up to the root element and returns the header taken from it.
XmlProperties headerOf(const QString &text)
{
    XmlProperties properties;
    QXmlStreamReader reader(text);
    // The first call lands on the root. The attributes have to be read while the reader stands on
    // that start tag; a text without a Lumora element gives default properties.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Lumora")) {
            ClassroomXml::readHeader(reader.attributes(), properties);
            break;
        }
    }
    return properties;
}

// The maps of a board update text, read from the first element after the root.
BPropertiesList updateMapsOf(const QString &text)
{
    QXmlStreamReader reader(text);
    reader.readNextStartElement();
    // Steps past the root's start tag, so readDocumentUpdate() begins inside the root. For a root
    // without children this token is already its end tag, which the reader must accept as an empty
    // update.
    reader.readNext();
    return ClassroomXml::readDocumentUpdate(reader);
}
} // namespace

// The builder tests compare whole texts, so attribute order, escaping and indentation are part of
// what is fixed here. The reader tests feed hand-written XML or the builders' own output.
class TstClassroomMessages : public QObject
{
    Q_OBJECT

private slots:
    void actionMessages_data();
    void actionMessages();
    void animationMessages_data();
    void animationMessages();
    void updateOfEmptyListHasNoChildren();
    void updateWritesPagesBeforeObjects();
    void updateReaderTakesEveryMapElement_data();
    void updateReaderTakesEveryMapElement();
    void header_data();
    void header();
    void animationStepsAreReadInOrder();
    void passwordNeverReachesTheLog_data();
    void passwordNeverReachesTheLog();
};

void TstClassroomMessages::actionMessages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("additional");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("expected");

    // An empty additional message is still written as an attribute. Names are compared letter by
    // letter, so the attribute has to stay spelled as it is here.
    QTest::newRow("undo writes an empty additional message")
        << "undoAction"
        << ""
        << "5A"
        << "<Lumora peerId=\"a1b2c3\" action=\"undoAction\" additonalMessage=\"\"/>\n";
    QTest::newRow("rejected carries the reasons")
        << "rejected"
        << "Wrong password."
        << "5A"
        << "<Lumora peerId=\"a1b2c3\" action=\"rejected\" additonalMessage=\"Wrong password.\"/>\n";
    // The expected text shows the escaping: & in the name becomes &amp; and the quote in the
    // password becomes &quot;, which keeps the attribute from ending early.
    QTest::newRow("join carries name, class, password and teacher")
        << "join"
        << ""
        << "5A"
        << "<Lumora peerId=\"a1b2c3\" peerName=\"Ann &amp; Ben\" className=\"5A\" classPassword=\"s&quot;e\" "
           "teacherId=\"ffee00\" action=\"join\" additonalMessage=\"\"/>\n";
    // The empty class name must be written, not left out, so a join has the same attributes
    // whichever way it was started.
    QTest::newRow("join after a join by address has an empty class name")
        << "join"
        << ""
        << ""
        << "<Lumora peerId=\"a1b2c3\" peerName=\"Ann &amp; Ben\" className=\"\" classPassword=\"s&quot;e\" "
           "teacherId=\"ffee00\" action=\"join\" additonalMessage=\"\"/>\n";
}

void TstClassroomMessages::actionMessages()
{
    QFETCH(QString, action);
    QFETCH(QString, additional);
    QFETCH(QString, className);
    QFETCH(QString, expected);
    // The sender has its name, password and teacher set in all rows. The undo and rejected rows
    // therefore also prove that these stay out of messages other than join.
    PeerData sender(QStringLiteral("a1b2c3"));
    sender.setName(QStringLiteral("Ann & Ben"));
    sender.setClassName(className);
    sender.setClassPassword(QStringLiteral("s\"e"));
    sender.setTeacherId(QStringLiteral("ffee00"));
    const QString text = ClassroomXml::buildActionXml(sender, action, additional);
    QCOMPARE(text, Declaration + expected);

    // Reads the text back, which proves that the escaped characters return as they were. Name and
    // password are checked for join alone, since the other actions do not write them.
    const XmlProperties header = headerOf(text);
    QCOMPARE(header.action, action);
    QCOMPARE(header.additonalMessage, additional);
    if (action == QLatin1String("join")) {
        QCOMPARE(header.peerName, QStringLiteral("Ann & Ben"));
        QCOMPARE(header.classPassword, QStringLiteral("s\"e"));
    }
}

void TstClassroomMessages::animationMessages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<BPropertiesList>("steps");
    QTest::addColumn<QString>("expected");

    // Unlike the additional message of an action text, an empty value drops its attribute
    // altogether.
    QTest::newRow("an empty value writes no value attribute")
        << "animationStop"
        << "" << BPropertiesList() << "<Lumora peerId=\"p1\" action=\"animationStop\"/>\n";
    QTest::newRow("loop carries its count")
        << "animationLoop"
        << "3" << BPropertiesList() << "<Lumora peerId=\"p1\" action=\"animationLoop\" value=\"3\"/>\n";
    // A step is passed in on purpose: for an action other than animationCreate it must be ignored,
    // and the root closes without children.
    QTest::newRow("steps are written only for create")
        << "animationStart"
        << "" << BPropertiesList{{{"objectId", "o1"}}}
        << "<Lumora peerId=\"p1\" action=\"animationStart\"/>\n";
    // Steps keep the order of the list. Each level is indented by two spaces, so a step, three
    // levels below the root, has six.
    QTest::newRow("create writes one step per map")
        << "animationCreate"
        << "" << BPropertiesList{{{"objectId", "o1"}}, {{"objectId", "o2"}}}
        << "<Lumora peerId=\"p1\" action=\"animationCreate\">\n"
           "  <animation>\n"
           "    <animationSteps>\n"
           "      <step objectId=\"o1\"/>\n"
           "      <step objectId=\"o2\"/>\n"
           "    </animationSteps>\n"
           "  </animation>\n"
           "</Lumora>\n";
}

void TstClassroomMessages::animationMessages()
{
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(BPropertiesList, steps);
    QFETCH(QString, expected);
    QCOMPARE(ClassroomXml::buildAnimationXml(QStringLiteral("p1"), action, value, steps),
             Declaration + expected);
}

void TstClassroomMessages::updateOfEmptyListHasNoChildren()
{
    // The root closes itself but keeps its update attribute, so the kind of update can still be
    // read from an empty one.
    QCOMPARE(ClassroomXml::buildUpdateXml(QStringLiteral("p1"), QStringLiteral("partial"), {}),
             Declaration + "<Lumora peerId=\"p1\" update=\"partial\"/>\n");
}

void TstClassroomMessages::updateWritesPagesBeforeObjects()
{
    const BProperties object{{"objectId", "o1"}, {"pageId", "page.ab12"}, {"objectType", "257"}};
    const BProperties page{{"page", "1"}, {"pageId", "page.ab12"}};
    const BProperties message{{"message", "Hello <all>"}};
    // Has both a page and an objectId, so it is written in both passes and appears twice in the
    // expected list.
    const BProperties both{{"page", "1"}, {"pageId", "page.cd34"}, {"objectId", "o2"}};
    // Neither a page, an objectId nor a message entry, so no pass takes it and it is missing from
    // the result.
    const BProperties neither{{"pageId", "page.ab12"}, {"zValue", "3"}};
    // A second entry beside the message disqualifies it: a map counts as a message when that is
    // its sole entry.
    const BProperties messageAndMore{{"message", "x"}, {"zValue", "3"}};
    const QString text = ClassroomXml::buildUpdateXml(QStringLiteral("p1"), QStringLiteral("full"),
                                                      {object, message, page, neither, both, messageAndMore});

    QCOMPARE(headerOf(text).update, QStringLiteral("full"));
    // Pass one: the page maps in list order; pass two: objects and single-entry messages.
    const BPropertiesList expected{page, both, object, message, both};
    // Six maps go in and five come out: page and both from the first pass, then object, message
    // and both again from the second. Two maps are dropped.
    QCOMPARE(updateMapsOf(text), expected);
    // Checked on the raw text, because reading it back would undo the escaping and hide a
    // difference.
    QVERIFY(text.contains(QStringLiteral("<message message=\"Hello &lt;all&gt;\"/>")));
}

void TstClassroomMessages::updateReaderTakesEveryMapElement_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<BPropertiesList>("expected");

    // The reader gives a page element the entry page = 1 and lets the attributes override it, so
    // page="0" wins here. The next row shows the marker left in place.
    QTest::newRow("a page attribute replaces the page marker")
        << "<page page=\"0\" pageId=\"page.1\"/>" << BPropertiesList{{{"page", "0"}, {"pageId", "page.1"}}};
    QTest::newRow("a page without the attribute gets the marker")
        << "<page pageId=\"page.1\"/>" << BPropertiesList{{{"page", "1"}, {"pageId", "page.1"}}};
    // The unknown x element is entered, not skipped with its content. The message inside the
    // BObject becomes a map of its own after it and is not merged into it.
    QTest::newRow("nested elements are taken whatever their depth")
        << "<x><BObject objectId=\"o1\"><message message=\"m\"/></BObject></x>"
        << BPropertiesList{{{"objectId", "o1"}}, {{"message", "m"}}};
    QTest::newRow("other elements are skipped")
        << "<question text=\"q\"/><BObject objectId=\"o1\"/>" << BPropertiesList{{{"objectId", "o1"}}};
    QTest::newRow("an update without children gives nothing") << "" << BPropertiesList();
}

void TstClassroomMessages::updateReaderTakesEveryMapElement()
{
    QFETCH(QString, payload);
    QFETCH(BPropertiesList, expected);
    // The payload is put straight between the root's tags with no white space, so the reader
    // starts directly on the first child, or on the end tag when the payload is empty.
    QCOMPARE(updateMapsOf("<Lumora peerId=\"p\" update=\"partial\">" + payload + "</Lumora>"), expected);
}

void TstClassroomMessages::header_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("heartbeat");
    QTest::addColumn<QString>("peerId");

    // An absent timeout and an unreadable one differ: -1 means the attribute was not there, while
    // a text such as "soon" gives 0.
    QTest::newRow("absent timeout stays -1") << "peerId=\"a\"" << -1 << false << "a";
    QTest::newRow("timeout is decimal milliseconds") << "timeout=\"5000\"" << 5000 << false << "";
    QTest::newRow("a timeout that is no number gives 0") << "timeout=\"soon\"" << 0 << false << "";
    // The text "1" is what marks a heartbeat; the two rows after this show that "true" and "0" do
    // not.
    QTest::newRow("heartbeat 1 marks a heartbeat") << "heartbeat=\"1\" peerId=\"t\"" << -1 << true << "t";
    QTest::newRow("heartbeat true is not a heartbeat") << "heartbeat=\"true\"" << -1 << false << "";
    QTest::newRow("heartbeat 0 is not a heartbeat") << "heartbeat=\"0\"" << -1 << false << "";
    QTest::newRow("unknown attributes are ignored") << "colour=\"red\" peerId=\"b\"" << -1 << false << "b";
}

void TstClassroomMessages::header()
{
    QFETCH(QString, attributes);
    QFETCH(int, timeout);
    QFETCH(bool, heartbeat);
    QFETCH(QString, peerId);
    const XmlProperties properties = headerOf("<Lumora " + attributes + "/>");
    QCOMPARE(properties.timeout, timeout);
    QCOMPARE(properties.heartbeat, heartbeat);
    QCOMPARE(properties.peerId, peerId);
    // No row has an action attribute, so a header without one must leave the field empty.
    QVERIFY(properties.action.isEmpty());
}

void TstClassroomMessages::animationStepsAreReadInOrder()
{
    const QString text = ClassroomXml::buildAnimationXml(
        QStringLiteral("p1"), QStringLiteral("animationCreate"), QString(),
        {{{"objectId", "o1"}, {"propertyName", "pos"}}, {{"objectId", "o2"}}});
    QXmlStreamReader reader(text);
    // Each call goes one level down, first to Lumora and then to animation, where the loop stops.
    // readAnimationSteps() is thus called with the reader on the animation start tag.
    while (reader.readNextStartElement() && reader.name() != QLatin1String("animation")) {
    }
    const BPropertiesList steps = ClassroomXml::readAnimationSteps(reader);
    // The extra parentheses are required: braces do not shield commas from the preprocessor, which
    // would split the list into several macro arguments.
    QCOMPARE(steps, (BPropertiesList{{{"objectId", "o1"}, {"propertyName", "pos"}}, {{"objectId", "o2"}}}));
}

void TstClassroomMessages::passwordNeverReachesTheLog_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("double quotes") << "<Lumora peerId=\"a\" classPassword=\"hidden-pw\" action=\"join\"/>";
    // Single quotes and spaces around the equals sign are legal XML, so the redaction must not
    // depend on the style the builders write.
    QTest::newRow("single quotes and spaces") << "<Lumora classPassword = 'hidden-pw' action=\"join\"/>";
}

void TstClassroomMessages::passwordNeverReachesTheLog()
{
    QFETCH(QString, text);
    QVERIFY(!ClassroomXml::redactedForLog(text).contains(QStringLiteral("hidden-pw")));
    // Covers the byte array overload as well as the string one.
    QVERIFY(!ClassroomXml::redactedForLog(text.toUtf8()).contains("hidden-pw"));
    // The rest of the message must survive, or a redaction that removed everything would pass too.
    QVERIFY(ClassroomXml::redactedForLog(text).contains(QStringLiteral("action=\"join\"")));

    // Has to exist before the builder runs, so that the line it logs is caught.
    MessageCapture capture;
    PeerData sender(QStringLiteral("a"));
    sender.setClassPassword(QStringLiteral("hidden-pw"));
    ClassroomXml::buildActionXml(sender, QStringLiteral("join"), QString());
    // Proves that the builder's log line was captured at all. Without it the password check below
    // would also pass on an empty log.
    QVERIFY(capture.contains(QStringLiteral("Action:")));
    QVERIFY(!capture.contains(QStringLiteral("hidden-pw")));
}

QTEST_MAIN(TstClassroomMessages)
#include "tst_classroommessages.moc"
