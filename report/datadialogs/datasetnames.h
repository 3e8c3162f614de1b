// The component names the table dialogs give datasets.
//
// A name typed in "Name of Table" becomes a component name thus: a leading digit becomes "T",
// every blank and every "." becomes "_" ("2001 Sales.DB" gives "T001_Sales_DB"); an empty name
// becomes the base ("Table" or "Query") followed by the smallest number from 1 that no
// component of the owner bears. The same numbering makes the provisional names "MyTable1" and
// "MyQuery1" of a dataset being defined. Other characters are left alone: SetName refuses them.
#pragma once

#include <QString>

class TComponent;

namespace DataSetNames {

// `base` followed by the smallest number from 1 up that no component of `owner` bears, other
// than `self` (the component to be named, which may keep its own number).
QString numbered(const QString &base, const TComponent *owner, const TComponent *self = nullptr);
// The component name for `typed`, with `emptyBase` ("Table" or "Query") numbered in `owner`
// when it is empty.
QString componentName(const QString &typed, const QString &emptyBase, const TComponent *owner,
                      const TComponent *self = nullptr);

} // namespace DataSetNames
