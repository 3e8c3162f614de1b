// TRepEdit: one band of the report.
//
// A band is a child control of the report and the parent of its labels. Its group rule
// (Table, Field, StartSize, StopSize) and Master band are streamed with the report; its
// settings record (type, borders, page break, colour) follows the stream in the report file.
// Painting and the mouse and keyboard editing of the design surface build on this class.
#pragma once

#include "customcontrol.h"
#include "panelp.h"
#include "replabel.h"
#include "stringobjectlist.h"

#include <QImage>
#include <QPointer>

#include <functional>

class TRepEdit : public TCustomControl {
public:
    using PResized = std::function<void(TComponent *Sender)>;
    using PCompSelected = std::function<void(TComponent *Sender)>;
    using PHasAdded = std::function<void(TComponent *Sender)>;

    explicit TRepEdit(TComponent *owner = nullptr);
    ~TRepEdit() override;

    PBandType BandType() const { return FSettings.BandType; }
    TRepEdit *Master() const { return m_master; }
    void SetMaster(TRepEdit *master) { m_master = master; }

    // The band's labels in child order.
    QList<TRepLabel *> Labels() const;

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

    // Group rule of a GroupHeader band.
    int Table = 0;
    QString Field;
    int StartSize = 0;
    int StopSize = 0;

    PResized FOnResized;
    TBandSettings FSettings;
    // The report's shared grid picture once the host binds it; the band's own until then.
    QImage *FGridBitmap = nullptr;
    PCompSelected OnComponentSelected;
    PHasAdded OnHasAdded;
    int FDragHandle = 0;
    TStringObjectList<TRepLabel> FSelected;
    bool FAddMode = false;
    bool FMouseDown = false;
    TType FAddKind = 0;
    bool FShowGrid = true;

protected:
    void nameChanged() override;

private:
    QPointer<TRepEdit> m_master;
    QImage m_ownGridBitmap;
};
