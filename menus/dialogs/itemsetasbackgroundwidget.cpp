/*
 * Lets the user choose how an image is placed as the page background. A static registration gives
 * the board menu code a factory, so that code gets the dialog as a BackgroundChooser. The caller
 * sets the image id first; a click on a picture button then stores the mode, closes the dialog and
 * emits the id. The receiver reads the mode through selectedMode().
 */
#include "menus/dialogs/itemsetasbackgroundwidget.h"

#include "document/pagebackground.h"
#include "widgets/customdialogheader.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kFolder = QStringLiteral(":/icons/icons/setBackgroundImage/");

const BoardMenuHooks::Registration itemsetasbackgroundwidgetRegistration(
    [](QWidget *parent) -> BackgroundChooser * { return new ItemSetAsBackgroundWidget(parent); });

} // namespace

ItemSetAsBackgroundWidget::ItemSetAsBackgroundWidget(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    setBorder(true, QColor(38, 41, 47), 2);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    hide();
}

void ItemSetAsBackgroundWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ItemSetAsBackgroundWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(545, 215);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    m_header->setMaximumHeight(40);
    m_header->setTitle(tr("Set as background"));
    m_header->setMoveTarget(true, this);
    // Closing from the header skips closeWidget, so no signal goes out and the mode stays as it
    // was.
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    column->addWidget(m_header);

    auto *body = new CustomWidget(this);
    body->setObjectName(QStringLiteral("bgWidget"));
    auto *grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(9);
    grid->setRowStretch(0, 1);
    // closeWidget tells the buttons apart by these object names, so a rename has to be made in
    // both places.
    grid->addWidget(placementButton("wFit", QStringLiteral("imageFit")), 0, 0);
    grid->addWidget(placementButton("wPadding", QStringLiteral("imagePadding")), 0, 1);
    grid->addWidget(placementButton("wCenter", QStringLiteral("imageCenter")), 0, 2);
    // The captions follow the column order of the buttons above, not the numbers in their names.
    // QT_TR_NOOP only marks the texts for translation; tr() looks them up in the loop.
    const struct
    {
        const char *name;
        const char *text;
    } captions[] = {
        {"label", QT_TR_NOOP("Fit")}, {"label_3", QT_TR_NOOP("Padding")}, {"label_2", QT_TR_NOOP("Centre")}};
    int column2 = 0;
    for (const auto &caption : captions) {
        auto *label = new QLabel(tr(caption.text), body);
        label->setObjectName(QString::fromLatin1(caption.name));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        grid->addWidget(label, 1, column2++);
    }
    column->addWidget(body);
    adjustSize();
}

CustomWidget *ItemSetAsBackgroundWidget::placementButton(const char *name, const QString &icon)
{
    // The dialog is only the first parent: adding the button to the grid moves it under the body
    // widget.
    auto *button = new CustomWidget(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(128, 106);
    button->setBackgroundImagePaths(kFolder + icon + QStringLiteral(".png"), QString());
    button->setSidePixmapPath(kFolder + icon + QStringLiteral("_active.png"));
    if (qstrcmp(name, "wFit") == 0)
        button->setStyleSheet(QString());
    connect(button, &CustomWidget::clicked, this, &ItemSetAsBackgroundWidget::closeWidget);
    return button;
}

// Stretching is the fallback, used for "wFit" and for a direct call, where sender() is null.
// "wPadding" gives TILED and "wCenter" gives CENTER. The mode is set before the signal because the
// signal carries only the id.
void ItemSetAsBackgroundWidget::closeWidget()
{
    m_mode = qint16(BgType::STRETCHED);
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("wPadding"))
        m_mode = qint16(BgType::TILED);
    else if (name == QLatin1String("wCenter"))
        m_mode = qint16(BgType::CENTER);
    close();
    emit setAsBackground(m_imageId);
}

// setParent resets the window flags, which would leave a plain child widget, so the dialog flags
// are applied again after it. The method does not call show() itself.
void ItemSetAsBackgroundWidget::showModalOver(QWidget *parent)
{
    setParent(parent);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}
