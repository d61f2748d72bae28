/*
 * Builds the calculator window from one table of keys and routes their clicks through a single
 * slot. Each key carries its text as a property; buttonClicked reads it back and looks it up in
 * m_keyTable, then either calls the action found or appends the text to the input. The constructor
 * needs its order: the form creates the keys, the table gives them actions, the clicks are
 * connected, and the first scaling comes last, when all the widgets it touches exist.
 */
#include "tools/math/calculator.h"

#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"
#include "widgets/widgetscaling.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString ImageFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Calculator/");
// Unscaled side of a key in pixels; updateScale adapts the finished keys to the interface scale.
constexpr int KeySide = 50;

// One key: what it stands for, where it sits in the grid and how it looks. The text is also the
// lookup key in m_keys and m_keyTable, so two rows with the same text would overwrite each other
// there.
struct KeyRow
{
    const char16_t *text;
    const char *name;
    int row, column, rowSpan, columnSpan;
    const char *image, *pressedImage;
    void (Calculator::*action)(); // null: the key appends its text
};

// Rows start at 1 because the copy button takes row 0. The equals key covers rows 5 and 6 of the
// last column, and the zero covers columns 0 and 1, so the decimal point follows in column 2.
// Moving a key means checking these spans.
const KeyRow keyRows[] = {
    {u"MC", "buttonMC", 1, 0, 1, 1, "MC", "MCa", &Calculator::mcClicked},
    {u"MR", "buttonMR", 1, 1, 1, 1, "MR", "MRa", &Calculator::mrClicked},
    {u"MS", "buttonMS", 1, 2, 1, 1, "MS", "MSa", &Calculator::msClicked},
    {u"M+", "buttonMplus", 1, 3, 1, 1, "MPlus", "MPlusA", &Calculator::mPlusClicked},
    {u"M-", "buttonMminus", 1, 4, 1, 1, "MNeg", "MNegA", &Calculator::mMinusClicked},
    {u"\u2190", "buttonBack", 2, 0, 1, 1, "Backspace", "BackspaceA", nullptr},
    {u"CE", "buttonCE", 2, 1, 1, 1, "CE", "CEa", &Calculator::ceClicked},
    {u"C", "buttonC", 2, 2, 1, 1, "Clear", "ClearA", nullptr},
    {u"+/-", "buttonPlusMinus", 2, 3, 1, 1, "AddSubtract", "AddSubtractA", &Calculator::plusMinusClicked},
    {u"\u221A", "buttonSqrt", 2, 4, 1, 1, "Formula", "FormulaA", &Calculator::sqrtClicked},
    {u"7", "button7", 3, 0, 1, 1, "7", "7a", nullptr},
    {u"8", "button8", 3, 1, 1, 1, "8", "8a", nullptr},
    {u"9", "button9", 3, 2, 1, 1, "9", "9a", nullptr},
    {u"/", "buttonDivide", 3, 3, 1, 1, "Slash", "SlashA", &Calculator::divideClicked},
    {u"%", "buttonPercent", 3, 4, 1, 1, "Percentage", "PercentageA", &Calculator::percentClicked},
    {u"4", "button4", 4, 0, 1, 1, "4", "4a", nullptr},
    {u"5", "button5", 4, 1, 1, 1, "5", "5a", nullptr},
    {u"6", "button6", 4, 2, 1, 1, "6", "6a", nullptr},
    {u"*", "buttonMultiple", 4, 3, 1, 1, "Star", "StarA", &Calculator::multipleClicked},
    {u"1/x", "buttonOneX", 4, 4, 1, 1, "1X", "1Xa", &Calculator::oneXClicked},
    {u"1", "button1", 5, 0, 1, 1, "1", "1a", nullptr},
    {u"2", "button2", 5, 1, 1, 1, "2", "2a", nullptr},
    {u"3", "button3", 5, 2, 1, 1, "3", "3a", nullptr},
    {u"-", "buttonMinus", 5, 3, 1, 1, "Neg", "NegA", &Calculator::minusClicked},
    {u"=", "buttonEqual", 5, 4, 2, 1, "Equal", "EqualA", &Calculator::equalClicked},
    {u"0", "button0", 6, 0, 1, 2, "0", "0a", nullptr},
    {u".", "buttonDot", 6, 2, 1, 1, "Decimal", "DecimalA", &Calculator::dotClicked},
    {u"+", "buttonPlus", 6, 3, 1, 1, "Add", "AddA", &Calculator::plusClicked},
};

