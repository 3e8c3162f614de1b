// Registers the dataset classes that report files name (TTable, TQuery, TDataSource and the
// field classes) with the class registry, so that the stream reader can create them.
#pragma once

void registerDataAccessClasses();
