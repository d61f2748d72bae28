/*
 * Collects a folder and prefix or one file name, a pixel size and a picture format, and hands them
 * on by signal when the user accepts. The constructor builds the widgets, fills the lists and only
 * then connects the signals. setSinglePage() picks the mode and setOutputPath() the starting
 * folder, which the two file pickers share and update. applySave() checks the input of the active
 * mode, stores size and format, closes the dialog and emits the signal of that mode. The mouse
 * handlers drag the frameless window.
 */
#include "panels/saveimagedialog.h"

#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

SaveImageDialog::SaveImageDialog(QWidget *parent) : CustomWidget(parent)
{
    // Has to come first: the rest of the constructor, setScale() included, uses the widgets it
    // creates through members that are null until then.
    buildForm();
    // Each entry carries its QSize as item data, which resolutionChanged() reads, so the text is
    // never parsed. The screen's own size comes last, at index 6, and may repeat a fixed one.
    const QSize screen = Settings::instance()->currentScreenGeometry().size();
    for (const QSize &size : {QSize(320, 240), QSize(640, 480), QSize(800, 600), QSize(1024, 768),
                              QSize(1600, 1200), QSize(1920, 1080), screen})
        m_resolutions->addItem(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), size);
    setWindowModality(Qt::ApplicationModal);
    // Without a frame there is no title bar to drag, hence the mouse handlers below. Qt::Dialog
    // makes this a window even when it has a parent.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_header->setTitle(tr("Save as image"));
    m_header->setMoveTarget(true, this);
    setBackgroundColor(Qt::white);
    setBorder(true, QColor(41, 45, 49), 2);
    m_fileSelection->setCurrentIndex(0);
    m_width->setValue(1024);
    m_height->setValue(768);
    m_formats->addItems(Settings::instance()->writableImageFormats());
    // MatchFixedString ignores case, so the default "JPG" also finds "jpg". Without a match
    // findText() gives -1, the box has no choice, and applySave() then keeps the old m_format.
    m_formats->setCurrentIndex(m_formats->findText(m_format, Qt::MatchFixedString));
    setScale(Settings::instance()->uiScale());

    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &SaveImageDialog::closeWidget);
    connect(m_apply, &CustomWidget::clicked, this, &SaveImageDialog::applySave);
    connect(m_cancel, &CustomWidget::clicked, this, &SaveImageDialog::closeWidget);
    connect(m_pathSearch, &CustomWidget::clicked, this, &SaveImageDialog::dirFileDialog);
    connect(m_filePath, &CustomWidget::clicked, this, &SaveImageDialog::fileFileDialog);
    connect(m_resolutions, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SaveImageDialog::resolutionChanged);
    // Done after the connection so that it reaches resolutionChanged(). Filling the list had
    // already selected index 0; the step to 3 is a change, so the signal fires and sets 1024 x
    // 768.
    m_resolutions->setCurrentIndex(3);
}

// A button shows its picture; while the picture is missing its text stands in, so it is never blank.
CustomWidget *SaveImageDialog::makeButton(const QString &icon, const QString &activeIcon,
                                          const QString &fallbackText)
{
    auto *button = new CustomWidget(this);
    if (QPixmap(icon).isNull())
        button->setText(fallbackText);
    else
        button->setIconPaths(icon, activeIcon);
    // The pictures are light glyphs: a dark round plate as large as the button lets them show on
    // the white dialog (a rounded size would make the plate a thin strip across its middle).
    button->setBackgroundColor(QColor(41, 45, 49));
    button->setRoundedCorners(true);
    return button;
}

