// The component package: registers every creatable class when the library is loaded.
#include "quillreports.h" // report/designer

namespace {
const bool registered = [] {
    registerDesignerClasses();
    return true;
}();
} // namespace
