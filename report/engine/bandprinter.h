// BandPrinter: prints bands onto the page being built, places them on the page and breaks pages.
//
// Printing draws nothing: each label of the band becomes an item of the page being built, a
// text with its final position and size, or a picture that joins the page's items when the
// page is stored. A band goes at CurY; PrintBand leaves CurY alone except for the page footer,
// which it always puts at the bottom of the page. placeBand is how the run and the walk put a
// band on the page: it makes room, prints, advances CurY and honours the page-break flag, by
// the rule of the band's role. A page ends with StorePage (through NewPage, or directly for the
// last page), after which the host may draw it.
#pragma once

#include "labeltextbuilder.h"
#include "tempstore.h"

class LabelCalculator;
class TDataSet;
class TRepEdit;
struct TRunState;

// Why a band is being placed; each role has its placement rule (BandPrinter::placementRule).
enum class BandRole {
    Detail, // a detail or child band, once per record
    Calculation, // a calculation band, after the records of its detail band
    GroupFooter, // the group footer, when the group value changes during the walk
    GroupHeader, // the group header, when the group value changes during the walk
    FirstGroupHeader, // the first group's header, under the page header of the first page
    LastGroupFooter, // the last group's footer, after the data
    Summary, // the summary, after the data
};

// Whose page-break flag ends the page after a placed band.
enum class PageBreakAfter {
    None, // no flag applies here (a detail band's own flag is the walk's: it breaks between
          // records)
    OwnFlag, // the band's own flag
    DetailBandFlag, // the flag of the detail band whose records the band sums up
};

// How one role of band is placed. Every band is placed in the same order: make room (a band
// that reaches into the page footer breaks the page with the footer; one that reaches below the
// page starts a new page), print, advance CurY by its Height, end the page if a page-break flag
// says so (footer, new page, header). The fields are the ways the roles differ.
struct PlacementRule {
    // Check for room before printing; the first group header goes under the page header
    // unchecked.
    bool makeRoom = true;
    // The footer printed at a break for room has its totals cleared: bands printed once per
    // record start a page whose footer counts that page's records alone.
    bool resetFooterAtBreak = false;
    // The page started at a break for room opens with the page header; the summary's page
    // does not.
    bool headerAfterBreak = true;
    // A band without any control on it is neither printed nor given room (detail bands).
    bool skipWithoutControls = false;
    // The band prints with the walked dataset moved back one record, so that a group footer
    // shows the last record of the group that ended.
    bool showPreviousRecord = false;
    PageBreakAfter pageBreak = PageBreakAfter::None;
};

class BandPrinter {
public:
    BandPrinter(TRunState &state, LabelCalculator &calculator);

    // Prints `band` at CurY on the page being built; a missing (nullptr) or hidden band prints
    // nothing. The first band of a page, also a missing one, starts the page's item list.
    // Throws what the label texts throw (an unknown field, a formula in error).
    void PrintBand(TRepEdit *band);
    // True when there is a page footer and `band` would reach below the top of it.
    bool OverflowsWithFooter(const TRepEdit *band) const;
    // True when `band` would reach below the bottom of the page.
    bool OverflowsPage(const TRepEdit *band) const;
    // Stores the page being built and starts an empty one at CurY 0; the first page stored is
    // handed to the host to be shown at once.
    void NewPage();
    // The page being built becomes the next stored page.
    void StorePage();

    // PrintBand of the header, if the report has one, and its Height added to CurY.
    void printHeaderIfAny();
    // The page footer, if any (then, with `resetFooter`, its totals cleared), a new page and,
    // with `withHeader`, the header.
    void breakWithFooter(bool resetFooter, bool withHeader = true);

    // Places `band` at CurY by the rule of its role (see PlacementRule). `dataSet` is the
    // dataset being walked (for showPreviousRecord); `detailBand` the detail band of a
    // calculation band (for DetailBandFlag). Throws what PrintBand throws.
    void placeBand(TRepEdit *band, BandRole role, TDataSet *dataSet = nullptr,
                   const TRepEdit *detailBand = nullptr);
    static const PlacementRule &placementRule(BandRole role);

    // Forgets the lookups of the previous run.
    void clear();

private:
    void printLabel(TRepLabel *label, const TRepEdit *band);

    TRunState &m_state;
    LabelTextBuilder m_texts;
    TempStore m_item; // reused for every label, so its text keeps its capacity
};
