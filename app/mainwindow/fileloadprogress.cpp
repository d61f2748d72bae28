/*
 * Shows how far a file load has come and turns the Cancel button and the Escape key into a single
 * cancel request. setFilePath brings the window up and setProgress moves the bar; both ways of
 * cancelling meet in requestCancel. The flag set there is never reset, so a cancelled window takes
 * no further progress.
 */
#include "app/mainwindow/fileloadprogress.h"

#include "ui_fileloadprogress.h"

#include <QKeyEvent>

FileLoadProgress::FileLoadProgress(QWidget *parent) : CustomWidget(parent), ui(new Ui::FileLoadProgress)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setBackgroundColor(QColor(41, 45, 49));
    setThemeObject(QStringLiteral("FileLoadProgress"));
    for (QLabel *label : {ui->label_Description, ui->label_FilePath_Description, ui->label_FilePath}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
    // busy until the load tells how far it is
    ui->progressBar_Pages->setRange(0, 0);
    ui->progressBar_Pages->setTextVisible(true);
    ui->progressBar_Pages->setAlignment(Qt::AlignCenter);
    ui->progressBar_Pages->setFormat(QString());
    connect(ui->pushButton_Cancel, &QPushButton::clicked, this, &FileLoadProgress::requestCancel);
}

FileLoadProgress::~FileLoadProgress()
{
    delete ui;
}

void FileLoadProgress::setFilePath(const QString &path)
{
    const bool hasPath = !path.isEmpty();
    ui->label_FilePath_Description->setVisible(hasPath);
    ui->label_FilePath->setVisible(hasPath);
    if (hasPath)
        ui->label_FilePath->setText(path);
    showNormal();
}

void FileLoadProgress::setProgress(int pages, int total)
{
    // Pages reported after the cancel would otherwise replace the "Cancelling" message.
    if (m_cancelRequested)
        return;
    QProgressBar *bar = ui->progressBar_Pages;
    if (total > 0) {
        bar->setRange(0, total);
        // Only the bar is capped: 12 pages of 10 fill it at 10, while the text reads "Page 12 of
        // 10".
        bar->setValue(qMin(pages, total));
        bar->setFormat(tr("Page %1 of %2").arg(pages).arg(total));
        ui->label_Description->setText(tr("Loading .. please wait"));
    } else {
        // a busy bar shows no text
        bar->setRange(0, 0);
        ui->label_Description->setText(tr("Loading .. please wait (page %1)").arg(pages));
    }
}

void FileLoadProgress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        requestCancel();
        return;
    }
    CustomWidget::keyPressEvent(event);
}

void FileLoadProgress::requestCancel()
{
    // Button and Escape can both ask; the signal still goes out once.
    if (m_cancelRequested)
        return;
    // Set before the signal, so a directly connected receiver already sees isCancelRequested()
    // return true.
    m_cancelRequested = true;
    ui->pushButton_Cancel->setEnabled(false);
    ui->label_Description->setText(tr("Cancelling .. please wait"));
    emit cancelRequested();
}
