/*
 * Builds a frameless modal form with a single choice and stores it only on Apply.
 * showWithCurrentMode selects the stored mode before showing the form; updateSettings reads the
 * number kept as the chosen item's data, writes it to Settings and closes. Cancel, the header's
 * hide request and Ctrl+W close without writing. Closing deletes the form, so each use needs a new
 * one.
 */
#include "board/splitscreensettings.h"

#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// The widgets of the form, named as its other forms name theirs.
struct SplitScreenSettings::Form
{
    QVBoxLayout *verticalLayout_2 = nullptr;
    CustomDialogHeader *header = nullptr;
    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *label = nullptr;
    QComboBox *cB_Mode = nullptr;
    QLabel *label_2 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *pB_Apply = nullptr;
    QPushButton *pB_Cancel = nullptr;

    // Creates the widgets under form or under widget, so Qt's parent ownership deletes them; Form
    // only points at them.
    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("SplitScreenSettings"));
        form->resize(274, 154);
        verticalLayout_2 = new QVBoxLayout(form);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        header = new CustomDialogHeader(form);
        header->setObjectName(QStringLiteral("header"));
        verticalLayout_2->addWidget(header);
        widget = new QWidget(form);
        widget->setObjectName(QStringLiteral("widget"));
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        // Has no parent until addLayout below hands it to verticalLayout.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        label = new QLabel(widget);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout_2->addWidget(label);
        cB_Mode = new QComboBox(widget);
        cB_Mode->setObjectName(QStringLiteral("cB_Mode"));
        horizontalLayout_2->addWidget(cB_Mode);
        // Index 1 is the combo box, which takes the spare width beside the label.
        horizontalLayout_2->setStretch(1, 1);
        verticalLayout->addLayout(horizontalLayout_2);
        label_2 = new QLabel(widget);
        label_2->setObjectName(QStringLiteral("label_2"));
        verticalLayout->addWidget(label_2);
        // Takes the spare height, which keeps the buttons at the bottom.
        verticalLayout->addItem(new QSpacerItem(20, 39, QSizePolicy::Minimum, QSizePolicy::Expanding));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pB_Apply = new QPushButton(widget);
        pB_Apply->setObjectName(QStringLiteral("pB_Apply"));
        horizontalLayout->addWidget(pB_Apply);
        pB_Cancel = new QPushButton(widget);
        pB_Cancel->setObjectName(QStringLiteral("pB_Cancel"));
        horizontalLayout->addWidget(pB_Cancel);
        verticalLayout->addLayout(horizontalLayout);
        verticalLayout_2->addWidget(widget);
        // Comes last, since it sets texts on the labels and buttons made above.
        retranslateUi(form);
    }

    void retranslateUi(QWidget *form)
    {
        // The class name is also the context tr uses in this class, so both find the same
        // translations.
        const char *context = "SplitScreenSettings";
        form->setWindowTitle(QCoreApplication::translate(context, "SplitScreen Settings"));
        label->setText(QCoreApplication::translate(context, "Operation mode:"));
        label_2->setText(QCoreApplication::translate(context, "Require application restart."));
        pB_Apply->setText(QCoreApplication::translate(context, "Apply"));
        pB_Cancel->setText(QCoreApplication::translate(context, "Cancel"));
    }
};

SplitScreenSettings::SplitScreenSettings(QWidget *parent) : CustomWidget(parent), _form(new Form)
{
    // Has to come first: the lines below use the header, box and buttons it creates.
    _form->setupUi(this);
    setCloseOnCtrlW(true);
    _form->header->setMoveTarget(true, this);
    _form->header->setTitle(tr("SplitScreen Settings"));
    // With no system title bar, the header carries the title and its hide request closes the form.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);
    // The form must live on the heap, as closing deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // The data, not the position, is what gets stored; 1 is the value
    // SplitScreenController::placeViews tests for.
    _form->cB_Mode->addItem(tr("Full Screen"), 0);
    _form->cB_Mode->addItem(tr("Window Mode"), 1);
    connect(_form->header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(_form->pB_Cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(_form->pB_Apply, &QPushButton::clicked, this, &SplitScreenSettings::updateSettings);
}

SplitScreenSettings::~SplitScreenSettings()
{
    // Frees only the struct of pointers; the widgets go afterwards, in the QWidget base
    // destructor.
    delete _form;
}

QComboBox *SplitScreenSettings::modeBox() const
{
    return _form->cB_Mode;
}

QPushButton *SplitScreenSettings::applyButton() const
{
    return _form->pB_Apply;
}

QPushButton *SplitScreenSettings::cancelButton() const
{
    return _form->pB_Cancel;
}

void SplitScreenSettings::showWithCurrentMode()
{
    const int mode = int(Settings::instance()->splitScreenViewMode());
    // A stored mode without an item, say 7, gives index -1 and leaves the box with nothing
    // selected.
    _form->cB_Mode->setCurrentIndex(_form->cB_Mode->findData(mode));
    showNormal();
}

void SplitScreenSettings::updateSettings()
{
    const QVariant mode = _form->cB_Mode->currentData();
    // With nothing selected currentData is invalid, and 0, full screen, is stored.
    Settings::instance()->setSplitScreenViewMode(mode.isValid() ? uint(mode.toInt()) : 0);
    close();
}

void SplitScreenSettings::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must match exactly: Ctrl+Shift+W goes on to the base class.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_W) {
        close();
        return;
    }
    CustomWidget::keyPressEvent(event);
}