void SaveImageDialog::buildForm()
{
    setObjectName(QStringLiteral("SaveImageDialog"));
    resize(435, 423);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    layout->addWidget(m_header);
    auto *background = new CustomWidget(this);
    background->setObjectName(QStringLiteral("bgWidget"));
    auto *body = new QVBoxLayout(background);
    body->setSpacing(3);
    body->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(background);

    // setSinglePage() picks pages by number, so the order of the two addWidget() calls matters:
    // the folder page is 0, the single file page 1.
    m_fileSelection = new QStackedWidget(background);
    m_fileSelection->setObjectName(QStringLiteral("fileSelectionWidget"));
    auto *multi = new QWidget(m_fileSelection);
    multi->setObjectName(QStringLiteral("page_MultiFileSave"));
    auto *multiLayout = new QVBoxLayout(multi);
    multiLayout->setSpacing(3);
    multiLayout->setContentsMargins(4, 4, 4, 4);
    multiLayout->addWidget(new QLabel(tr("Output path:"), multi), 0, Qt::AlignLeft | Qt::AlignBottom);
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(5);
    m_savePath = new QLineEdit(multi);
    m_savePath->setObjectName(QStringLiteral("lE_SavePath"));
    m_pathSearch =
        makeButton(QStringLiteral(":/icons/icons/Settings/Search.png"),
                   QStringLiteral(":/icons/icons/Settings/SearchActive.png"), QStringLiteral("..."));
    m_pathSearch->setObjectName(QStringLiteral("tb_PathSearch"));
    pathRow->addWidget(m_savePath);
    pathRow->addWidget(m_pathSearch);
    multiLayout->addLayout(pathRow);
    multiLayout->addWidget(new QLabel(tr("File name prefix:"), multi));
    m_prefix = new QLineEdit(QStringLiteral("file"), multi);
    m_prefix->setObjectName(QStringLiteral("lE_Prefix"));
    m_prefix->setToolTip(
        tr("<html><head/><body><p>Specify output file name prefix. Final file name is composed "
           "base on prefix_pageNumber.extension i.e. example_1.jpg</p></body></html>"));
    multiLayout->addWidget(m_prefix);
    m_fileSelection->addWidget(multi);

    auto *single = new QWidget(m_fileSelection);
    single->setObjectName(QStringLiteral("page_SingleFileSave"));
    auto *singleLayout = new QVBoxLayout(single);
    singleLayout->setSpacing(3);
    singleLayout->setContentsMargins(4, 4, 4, 4);
    singleLayout->addWidget(new QLabel(tr("Output file name:"), single), 0, Qt::AlignLeft | Qt::AlignBottom);
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(5);
    m_savePathFile = new CustomLineEdit(single);
    m_savePathFile->setObjectName(QStringLiteral("lE_SavePathFile"));
    m_filePath = makeButton(QStringLiteral(":/icons/icons/Settings/Search.png"),
                            QStringLiteral(":/icons/icons/Settings/SearchActive.png"), QStringLiteral("..."));
    m_filePath->setObjectName(QStringLiteral("tb_FilePath"));
    fileRow->addWidget(m_savePathFile);
    fileRow->addWidget(m_filePath);
    singleLayout->addLayout(fileRow);
    singleLayout->addStretch();
    m_fileSelection->addWidget(single);
    body->addWidget(m_fileSelection);

    auto *group = new QGroupBox(tr("Image format"), background);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(5);
    groupLayout->setContentsMargins(8, 8, 8, 8);
    auto *sizesRow = new QHBoxLayout;
    sizesRow->addWidget(new QLabel(tr("Sizes:"), group));
    m_resolutions = new QComboBox(group);
    m_resolutions->setObjectName(QStringLiteral("cB_Resolutions"));
    sizesRow->addWidget(m_resolutions);
    sizesRow->addStretch();
    groupLayout->addLayout(sizesRow);
    auto *sizeRow = new QHBoxLayout;
    m_width = new QSpinBox(group);
    m_width->setObjectName(QStringLiteral("sB_Width"));
    m_height = new QSpinBox(group);
    m_height->setObjectName(QStringLiteral("sB_Height"));
    // QSpinBox stops at 99 by default and would clamp 1024 to that. The lower bound of 1 means
    // that applySave() can't read a zero width or height.
    for (QSpinBox *box : {m_width, m_height})
        box->setRange(1, 99999);
    sizeRow->addWidget(new QLabel(tr("Width:"), group));
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(new QLabel(tr("Height:"), group));
    sizeRow->addWidget(m_height);
    sizeRow->addStretch();
    groupLayout->addLayout(sizeRow);
    m_imageFormat = new QWidget(group);
    m_imageFormat->setObjectName(QStringLiteral("imageFormat"));
    auto *formatRow = new QHBoxLayout(m_imageFormat);
    formatRow->setContentsMargins(1, 1, 1, 1);
    formatRow->addWidget(new QLabel(tr("Format:"), m_imageFormat));
    m_formats = new QComboBox(m_imageFormat);
    m_formats->setObjectName(QStringLiteral("cB_SupportedWriteFormat"));
    formatRow->addWidget(m_formats);
    formatRow->addStretch();
    groupLayout->addWidget(m_imageFormat);
    body->addWidget(group);
    body->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    m_apply = makeButton(QStringLiteral(":/icons/icons/Settings/Accept.png"),
                         QStringLiteral(":/icons/icons/Settings/AcceptActive.png"), tr("Apply"));
    m_apply->setObjectName(QStringLiteral("tB_Apply"));
    m_cancel = makeButton(QStringLiteral(":/icons/icons/Settings/Remove.png"),
                          QStringLiteral(":/icons/icons/Settings/RemoveActive.png"), tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("tB_Cancel"));
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addSpacing(40);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    body->addLayout(buttons);
}

