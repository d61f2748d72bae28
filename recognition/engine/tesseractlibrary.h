#pragma once

#include <tesseract/capi.h>

// The text engine's library is loaded when text is first read, not with the program: linked, it
// would cost every start its loading and relocation though most lessons never read text. Its C
// functions are looked up once; the types and the monitor come from its headers alone.
namespace TesseractLibrary {

struct Functions
{
    decltype(&TessBaseAPICreate) create = nullptr;
    decltype(&TessBaseAPIDelete) destroy = nullptr;
    decltype(&TessBaseAPIInit4) init = nullptr;
    decltype(&TessBaseAPIEnd) end = nullptr;
    decltype(&TessBaseAPIClear) clear = nullptr;
    decltype(&TessBaseAPIClearPersistentCache) clearPersistentCache = nullptr;
    decltype(&TessBaseAPISetVariable) setVariable = nullptr;
    decltype(&TessBaseAPISetPageSegMode) setPageSegMode = nullptr;
    decltype(&TessBaseAPISetImage) setImage = nullptr;
    decltype(&TessBaseAPISetRectangle) setRectangle = nullptr;
    decltype(&TessBaseAPIRecognize) recognize = nullptr;
    decltype(&TessBaseAPIGetUTF8Text) utf8Text = nullptr;
    decltype(&TessBaseAPIGetHOCRText) hocrText = nullptr;
    decltype(&TessBaseAPIMeanTextConf) meanTextConf = nullptr;
    decltype(&TessDeleteText) deleteText = nullptr;
    decltype(&TessBaseAPIAnalyseLayout) analyseLayout = nullptr;
    decltype(&TessPageIteratorBoundingBox) boundingBox = nullptr;
    decltype(&TessPageIteratorNext) next = nullptr;
    decltype(&TessPageIteratorDelete) deleteIterator = nullptr;
};

// The library's functions, loaded on the first call (from any thread); null when the library or
// one of its functions is missing, which is logged once.
const Functions *functions();
// Whether the library has been loaded into this process.
bool isLoaded();

} // namespace TesseractLibrary
