#include "import/office/importofficewindow.h"

#include "ui_importofficewindow.h"

#include "app/services/usermessage.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>

namespace {
// A rough guess of the room one rendered page needs; the question that follows says so.
const quint64 bytesPerPage = 5;
// More pages than this ask whether the user wants to wait.
const int longImportPages = 25;
const int fallbackDpi = 150;
} // namespace

ImportOfficeWindow::ImportOfficeWindow(QWidget *parent)
    : CustomWidget(parent), m_form(new Ui::ImportOfficeWindow)
{
    m_form->setupUi(this);
    m_form->cB_Resolution->setCurrentIndex(4);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_form->header->setTitle(tr("Import Settings"));
    m_form->header->setFixedHeight(40);
    m_form->prBar_Import->reset();
    connect(m_form->header, &CustomDialogHeader::hideWidgetRequest, this, &ImportOfficeWindow::closeWidget);
    connect(m_form->pB_Cancel, &QPushButton::clicked, this, &ImportOfficeWindow::closeWidget);
    connect(m_form->pB_Import, &QPushButton::clicked, this, &ImportOfficeWindow::importOffice);
}

ImportOfficeWindow::~ImportOfficeWindow()
{
    delete m_form;
}

void ImportOfficeWindow::isAbleToStartImport(bool able)
{
    qDebug() << "ImportOfficeWindow::isAbleToStartImport" << able;
    m_form->pB_Import->setEnabled(able);
}

void ImportOfficeWindow::setStatus(int progressMaximum, const QString &text)
{
    m_form->prBar_Import->setMaximum(progressMaximum);
    m_form->label_Status->setText(text);
    // A top-level window does not grow by itself for a wrapped label: an error text would be cut.
    // The label tells only its own layout of the new text, and that one later; every layout from
    // the label up to the window is measured again now, innermost first, or the window would be
    // sized by the height an earlier text needed.
    for (QWidget *widget = m_form->label_Status->parentWidget(); widget; widget = widget->parentWidget()) {
        if (QLayout *inner = widget->layout()) {
            inner->invalidate();
            inner->activate();
        }
        if (widget == this)
            break;
    }
    if (QLayout *form = layout()) {
        const int needed = form->hasHeightForWidth() ? form->totalHeightForWidth(width())
                                                     : form->totalMinimumSize().height();
        if (needed > height())
            resize(width(), needed);
    }
}

void ImportOfficeWindow::setProgress(int done, int total)
{
    QProgressBar *bar = m_form->prBar_Import;
    bar->setRange(0, qMax(total, 1));
    bar->setValue(qBound(0, done, bar->maximum()));
}

void ImportOfficeWindow::setPageRange(int from, int to, int count)
{
    QSpinBox *start = m_form->sB_Range_Start;
    QSpinBox *end = m_form->sB_Range_End;
    if (from == -1 && to == -1 && count == -1) {
        for (QSpinBox *box : {start, end}) {
            box->setRange(-1, -1);
            box->setValue(-1);
        }
        m_form->wRangeImport->setEnabled(false);
        return;
    }
    start->setRange(1, count);
    end->setRange(1, count);
    start->setValue(from);
    end->setValue(to);
    m_form->wRangeImport->setEnabled(true);
}

void ImportOfficeWindow::resetAndShow()
{
    setStatus(1, tr("Idle"));
    isAbleToStartImport(false);
    // A frameless window opens where Qt puts a new top level, the screen's corner: put it over
    // the window it belongs to instead, or the middle of the screen.
    if (!isVisible()) {
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen *shown = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = owner ? owner->frameGeometry() : (shown ? shown->availableGeometry() : QRect());
        // The layout may widen the form's own size once it is shown.
        const QSize size = this->size().expandedTo(minimumSizeHint());
        if (area.isValid())
            move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    show();
}

void ImportOfficeWindow::importOffice()
{
    const int from = m_form->sB_Range_Start->value();
    const int to = m_form->sB_Range_End->value();
    if (from != -1 && from > to) {
        UserMessage::post(tr("Incorrect import page range."), false);
        return;
    }
    if (!hasEnoughSpace()) {
        UserMessage::ask(tr("There is not enought space. This is not accurate estimation. Continue?"), this,
                         SLOT(continueImportOffice(bool)), true);
        return;
    }
    if (to - from > longImportPages) {
        UserMessage::ask(tr("Import may take long time. Continue?"), this, SLOT(continueImportOffice(bool)),
                         true);
        return;
    }
    continueImportOffice(true);
}

bool ImportOfficeWindow::hasEnoughSpace() const
{
    if (m_form->sB_Range_End->maximum() == -1) {
        qDebug() << "ImportOfficeWindow: Total page information not available.";
        return true;
    }
    const int pages = m_form->sB_Range_End->value() - m_form->sB_Range_Start->value();
    const quint64 needed = quint64(qMax(pages, 0)) * bytesPerPage;
    qDebug() << "ImportOfficeWindow: Space needed:" << needed << m_freeSpace << "page count:" << pages;
    return needed <= m_freeSpace;
}

void ImportOfficeWindow::continueImportOffice(bool result)
{
    if (!result)
        return;
    bool ok = false;
    int dpi = m_form->cB_Resolution->currentText().toInt(&ok, 10);
    if (!ok) {
        qDebug() << "ImportOfficeWindow: Unable to convert dpi to int!";
        dpi = fallbackDpi;
    }
    emit import(m_form->sB_Range_Start->value(), m_form->sB_Range_End->value(), dpi,
                m_form->cB_FontAliasing->isChecked());
}

void ImportOfficeWindow::closeWidget()
{
    emit cleanUp();
    close();
}

void ImportOfficeWindow::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->pos();
}

void ImportOfficeWindow::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_pressPos = QPoint(0, 0);
}

void ImportOfficeWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || isFullScreen() || m_pressPos == QPoint(0, 0))
        return;
    if (isWindow())
        move(event->globalPos() - m_pressPos);
    else
        move(mapToParent(event->pos() - m_pressPos));
}

void ImportOfficeWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    CustomWidget::changeEvent(event);
}

void ImportOfficeWindow::retranslate()
{
    // The header's title is not part of the form, so it keeps its text.
    const QSignalBlocker blocker(m_form->cB_Resolution);
    m_form->retranslateUi(this);
}
