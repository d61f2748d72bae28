#pragma once

#include "widgets/customwidget.h"

#include <QPoint>
#include <QSize>
#include <QString>

class CustomDialogHeader;
class CustomLineEdit;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

// "Save as image": the choices for exporting pages as pictures, either the current page into one
// named file or every page into a folder under a file-name prefix, in a picture format and size.
// It renders nothing: "apply" closes it and emits what the main window turns into files.
class SaveImageDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit SaveImageDialog(QWidget *parent = nullptr);

    void setSinglePage(bool singlePage);
    // The folder of the path, or the path itself when it is an existing folder.
    void setOutputPath(const QString &path);
    // The size chosen at the last apply; 640 x 480 before the first.
    QSize imageSize() const { return m_imageSize; }

signals:
    void saveFilesDir(QString dir, QString suffix, QString prefix);
    void exportPageAsImage(QString path);

public slots:
    void applySave();
    void closeWidget();
    void dirFileDialog();
    void fileFileDialog();
    void resolutionChanged(int index);
    void setScale(qreal scale);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildForm();
    CustomWidget *makeButton(const QString &icon, const QString &activeIcon, const QString &fallbackText);

    CustomDialogHeader *m_header = nullptr;
    QStackedWidget *m_fileSelection = nullptr;
    QLineEdit *m_savePath = nullptr;
    QLineEdit *m_prefix = nullptr;
    CustomLineEdit *m_savePathFile = nullptr;
    CustomWidget *m_pathSearch = nullptr;
    CustomWidget *m_filePath = nullptr;
    QComboBox *m_resolutions = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QWidget *m_imageFormat = nullptr;
    QComboBox *m_formats = nullptr;
    CustomWidget *m_apply = nullptr;
    CustomWidget *m_cancel = nullptr;
    QPoint m_pressOffset; // (0, 0) while no drag is under way
    QSize m_imageSize{640, 480};
    QString m_format = QStringLiteral("JPG");
    QString m_outputFolder;
    bool m_singlePage = false;
};
