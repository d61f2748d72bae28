#pragma once

#include <QByteArray>
#include <QPoint>
#include <QtGlobal>

// The texts of the PresentationML parts of an exported presentation, without XML declarations:
// everything but the slide list, the slide size, the layout list and each picture's place is
// fixed.
namespace PresentationTemplates {

extern const char drawingNamespace[];
extern const char relationshipsNamespace[];
extern const char presentationNamespace[];

// Slides 1..slideCount with ids 256.., related as rId2..; the slide size in EMU.
QByteArray presentation(int slideCount, quint32 widthEmu, quint32 heightEmu);
// One picture, related as rId2, at the offset with the extent, in EMU.
QByteArray slide(quint32 x, quint32 y, quint32 cx, quint32 cy);
// Layouts 1..layoutCount related as rId1..
QByteArray slideMaster(int layoutCount);
QByteArray slideLayout();
QByteArray theme();
QByteArray presentationProperties();
QByteArray viewProperties();
QByteArray tableStyles();

} // namespace PresentationTemplates