QString keyText(const KeyRow &row)
{
    return QString::fromUtf16(row.text);
}

} // namespace

Calculator::Calculator(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    fillKeyTable();
    // The copy button and the keys are direct children of the frame, so one loop connects them all
    // to the same slot. Widgets nested inside a key are not searched, and the meta-object test
    // leaves out subclasses of CustomWidget.
    const QList<CustomWidget *> children =
        m_buttonFrame->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (CustomWidget *child : children) {
        if (child->metaObject() == &CustomWidget::staticMetaObject)
            connect(child, &CustomWidget::clicked, this, &Calculator::buttonClicked);
    }
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Calculator::updateScale);
    m_header->setMoveTarget(true, this);
    setCloseOnCtrlW(true);
    updateScale();
}

void Calculator::buildForm()
{
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(tr("Calculator"));
    resize(330, 520);
    setThemeObject(QStringLiteral("Calculator"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinMaxHeight(40);
    m_header->setTitle(QString());
    grid->addWidget(m_header, 0, 0);
    m_background = new CustomWidget(this);
    m_background->setObjectName(QStringLiteral("bgWidget"));
    grid->addWidget(m_background, 1, 0);

    auto *column = new QVBoxLayout(m_background);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    m_screen = new CustomWidget(m_background);
    m_screen->setObjectName(QStringLiteral("screenWidget"));
    m_screen->setBackgroundColor(Qt::white);
    auto *screenRow = new QHBoxLayout(m_screen);
    screenRow->setContentsMargins(6, 4, 8, 4);
    QFont font(QStringLiteral("Source Sans Pro"));
    font.setBold(true);
    m_memoryLabel = new QLabel(QStringLiteral("M"), m_screen);
    m_memoryLabel->setObjectName(QStringLiteral("memoryLabel"));
    m_memoryLabel->setFont(font);
    m_memoryLabel->setMaximumWidth(15);
    m_memoryLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // The label doubles as the memory state that memoryInUse reports, so it starts hidden.
    m_memoryLabel->hide();
    m_screenLabel = new QLabel(QStringLiteral("0"), m_screen);
    m_screenLabel->setObjectName(QStringLiteral("screenLabel"));
    m_screenLabel->setFont(font);
    m_screenLabel->setMinimumHeight(50);
    m_screenLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_screenLabel->setWordWrap(true);
    // Keeps the label from interpreting the shown text as markup.
    m_screenLabel->setTextFormat(Qt::PlainText);
    m_screenLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    screenRow->addWidget(m_memoryLabel);
    screenRow->addWidget(m_screenLabel, 1);
    column->addWidget(m_screen);

    m_buttonFrame = new QWidget(m_background);
    m_buttonFrame->setObjectName(QStringLiteral("buttonFrame"));
    column->addWidget(m_buttonFrame, 1);
    buildKeys(m_buttonFrame);
}

void Calculator::buildKeys(QWidget *frame)
{
    auto *keys = new QGridLayout(frame);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(8);
    // A child of the key frame, so that it is connected and scaled together with the keys. It
    // carries no keyText property; buttonClicked recognises it by its pointer.
    m_addToScene = new CustomWidget(frame);
    m_addToScene->setObjectName(QStringLiteral("buttonAddToScene"));
    m_addToScene->setText(tr("Copy to document"), Qt::AlignCenter);
    m_addToScene->setTextColor(Qt::white);
    m_addToScene->setBackgroundColors(QColor(30, 32, 37), QColor(2, 180, 254));
    m_addToScene->setMinMaxHeight(30);
    m_addToScene->setTextPixelSize(16);
    keys->addWidget(m_addToScene, 0, 2, 1, 3);
    for (const KeyRow &row : keyRows) {
        auto *key = new CustomWidget(frame);
        key->setObjectName(QLatin1String(row.name));
        // The link between the widget and its action: buttonClicked knows a key only by this
        // property.
        key->setProperty("keyText", keyText(row));
        key->setToolTip(keyText(row));
        key->setBackgroundImagePaths(ImageFolder + QLatin1String(row.image) + QStringLiteral(".png"),
                                     ImageFolder + QLatin1String(row.pressedImage) + QStringLiteral(".png"));
        // A key that spans cells also covers the gap between them: two cells give 50 x 2 + 8 = 108
        // pixels. The wide zero gets this only as a minimum and may stretch, while the tall equals
        // key and the single keys are fixed.
        const int spacing = keys->spacing();
        if (row.columnSpan > 1)
            key->setMinimumSize(KeySide * row.columnSpan + spacing * (row.columnSpan - 1), KeySide);
        else if (row.rowSpan > 1)
            key->setFixedWidgetSize(KeySide, KeySide * row.rowSpan + spacing * (row.rowSpan - 1));
        else
            key->setFixedWidgetSize(KeySide, KeySide);
        keys->addWidget(key, row.row, row.column, row.rowSpan, row.columnSpan);
        m_keys.insert(keyText(row), key);
    }
}

void Calculator::fillKeyTable()
{
    for (const KeyRow &row : keyRows) {
        if (row.action)
            m_keyTable.insert(keyText(row), row.action);
    }
    // The rows of these two keys hold a null action, yet they do not append their text: the
    // entries added here give them one. Only the digits are left without an entry.
    m_keyTable.insert(QStringLiteral("\u2190"), &Calculator::backClicked);
    m_keyTable.insert(QStringLiteral("C"), &Calculator::clearClicked);
}

QString Calculator::displayText() const
{
    return display();
}

// Asks isHidden instead of isVisible, because a label in a window that is not on screen counts as
// not visible even when it has been switched on.
bool Calculator::memoryInUse() const
{
    return !m_memoryLabel->isHidden();
}

// Gives null for a text that no key has.
CustomWidget *Calculator::key(const QString &text) const
{
    return m_keys.value(text);
}

void Calculator::buttonClicked()
{
    QObject *button = sender();
    // Without a sender, as in a direct call, there is no key to act on.
    if (!button)
        return;
    // Handled before the lookup, since this button has no key text. The display is handed on
    // exactly as it stands.
    if (button == m_addToScene) {
        emit addTextToScene(display());
        return;
    }
    const QString text = button->property("keyText").toString();
    // A text without an entry yields a null pointer: "7" is appended, while "+" finds plusClicked
    // and runs it.
    const Action action = m_keyTable.value(text);
    if (action)
        (this->*action)();
    else
        appendClicked(text);
}

// Window, labels and fonts are computed from their unscaled sizes, so repeated calls do not add
// up: at a scale of 1.5 the window is 495 by 780 and the screen font 42 pixels.
void Calculator::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    resize(int(330 * s), int(520 * s));
    m_memoryLabel->setMinimumWidth(int(15 * s));
    m_screenLabel->setMinimumHeight(int(50 * s));
    QFont memoryFont = m_memoryLabel->font();
    // Qt refuses a pixel size of zero or less, so a very small scale still has to give 1.
    memoryFont.setPixelSize(qMax(1, int(20 * s)));
    m_memoryLabel->setFont(memoryFont);
    QFont screenFont = m_screenLabel->font();
    screenFont.setPixelSize(qMax(1, int(28 * s)));
    m_screenLabel->setFont(screenFont);
    m_addToScene->setTextPixelSize(qMax(1, int(16 * s)));
    // The header and the keys are scaled from their present size, so the factor depends on the
    // caller. The constructor's call has no sender and applies the full scale to the fresh
    // widgets; a call from the settings signal applies scaleRatio to widgets that were scaled
    // before.
    const double factor = sender() == settings ? settings->scaleRatio() : s;
    scaleWidgetTree(m_header, factor);
    scaleWidgetTree(m_buttonFrame, factor);
}
