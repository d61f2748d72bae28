#include "app/mainwindow/fileloadprogress.h"

#include "ui_fileloadprogress.h"

FileLoadProgress::FileLoadProgress(QWidget *parent) : CustomWidget(parent), ui(new Ui::FileLoadProgress)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setBackgroundColor(QColor(41, 45, 49));
    setThemeObject(QStringLiteral("FileLoadProgress"));
    for (QLabel *label : {ui->label_Description, ui->label_FilePath_Description, ui->label_FilePath}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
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