// Page, format row and the flag that applySave() branches on change together; out of step, the
// check would read a field the user can't see. The format row goes because exportPageAsImage
// carries only a path.
void SaveImageDialog::setSinglePage(bool singlePage)
{
    m_singlePage = singlePage;
    m_fileSelection->setCurrentIndex(singlePage ? 1 : 0);
    m_imageFormat->setVisible(!singlePage);
}

void SaveImageDialog::setOutputPath(const QString &path)
{
    const QFileInfo info(path);
    // For "/work/shot.png", which is no folder, this keeps "/work". Both file pickers open there
    // as well.
    m_outputFolder = info.isDir() ? path : info.absolutePath();
    m_savePath->setText(m_outputFolder);
}

// A failed check returns without a message and leaves the dialog open with its input intact.
// Single-page mode asks just for a non-empty name, as the file need not exist yet; the other mode
// asks for a path that exists.
void SaveImageDialog::applySave()
{
    if (m_singlePage) {
        if (m_savePathFile->text().isEmpty())
            return;
    } else if (m_savePath->text().isEmpty() || !QFileInfo::exists(m_savePath->text())) {
        return;
    }
    // Stored before a signal goes out: neither signal carries the size, so a receiver has to get
    // it from imageSize().
    m_imageSize = QSize(m_width->value(), m_height->value());
    if (!m_formats->currentText().isEmpty())
        m_format = m_formats->currentText();
    // Closed before the signal, so that the modal dialog is out of the way while a directly
    // connected receiver works.
    closeWidget();
    if (m_singlePage) {
        emit exportPageAsImage(m_savePathFile->text());
        return;
    }
    const QString prefix = m_prefix->text().isEmpty() ? QStringLiteral("file") : m_prefix->text();
    emit saveFilesDir(m_savePath->text(), m_format, prefix);
}

void SaveImageDialog::closeWidget()
{
    close();
}

void SaveImageDialog::dirFileDialog()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Select Directory"), m_outputFolder,
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty result means the user cancelled; the field and the remembered folder then stay as
    // they were.
    if (folder.isEmpty())
        return;
    m_outputFolder = folder;
    m_savePath->setText(folder);
}

void SaveImageDialog::fileFileDialog()
{
    const QString file = QFileDialog::getSaveFileName(this, tr("Save File"), m_outputFolder,
                                                      Settings::instance()->imageFormatFilters());
    if (file.isEmpty())
        return;
    m_outputFolder = QFileInfo(file).absolutePath();
    m_savePathFile->setText(file);
}

// Copies a preset into the spin boxes, which alone decide the stored size; typing there leaves the
// list as it is. For index -1 the item data is invalid and toSize() gives -1 x -1, so the test
// drops it.
void SaveImageDialog::resolutionChanged(int index)
{
    const QSize size = m_resolutions->itemData(index).toSize();
    if (size.width() > 0 && size.height() > 0) {
        m_width->setValue(size.width());
        m_height->setValue(size.height());
    }
}

void SaveImageDialog::mousePressEvent(QMouseEvent *event)
{
    m_pressOffset = event->pos();
    CustomWidget::mousePressEvent(event);
}

// The dialog follows the cursor with the press point kept under it, unless the program is in full screen.
void SaveImageDialog::mouseMoveEvent(QMouseEvent *event)
{
    const QWidget *top = parentWidget() ? parentWidget()->window() : nullptr;
    const bool fullScreen = top && top->isFullScreen();
    if ((event->buttons() & Qt::LeftButton) && !fullScreen && !m_pressOffset.isNull()) {
        // Subtracting the press point gives the new corner: pressed at (20, 10) with the cursor
        // now at screen (520, 310), it goes to (500, 300). move() wants screen coordinates for a
        // window but the parent's for a child widget, hence the mapping.
        const QPoint topLeft = event->globalPos() - m_pressOffset;
        move(isWindow() || !parentWidget() ? topLeft : parentWidget()->mapFromGlobal(topLeft));
        return;
    }
    CustomWidget::mouseMoveEvent(event);
}

void SaveImageDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressOffset = QPoint();
    CustomWidget::mouseReleaseEvent(event);
}

// Sizes come from fixed base values and not from the current ones, so repeated calls don't add up.
// int() cuts off fractions: at 1.5 the search buttons become 45 x 37.
void SaveImageDialog::setScale(qreal scale)
{
    m_header->setFixedHeight(int(40 * scale));
    for (CustomWidget *button : {m_pathSearch, m_filePath})
        button->setFixedSize(int(30 * scale), int(25 * scale));
    for (CustomWidget *button : {m_apply, m_cancel})
        button->setFixedSize(int(50 * scale), int(50 * scale));
    // Goes back to the size the layout asks for; without it each call would widen the dialog by
    // another half. A width of 300 becomes 450, the height stays.
    adjustSize();
    resize(int(width() * 1.5), height());
}
