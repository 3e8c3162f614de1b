// The component package: registers every creatable class when the library is loaded.
#include "registration.h" // report/model

namespace {
const bool registered = [] {
    registerReportClasses();
    return true;
}();
} // namespace
