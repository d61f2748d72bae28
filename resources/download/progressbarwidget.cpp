/*
 * Builds the progress box in code and turns progress and clicks into one of two signals, cancelled
 * or confirmed. Callers feed it through setProgress or setProgressValue, and both end in
 * applyCompletionRule, which may swap Cancel for OK. The buttons and the header's close request
 * each emit their answer first and close the box afterwards.
 */
#include "resources/download/progressbarwidget.h"

#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"
#include "widgets/customprogressbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ProgressBarWidget::ProgressBarWidget(QWidget *parent) : CustomWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProgressBarWidget"));
    resize(453, 131);
    setAutoFillBackground(true);
    setWindowTitle(tr("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(50);
    layout->addWidget(m_header);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("widget"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_progressBar = new CustomProgressBar(row);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_progressBar->setValue(0);
    rowLayout->addWidget(m_progressBar);
    m_buttonCancel = new QPushButton(tr("Cancel"), row);
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    rowLayout->addWidget(m_buttonCancel);
    m_buttonOK = new QPushButton(tr("OK"), row);
    m_buttonOK->setObjectName(QStringLiteral("buttonOK"));
    rowLayout->addWidget(m_buttonOK);
    layout->addWidget(row);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // OK stays hidden until applyCompletionRule shows it.
    m_buttonOK->hide();

    // Connects the on_buttonCancel_clicked and on_buttonOK_clicked slots by object name. The names
    // set above must match and must be in place before this call, or the buttons do nothing.
    QMetaObject::connectSlotsByName(this);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ProgressBarWidget::updateScale);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &ProgressBarWidget::requestClose);
    updateScale();
}

QString ProgressBarWidget::status() const
{
    return m_status->text();
}

void ProgressBarWidget::setTitle(const QString &title)
{
    m_header->setTitle(title);
}

void ProgressBarWidget::setCancelButtonVisible(bool visible)
{
    m_cancelButtonVisible = visible;
    m_buttonCancel->setVisible(visible);
}

// Window modality blocks the parent windows only, not the whole application.
void ProgressBarWidget::setModal(bool modal)
{
    setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
}

void ProgressBarWidget::setProgressValue(int ratio)
{
    m_progressBar->setValue(ratio);
    applyCompletionRule();
}

void ProgressBarWidget::setProgress(qint64 done, qint64 total)
{
    // Without a size no share can be told: the bar shows its busy look.
    if (total <= 0) {
        m_progressBar->setRange(0, 0);
        return;
    }
    // Brings the bar back from the busy look, whose range is 0 to 0, once a size is known.
    m_progressBar->setRange(0, 100);
    // Multiplying first in 64 bits keeps the fraction, and the division rounds down: 999 of 1000
    // gives 99, so 100 appears only when everything has arrived.
    m_progressBar->setValue(int(done * 100 / total));
    applyCompletionRule();
}

// Works one way: nothing here brings Cancel back when the value drops again. Without the confirm
// flag the buttons stay as they are even at 100.
void ProgressBarWidget::applyCompletionRule()
{
    if (m_confirmWhenDone && m_progressBar->value() >= 100) {
        m_buttonCancel->hide();
        m_buttonOK->show();
    }
}

void ProgressBarWidget::setStatus(const QString &status)
{
    m_status->setText(status);
}

void ProgressBarWidget::on_buttonCancel_clicked()
{
    emit cancelled();
    close();
}

void ProgressBarWidget::on_buttonOK_clicked()
{
    emit confirmed();
    close();
}

// Closing from the header counts as whichever answer the box currently offers: confirmed once OK
// has appeared, cancelled before that. isVisibleTo looks at the button's own hidden state, so the
// result holds even while the box itself is not on screen.
void ProgressBarWidget::requestClose()
{
    if (m_buttonOK->isVisibleTo(this))
        emit confirmed();
    else
        emit cancelled();
    close();
}

// Changes the size alone and keeps each widget's other font settings; a scale of 1.5 gives 36
// pixels.
void ProgressBarWidget::updateScale()
{
    const int pixels = int(24 * Settings::instance()->uiScale());
    for (QWidget *widget : {static_cast<QWidget *>(m_buttonCancel), static_cast<QWidget *>(m_buttonOK),
                            static_cast<QWidget *>(m_progressBar), static_cast<QWidget *>(m_status)}) {
        QFont font = widget->font();
        font.setPixelSize(pixels);
        widget->setFont(font);
    }
}
