#include "reporthistory.h"

#include <QUndoCommand>
#include <QUndoStack>

// One step: the report before and after it.
class SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(ReportHistory &history, QByteArray before, QByteArray after,
                    const QString &what, ReportHistory::Merge merge)
        : QUndoCommand(what), m_history(history), m_before(std::move(before)),
          m_after(std::move(after)), m_merge(merge)
    {
    }

    int id() const override { return m_merge.id; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const SnapshotCommand *>(other);
        if (next->m_merge.run != m_merge.run)
            return false;
        m_after = next->m_after;
        // Steps that end where they began leave nothing to undo.
        setObsolete(m_after == m_before);
        return true;
    }

    void undo() override { m_history.apply(m_before); }

    void redo() override
    {
        // Pushing runs redo once: the change is on the surface already.
        if (m_pushed)
            m_history.apply(m_after);
        m_pushed = true;
    }

private:
    ReportHistory &m_history;
    QByteArray m_before;
    QByteArray m_after;
    ReportHistory::Merge m_merge;
    bool m_pushed = false;
};

ReportHistory::ReportHistory(Capture capture, Restore restore, QObject *parent)
    : QObject(parent), m_capture(std::move(capture)), m_restore(std::move(restore)),
      m_stack(new QUndoStack(this))
{
}

ReportHistory::~ReportHistory()
{
    // The stack empties itself as it dies and announces the change; by then the window that
    // listens is half destroyed, so it dies silently.
    m_stack->blockSignals(true);
}

void ReportHistory::reset()
{
    m_stack->clear();
    m_baseline = m_capture();
}

bool ReportHistory::checkpoint(const QString &what, Merge merge)
{
    if (m_restoring)
        return false;
    QByteArray now = m_capture();
    if (now.isEmpty() || now == m_baseline)
        return false;
    QByteArray before = std::exchange(m_baseline, now);
    m_stack->push(new SnapshotCommand(*this, std::move(before), std::move(now), what, merge));
    return true;
}

void ReportHistory::markSaved()
{
    m_stack->setClean();
}

void ReportHistory::apply(const QByteArray &state)
{
    m_restoring = true;
    m_restore(state);
    m_restoring = false;
    // What the surface holds now, read back, is what the next change is compared with.
    m_baseline = m_capture();
}
