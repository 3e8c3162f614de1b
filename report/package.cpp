// The component package: registers every creatable class when the library is loaded.
#include "componentregistration.h" // report/components

namespace {
const bool registered = [] {
    registerComponentClasses();
    return true;
}();
} // namespace
