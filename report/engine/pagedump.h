// A stored page as text, one primitive per line, for golden tests and for reading a run's
// output by eye:
//
//   band tag=3 top=0
//   text tag=12 top=10 left=20 width=100 height=17 "Total: 12.5"
//   picture tag=14 top=30 left=0 width=64 height=64 image=32x32
//
// Bands first, in print order, then the items in store order. Coordinates are integer page
// pixels. Texts are quoted, with \" \\ \n \r \t and \uXXXX for other control characters;
// "image=null" marks a picture item without a picture.
#pragma once

#include <QString>

class PageStore;
class TPStore;
class TStore;

QString dumpPage(const TStore &items, const TPStore &bands);
// Every page, each introduced by a line "page N" (N from 1).
QString dumpPages(const PageStore &pages);
