/*
 * Loads the text library at run time and fills a table with the addresses of its C functions. The
 * first call of functions does the work under a once flag, and later calls return the same
 * pointer. A separate atomic flag lets isLoaded answer without starting a load.
 */
#include "recognition/engine/tesseractlibrary.h"

#include <QDebug>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace TesseractLibrary {
namespace {

// Atomic because isLoaded reads it without going through the once flag.
std::atomic<bool> loaded{false};

// Function is deduced from the table's field, so the looked-up address gets the type declared in
// the library's header.
template <typename Function> bool resolve(void *library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    if (!*function)
        qWarning() << "TesseractLibrary: the library has no" << name;
    return *function != nullptr;
}

const Functions *load()
{
    // Kept for the program's life: the engine's threads and caches outlive any one reader.
    void *library = dlopen(LUMORA_TESSERACT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // Symbols are bound at load time, so a library with unresolved functions is refused here
    // rather than during a reading.
    if (!library) {
        qWarning() << "TesseractLibrary: cannot load" << LUMORA_TESSERACT_LIBRARY << dlerror();
        return nullptr;
    }
    // Static because the returned pointer must outlive this call.
    static Functions f;
    // The chain stops at the first missing name, so one warning is logged and the table is
    // withheld whole.
    const bool all =
        resolve(library, "TessBaseAPICreate", &f.create) &&
        resolve(library, "TessBaseAPIDelete", &f.destroy) && resolve(library, "TessBaseAPIInit4", &f.init) &&
        resolve(library, "TessBaseAPIEnd", &f.end) && resolve(library, "TessBaseAPIClear", &f.clear) &&
        resolve(library, "TessBaseAPIClearPersistentCache", &f.clearPersistentCache) &&
        resolve(library, "TessBaseAPISetVariable", &f.setVariable) &&
        resolve(library, "TessBaseAPISetPageSegMode", &f.setPageSegMode) &&
        resolve(library, "TessBaseAPISetImage", &f.setImage) &&
        resolve(library, "TessBaseAPISetRectangle", &f.setRectangle) &&
        resolve(library, "TessBaseAPIRecognize", &f.recognize) &&
        resolve(library, "TessBaseAPIGetUTF8Text", &f.utf8Text) &&
        resolve(library, "TessBaseAPIGetHOCRText", &f.hocrText) &&
        resolve(library, "TessBaseAPIMeanTextConf", &f.meanTextConf) &&
        resolve(library, "TessDeleteText", &f.deleteText) &&
        resolve(library, "TessBaseAPIAnalyseLayout", &f.analyseLayout) &&
        resolve(library, "TessPageIteratorBoundingBox", &f.boundingBox) &&
        resolve(library, "TessPageIteratorNext", &f.next) &&
        resolve(library, "TessPageIteratorDelete", &f.deleteIterator);
    // Set even when a function was missing: the library is in the process although functions
    // returns null.
    loaded = true;
    return all ? &f : nullptr;
}

} // namespace

const Functions *functions()
{
    // A null result is kept as well, so a failed load is not tried again; threads arriving during
    // the load wait for it.
    static std::once_flag once;
    static const Functions *result = nullptr;
    std::call_once(once, [] { result = load(); });
    return result;
}

bool isLoaded()
{
    return loaded;
}

} // namespace TesseractLibrary
