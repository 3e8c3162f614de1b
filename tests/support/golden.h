// Golden files: what a test produced compared with a reviewed reference under
// tests/fixtures/golden/. Updating a reference is an explicit act: with UPDATE_GOLDEN=1 in the
// environment the comparison first rewrites the file with what was produced, and the change
// is then reviewed in the diff like code.
//
// A mismatch leaves what was produced next to the test executable (<name>.actual.txt, or
// <name>.actual.png and <name>.diff.png with the differing pixels in red) and returns a
// description for the test's failure message; a missing reference is a mismatch too.
//
//     QString failure;
//     QVERIFY2(Golden::matchesText(u"engine/pagestore_dump"_s, dumpPages(pages), &failure),
//              qPrintable(failure));
#pragma once

#include <QImage>
#include <QString>

namespace Golden {

// `name` is the path below tests/fixtures/golden/ without the extension (".txt", ".png").

// Text must match exactly; the failure shows a unified diff, reference first.
bool matchesText(const QString &name, const QString &actual, QString *failure);

// How far a rendered image may stray from its reference: a pixel differs when one of its
// channels is more than `channelTolerance` away, and at most `differingPixelsPerMille` of
// the pixels may differ (antialiasing and font hinting move a few edge pixels between
// machines).
struct ImageTolerance {
    int channelTolerance = 64;
    int differingPixelsPerMille = 5;
};

// Images are compared as RGB32 of the same size within `tolerance`.
bool matchesImage(const QString &name, const QImage &actual, QString *failure,
                  ImageTolerance tolerance = {});

} // namespace Golden
