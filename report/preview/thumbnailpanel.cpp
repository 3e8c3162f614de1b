/*
 * A one-column icon list of page thumbnails. ThumbnailModel has one row per stored page and
 * fetches a row's picture from the panel's ThumbnailCache only when the view asks for that row's
 * decoration. pagesAdded grows the rows to the store's page count. setCurrentPage moves the
 * selection without emitting anything, while clicks, Enter and key moves made with focus emit
 * pageClicked.
 */
#include "thumbnailpanel.h"

#include "pagestore.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QScrollBar>

// The rows are the pages; the picture of a row is drawn when the view first asks for it.
class ThumbnailModel : public QAbstractListModel {
public:
    explicit ThumbnailModel(ThumbnailCache &cache, QObject *parent)
        : QAbstractListModel(parent), m_cache(cache)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : m_rows;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(index.row() + 1);
        case Qt::DecorationRole:
            // The cache paints the page the first time it is asked for; a page missing from the
            // store gives a null image.
            return m_cache.thumbnail(index.row());
        case Qt::ToolTipRole:
            return QCoreApplication::translate("ThumbnailPanel", "Page %1").arg(index.row() + 1);
        default:
            return {};
        }
    }

    void setRows(int rows)
    {
        // Rows only grow, and a count not above the current one changes nothing. Example: with 10
        // rows, setRows(15) inserts rows 10 to 14.
        if (rows <= m_rows)
            return;
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }

private:
    ThumbnailCache &m_cache;
    int m_rows = 0;
};

ThumbnailPanel::ThumbnailPanel(const TReportEditor &report, const PageStore &pages, QWidget *parent)
    : QListView(parent), m_pages(pages), m_cache(report, pages)
{
    m_model = new ThumbnailModel(m_cache, this);
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // With uniform sizes the view measures rows from one item, so it does not ask for the
    // thumbnails of rows out of view.
    setUniformItemSizes(true);
    setSpacing(6);
    // The icon size equals the thumbnail size, so pictures are shown at their drawn size.
    setIconSize(m_cache.thumbnailSize());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click, or Enter on the thumbnail chosen with the keys.
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex &index) { emit pageClicked(index.row()); });
    connect(this, &QListView::activated, this,
            [this](const QModelIndex &index) { emit pageClicked(index.row()); });
    // Lists the pages the store already holds when the panel is built.
    pagesAdded();
}

ThumbnailPanel::~ThumbnailPanel() = default;

void ThumbnailPanel::pagesAdded()
{
    m_model->setRows(m_pages.pageCount());
}

int ThumbnailPanel::pageRows() const
{
    return m_model->rowCount();
}

void ThumbnailPanel::setCurrentPage(int page)
{
    const QModelIndex index = m_model->index(page, 0);
    if (!index.isValid())
        return;
    // The flag tells currentChanged that the move comes from code, so pageClicked is not sent back
    // for a page that is already shown.
    m_settingPage = true;
    setCurrentIndex(index);
    m_settingPage = false;
    scrollTo(index);
}

void ThumbnailPanel::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class updates the view's current item before the signal check below.
    QListView::currentChanged(current, previous);
    // Home, End and the arrows in the list go to the page they mark, as in other viewers.
    if (!m_settingPage && current.isValid() && hasFocus())
        emit pageClicked(current.row());
}

int ThumbnailPanel::preferredWidth() const
{
    // The thumbnail width, four spacings of room around it, the scroll bar and the frame on both
    // sides. Example: width 120 and spacing 6 give 144 plus the bar and two frame widths.
    return m_cache.widthPixels() + 4 * spacing() + verticalScrollBar()->sizeHint().width()
        + 2 * frameWidth();
}
