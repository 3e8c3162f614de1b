// Everything the run tests share, in one include: the recording host that runs a report, the
// SQLite fixture, the report builder, the page readers and the guard of the run-time formats.
#pragma once

#include "formatsettings.h"
#include "pagereaders.h"
#include "recordinghost.h"
#include "sqlitefixture.h"
#include "testreportbuilder.h"

#include "datasource.h"
#include "field.h"

#include <QTest>
