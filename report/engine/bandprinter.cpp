/*
 * Turns bands into items of the page being built and decides where pages end. placeBand picks the
 * PlacementRule of the band's role, makes room through breakWithFooter or NewPage, prints with
 * PrintBand and advances CurY. PrintBand records the band in PageBands and passes each label to
 * printLabel, which adds a text to PageItems or queues a picture. All state is the shared
 * TRunState; StorePage moves it into Pages and NewPage resets CurY to 0.
 */
#include "bandprinter.h"

#include "dataset.h"
#include "editor.h"
#include "labelcalculator.h"
#include "runhost.h"
#include "runstate.h"

BandPrinter::BandPrinter(TRunState &state, LabelCalculator &calculator)
    : m_state(state), m_texts(state, calculator)
{
}

void BandPrinter::clear()
{
    m_texts.clear();
}

void BandPrinter::PrintBand(TRepEdit *band)
{
    // Created before the null and hidden checks, so a page whose first band is missing still has
    // an item list for StorePage to move.
    if (!m_state.PageItems)
        m_state.PageItems.emplace();
    if (!band || band->isHidden())
        return;
    // The footer goes one pixel above the page's bottom whatever CurY was: a page 1000 high with
    // an 80-high footer puts it at 919.
    if (band == m_state.FooterBand)
        m_state.CurY = m_state.RunReport->Height() - band->Height() - 1;
    m_state.PageBands.add(m_state.CurY, band->Tag());
    for (TCustomControl *control : band->Controls()) {
        if (auto *label = dynamic_cast<TRepLabel *>(control))
            printLabel(label, band);
    }
}

void BandPrinter::printLabel(TRepLabel *label, const TRepEdit *band)
{
    const int top = label->Top() + m_state.CurY;
    // Pictures skip PageItems; they wait in buildPanelPictures until StorePage hands them to
    // Pages.
    if (label->FieldType == typeBit(tyPicture) || label->FieldType == typeBit(tyDBPicture)) {
        m_state.buildPanelPictures.append({m_texts.picture(label), label->Tag(), top, label->Left(),
                                           label->Width(), label->Height()});
        return;
    }
    TempStore &item = m_item;
    item.Top = top;
    item.Left = label->Left();
    item.Width = label->Width();
    item.Height = label->Height();
    item.Angle = label->Angle();
    item.Font = &label->Font();
    item.Text = m_texts.text(label, band, item.Width);
    item.Color = label->Color();
    item.AlignMent = label->AlignMent();
    item.Tag = label->Tag();
    m_state.PageItems->addText(item.Text, item.Tag, item.Top, item.Left, item.Width, item.Height);
}

bool BandPrinter::OverflowsWithFooter(const TRepEdit *band) const
{
    const TRepEdit *footer = m_state.FooterBand;
    if (!footer)
        return false;
    // Example: page 1000, footer 80, band 50 at CurY 880 gives 1000 < 1010, an overflow; at CurY
    // 870 the band exactly fits.
    return m_state.RunReport->Height() < footer->Height() + band->Height() + m_state.CurY;
}

bool BandPrinter::OverflowsPage(const TRepEdit *band) const
{
    return m_state.RunReport->Height() < band->Height() + m_state.CurY;
}

void BandPrinter::StorePage()
{
    // Moving out and then resetting the optional makes the next PrintBand start a new list; with
    // no list an empty store is stored.
    TStore items = m_state.PageItems ? std::move(*m_state.PageItems) : TStore();
    m_state.PageItems.reset();
    const int page = m_state.Pages.StorePage(std::move(items), std::move(m_state.PageBands),
                                             m_state.buildPanelPictures);
    m_state.PageBands = TPStore();
    m_state.PageCount = m_state.Pages.pageCount();
    m_state.Caller->pageStored(page);
}

void BandPrinter::NewPage()
{
    StorePage();
    // StorePage runs first, so the first page is already in Pages when the host is told it is
    // ready.
    if (m_state.FirstPagePending)
        m_state.Caller->firstPageReady();
    m_state.PageBands = TPStore();
    // The pictures now belong to the stored page.
    m_state.buildPanelPictures.clear();
    m_state.CurY = 0;
    m_state.FirstPagePending = false;
}

void BandPrinter::printHeaderIfAny()
{
    if (!m_state.HeaderBand)
        return;
    PrintBand(m_state.HeaderBand);
    m_state.CurY += m_state.HeaderBand->Height();
}

void BandPrinter::breakWithFooter(bool resetFooter, bool withHeader)
{
    if (m_state.FooterBand) {
        PrintBand(m_state.FooterBand);
        if (resetFooter)
            LabelCalculator::ResetBand(m_state.FooterBand);
    }
    NewPage();
    if (withHeader)
        printHeaderIfAny();
}

const PlacementRule &BandPrinter::placementRule(BandRole role)
{
    static const PlacementRule detail{.resetFooterAtBreak = true, .skipWithoutControls = true};
    static const PlacementRule calculation{.resetFooterAtBreak = true,
                                           .pageBreak = PageBreakAfter::DetailBandFlag};
    static const PlacementRule groupFooter{.showPreviousRecord = true,
                                           .pageBreak = PageBreakAfter::OwnFlag};
    static const PlacementRule groupHeader{.pageBreak = PageBreakAfter::OwnFlag};
    static const PlacementRule firstGroupHeader{.makeRoom = false};
    static const PlacementRule lastGroupFooter{};
    static const PlacementRule summary{.headerAfterBreak = false};
    switch (role) {
    case BandRole::Detail:
        return detail;
    case BandRole::Calculation:
        return calculation;
    case BandRole::GroupFooter:
        return groupFooter;
    case BandRole::GroupHeader:
        return groupHeader;
    case BandRole::FirstGroupHeader:
        return firstGroupHeader;
    case BandRole::LastGroupFooter:
        return lastGroupFooter;
    case BandRole::Summary:
        break;
    }
    // Summary, and any value outside the listed cases, gets the summary rule.
    return summary;
}

void BandPrinter::placeBand(TRepEdit *band, BandRole role, TDataSet *dataSet,
                            const TRepEdit *detailBand)
{
    const PlacementRule &rule = placementRule(role);
    if (rule.makeRoom) {
        // Checked before OverflowsPage so that a band reaching into the footer breaks the page
        // with the footer printed.
        if (OverflowsWithFooter(band))
            breakWithFooter(rule.resetFooterAtBreak, rule.headerAfterBreak);
        // Still no room: the band is taller than a fresh page leaves, or there is no footer.
        if (OverflowsPage(band)) {
            NewPage();
            printHeaderIfAny();
        }
    }
    if (rule.skipWithoutControls && band->ControlCount() == 0)
        return;

    if (rule.showPreviousRecord && dataSet) {
        // Prior, print, then Next leaves the dataset on its record while the band shows the one
        // before.
        dataSet->Prior();
        PrintBand(band);
        dataSet->Next();
    } else {
        PrintBand(band);
    }
    m_state.CurY += band->Height();

    // Stays nullptr for None, and for DetailBandFlag when no detail band was passed, so no break
    // follows.
    const TRepEdit *flagOwner = nullptr;
    switch (rule.pageBreak) {
    case PageBreakAfter::None:
        break;
    case PageBreakAfter::OwnFlag:
        flagOwner = band;
        break;
    case PageBreakAfter::DetailBandFlag:
        flagOwner = detailBand;
        break;
    }
    // The new page starts at 0 whatever CurY was: advancing first changes nothing.
    if (flagOwner && flagOwner->FSettings.PageBreak)
        breakWithFooter(false);
}
