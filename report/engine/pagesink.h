// PageSink: takes the completed pages of a run as they are stored, instead of the page store
// keeping them (see PageStore::setSink).
//
// A sink is called on the thread that runs the build, once per page in page order, right after
// the page is complete. It may block (a writer that falls behind holds the build back) and owns
// the page from then on.
#pragma once

#include "pstore.h"
#include "store.h"

class PageSink {
public:
    virtual ~PageSink();

    // Page `index` (from 0) is complete.
    virtual void takePage(int index, TStore items, TPStore bands) = 0;
};
