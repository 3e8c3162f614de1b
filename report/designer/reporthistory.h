// ReportHistory: the designer's undo and redo. Each step keeps the whole report as its file
// holds it, before and after the change, so that every kind of change (labels, bands, band
// settings and group rules, options, tables, links, fields) is undone by one mechanism:
// undoing puts the report of the earlier state back on the surface.
//
// The window does not describe its changes to the history. It calls checkpoint() after each
// command, drag, key step or dialog with what the user did; when the report differs from the
// state of the last checkpoint, that difference becomes one step. A change made where no
// checkpoint follows joins the next step instead of being lost.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

// Steps that follow one another with the same merge id and run become one step (the moves of
// one run of arrow keys, for instance); id -1 merges with nothing.
struct HistoryMerge {
    int id = -1;
    int run = 0;
};

class ReportHistory : public QObject {
    Q_OBJECT

public:
    // `capture` gives the report's state now; `restore` puts a state back on the surface.
    using Capture = std::function<QByteArray()>;
    using Restore = std::function<void(const QByteArray &state)>;

    using Merge = HistoryMerge;

    ReportHistory(Capture capture, Restore restore, QObject *parent = nullptr);
    ~ReportHistory() override;

    QUndoStack &stack() const { return *m_stack; }

    // Forgets every step; the report as it is now is the clean state (New, Load).
    void reset();
    // Records the change since the last checkpoint as the step `what`; false when the report
    // did not change.
    bool checkpoint(const QString &what, Merge merge = {});
    // The report as it is now is in its file.
    void markSaved();
    // The state the next checkpoint compares with.
    const QByteArray &baseline() const { return m_baseline; }
    // True while a step is being undone or redone: the surface is replaced then, and what it
    // reports is no change of the user's.
    bool isRestoring() const { return m_restoring; }

private:
    friend class SnapshotCommand;
    void apply(const QByteArray &state);

    Capture m_capture;
    Restore m_restore;
    QUndoStack *m_stack;
    QByteArray m_baseline;
    bool m_restoring = false;
};
