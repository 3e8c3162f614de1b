// BandPrinter: prints bands onto the page being built and breaks pages.
//
// Printing draws nothing: each label of the band becomes an item of the page being built, a
// text with its final position and size, or a picture that joins the page's items when the
// page is stored. A band goes at CurY; PrintBand leaves CurY alone (the callers add the band's
// Height) except for the page footer, which it always puts at the bottom of the page. A page
// ends with StorePage (through NewPage, or directly for the last page), after which the host
// may draw it.
#pragma once

#include "labeltextbuilder.h"
#include "tempstore.h"

class LabelCalculator;
class TRepEdit;
struct TRunState;

class BandPrinter {
public:
    BandPrinter(TRunState &state, LabelCalculator &calculator);

    // Prints Band at CurY on the page being built; a missing (nullptr) or hidden band prints
    // nothing. The first band of a page, also a missing one, starts the page's item list.
    // Throws what the label texts throw (an unknown field, a formula in error).
    void PrintBand(TRepEdit *Band);
    // True when there is a page footer and Band would reach below the top of it.
    bool OverflowsWithFooter(const TRepEdit *Band) const;
    // True when Band would reach below the bottom of the page.
    bool OverflowsPage(const TRepEdit *Band) const;
    // Stores the page being built and starts an empty one at CurY 0; the first page stored is
    // handed to the host to be shown at once.
    void NewPage();
    // The page being built becomes the next stored page.
    void StorePage();

    // PrintBand of the header, if the report has one, and its Height added to CurY.
    void PrintHeaderIfAny();
    // The page footer, if any (then, with `resetFooter`, its totals cleared), a new page and
    // the header: how the walk breaks a page before a band that does not fit.
    void BreakWithFooter(bool resetFooter);

    // Forgets the lookups of the previous run.
    void clear();

private:
    void printLabel(TRepLabel *label, const TRepEdit *band);

    TRunState &m_state;
    LabelTextBuilder m_texts;
    TempStore m_item; // reused for every label, so its text keeps its capacity
};
