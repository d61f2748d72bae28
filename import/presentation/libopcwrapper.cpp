/*
 * Checks the request, corrects the slide size and hands the page pictures to LibopcWrapperImpl,
 * which writes the package. The maximum size is kept in the impl object, so setMaximumSlideSize
 * has to run before createPresentation to affect that export.
 */
#include "import/presentation/libopcwrapper.h"

#include "import/presentation/libopcwrapperimpl.h"

#include <QDebug>

#include <libxml/parser.h>

namespace {
const int largestSlideWidth = 1920;
const int largestSlideHeight = 1080;
} // namespace

LibopcWrapper::LibopcWrapper(QObject *parent) : QObject(parent), m_impl(new LibopcWrapperImpl(this)) {}

// libxml2's global state stays for the other users in the process; there is nothing to release.
LibopcWrapper::~LibopcWrapper() = default;

bool LibopcWrapper::createPresentation(const QString &presentationFileName, const QVector<QImage> &imagesList,
                                       QSize &slidesSize, int logicalDotsPerInch)
{
    if (presentationFileName.isNull()) {
        qDebug() << "LibopcWrapper: Target file needed!";
        return false;
    }
    // Runs before the empty-list check, so slidesSize is corrected even when the call then returns
    // false; a null file name leaves it untouched.
    m_impl->setSlideSize(slidesSize, logicalDotsPerInch);
    if (imagesList.isEmpty()) {
        qWarning() << "LibopcWrapper: no pages to export";
        return false;
    }
    xmlInitParser();
    const bool written = m_impl->writePresentation(presentationFileName, imagesList, logicalDotsPerInch);
    if (!written)
        qWarning().noquote() << "LibopcWrapper: unable to write the presentation" << presentationFileName;
    return written;
}

QSize LibopcWrapper::getMaximumSlideSize() const
{
    const QSize size(m_impl->maxSlideWidth, m_impl->maxSlideHeight);
    qDebug() << "LibopcWrapper: Maximum size: " << size;
    return size;
}

// The limit stays within 1920 by 1080: 2560 by 1440 gives 1920 by 1080, while 1366 by 768 is kept.
void LibopcWrapper::setMaximumSlideSize(const QSize &screenSize)
{
    m_impl->maxSlideWidth = qMin(screenSize.width(), largestSlideWidth);
    m_impl->maxSlideHeight = qMin(screenSize.height(), largestSlideHeight);
}
