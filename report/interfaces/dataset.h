/*
 * Base of the report's data sets. Every virtual has a do-nothing default: closed, no master
 * source, and no master allowed, for subclasses to override.
 */
#pragma once
#include "component.h"
class TDataSource;
class TDataSet : public TComponent
{
public:
    explicit TDataSet(TComponent *owner = nullptr);
    ~TDataSet() override;
    virtual void Open() {}
    virtual void Close() {}
    virtual bool Active() const { return false; }
    virtual TDataSource *MasterSource() const { return nullptr; }
    virtual void SetMasterSource(TDataSource *source) { Q_UNUSED(source); }
    /* False by default, which matches SetMasterSource ignoring its argument. */
    virtual bool canHaveMaster() const { return false; }
    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }
};
