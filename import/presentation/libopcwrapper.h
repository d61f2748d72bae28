#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QVector>

class LibopcWrapperImpl;

// Writes a board document as a presentation (.pptx): one slide per page picture, each centred
// on the slide over a fixed master, layout and theme. The main window renders the pages and
// calls createPresentation.
class LibopcWrapper : public QObject
{
    Q_OBJECT

public:
    explicit LibopcWrapper(QObject *parent = nullptr);
    ~LibopcWrapper() override;

    // Corrects slidesSize in place to the maximum slide size; true when the file was written.
    // Nothing is written for a null file name or an empty list of pictures.
    Q_INVOKABLE bool createPresentation(const QString &presentationFileName,
                                        const QVector<QImage> &imagesList, QSize &slidesSize,
                                        int logicalDotsPerInch);
    Q_INVOKABLE QSize getMaximumSlideSize() const;
    Q_INVOKABLE void setMaximumSlideSize(const QSize &screenSize);

private:
    LibopcWrapperImpl *m_impl;
};
